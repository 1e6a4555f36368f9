#pragma once
// The command line of `vegadrv`.

#include <optional>
#include <string>
#include <vector>

namespace vegadrv::host {

struct CommandLine {
    enum class Action { Run, Help, Version } action = Action::Run;
    std::vector<std::string> scripts;  // "-" is standard input
    std::optional<std::string> pngPath, rawPath, tracePath;
    bool state = false;
    bool stats = false;
    // --cpu x86 runs the 16-bit image given by --image on the x86 CPU.
    enum class Cpu { Native, X86 } cpu = Cpu::Native;
    std::optional<std::string> imagePath;
};

struct CommandLineResult {
    CommandLine line;
    std::string error;  // empty when the command line is good
};

// `args` without the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

// Empty, or why the outputs cannot be written as asked: one of them names a
// script of the run or another output.
std::string CheckOutputPaths(const CommandLine& line);

extern const char* const kUsageText;

}  // namespace vegadrv::host
