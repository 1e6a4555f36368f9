/*
 * Carries out one command line: it prints the help or the version, or else parses the scripts,
 * replays them on one HostSession through a ScriptRunner, and writes the requested outputs from
 * the state the session ends in. The stages run in that order, and a failure ends the command with
 * its own status: 2 before the session exists, kExitRunFailed for a HostError or an unwritable
 * trace, or the status that a RunFailure carries.
 */
#include "host/command.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/command_line.hpp"
#include "host/host_error.hpp"
#include "host/host_session.hpp"
#include "host/screen_files.hpp"
#include "host/script_parser.hpp"
#include "host/script_runner.hpp"
#include "host/state_json.hpp"
#include "host/stats_json.hpp"
#include "host/x86_target.hpp"

#ifndef VEGADRV_VERSION
#define VEGADRV_VERSION "unknown"
#endif

namespace vegadrv::host {

namespace {

constexpr int kExitBadInput = 2;

// The test is on `in`, not on the buffer: empty input sets failbit on the buffer alone, so an
// empty script counts as read.
bool ReadAll(std::istream& in, std::string& text) {
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    const CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        err << "vegadrv: " << parsed.error << "\n" << kUsageText;
        return kExitBadInput;
    }
    const CommandLine& cl = parsed.line;
    if (cl.action == CommandLine::Action::Help) {
        out << kUsageText;
        return 0;
    }
    if (cl.action == CommandLine::Action::Version) {
        out << "vegadrv " << VEGADRV_VERSION << "\n";
        return 0;
    }

    // Every script is parsed before anything runs.
    std::vector<Script> scripts;
    bool bad = false;
    for (const std::string& name : cl.scripts) {
        std::string text;
        if (name == "-") {
            ReadAll(in, text);
        } else {
            // A directory opens as a stream that simply reads nothing.
            std::error_code ec;
            std::ifstream file(name, std::ios::binary);
            if (!file || std::filesystem::is_directory(name, ec) || !ReadAll(file, text)) {
                err << "vegadrv: cannot read " << name << "\n";
                // Go on with the other scripts, so that one run reports the problems of them all.
                bad = true;
                continue;
            }
        }
        ParseResult r = ParseScript(text, name == "-" ? "<stdin>" : name);
        for (const ParseError& e : r.errors) err << e.text() << "\n";
        bad = bad || !r.ok();
        scripts.push_back(std::move(r.script));
    }
    if (bad) return kExitBadInput;

    // Opened before the session, so that an unwritable path stops the command before any call
    // runs, and declared outside the try, so that it outlives the runner that writes to it.
    std::ofstream trace;
    if (cl.tracePath) {
        trace.open(*cl.tracePath);
        if (!trace) {
            err << "vegadrv: cannot write " << *cl.tracePath << "\n";
            return kExitRunFailed;
        }
    }

    try {
        // imagePath has a value here: ParseCommandLine refuses x86 without --image.
        HostSession session(cl.cpu == CommandLine::Cpu::X86 ? X86Target::FromFile(*cl.imagePath) : nullptr);
        ScriptRunner runner(session, out);
        if (cl.tracePath) runner.traceTo(trace);
        // A failure here skips the later scripts and also the state, stats and screen outputs
        // below.
        for (const Script& s : scripts) runner.run(s);
        out.flush();
        if (cl.state) WriteStateJson(out, session.driverState());
        if (cl.stats) WriteStatsJson(out, session.machine().adapter.counters, session.instructions());
        if (cl.pngPath || cl.rawPath) {
            const std::vector<uint8_t> pixels = ReadScreen(session.machine().adapter);
            if (cl.pngPath) WritePngFile(*cl.pngPath, pixels);
            if (cl.rawPath) WriteRawFile(*cl.rawPath, pixels);
        }
        if (cl.tracePath) {
            // The last buffered lines reach the file at close, so a full disk may show only now.
            trace.close();
            if (!trace) throw HostError("cannot write " + *cl.tracePath);
        }
    } catch (const RunFailure& f) {
        // Results from before the failing step come out ahead of the error message.
        out.flush();
        err << f.what() << "\n";
        return f.exitStatus;
    } catch (const HostError& e) {
        out.flush();
        err << "vegadrv: " << e.what() << "\n";
        return kExitRunFailed;
    }
    return 0;
}

}  // namespace vegadrv::host
