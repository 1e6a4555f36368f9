#pragma once
// The x86 CPU library is not this project's code, and an image can make it
// fail in ways it does not report: an encoding it cannot translate aborts
// the process, code that rewrites itself can crash it. So a run on the x86
// CPU runs in a child process. When the child ends by any signal but the
// ending ones (SIGTERM, SIGINT, SIGHUP), the parent removes the temporary
// files it left, says which call it was in, and exits 1. An ending signal
// that reaches the parent is passed on to the child, and the parent ends as
// the child did.

#include <functional>
#include <string>
#include <vector>

namespace vegadrv::host {

// Whether the command line asks for a run on the x86 CPU.
bool RunsOnTheX86Cpu(const std::vector<std::string>& args);

// Runs `run` in a child and returns its exit status in the child, or in the
// parent the status the command ends with. Without a child process (fork
// fails) it runs `run` here.
int RunFenced(const std::function<int()>& run);

}  // namespace vegadrv::host
