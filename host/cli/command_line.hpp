#pragma once
// The command line of `vegadrv`.

#include <optional>
#include <string>
#include <vector>

namespace vegadrv::host {

// "-" as an output's name is standard output.
inline constexpr const char* kStandardOutput = "-";

struct CommandLine {
    enum class Action { Run, Help, Version, Entries, Diff } action = Action::Run;

    // run
    std::vector<std::string> scripts;  // "-" is standard input
    std::optional<std::string> pngPath, rawPath, tracePath, heatmapPath, framesDir;
    // --state and --stats: empty for standard output after the results, as
    // the option alone asks; else the file (or "-") given with '='.
    std::optional<std::string> statePath, statsPath;
    bool quiet = false;
    // --cpu x86 runs the 16-bit image (--image, or the one this build made).
    enum class Cpu { Native, X86 } cpu = Cpu::Native;
    std::optional<std::string> imagePath;

    // entries
    std::optional<std::string> entryName;
    bool markdown = false;

    // diff A B [--png FILE]
    std::vector<std::string> screens;

    // True when some output is "-": then the banner, the results and the
    // directives' reports go to standard error.
    bool outputToStandardOutput() const;
};

struct CommandLineResult {
    CommandLine line;
    std::string error;  // empty when the command line is good
};

// `args` without the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

// Empty, or why the outputs cannot be written as asked: one of them names a
// script of the run, the driver image or another output, or two write to
// standard output. `more` adds outputs named elsewhere (a script's @png), as
// (what, path) pairs.
std::string CheckOutputPaths(const CommandLine& line,
                             const std::vector<std::pair<std::string, std::string>>& more = {});

extern const char* const kUsageText;

}  // namespace vegadrv::host
