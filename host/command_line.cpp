/*
 * Turns the argument list into a CommandLine in one pass from left to right, with the first
 * argument choosing the action. Options and scripts may be mixed; scripts keep their order, and a
 * repeated option overwrites the earlier value. The first error ends the parse, leaving the line
 * partly filled, so callers must look at the error before using it.
 */
#include "host/command_line.hpp"

namespace vegadrv::host {

// Goes to out for help and to err after a bad command line. The parser doesn't read this text, so
// a new option has to be added in both places.
const char* const kUsageText =
    "usage: vegadrv run [options] SCRIPT...\n"
    "       vegadrv --version\n"
    "       vegadrv --help\n"
    "\n"
    "Loads the display driver into an emulated PC as a host does, replays the\n"
    "scripts of host calls in order on the same machine (\"-\" reads standard\n"
    "input) and prints the calls' results and out values.\n"
    "\n"
    "options:\n"
    "  --png FILE     write the screen as a 1024 x 768 indexed-colour PNG\n"
    "  --raw FILE     write the screen as 786432 bytes, one pixel value (0-15) each\n"
    "  --state        print the driver's state as JSON after the last script\n"
    "  --stats        print the adapter's bus counters as JSON after the last script\n"
    "  --trace FILE   write every bus operation, one a line\n"
    "  --cpu CPU      native (the default: the driver core runs as host code) or\n"
    "                 x86 (the 16-bit image runs on an emulated x86 CPU)\n"
    "  --image FILE   the MZ image that --cpu x86 loads (vegadrv.exe)\n"
    "  --help         show this text\n"
    "\n"
    "exit status: 0 done, 1 a step failed, 2 bad command line or script (nothing\n"
    "ran), 3 the script calls an entry the driver does not build yet.\n";

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    CommandLine& c = r.line;
    if (args.empty()) {
        r.error = "no command given";
        return r;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        c.action = CommandLine::Action::Help;
        return r;
    }
    if (args[0] == "--version") {
        c.action = CommandLine::Action::Version;
        return r;
    }
    if (args[0] != "run") {
        r.error = "unknown command '" + args[0] + "'";
        return r;
    }
    bool options = true;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string a = args[i];
        // A lone "-" and an empty argument count as scripts, and after "--" so does everything:
        // `run -- --png` names a script called "--png".
        if (!options || a == "-" || a.empty() || a[0] != '-') {
            c.scripts.push_back(a);
            continue;
        }
        if (a == "--") {
            options = false;
            continue;
        }
        std::optional<std::string> inlineValue;
        // Splits at the first '=': "--raw=a=b" becomes the option "--raw" with the value "a=b". A
        // single-dash argument is left whole, so "-h=1" is an unknown option.
        if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a.resize(eq);
        }
        // Without an inline value it takes the next argument as it is and moves the loop's index
        // past it. A leading dash makes no difference: `--png --state` names a file "--state".
        auto path = [&](std::optional<std::string>& into) {
            if (inlineValue) {
                into = *inlineValue;
            } else if (i + 1 < args.size()) {
                into = args[++i];
            } else {
                r.error = a + " needs a file name";
            }
        };
        auto flag = [&](bool& into) {
            if (inlineValue)
                r.error = a + " takes no value";
            else
                into = true;
        };
        if (a == "--png") {
            path(c.pngPath);
        } else if (a == "--raw") {
            path(c.rawPath);
        } else if (a == "--trace") {
            path(c.tracePath);
        } else if (a == "--image") {
            path(c.imagePath);
        } else if (a == "--cpu") {
            // When the value is missing, cpu stays empty, the three tests below do nothing and the
            // error set by path stands.
            std::optional<std::string> cpu;
            path(cpu);
            if (cpu && *cpu == "x86") c.cpu = CommandLine::Cpu::X86;
            else if (cpu && *cpu == "native") c.cpu = CommandLine::Cpu::Native;
            else if (cpu) r.error = "--cpu takes native or x86, not '" + *cpu + "'";
        } else if (a == "--state") {
            flag(c.state);
        } else if (a == "--stats") {
            flag(c.stats);
        } else if (a == "--help" || a == "-h") {
            // Returns at once, so help needs no script and later arguments go unchecked; an error
            // in an earlier argument still wins.
            c.action = CommandLine::Action::Help;
            return r;
        } else {
            r.error = "unknown option '" + a + "'";
        }
        if (!r.error.empty()) return r;
    }
    // These checks wait for the end of the loop because options come in any order: `--image F` may
    // stand before `--cpu x86`.
    if (c.scripts.empty()) r.error = "no script given";
    else if (c.cpu == CommandLine::Cpu::X86 && !c.imagePath) r.error = "--cpu x86 needs --image FILE";
    else if (c.cpu == CommandLine::Cpu::Native && c.imagePath) r.error = "--image needs --cpu x86";
    return r;
}

}  // namespace vegadrv::host
