#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/x_server.hpp"

namespace game::test_support {

// Runs a command to its end; its exit status.
int run(const std::vector<std::string>& command);

// The game's program running in a working folder of its own, with its output kept in files
// there; killed if it is still running when the object goes.
class RunningGame {
public:
    // Starts `program` in `folder` with the environment's `name=value` settings in `environment` added.
    RunningGame(const std::filesystem::path& program, const std::filesystem::path& folder,
                const std::vector<std::string>& environment);
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;
    ~RunningGame();

    pid_t pid() const { return child_; }
    // The exit status once the program has ended by itself, or none if it still runs at the end of the wait.
    std::optional<int> wait_for_exit(std::chrono::seconds patience);
    // What it printed on standard output, then on standard error.
    std::string output() const;

private:
    std::filesystem::path folder_;
    pid_t child_ = 0;
};

// The top-level window of that title once it is shown; none if that takes longer than `patience`.
std::optional<WindowId> wait_for_window(XServer& display, const std::string& title, std::chrono::seconds patience);

// The game's window once it is shown, which it is when its first frame has been drawn; none
// if that takes longer than `patience`.
std::optional<WindowId> wait_for_game_window(XServer& display, std::chrono::seconds patience);

}  // namespace game::test_support
