#pragma once
// The built command started as a program, as a shell starts it: the signals
// at their default actions and none held, standard output to a descriptor
// the test chooses, standard error to a file.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vegadrv::host {

class CommandProcess {
public:
    // `out` < 0: standard output to /dev/null.
    CommandProcess(const std::string& command, const std::vector<std::string>& args, int out,
                   const std::string& errPath) {
        pid_ = fork();
        if (pid_ != 0) return;
        for (int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int target = out >= 0 ? out : open("/dev/null", O_WRONLY);
        dup2(target, 1);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        close_range(3, ~0u, 0);  // no other end of the test's pipes stays open here
        std::vector<char*> argv{const_cast<char*>(command.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(command.c_str(), argv.data());
        _exit(127);
    }

    pid_t pid() const { return pid_; }
    // The raw wait status.
    int wait() {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }
    // The raw wait status, or nothing when the command has not ended within
    // `seconds`; it is then killed.
    std::optional<int> waitAtMost(int seconds) {
        for (long waited = 0; waited < seconds * 1000L; waited += 2) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) return status;
            usleep(2000);
        }
        kill(pid_, SIGKILL);
        wait();
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
};

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vegadrv::host
