/*
 * Starts DOSBox as a child process and polls it until it ends or its time is up. RunDosbox and
 * DosboxVersion both pass the pid from Start to Wait, which also reaps the child. The folder must
 * be an absolute path, because the child changes into it before it opens the log and reads the
 * conf by paths that begin with it.
 */
#include "tests/dos/dosbox_run.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vegadrv::dos {

namespace {

// The autoexec section mounts the folder, runs the command and ends with exit; without that last
// step DOSBox would stay at its prompt until the time limit.
void WriteConf(const DosboxSetup& s, const std::string& path) {
    std::ofstream conf(path, std::ios::trunc);
    conf << "[sdl]\nfullscreen=false\noutput=surface\nusescancodes=false\n"
         << "[dosbox]\nmachine=" << s.machine << "\nmemsize=16\ncaptures=capture\n"
         << "[render]\nframeskip=0\naspect=false\nscaler=none\n"
         << "[cpu]\ncore=" << s.core << "\ncputype=auto\ncycles=max\n"
         << "[mixer]\nnosound=true\n[midi]\nmpu401=none\nmididevice=none\n"
         << "[sblaster]\nsbtype=none\n[gus]\ngus=false\n"
         << "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
         << "[joystick]\njoysticktype=none\n"
         << "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
         << "[dos]\nxms=true\nems=false\numb=false\n[ipx]\nipx=false\n"
         << "[autoexec]\nmount c \"" << s.folder << "\"\nc:\n" << s.command << "\nexit\n";
    // A failed open also shows here, since the stream keeps its error state.
    if (!conf.flush()) throw std::runtime_error("cannot write " + path);
}

// Runs argv in `folder` with a headless environment, its output into `log`.
// Returns the pid.
pid_t Start(const std::vector<std::string>& argv, const std::string& folder, const std::string& log) {
    const std::string home = folder + "/home";
    // The result is ignored because the folder may remain from an earlier run.
    mkdir(home.c_str(), 0755);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("cannot start DOSBox: ") + std::strerror(errno));
    // The child leaves by _exit, so that it does not flush stdio buffers copied from the parent or
    // run its exit handlers.
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // With empty input the program cannot wait for the terminal.
        const int nul = open("/dev/null", O_RDONLY);
        if (nul >= 0) dup2(nul, 0);
        setenv("HOME", home.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails; Wait then reports exit status 127.
        _exit(127);
    }
    return pid;
}

// Waits for pid up to `seconds`; kills it after that.
DosboxOutcome Wait(pid_t pid, int seconds) {
    DosboxOutcome o;
    const auto start = std::chrono::steady_clock::now();
    const auto limit = start + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        // Returns 0 while the child is still running, which leads to the time check and a 10 ms
        // sleep.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
        if (std::chrono::steady_clock::now() > limit) {
            kill(pid, SIGKILL);
            // Blocks briefly to collect the killed child, which would otherwise remain a zombie.
            waitpid(pid, &status, 0);
            o.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child ended by SIGKILL has no exit code and gets -1; timedOut tells this case from other
    // signals.
    o.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

}  // namespace

DosboxOutcome RunDosbox(const DosboxSetup& setup) {
    const std::string conf = setup.folder + "/dosbox.conf";
    WriteConf(setup, conf);
    const pid_t pid = Start({setup.dosbox, "-conf", conf}, setup.folder, setup.folder + "/dosbox.log");
    return Wait(pid, setup.seconds);
}

std::string DosboxVersion(const std::string& dosbox, const std::string& folder) {
    const std::string log = folder + "/dosbox-version.log";
    const pid_t pid = Start({dosbox, "-version"}, folder, log);
    const DosboxOutcome o = Wait(pid, 10);
    // A failed execvp comes out here too, as status 127.
    if (o.timedOut || o.exitStatus != 0) return {};
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) return line;
    return {};
}

}  // namespace vegadrv::dos
