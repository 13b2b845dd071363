#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

extern char** environ;

namespace fw::window_test {
namespace {

namespace fs = std::filesystem;

// How a program ended and what it printed on standard error.
struct Ended {
    bool exited = false;  // of itself, not by a signal or for taking too long
    int status = 0;
    std::string error;
};

// Runs `program` with the changes `changes` makes to this process's environment (none
// removes a variable), its standard output dropped. It is killed if it still runs after a
// minute: a windowed program that finds no display must not run on unseen.
Ended run(const fs::path& program, const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (!changes.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
    }
    for (const auto& [name, value] : changes) {
        if (value) variables.push_back(name + "=" + *value);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    if (spawned != 0) {
        close(pipe_ends[0]);
        return {};
    }

    Ended ended;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool open = true;
    while (open && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{pipe_ends[0], POLLIN, 0};
        if (poll(&readable, 1, 100) <= 0) continue;
        char chunk[4096];
        const ssize_t got = read(pipe_ends[0], chunk, sizeof chunk);
        if (got > 0) ended.error.append(chunk, static_cast<std::size_t>(got));
        open = got > 0;
    }
    close(pipe_ends[0]);
    if (open) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ended.exited = !open && WIFEXITED(status);
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

// An X display number that no server answers to.
std::string unused_display() {
    for (int number = 4242;; ++number) {
        const std::string name = std::to_string(number);
        if (!fs::exists("/tmp/.X11-unix/X" + name) && !fs::exists("/tmp/.X" + name + "-lock")) return ":" + name;
    }
}

// The smoke example, started where it cannot show its window, says why on one line of
// standard error and ends with a failure status.
TEST(AWindowedProgram, WithoutADisplayOrOpenGl43SaysSoAndFails) {
    struct Case {
        const char* name;
        std::map<std::string, std::optional<std::string>> changes;
        std::vector<std::string> words;  // that the line holds
    };
    const std::vector<Case> cases{
        {"DISPLAY unset", {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}, {"no display"}},
        {"DISPLAY names no server", {{"DISPLAY", unused_display()}, {"WAYLAND_DISPLAY", std::nullopt}}, {"no display"}},
        {"OpenGL 3.3 only", {{"MESA_GL_VERSION_OVERRIDE", "3.3"}}, {"OpenGL 4.3", "gives OpenGL 3.3"}},
    };
    const fs::path example = fs::read_symlink("/proc/self/exe").parent_path() / "framework_example";
    // A desktop session always has its runtime folder; without one Wayland's library would
    // print a line of its own while SDL looks for a display.
    const test_support::TempDir runtime;
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        c.changes.emplace("XDG_RUNTIME_DIR", runtime.path().string());
        c.changes.emplace("SDL_VIDEODRIVER", std::nullopt);
        // In the sanitizer build: what a program ending half-assembled still holds is no leak.
        c.changes.emplace("ASAN_OPTIONS", "detect_leaks=0");
        const Ended ended = run(example, c.changes);
        ASSERT_TRUE(ended.exited) << "still running, or killed; it printed:\n" << ended.error;
        EXPECT_NE(ended.status, 0);
        ASSERT_FALSE(ended.error.empty());
        EXPECT_EQ(ended.error.find('\n'), ended.error.size() - 1) << ended.error;
        for (const std::string& word : c.words) EXPECT_NE(ended.error.find(word), std::string::npos) << ended.error;
    }
}

}  // namespace
}  // namespace fw::window_test
