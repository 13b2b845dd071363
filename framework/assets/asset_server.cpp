/*
 * Holds the out-of-line parts of the asset server: the failure line on standard error, the default
 * assets folder beside the running program, and the constructor that creates the shared state with
 * an absolute root.
 */
#include "framework/assets/asset_server.hpp"

#include <iostream>
#include <system_error>

namespace fw {

namespace detail {

void report_failed_load(std::string_view path, std::string_view reason, const std::filesystem::path* root) {
    std::cerr << "failed to load " << path << ": " << reason;
    if (root) std::cerr << " (assets are read from " << root->string() << ")";
    std::cerr << '\n';
}

}  // namespace detail

std::filesystem::path default_assets_root() {
    std::error_code error;
    // On Linux, /proc/self/exe links to the running program's file.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc the working directory is the best guess.
    if (error) return "assets";
    return program.parent_path() / "assets";
}

namespace {

std::filesystem::path absolute_or_as_is(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    // If the path cannot be made absolute, the given path is kept unchanged.
    return error ? path : full;
}

}  // namespace

AssetServer::AssetServer(std::filesystem::path root, std::size_t threads)
    : shared_(std::make_shared<Shared>(absolute_or_as_is(root), threads)) {}

}  // namespace fw
