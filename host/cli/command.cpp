#include "host/cli/command.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>

#include "host/cli/command_line.hpp"
#include "host/session/host_error.hpp"
#include "host/outputs/output_file.hpp"
#include "host/outputs/pending_files.hpp"
#include "host/outputs/screen_files.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"
#include "host/outputs/system_reason.hpp"
#include "vegadrv/vegadrv.hpp"

#ifndef VEGADRV_VERSION
#define VEGADRV_VERSION "unknown"
#endif

namespace vegadrv::host {

namespace {

constexpr int kExitBadInput = 2;

// Reads the whole of `file`; the errno value on failure, 0 on success.
int ReadAll(std::FILE* file, std::string& text) {
    struct stat st {};
    if (::fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode)) text.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    errno = 0;
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    if (std::ferror(file)) return errno ? errno : EIO;
    return 0;
}

// A read error is told apart from the end only on the real standard input
// (closed, or a directory); another stream is read as far as it goes.
int ReadStandardInput(std::istream& in, std::string& text) {
    if (&in == &std::cin) return ReadAll(stdin, text);
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<size_t>(in.gcount()));
    return in.bad() ? EIO : 0;
}

int ReadScriptFile(const std::string& name, std::string& text) {
    if (name.empty()) return ENOENT;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) return errno;
    const int error = ReadAll(file, text);
    std::fclose(file);
    return error;
}

// Standard output failed: says so, with the reason when it is the real
// standard output and errno still holds what its last write met.
int StandardOutputLost(std::ostream& out, std::ostream& err) {
    const int reason = &out == &std::cout && std::ferror(stdout) ? errno : 0;
    err << "vegadrv: " << CannotWrite("standard output", reason) << "\n";
    return kExitRunFailed;
}

// Every output of the run, open from the start so that one that cannot be
// made stops the run before it begins.
struct Outputs {
    std::unique_ptr<OutputFile> png, raw, trace;
    std::unique_ptr<OutputFileBuf> traceBuf;
    std::unique_ptr<std::ostream> traceStream;
};

int Run(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err) {
    // Every script is parsed before anything runs.
    std::vector<Script> scripts;
    bool bad = false;
    for (const std::string& name : cl.scripts) {
        std::string text;
        const int error = name == "-" ? ReadStandardInput(in, text) : ReadScriptFile(name, text);
        if (error) {
            err << "vegadrv: " << CannotRead(name == "-" ? "standard input" : name, name.empty() ? 0 : error) << "\n";
            bad = true;
            continue;
        }
        ParseResult r = ParseScript(text, name == "-" ? "<stdin>" : name);
        for (const ParseError& e : r.errors) err << e.text() << "\n";
        if (r.unreported > 0) err << r.unreportedText() << "\n";
        bad = bad || !r.ok();
        scripts.push_back(std::move(r.script));
    }
    if (bad) return kExitBadInput;
    if (const std::vector<ParseError> faults = CheckRun(scripts); !faults.empty()) {
        for (const ParseError& e : faults) err << e.text() << "\n";
        return kExitBadInput;
    }

    Outputs o;
    try {
        if (cl.tracePath) {
            o.trace = std::make_unique<OutputFile>(*cl.tracePath);
            o.traceBuf = std::make_unique<OutputFileBuf>(*o.trace);
            o.traceStream = std::make_unique<std::ostream>(o.traceBuf.get());
        }
        if (cl.pngPath) o.png = std::make_unique<OutputFile>(*cl.pngPath);
        if (cl.rawPath) o.raw = std::make_unique<OutputFile>(*cl.rawPath);
    } catch (const HostError& e) {
        err << "vegadrv: " << e.what() << "\n";
        return kExitRunFailed;
    }

    auto outputLost = [&] { return StandardOutputLost(out, err); };
    try {
        SessionOptions options;
        if (cl.cpu == CommandLine::Cpu::X86) options = {SessionOptions::Cpu::X86, *cl.imagePath};
        Session session(options);
        ScriptRunner runner(session, out);
        if (o.traceStream) runner.traceTo(*o.traceStream);
        try {
            for (const Script& s : scripts) runner.run(s);
        } catch (const RunFailure& f) {
            // The trace shows the way up to the failure; the screen files,
            // which would show a run that did not finish, are not written.
            out.flush();
            err << f.what() << "\n";
            if (o.trace) o.trace->commit();
            return f.exitStatus;
        }
        if (cl.state) out << session.stateJson();
        if (cl.stats) out << session.statsJson();
        errno = 0;
        if (!out.flush()) return outputLost();
        if (o.png || o.raw) {
            const std::vector<uint8_t> pixels = session.screen();
            if (o.png && !WritePng(*o.png, pixels)) throw HostError(o.png->failureText());
            if (o.raw && !WriteRaw(*o.raw, pixels)) throw HostError(o.raw->failureText());
        }
        // Every file is complete before the first one takes its place, and
        // a signal cannot stop the renames part way.
        for (OutputFile* f : {o.trace.get(), o.png.get(), o.raw.get()})
            if (f && !f->close()) throw HostError(f->failureText());
        const HeldSignals hold;
        for (OutputFile* f : {o.trace.get(), o.png.get(), o.raw.get()})
            if (f) f->commit();
    } catch (const TraceWriteError&) {
        err << "vegadrv: " << o.trace->failureText() << "\n";
        return kExitRunFailed;
    } catch (const OutputWriteError&) {
        return outputLost();
    } catch (const HostError& e) {
        out.flush();
        err << "vegadrv: " << e.what() << "\n";
        return kExitRunFailed;
    } catch (const Error& e) {
        out.flush();
        err << "vegadrv: " << e.what() << "\n";
        return e.exitStatus();
    }
    return 0;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    try {
        const CommandLineResult parsed = ParseCommandLine(args);
        if (!parsed.error.empty()) {
            err << "vegadrv: " << parsed.error << "\n" << kUsageText;
            return kExitBadInput;
        }
        const CommandLine& cl = parsed.line;
        if (cl.action == CommandLine::Action::Help) {
            out << kUsageText;
        } else if (cl.action == CommandLine::Action::Version) {
            out << "vegadrv " << VEGADRV_VERSION << "\n";
        } else {
            return Run(cl, in, out, err);
        }
        errno = 0;
        if (!out.flush()) return StandardOutputLost(out, err);
        return 0;
    } catch (const std::bad_alloc&) {
        err << "vegadrv: out of memory\n";
        return kExitRunFailed;
    }
}

}  // namespace vegadrv::host
