/*
 * Hands the arguments to RunCommand, directly or through RunFenced.
 */
#include <iostream>
#include <string>
#include <vector>

#include "host/cli/command.hpp"
#include "host/cli/cpu_fence.hpp"
#include "host/cli/ending_signals.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Must come before the fork in RunFenced: the child inherits these handlers, while the parent
    // replaces its own.
    vegadrv::host::InstallEndingSignals();
    auto run = [&] { return vegadrv::host::RunCommand(args, std::cin, std::cout, std::cerr); };
    return vegadrv::host::RunsOnTheX86Cpu(args) ? vegadrv::host::RunFenced(run) : run();
}
