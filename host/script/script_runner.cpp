/*
 * Carries out parsed steps in order on a session and writes what they print to one stream. run
 * passes each step to step, which picks the action by its type, and flushes afterwards. Calls and
 * loads go through ApiAccess with hooks that apply a pending @dos-largest; both are numbered by
 * one counter and announced in the trace. A failed call, load, @png or @dos-largest leaves as a
 * RunFailure with its script line. Bus tracing uses sinks hung on the adapter, which the
 * destructor takes off again.
 */
#include "host/script/script_runner.hpp"

#include <cstdio>
#include <string>

#include "host/api/api_access.hpp"
#include "host/outputs/bus_trace.hpp"
#include "host/outputs/screen_files.hpp"
#include "host/outputs/state_json.hpp"
#include "host/outputs/stats_json.hpp"
#include "host/script/call_comment.hpp"
#include "host/session/hex_text.hpp"
#include "host/session/host_error.hpp"

namespace vegadrv::host {

namespace {

// Joins the lambdas into one visitor for std::visit, so a step type that no lambda accepts is a
// compile error.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
// Lets the lambda types, which have no names, be deduced from the braces.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

}  // namespace

ScriptRunner::ScriptRunner(HostSession& session, std::ostream& out)
    : session_(session), api_(ApiAccess::Borrow(session)), out_(out) {}

ScriptRunner::ScriptRunner(Session& session, std::ostream& out) : ScriptRunner(ApiAccess::Of(session), out) {}

ScriptRunner::~ScriptRunner() {
    machine::BusTraceSink*& sink = session_.machine().adapter.trace;
    // Removes only a sink that this runner set, so one installed by others since then stays.
    // trace_ lives inside the runner, and the adapter would keep a dangling pointer to it.
    if ((trace_ && sink == &*trace_) || (heat_ && sink == heat_)) sink = nullptr;
}

void ScriptRunner::traceTo(std::ostream& trace) {
    traceOut_ = &trace;
    trace_.emplace(trace);
    // Puts the new sink in place while keeping the current on or off state.
    setTracing(tracing_);
}

void ScriptRunner::countHeatIn(WindowHeat& heat) {
    heat_ = &heat;
    setTracing(tracing_);
}

// With a heat counter the chain runs from the adapter to the heat and on to the trace. Turning
// tracing off cuts only the last link, so the heat goes on counting.
void ScriptRunner::setTracing(bool on) {
    tracing_ = on;
    machine::BusTraceSink* const trace = trace_ && on ? &*trace_ : nullptr;
    if (heat_) heat_->next = trace;
    // With neither sink set up the adapter's pointer is left alone, so a @trace line does not
    // remove a sink installed elsewhere.
    if (trace_ || heat_) session_.machine().adapter.trace = heat_ ? heat_ : trace;
}

// Each operation is written as it happens, so the comment lands right
// before the call's own operations.
void ScriptRunner::traceComment(const std::string& comment) {
    if (tracingNow()) *traceOut_ << comment;
}

void ScriptRunner::called(uint64_t number, const SourceLine& where) {
    if (!afterCall_) return;
    try {
        afterCall_(number);
    } catch (const HostError& e) {
        throw RunFailure(where, e.what(), kExitRunFailed);
    }
}

void ScriptRunner::writePng(const PngStep& p, const SourceLine& where) {
    try {
        WritePngFile(p.path, ReadScreen(session_.machine().adapter));
    } catch (const HostError& e) {
        throw RunFailure(where, std::string("@png: ") + e.what(), kExitRunFailed);
    }
}

void ScriptRunner::run(const Script& script) {
    for (const Step& s : script.steps) {
        try {
            step(s);
        } catch (...) {
            // What the step printed before it failed still goes out before the error travels on.
            flush();
            throw;
        }
        flush();
    }
}

void ScriptRunner::flush() {
    // What is printed leaves the console, so a long run does not keep it.
    std::string& console = session_.machine().console;
    if (!console.empty()) {
        out_ << console;
        console.clear();
    }
    // flush returns the stream, so this also notices earlier writes to the trace that failed.
    if (traceOut_ && !traceOut_->flush()) throw TraceWriteError();
    if (!out_) throw OutputWriteError();
}

void ScriptRunner::step(const Step& s) {
    machine::Machine& m = session_.machine();
    // @dos-largest changes no memory here. It waits for the next load or call, and another one
    // before that replaces it.
    std::visit(Overloaded{
                   [&](const CallStep& c) { call(c, s.where); },
                   [&](const LoadStep& l) { load(l.signature, s.where); },
                   [&](const DosLargestStep& d) { dosLargest_ = PendingLargest{d.paragraphs, s.where}; },
                   [&](const AdapterStep& a) { m.bios.adapterPresent = a.present; },
                   [&](const SetPixelsStep& p) {
                       for (int y = p.y0; y <= p.y1; ++y)
                           for (int x = p.x0; x <= p.x1; ++x) m.adapter.setPixel(x, y, p.value);
                   },
                   [&](const PrintPixelsStep& p) { printPixels(p); },
                   [&](const PrintStateStep&) { WriteStateJson(out_, session_.driverState()); },
                   [&](const PrintStatsStep&) { WriteStatsJson(out_, m.adapter.counters, session_.instructions()); },
                   [&](const ResetStatsStep&) { session_.resetStats(); },
                   [&](const TraceStep& t) { setTracing(t.on); },
                   [&](const PrintMemoryStep& p) { printMemory(p); },
                   [&](const PrintVideoStep& p) { printVideo(p); },
                   [&](const PngStep& p) { writePng(p, s.where); },
               },
               s.action);
}

void ScriptRunner::applyDosLargest() {
    if (!dosLargest_) return;
    const PendingLargest pending = *dosLargest_;
    // Cleared before the attempt, so a request is tried once even if it throws. Its failures carry
    // the line in pending, not that of the call that set it off.
    dosLargest_.reset();
    // What an earlier @dos-largest held back is free again, so that each one
    // sets the largest block to its own size.
    bool made = false;
    try {
        session_.machine().dos.releaseReserved();
        made = session_.machine().dos.makeLargestFree(pending.paragraphs);
    } catch (const machine::DosArenaDamaged& e) {
        throw RunFailure(pending.where, std::string("@dos-largest: ") + e.what(), kExitRunFailed);
    }
    if (!made)
        throw RunFailure(pending.where,
                         "@dos-largest: no free DOS block reaches " + std::to_string(pending.paragraphs) +
                             " paragraphs",
                         kExitRunFailed);
}

void ScriptRunner::load(uint16_t signature, const SourceLine& where) {
    vegadrv::LoadResult r;
    // The number is taken before the attempt, so a failed load uses one up too.
    traceComment(LoadComment(++callsMade_, signature));
    try {
        r = ApiAccess::Load(api_, signature, [this] { applyDosLargest(); });
    } catch (const Error& e) {
        throw RunFailure(where, e.what(), kExitRunFailed);
    }
    flush();  // the banner comes before the report
    called(callsMade_, where);
    out_ << "LoadEntry -> " << Hex4(r.residentParagraphs) << " driverCode=" << r.driverCode
         << " colors=" << r.colors << " entryTablePtr=" << FarText(FarPtr::fromPacked(r.entryTable)) << '\n';
}

// A call can bring a default load with it, which takes a number of its own: when that happens on
// the first step, the load is 1, the call is 2, and afterCall_ gets them in that order.
void ScriptRunner::call(const CallStep& c, const SourceLine& where) {
    const EntrySpec& spec = session_.entry(c.slot);
    CallHooks hooks;
    bool loadedFirst = false;
    hooks.beforeDefaultLoad = [&] {
        traceComment(LoadComment(++callsMade_, kDefaultSignature));
        loadedFirst = true;
    };
    hooks.beforeCall = [&] {
        // callsMade_ still holds the load's number here, so this has to come before the increment
        // below.
        if (loadedFirst) called(callsMade_, where);  // the default load's own frame
        // Applied after any default load, so the reservation is meant for the call and not for
        // that load.
        applyDosLargest();
        // The comment is built only for a trace that is written.
        ++callsMade_;
        if (tracingNow()) *traceOut_ << CallComment(callsMade_, spec, c);
    };
    CallResult result;
    try {
        result = ApiAccess::Call(api_, c, hooks);
    } catch (const Error& e) {
        // An entry that is not built stops the run like any failed step.
        throw RunFailure(where, e.what(), e.exitStatus() == 3 ? kExitRunFailed : e.exitStatus());
    }
    flush();  // what the driver printed comes before the report
    called(callsMade_, where);
    if (!result.report.empty()) out_ << spec.name << " ->" << result.report << '\n';
}

void ScriptRunner::printPixels(const PrintPixelsStep& p) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const machine::VegaAdapter& adapter = session_.machine().adapter;
    for (int y = p.y0; y <= p.y1; ++y) {
        char label[12];
        std::snprintf(label, sizeof label, "%3d: ", y);
        std::string row(label);
        // One hexadecimal digit for each pixel; the mask keeps the index within the sixteen
        // digits.
        for (int x = p.x0; x <= p.x1; ++x) row += kDigits[adapter.pixel(x, y) & 15];
        out_ << row << '\n';
    }
}

