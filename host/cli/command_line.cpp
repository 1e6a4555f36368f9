/*
 * Turns the argument list into a CommandLine, or into one error text that the caller prints,
 * without opening a script or an output. ParseCommandLine picks the command by its first word and
 * hands the rest to ReadArguments, which checks each option against that command's table and
 * passes the accepted ones to a handler that fills in the fields. Checks that need several options
 * at once come after that loop. CheckOutputPaths serves twice: ParseRun calls it with the options
 * alone, and Run calls it again once the scripts are parsed and their pictures are known. Errors
 * travel as strings, and an empty string means success.
 */
#include "host/cli/command_line.hpp"

#include <filesystem>
#include <set>
#include <string_view>

#include "host/session/nearest_name.hpp"
#include "machine/x86_cpu.hpp"

namespace vegadrv::host {

// Kept by hand beside the option tables: an option added to a table is accepted at once but
// appears here only when its line is written. Every command's --help prints this same text.
const char* const kUsageText =
    "usage: vegadrv run [options] SCRIPT...\n"
    "       vegadrv entries [NAME]\n"
    "       vegadrv diff A B [--png FILE]\n"
    "       vegadrv --version | --help\n"
    "\n"
    "run loads the display driver into an emulated PC as a host does, replays the\n"
    "scripts of host calls in order on the same machine (\"-\" reads standard input)\n"
    "and prints the calls' results. entries lists the entries a script calls and\n"
    "their parameters (NAME: one entry in full). diff compares two screens (PNG or\n"
    "raw files) and prints how many pixels differ and where.\n"
    "\n"
    "run options (each at most once; FILE may be \"-\" for standard output, and then\n"
    "the banner and results go to standard error):\n"
    "  --png FILE      the screen as a 1024 x 768 indexed-colour PNG\n"
    "  --raw FILE      the screen as 786432 bytes, one pixel value (0-15) each\n"
    "  --state[=FILE]  the driver's state as JSON after the last script\n"
    "  --stats[=FILE]  the adapter's bus counters as JSON after the last script\n"
    "                  (alone, both print after the results on standard output)\n"
    "  --trace FILE    every bus operation, one a line, each call's after a comment\n"
    "  --heatmap FILE  a PNG of the window reads and writes each video byte received\n"
    "  --frames DIR    the screen as DIR/000001.png ... after every call\n"
    "  -q, --quiet     print nothing of the run itself (banner, results, @print-*)\n"
    "  --cpu CPU       native (the default) or x86 (the 16-bit image on an x86 CPU)\n"
    "  --image FILE    the image for --cpu x86 (default: the one this build made)\n"
    "\n"
    "examples:\n"
    "  vegadrv run --png box.png box.vgs\n"
    "  vegadrv run --stats=- box.vgs | jq .\n"
    "  vegadrv entries DrawTrace\n"
    "\n"
    "The script language: docs/command.md; the entries: docs/entries.md.\n"
    "Files appear whole or not at all.\n"
    "\n"
    "exit status: 0 done; 1 a step failed or an output could not be written; 2 a\n"
    "bad command line or script, and then nothing ran. diff: 0 the same, 1 they\n"
    "differ, 2 trouble (not a screen, different sizes, the picture not written).\n";

// Counts only a path of "-". A --state or --stats given without a file is an empty path, which Run
// prints with the results, so it does not push the report to standard error.
bool CommandLine::outputToStandardOutput() const {
    for (const std::optional<std::string>* o : {&pngPath, &rawPath, &tracePath, &heatmapPath, &statePath, &statsPath})
        if (*o && **o == kStandardOutput) return true;
    return false;
}

namespace {

namespace fs = std::filesystem;

// The same file, whichever way it is named: through links, "./", "..", or a
// second hard link.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    // weakly_canonical accepts a path whose last parts do not exist, so two spellings of an output
    // still to be made compare equal: "out/../a.png" and "a.png".
    const fs::path pa = fs::weakly_canonical(fs::absolute(a), ea), pb = fs::weakly_canonical(fs::absolute(b), eb);
    if (!ea && !eb && pa == pb) return true;
    std::error_code ec;
    // Comparing the files themselves catches hard links, whose paths differ. It needs files that
    // exist; an error, as for a missing one, counts as not the same.
    return fs::equivalent(a, b, ec) && !ec;
}

// Value is met by "--png FILE" or "--png=FILE". OptionalValue is met only by the "=" form: in
// "--state box.vgs" the name stays an operand and is run as a script.
enum class Takes { Nothing, Value, OptionalValue };

struct Option {
    std::string_view name;
    Takes takes;
    bool standardOutput;  // the value may be "-"
};

// The table decides only what is accepted; the handler in ParseRun must also have a branch for
// each name, or the option would pass without effect. The short forms -q and -h are absent because
// ReadArguments rewrites them before the lookup.
constexpr Option kRunOptions[] = {
    {"--png", Takes::Value, true},           {"--raw", Takes::Value, true},
    {"--trace", Takes::Value, true},         {"--heatmap", Takes::Value, true},
    {"--frames", Takes::Value, false},       {"--state", Takes::OptionalValue, true},
    {"--stats", Takes::OptionalValue, true}, {"--cpu", Takes::Value, false},
    {"--image", Takes::Value, false},        {"--quiet", Takes::Nothing, false},
    {"--help", Takes::Nothing, false},
};
constexpr Option kEntriesOptions[] = {{"--markdown", Takes::Nothing, false}, {"--help", Takes::Nothing, false}};
constexpr Option kDiffOptions[] = {{"--png", Takes::Value, true}, {"--help", Takes::Nothing, false}};
// Used for suggestions only. The commands themselves are chosen by the comparisons in
// ParseCommandLine, so a new one belongs in both places.
constexpr std::string_view kCommands[] = {"run", "entries", "diff", "help", "--help", "--version"};

// Reads the options and operands of one command; the handler of each option
// gets its value (empty for none). Returns the error.
template <size_t N, class Handle>
std::string ReadArguments(const std::vector<std::string>& args, const Option (&options)[N],
                          std::vector<std::string>& operands, Handle handle) {
    // Holds views of the table's names, which outlive the loop; a view of the local `a` would
    // dangle after its turn. As the short forms are rewritten first, "-q --quiet" counts as given
    // twice.
    std::set<std::string_view> seen;
    bool optionsEnd = false;
    // args[0] is the command itself.
    for (size_t i = 1; i < args.size(); ++i) {
        std::string a = args[i];
        // A lone "-" is an operand, standing for standard input in run. The test for empty comes
        // before a[0] is looked at, and an empty operand is kept for the command to judge.
        if (optionsEnd || a == "-" || a.empty() || a[0] != '-') {
            operands.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnd = true;
            continue;
        }
        if (a == "-q") a = "--quiet";
        if (a == "-h") a = "--help";
        std::optional<std::string> value;
        // Splits at the first "=", so "--png=a=b.png" gives the value "a=b.png". The optional
        // keeps "--state" (no value) apart from "--state=" (an empty one), which is refused below.
        if (const size_t eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a.resize(eq);
        }
        const Option* option = nullptr;
        for (const Option& o : options)
            if (o.name == a) option = &o;
        if (!option) {
            std::vector<std::string_view> names;
            for (const Option& o : options) names.push_back(o.name);
            const std::string_view nearest = NearestName(a, names);
            return "unknown option '" + a + "'" + (nearest.empty() ? "" : "; did you mean '" + std::string(nearest) + "'?");
        }
        if (!seen.insert(option->name).second) return a + " is given twice";
        if (option->takes == Takes::Nothing && value) return a + " takes no value";
        // Takes the next argument whatever it looks like: "--png --raw x" first gets "--raw" as
        // its value, and the check below then refuses it because of the leading '-'.
        if (option->takes == Takes::Value && !value) {
            if (i + 1 >= args.size()) return a + (a == "--cpu" ? " needs native or x86" : " needs a file name");
            value = args[++i];
        }
        // A value that is empty or starts with '-' is a slip (a forgotten file
        // name before the next option), not a file to create.
        if (value && a != "--cpu") {
            const std::string what = a == "--frames" ? " needs a folder name" : " needs a file name";
            if (value->empty()) return a + what + ", not an empty one";
            if ((*value)[0] == '-' && !(*value == kStandardOutput && option->standardOutput))
                return a + what + ", not '" + *value + "' (write ./" + *value + " for one of that name)";
        }
        if (std::string e = handle(a, value ? *value : std::string()); !e.empty()) return e;
    }
    return {};
}

std::string ParseRun(const std::vector<std::string>& args, CommandLine& c) {
    // Operands go straight into c.scripts in the order given, which is the order in which Run
    // replays them.
    std::string e = ReadArguments(args, kRunOptions, c.scripts, [&](const std::string& a, const std::string& v) {
        // Named standard output is standard output, so that the banner and
        // results move out of its way as they do for "-".
        const std::string value = v == "/dev/stdout" ? std::string(kStandardOutput) : v;
        if (a == "--png") c.pngPath = value;
        if (a == "--raw") c.rawPath = value;
        if (a == "--trace") c.tracePath = value;
        if (a == "--heatmap") c.heatmapPath = value;
        if (a == "--frames") c.framesDir = v;
        if (a == "--state") c.statePath = value;
        if (a == "--stats") c.statsPath = value;
        if (a == "--image") c.imagePath = v;
        if (a == "--quiet") c.quiet = true;
        if (a == "--help") c.action = CommandLine::Action::Help;
        if (a == "--cpu") {
            if (v == "x86") c.cpu = CommandLine::Cpu::X86;
            else if (v == "native") c.cpu = CommandLine::Cpu::Native;
            else return "--cpu takes native or x86, not '" + v + "'";
        }
        return std::string();
    });
    // With --help the checks below are skipped, so "run --help" needs no script. An option error
    // still wins over it, since the error is returned either way.
    if (!e.empty() || c.action == CommandLine::Action::Help) return e;
    if (c.scripts.empty()) return "no script given";
    if (c.cpu == CommandLine::Cpu::Native && c.imagePath) return "--image needs --cpu x86";
    if (c.cpu == CommandLine::Cpu::X86 && !machine::X86CpuBuilt())
        return "this build has no x86 CPU (it was configured without Unicorn); use --cpu native";
    return CheckOutputPaths(c);
}

}  // namespace

