#include "framework/assets/asset_server.hpp"

#include <iostream>
#include <system_error>

namespace fw {

namespace detail {

void report_failed_load(std::string_view path, std::string_view reason) {
    std::cout << "failed to load " << path << ": " << reason << '\n';
}

}  // namespace detail

std::filesystem::path default_assets_root() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc the working directory is the best guess.
    if (error) return "assets";
    return program.parent_path() / "assets";
}

AssetServer::AssetServer(std::filesystem::path root, std::size_t threads)
    : shared_(std::make_shared<Shared>(std::move(root), threads)) {}

}  // namespace fw