namespace {

// Puts a space before each byte, so the text can follow a label directly: 3C 0F is added as " 3C
// 0F".
void PutHexBytes(std::string& line, const uint8_t* bytes, size_t n) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < n; ++i) {
        line += ' ';
        line += kDigits[bytes[i] >> 4];
        line += kDigits[bytes[i] & 15];
    }
}

}  // namespace

// Straight from the memory array: reading does not touch the adapter.
void ScriptRunner::printMemory(const PrintMemoryStep& p) {
    const machine::Memory& memory = session_.machine().memory;
    // Sixteen bytes to a row and the rest in the last: a count of 20 gives rows of 16 and 4. The
    // parser caps the count at 0x10000, so done fits the 16-bit cast.
    for (uint32_t done = 0; done < p.count; done += 16) {
        const FarPtr at = p.at + static_cast<uint16_t>(done);
        uint8_t bytes[16];
        const size_t n = p.count - done < 16 ? p.count - done : 16;
        for (size_t i = 0; i < n; ++i) bytes[i] = memory.read((at + static_cast<uint16_t>(i)).linear());
        std::string line = FarText(at) + ":";
        PutHexBytes(line, bytes, n);
        out_ << line << '\n';
    }
}

// Every plane's bytes, bypassing the counters and the latches.
void ScriptRunner::printVideo(const PrintVideoStep& p) {
    const machine::VegaAdapter& adapter = session_.machine().adapter;
    for (uint32_t done = 0; done < p.count; done += 16) {
        // Stays within 16 bits because the parser refuses a range that runs past the end of the
        // bank.
        const uint16_t offset = static_cast<uint16_t>(p.offset + done);
        const size_t n = p.count - done < 16 ? p.count - done : 16;
        // Each stretch of offsets gives one line for each plane, so 20 bytes print as eight lines.
        for (int plane = 0; plane < 4; ++plane) {
            uint8_t bytes[16];
            for (size_t i = 0; i < n; ++i) bytes[i] = adapter.planeByte(plane, p.bank, static_cast<uint16_t>(offset + i));
            char label[24];
            std::snprintf(label, sizeof label, "%u:%04X plane %d:", p.bank, offset, plane);
            std::string line = label;
            PutHexBytes(line, bytes, n);
            out_ << line << '\n';
        }
    }
}

}  // namespace vegadrv::host
