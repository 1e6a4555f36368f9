#pragma once
// Runs DOSBox headless on a folder: no window, no sound, its own conf file
// in the folder, HOME pointed at a folder inside it (so nothing is written
// into the user's home), and a time limit after which it is killed.

#include <string>

namespace vegadrv::dos {

struct DosboxSetup {
    std::string dosbox = "dosbox";  // the program
    std::string folder;             // mounted as C:, holds the conf and the log
    std::string command;            // the DOS command line the autoexec runs
    std::string machine = "svga_et4000";
    std::string core = "dynamic";
    int seconds = 60;
};

struct DosboxOutcome {
    bool timedOut = false;
    int exitStatus = 0;  // DOSBox's own; -1 when it ended by a signal
    double seconds = 0;  // how long it ran
};

// Throws std::runtime_error when DOSBox cannot be started.
DosboxOutcome RunDosbox(const DosboxSetup& setup);

// The first line of `dosbox -version`, empty when it does not run.
std::string DosboxVersion(const std::string& dosbox, const std::string& folder);

}  // namespace vegadrv::dos
