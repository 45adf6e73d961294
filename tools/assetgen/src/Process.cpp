/*
 * Runs a child process with its standard output joined to a pipe, collects the bytes until the
 * pipe closes, then turns the exit status into a bool.
 */
#include "Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace assetgen {

bool runCapture(const std::vector<std::string>& argv, std::vector<unsigned char>& out, std::string& error) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the new program; the dup2 onto descriptor 1 makes
    // a copy without that flag, which survives as its stdout.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this write end still open here, the read loop would wait forever for end of file.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        error = "cannot run " + argv[0] + ": " + std::strerror(rc);
        return false;
    }
    out.clear();
    unsigned char buf[65536];
    // Draining comes before waitpid, since a child blocked on a full pipe would not exit.
    while (true) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) {
            out.insert(out.end(), buf, buf + n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = argv[0] + " failed (status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return false;
    }
    return true;
}

}  // namespace assetgen