// On an error the line may be half filled, so the caller must look at `error` before using `line`.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    CommandLine& c = r.line;
    if (args.empty()) {
        r.error = "no command given";
        return r;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        c.action = CommandLine::Action::Help;
    } else if (command == "--version") {
        c.action = CommandLine::Action::Version;
        if (args.size() > 1) r.error = "--version takes no arguments";
    } else if (command == "run") {
        // Sets no action of its own, so it relies on the initial one being Run; ParseRun changes
        // it only for --help.
        r.error = ParseRun(args, c);
    } else if (command == "entries") {
        c.action = CommandLine::Action::Entries;
        // Collected in a list first, so that a second NAME can be reported instead of replacing
        // the first.
        std::vector<std::string> names;
        r.error = ReadArguments(args, kEntriesOptions, names, [&](const std::string& a, const std::string&) {
            if (a == "--markdown") c.markdown = true;
            if (a == "--help") c.action = CommandLine::Action::Help;
            return std::string();
        });
        if (r.error.empty() && names.size() > 1) r.error = "entries takes at most one NAME";
        if (r.error.empty() && names.size() == 1) c.entryName = names[0];
        if (r.error.empty() && c.markdown && c.entryName) r.error = "--markdown lists every entry; give no NAME";
    } else if (command == "diff") {
        c.action = CommandLine::Action::Diff;
        r.error = ReadArguments(args, kDiffOptions, c.screens, [&](const std::string& a, const std::string& v) {
            if (a == "--png") c.pngPath = v;
            if (a == "--help") c.action = CommandLine::Action::Help;
            return std::string();
        });
        // The action is tested again because --help may have changed it, and then no screens are
        // needed.
        if (r.error.empty() && c.action == CommandLine::Action::Diff && c.screens.size() != 2)
            r.error = "diff takes two screen files, A and B";
        if (r.error.empty() && c.pngPath && *c.pngPath != kStandardOutput)
            for (const std::string& s : c.screens)
                if (SameFile(s, *c.pngPath))
                    r.error = "--png " + *c.pngPath + " would overwrite the screen " + s;
    } else {
        const std::string_view nearest = NearestName(command, kCommands);
        // The error_code form makes a failed lookup count as "not a file" instead of throwing.
        // When no command is near, "vegadrv box.vgs" is answered with "vegadrv run box.vgs".
        std::error_code ec;
        if (!nearest.empty())
            r.error = "unknown command '" + command + "'; did you mean '" + std::string(nearest) + "'?";
        else if (command.ends_with(".vgs") || fs::is_regular_file(command, ec))
            r.error = "unknown command '" + command + "'; to run a script: vegadrv run " + command;
        else
            r.error = "unknown command '" + command + "'";
    }
    return r;
}

