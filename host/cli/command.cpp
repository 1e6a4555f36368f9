#include "host/cli/command.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>

#include "host/cli/command_line.hpp"
#include "host/cli/default_image.hpp"
#include "host/cli/diff_command.hpp"
#include "host/cli/entries_command.hpp"
#include "host/outputs/heat_map.hpp"
#include "host/outputs/indexed_png.hpp"
#include "host/outputs/output_file.hpp"
#include "host/outputs/pending_files.hpp"
#include "host/outputs/screen_files.hpp"
#include "host/outputs/system_reason.hpp"
#include "host/session/entry_vocabulary.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"
#include "host/session/host_error.hpp"
#include "host/session/nearest_name.hpp"
#include "vegadrv/vegadrv.hpp"

#ifndef VEGADRV_VERSION
#define VEGADRV_VERSION "unknown"
#endif

namespace vegadrv::host {

namespace {

namespace fs = std::filesystem;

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

int BadCommandLine(std::ostream& err, const std::string& message) {
    err << "vegadrv: " << message << "\nTry 'vegadrv --help'.\n";
    return kExitBadInput;
}

// A stream buffer that takes everything and keeps nothing.
struct Discard : std::streambuf {
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// One output of the run: a file that appears whole, or standard output.
class Sink {
public:
    Sink(const std::optional<std::string>& path, std::ostream& out) {
        if (!path || path->empty()) return;
        if (*path == kStandardOutput) out_ = &out;
        else file_ = std::make_unique<OutputFile>(*path);
    }
    explicit operator bool() const { return out_ || file_; }
    OutputFile* file() { return file_.get(); }

