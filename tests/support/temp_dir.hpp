#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace fw::test_support {

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tinsel-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        path_ = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

    // Writes `contents` to `relative`, making the folders on the way.
    std::filesystem::path write(std::string_view relative, std::string_view contents) const {
        const std::filesystem::path file = prepare(relative);
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }

    // The full path of `relative`, with its folders made.
    std::filesystem::path prepare(std::string_view relative) const {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        return file;
    }

private:
    std::filesystem::path path_;
};

}  // namespace fw::test_support
