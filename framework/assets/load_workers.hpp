#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "framework/assets/load_result.hpp"

namespace fw::detail {

// The contents of a file, never empty, or why it could not be read.
using FileContents = std::variant<Bytes, LoadError>;

// What the loading threads hand a file to: the decoding side of one asset type.
class LoadTarget {
public:
    virtual ~LoadTarget() = default;
    // Decodes the file of asset `id` and keeps the result; runs on a loading thread.
    virtual void finish(std::uint64_t id, std::string path, FileContents file) = 0;
};

// The threads that read and decode files, and their queue.
class LoadWorkers {
public:
    // Starts `threads` threads that read files under `root`.
    LoadWorkers(std::filesystem::path root, std::size_t threads);
    LoadWorkers(const LoadWorkers&) = delete;
    LoadWorkers& operator=(const LoadWorkers&) = delete;
    // Stops the threads once their current file is done; queued files are never read.
    ~LoadWorkers();

    // Queues the file `path` of asset `id` for `target`.
    void push(LoadTarget& target, std::uint64_t id, std::string path);
    // Leaves queued files queued until `release`; a file being decoded is finished.
    void hold();
    // Lets the threads take queued files again.
    void release();
    // Releases a hold, as nothing else may, and blocks until every queued file has been
    // decoded and handed to its target.
    void wait_idle();

private:
    struct Job {
        LoadTarget* target = nullptr;
        std::uint64_t id = 0;
        std::string path;
    };

    void work();

    const std::filesystem::path root_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::size_t unfinished_ = 0;  // queued or being decoded
    bool held_ = false;
    bool stopping_ = false;
    std::vector<std::jthread> threads_;  // last, so it ends before the queue does
};

}  // namespace fw::detail
