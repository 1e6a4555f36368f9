#pragma once
// Runs parsed scripts on one session: calls go through the public API's one
// call path (the loader and the entry table as a host makes them, data
// placed in host memory taken from DOS), the directives set up and read the
// machine, and results, out values, directives' reports and the driver's DOS
// text are written to `out`.

#include <stdint.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "host/outputs/bus_trace.hpp"
#include "host/outputs/heat_map.hpp"
#include "host/script/script.hpp"
#include "host/session/host_session.hpp"
#include "vegadrv/vegadrv.hpp"

namespace vegadrv::host {

// A step that could not run. `exitStatus` is what the command exits with.
struct RunFailure : std::runtime_error {
    RunFailure(const SourceLine& at, const std::string& message, int status)
        : std::runtime_error(at.text() + ": error: " + message), where(at), exitStatus(status) {}
    SourceLine where;
    int exitStatus;
};

inline constexpr int kExitRunFailed = 1;
inline constexpr uint16_t kDefaultSignature = Session::kDefaultSignature;

class ScriptRunner {
public:
    ScriptRunner(Session& session, std::ostream& out);
    ScriptRunner(HostSession& session, std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Every bus operation from now on goes to `trace`, one a line, each
    // call's after a comment line that names it; `@trace off` pauses it.
    void traceTo(std::ostream& trace);

    // Counts every window access of the run into `heat` (it hands them on to
    // the trace while the trace runs).
    void countHeatIn(WindowHeat& heat);

    // Called after every call of an entry and every load, with its number in
    // the run (the number in the trace's comments). May throw HostError,
    // which stops the run.
    void afterEveryCall(std::function<void(uint64_t number)> hook) { afterCall_ = std::move(hook); }

    // Throws RunFailure; what ran before stays done. Throws TraceWriteError
    // or OutputWriteError as soon as the trace or `out` fails after a step.
    void run(const Script& script);

private:
    void step(const Step& s);
    void call(const CallStep& c, const SourceLine& where);
    void load(uint16_t signature, const SourceLine& where);
    void applyDosLargest();
    void printPixels(const PrintPixelsStep& p);
    void printMemory(const PrintMemoryStep& p);
    void printVideo(const PrintVideoStep& p);
    void setTracing(bool on);
    bool tracingNow() const { return traceOut_ && tracing_; }
    void traceComment(const std::string& comment);
    void writePng(const PngStep& p, const SourceLine& where);
    void called(uint64_t number, const SourceLine& where);
    void flush();

    HostSession& session_;
    Session api_;  // calls through session_
    std::ostream& out_;
    std::ostream* traceOut_ = nullptr;
    std::optional<BusTraceWriter> trace_;  // writes to traceOut_
    WindowHeat* heat_ = nullptr;
    std::function<void(uint64_t)> afterCall_;
    bool tracing_ = true;   // @trace on or off
    uint64_t callsMade_ = 0;  // loads too: the number in the trace's comments
    struct PendingLargest {
        uint16_t paragraphs;
        SourceLine where;
    };
    std::optional<PendingLargest> dosLargest_;
};

}  // namespace vegadrv::host