// `more` holds label and path pairs that join the options' own, so a script's @png is checked
// against them and against the other pictures. Returns the first conflict found, or an empty
// string.
std::string CheckOutputPaths(const CommandLine& c, const std::vector<std::pair<std::string, std::string>>& more) {
    std::vector<std::pair<std::string, std::string>> outputs;
    const std::pair<const char*, const std::optional<std::string>*> options[] = {
        {"--png", &c.pngPath},     {"--raw", &c.rawPath},     {"--trace", &c.tracePath},
        {"--heatmap", &c.heatmapPath}, {"--state", &c.statePath}, {"--stats", &c.statsPath}};
    for (const auto& [name, path] : options)
        if (*path) outputs.emplace_back(name, **path);
    outputs.insert(outputs.end(), more.begin(), more.end());

    // Standard output carries one thing.
    const char* toStandardOutput = nullptr;
    for (const auto& [name, path] : outputs) {
        if (path != kStandardOutput) continue;
        if (toStandardOutput) return std::string(toStandardOutput) + " and " + name + " both write to standard output";
        toStandardOutput = name.c_str();
    }
    // An empty path means "print with the results", and these have left standard output by now:
    // "--stats=- --state" is refused with the advice --state=FILE.
    for (const auto& [name, path] : outputs)
        if (toStandardOutput && path.empty())
            return std::string(toStandardOutput) + " - writes standard output, so " + name + " needs a file: " + name +
                   "=FILE";

    for (size_t i = 0; i < outputs.size(); ++i) {
        const auto& [name, path] = outputs[i];
        if (path.empty() || path == kStandardOutput) continue;
        for (const std::string& script : c.scripts)
            if (script != "-" && SameFile(path, script)) return name + " " + path + " would overwrite the script " + script;
        if (c.imagePath && SameFile(path, *c.imagePath))
            return name + " " + path + " would overwrite the driver image " + *c.imagePath;
        // Starts at i + 1 because SameFile gives the same answer both ways round, so each pair is
        // compared once.
        for (size_t k = i + 1; k < outputs.size(); ++k)
            if (!outputs[k].second.empty() && outputs[k].second != kStandardOutput && SameFile(path, outputs[k].second))
                return name + " and " + outputs[k].first + " name the same file, " + path;
    }
    return {};
}

}  // namespace vegadrv::host
