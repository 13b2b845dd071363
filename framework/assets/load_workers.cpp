#include "framework/assets/load_workers.hpp"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

#include "framework/ecs/fail.hpp"

namespace fw::detail {

namespace {

FileContents read_file(const std::filesystem::path& path) {
    const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return LoadError{std::error_code(errno, std::generic_category()).message()};
    Bytes bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got == sizeof chunk) continue;
        // A directory opens but does not read.
        if (std::ferror(file.get())) return LoadError{std::error_code(errno, std::generic_category()).message()};
        // No decoder is handed an empty buffer: its data pointer may be null.
        if (bytes.empty()) return LoadError{"the file is empty"};
        return bytes;
    }
}

}  // namespace

LoadWorkers::LoadWorkers(std::filesystem::path root, std::size_t threads) : root_(std::move(root)) {
    // With no thread every load would stay pending and `wait_idle` would never return.
    if (threads == 0) fail("the asset server needs at least one loading thread");
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

LoadWorkers::~LoadWorkers() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    threads_.clear();
}

void LoadWorkers::push(LoadTarget& target, std::uint64_t id, std::string path) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(Job{&target, id, std::move(path)});
        ++unfinished_;
    }
    wake_.notify_one();
}

void LoadWorkers::hold() {
    const std::lock_guard lock(mutex_);
    held_ = true;
}

void LoadWorkers::release() {
    {
        const std::lock_guard lock(mutex_);
        // `wait_idle` releases whether or not a hold is in place; only a hold's end wakes the threads.
        if (!std::exchange(held_, false)) return;
    }
    wake_.notify_all();
}

void LoadWorkers::wait_idle() {
    release();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return unfinished_ == 0; });
}

void LoadWorkers::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || (!held_ && !jobs_.empty()); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job.target->finish(job.id, job.path, read_file(root_ / job.path));
        {
            const std::lock_guard lock(mutex_);
            --unfinished_;
        }
        idle_.notify_all();
    }
}

}  // namespace fw::detail
