#include "host/cli/command_line.hpp"

#include <filesystem>

#include "machine/x86_cpu.hpp"

namespace vegadrv::host {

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
    "  --trace FILE   write every bus operation, one a line, each call's after\n"
    "                 a comment line that names it\n"
    "  --cpu CPU      native (the default: the driver core runs as host code) or\n"
    "                 x86 (the 16-bit image runs on an emulated x86 CPU)\n"
    "  --image FILE   the MZ image that --cpu x86 loads (vegadrv.exe)\n"
    "  --help         show this text\n"
    "\n"
    "Files appear whole or not at all: each is renamed into place only when every\n"
    "output of the run is complete.\n"
    "\n"
    "exit status: 0 done, 1 a step failed or an output could not be written, 2 bad\n"
    "command line or script (nothing ran), 3 the script calls an entry the driver\n"
    "does not build yet.\n";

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
        if (args.size() > 1) r.error = "--version takes no arguments";
        return r;
    }
    if (args[0] != "run") {
        r.error = "unknown command '" + args[0] + "'";
        return r;
    }
    bool options = true;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string a = args[i];
        if (!options || a == "-" || a.empty() || a[0] != '-') {
            c.scripts.push_back(a);
            continue;
        }
        if (a == "--") {
            options = false;
            continue;
        }
        std::optional<std::string> inlineValue;
        if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a.resize(eq);
        }
        // A value that is empty or starts with '-' is a slip (a forgotten file
        // name before the next option), not a file to create.
        auto path = [&](std::optional<std::string>& into) {
            if (into) {
                r.error = a + " is given twice";
            } else if (!inlineValue && i + 1 >= args.size()) {
                r.error = a + " needs a file name";
            } else {
                const std::string value = inlineValue ? *inlineValue : args[++i];
                if (value.empty())
                    r.error = a + " needs a file name, not an empty one";
                else if (value[0] == '-')
                    r.error = a + " needs a file name, not '" + value + "' (write ./" + value + " for a file of that name)";
                else
                    into = value;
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
            c.action = CommandLine::Action::Help;
            return r;
        } else {
            r.error = "unknown option '" + a + "'";
        }
        if (!r.error.empty()) return r;
    }
    if (c.scripts.empty()) {
        r.error = "no script given";
        return r;
    }
    if (c.cpu == CommandLine::Cpu::X86 && !c.imagePath) r.error = "--cpu x86 needs --image FILE";
    else if (c.cpu == CommandLine::Cpu::Native && c.imagePath) r.error = "--image needs --cpu x86";
    else r.error = CheckOutputPaths(c);
    if (r.error.empty() && c.cpu == CommandLine::Cpu::X86 && !machine::X86CpuBuilt())
        r.error = "this build has no x86 CPU (it was configured without Unicorn); use --cpu native";
    return r;
}

namespace {

namespace fs = std::filesystem;

// The same file, whichever way it is named: through links, "./", "..", or a
// second hard link.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    const fs::path pa = fs::weakly_canonical(fs::absolute(a), ea), pb = fs::weakly_canonical(fs::absolute(b), eb);
    if (!ea && !eb && pa == pb) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

std::string CheckOutputPaths(const CommandLine& c) {
    const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
        {"--png", &c.pngPath}, {"--raw", &c.rawPath}, {"--trace", &c.tracePath}};
    for (size_t i = 0; i < std::size(outputs); ++i) {
        if (!*outputs[i].second) continue;
        const std::string& path = **outputs[i].second;
        for (const std::string& script : c.scripts)
            if (script != "-" && SameFile(path, script))
                return std::string(outputs[i].first) + " " + path + " would overwrite the script " + script;
        if (c.imagePath && SameFile(path, *c.imagePath))
            return std::string(outputs[i].first) + " " + path + " would overwrite the driver image " + *c.imagePath;
        for (size_t k = i + 1; k < std::size(outputs); ++k)
            if (*outputs[k].second && SameFile(path, **outputs[k].second))
                return std::string(outputs[i].first) + " and " + outputs[k].first + " name the same file, " + path;
    }
    return {};
}

}  // namespace vegadrv::host