    // Throws HostError or OutputWriteError when the bytes cannot be written.
    void write(const void* bytes, size_t count) {
        if (out_) {
            if (!out_->write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count))) throw OutputWriteError();
        } else if (file_ && !file_->write(bytes, count)) {
            throw HostError(file_->failureText());
        }
    }
    void write(const std::vector<uint8_t>& bytes) { write(bytes.data(), bytes.size()); }
    void write(const std::string& text) { write(text.data(), text.size()); }

private:
    std::ostream* out_ = nullptr;
    std::unique_ptr<OutputFile> file_;
};

// Every output of the run, open from the start so that one that cannot be
// made stops the run before it begins.
struct Outputs {
    Outputs(const CommandLine& cl, std::ostream& out)
        : png(cl.pngPath, out), raw(cl.rawPath, out), heatmap(cl.heatmapPath, out), state(cl.statePath, out),
          stats(cl.statsPath, out), trace(cl.tracePath, out) {
        if (trace.file()) {
            traceBuf = std::make_unique<OutputFileBuf>(*trace.file());
            traceFile = std::make_unique<std::ostream>(traceBuf.get());
        }
    }
    std::vector<OutputFile*> files() {
        std::vector<OutputFile*> all;
        for (Sink* s : {&trace, &png, &raw, &heatmap, &state, &stats})
            if (s->file()) all.push_back(s->file());
        return all;
    }
    Sink png, raw, heatmap, state, stats, trace;
    std::unique_ptr<OutputFileBuf> traceBuf;
    std::unique_ptr<std::ostream> traceFile;
};

// The frames' names: six digits and ".png", the number of the call after
// which each shows the screen.
bool IsFrameName(const std::string& name) {
    if (name.size() < 10 || !name.ends_with(".png")) return false;
    for (size_t i = 0; i + 4 < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// Makes the --frames folder if it is missing; a folder that already holds
// frames is refused, so that no frame of another run is overwritten or mixed in.
std::string PrepareFramesFolder(const std::string& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        if (!fs::create_directories(dir, ec)) return "--frames: cannot make the folder " + dir + SystemReason(ec.value());
        return {};
    }
    if (!fs::is_directory(dir, ec)) return "--frames " + dir + " is not a folder";
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (IsFrameName(e.path().filename().string()))
            return "--frames " + dir + " already holds frames (" + e.path().filename().string() +
                   "); empty it or name another folder";
    if (ec) return "--frames: cannot read the folder " + dir + SystemReason(ec.value());
    return {};
}

std::string FramePath(const std::string& dir, uint64_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "%06llu.png", static_cast<unsigned long long>(number));
    return (fs::path(dir) / name).string();
}

// Every @png of the scripts, as outputs to check against the others.
std::vector<std::pair<std::string, std::string>> ScriptPictures(const std::vector<Script>& scripts) {
    std::vector<std::pair<std::string, std::string>> pictures;
    for (const Script& script : scripts)
        for (const Step& s : script.steps)
            if (const auto* p = std::get_if<PngStep>(&s.action)) pictures.emplace_back(s.where.text() + ": @png", p->path);
    return pictures;
}

int Run(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err) {
    // The banner, the results and the directives' reports go where the
    // outputs do not.
    std::ostream& report = cl.outputToStandardOutput() ? err : out;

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
    if (const std::string e = CheckOutputPaths(cl, ScriptPictures(scripts)); !e.empty()) return BadCommandLine(err, e);

    std::string image;
    if (cl.cpu == CommandLine::Cpu::X86) {
        image = cl.imagePath ? *cl.imagePath : FindDefaultImage();
        if (image.empty()) {
            const std::vector<std::string> places = DefaultImageCandidates();
            std::string list;
            for (size_t i = 0; i < places.size(); ++i) list += (i ? (i + 1 == places.size() ? " or " : ", ") : "") + places[i];
            return BadCommandLine(err, "--cpu x86: no driver image at " + (list.empty() ? std::string("its build place") : list) +
                                           "; build it (the default preset does) or give --image FILE");
        }
    }
    std::unique_ptr<Outputs> o;
    try {
        o = std::make_unique<Outputs>(cl, out);
    } catch (const HostError& e) {
        err << "vegadrv: " << e.what() << "\n";
        return kExitRunFailed;
    }
    // Last, so that a refused output leaves no new folder behind.
    if (cl.framesDir)
        if (const std::string e = PrepareFramesFolder(*cl.framesDir); !e.empty()) {
            err << "vegadrv: " << e << "\n";
            return kExitRunFailed;
        }

    auto outputLost = [&] { return StandardOutputLost(out, err); };
    try {
        SessionOptions options;
        if (cl.cpu == CommandLine::Cpu::X86) options = {SessionOptions::Cpu::X86, image};
        Session session(options);
        // -q: what the run prints of itself goes nowhere.
        Discard discard;
        std::ostream nowhere(&discard);
        ScriptRunner runner(session, cl.quiet ? nowhere : report);
        if (o->traceFile) runner.traceTo(*o->traceFile);
        else if (cl.tracePath && *cl.tracePath == kStandardOutput) runner.traceTo(out);
        WindowHeat heat;
        if (o->heatmap) runner.countHeatIn(heat);
        if (cl.framesDir)
            runner.afterEveryCall([&](uint64_t number) {
                WritePngFile(FramePath(*cl.framesDir, number), session.screen());
            });
        try {
            for (const Script& s : scripts) runner.run(s);
        } catch (const RunFailure& f) {
            // The trace shows the way up to the failure; the screen files,
            // which would show a run that did not finish, are not written.
            report.flush();
            err << f.what() << "\n";
            if (o->trace.file()) o->trace.file()->commit();
            return f.exitStatus;
        }
        if (cl.statePath && cl.statePath->empty()) report << session.stateJson();
        if (cl.statsPath && cl.statsPath->empty()) report << session.statsJson();
        errno = 0;
        if (!report.flush()) return outputLost();
        if (o->state) o->state.write(session.stateJson());
        if (o->stats) o->stats.write(session.statsJson());
        if (o->png || o->raw) {
            const std::vector<uint8_t> pixels = session.screen();
            if (o->png) o->png.write(EncodeScreenPng(pixels));
            if (o->raw) o->raw.write(pixels);
        }
        if (o->heatmap) o->heatmap.write(EncodePng(HeatMapPicture(heat)));
        errno = 0;
        if (!out.flush()) return outputLost();
        // Every file is complete before the first one takes its place, and
        // a signal cannot stop the renames part way.
        for (OutputFile* f : o->files())
            if (!f->close()) throw HostError(f->failureText());
        const HeldSignals hold;
        for (OutputFile* f : o->files()) f->commit();
    } catch (const TraceWriteError&) {
        if (!o->trace.file()) return outputLost();
        err << "vegadrv: " << o->trace.file()->failureText() << "\n";
        return kExitRunFailed;
    } catch (const OutputWriteError&) {
        return outputLost();
    } catch (const HostError& e) {
        report.flush();
        err << "vegadrv: " << e.what() << "\n";
        return kExitRunFailed;
    } catch (const Error& e) {
        report.flush();
        err << "vegadrv: " << e.what() << "\n";
        return e.exitStatus() == kExitBadInput ? kExitBadInput : kExitRunFailed;
    }
    return 0;
}

int Entries(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    if (cl.markdown) {
        WriteEntriesMarkdown(out);
    } else if (!cl.entryName) {
        WriteEntryList(out);
    } else if (!WriteEntryDescription(out, *cl.entryName)) {
        std::vector<std::string_view> names;
        for (int k = 0; k < image::kEntryCount; ++k) names.push_back(kEntryWords[k].name);
        const std::string_view nearest = NearestName(*cl.entryName, names);
        err << "vegadrv: no entry is called '" << *cl.entryName << "'"
            << (nearest.empty() ? "" : "; did you mean '" + std::string(nearest) + "'?") << "\n"
            << "Try 'vegadrv entries' for the list.\n";
        return kExitBadInput;
    }
    return 0;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    try {
        const CommandLineResult parsed = ParseCommandLine(args);
        if (!parsed.error.empty()) return BadCommandLine(err, parsed.error);
        const CommandLine& cl = parsed.line;
        int status = 0;
        switch (cl.action) {
            case CommandLine::Action::Help: out << kUsageText; break;
            case CommandLine::Action::Version: out << "vegadrv " << VEGADRV_VERSION << "\n"; break;
            case CommandLine::Action::Entries: status = Entries(cl, out, err); break;
            case CommandLine::Action::Diff: status = RunDiff(cl, in, out, err); break;
            case CommandLine::Action::Run: return Run(cl, in, out, err);
        }
        errno = 0;
        if (!out.flush()) return StandardOutputLost(out, err);
        return status;
    } catch (const std::bad_alloc&) {
        err << "vegadrv: out of memory\n";
        return kExitRunFailed;
    }
}

}  // namespace vegadrv::host
