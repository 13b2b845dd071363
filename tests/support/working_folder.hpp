#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace game::test_support {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder, entered as the working folder for the object's lifetime: the game keeps
// its save files there.
class WorkingFolder {
public:
    WorkingFolder() : home_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.path()); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() {
        std::filesystem::current_path(home_);
        // A test may have taken the right to write away.
        std::error_code ignored;
        std::filesystem::permissions(folder_.path(), std::filesystem::perms::owner_all, ignored);
    }

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    fw::test_support::TempDir folder_;
    std::filesystem::path home_;
};

// The bytes of a file, or none when it cannot be read.
inline std::optional<Bytes> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// What is printed on a stream, standard output by default, while the object lives.
class CapturedOutput {
public:
    explicit CapturedOutput(std::ostream& stream = std::cout)
        : stream_(stream), previous_(stream.rdbuf(text_.rdbuf())) {}
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    ~CapturedOutput() { stream_.rdbuf(previous_); }

    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::ostream& stream_;
    std::streambuf* previous_;
};

}  // namespace game::test_support
