/*
 * Starts and watches child processes for end-to-end tests with fork and exec. run waits for a
 * command to finish. RunningGame launches the game in its own folder with its output sent to
 * files, and kills it if it is still alive on destruction. The window waits poll an X display
 * until a window with the given title is shown. Every wait polls with short sleeps against a
 * steady-clock deadline.
 */
#include "tests/support/running_game.hpp"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace game::test_support {

namespace {

using Clock = std::chrono::steady_clock;

std::string text_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int run(const std::vector<std::string>& command) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    // In the child, argv points into the command's strings. Exit code 127 reports that exec
    // failed, as shells do.
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1 here, unlike wait_for_exit, which reports 128 plus the
    // signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

RunningGame::RunningGame(const std::filesystem::path& program, const std::filesystem::path& folder,
                         const std::vector<std::string>& environment)
    : folder_(folder) {
    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("cannot fork");
    // The parent returns with the child's pid. Everything below runs only in the child, which
    // never returns from the constructor: it exits 126 if the folder cannot be entered and 127 if
    // exec fails.
    if (child_ > 0) return;
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    // These are relative paths, so after chdir the output files land in the folder; dup2 then puts
    // them in place of standard output and standard error.
    const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The settings are added before exec, so execl hands the changed environment to the program.
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    ::execl(program.c_str(), program.c_str(), nullptr);
    ::_exit(127);
}

RunningGame::~RunningGame() {
    // child_ is 0 once wait_for_exit has reaped the program, so only a child still running is
    // killed and reaped here.
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
}

std::optional<int> RunningGame::wait_for_exit(const std::chrono::seconds patience) {
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        int status = 0;
        // WNOHANG lets the loop poll every 20 ms. Once the child is reaped, child_ is zeroed so
        // the destructor skips it. A signal death reports 128 plus its number, so SIGKILL (9)
        // gives 137.
        if (::waitpid(child_, &status, WNOHANG) == child_) {
            child_ = 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// Both files are read afresh on each call; a file that does not exist reads as empty.
std::string RunningGame::output() const { return text_of(folder_ / "stdout.txt") + text_of(folder_ / "stderr.txt"); }

std::optional<WindowId> wait_for_window(XServer& display, const std::string& title,
                                        const std::chrono::seconds patience) {
    const auto deadline = Clock::now() + patience;
    while (Clock::now() < deadline) {
        if (const std::optional<WindowId> found = display.shown_window(title)) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

std::optional<WindowId> wait_for_game_window(XServer& display, const std::chrono::seconds patience) {
    return wait_for_window(display, "Tinsel & Solder", patience);
}

}  // namespace game::test_support
