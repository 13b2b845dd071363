#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

namespace fuzz {

// Stops the run with a message: the fuzzer keeps the input that led here.
[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// Moves the process into a fresh temporary folder, where the save files go, and removes it
// at exit.
inline void enter_temporary_folder() {
    static std::filesystem::path folder;
    std::string pattern = (std::filesystem::temp_directory_path() / "tinsel-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) broken("cannot make a temporary folder");
    folder = pattern;
    std::filesystem::current_path(folder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

// Replaces the file `name` of the working folder with exactly `bytes`.
inline void write_file(const char* name, const std::span<const std::uint8_t> bytes) {
    // A new file each time: rewriting a truncated one makes some file systems flush it to disk.
    std::remove(name);
    std::FILE* const file = std::fopen(name, "wb");
    if (!file) broken("cannot write the input file");
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) broken("short write");
    std::fclose(file);
}

}  // namespace fuzz
