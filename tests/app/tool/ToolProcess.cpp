/*
 * Starts the tool with its two output streams on pipes, gathers both until they close, then reaps
 * the child and returns what it collected. The child inherits standard input and the environment.
 * A failure to create the pipes, spawn, poll or wait throws std::runtime_error.
 */
#include "app/tool/ToolProcess.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

extern char** environ;

namespace rf::testing {

namespace {

// Reads errno for the message, so it has to be called before anything else can overwrite it.
void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + " failed: errno " + std::to_string(errno));
}

}  // namespace

ToolRun RunTool(const std::vector<std::string>& args, const std::string& signalWhen, int signal) {
    int outPipe[2];
    int errPipe[2];
    Check(pipe(outPipe) == 0 && pipe(errPipe) == 0, "pipe");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    // File actions run in the order they were added, so the pipe ends are closed only after being
    // duplicated onto the standard streams.
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) posix_spawn_file_actions_addclose(&actions, fd);

    std::string path = RF_TOOL_PATH;
    std::vector<char*> argv{path.data()};
    // argv needs writable char pointers, so these copies must stay alive and unmoved until
    // posix_spawn returns.
    std::vector<std::string> copies(args);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, read never reports end of file and the loop below would
    // not finish.
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        // posix_spawn returns its error code; it is stored after the closes, which could change
        // errno.
        errno = spawned;
        Check(false, "posix_spawn");
    }

    // Read both pipes together so a chatty stderr cannot block the child.
    ToolRun run;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int remaining = 2;
    bool sent = false;
    while (remaining > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            Check(false, "poll");
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
                // Once the whole line with the text has arrived.
                if (const auto at = run.err.find(signalWhen); !sent && !signalWhen.empty() && at != std::string::npos &&
                                                              run.err.find('\n', at) != std::string::npos) {
                    ::kill(pid, signal);
                    // One signal at most, though the text still matches on later reads.
                    sent = true;
                }
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                // poll skips negative descriptors, so the other stream can go on alone.
                fds[i].fd = -1;
                --remaining;
            }
        }
    }

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        Check(errno == EINTR, "waitpid");
    }
    // A child killed by signal 15 gives 128 + 15 = 143.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace rf::testing
