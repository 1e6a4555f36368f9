/*
 * Carries out parsed steps in order on one host session and writes what comes back to `out`. A
 * call loads the driver if need be, places its data in host memory, applies a waiting
 * @dos-largest, enters the driver and then reports. Console text from the driver is copied to
 * `out` ahead of the report it belongs to, and again after each step. Session errors met while
 * loading or calling are turned into RunFailure, which adds the source line and the exit status.
 */
#include "host/script_runner.hpp"

#include <cstdio>
#include <string>

#include "entries/entry_table.hpp"
#include "host/bus_trace.hpp"
#include "host/call_data.hpp"
#include "host/hex_text.hpp"
#include "host/host_error.hpp"
#include "host/json_writer.hpp"
#include "host/state_json.hpp"
#include "host/stats_json.hpp"

namespace vegadrv::host {

namespace {

// Joins one lambda per step type into a single visitor. std::visit picks by type, so a step type
// without a handler fails to compile.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

}  // namespace

ScriptRunner::ScriptRunner(HostSession& session, std::ostream& out) : session_(session), out_(out) {}

ScriptRunner::~ScriptRunner() {
    // The adapter points at a writer that lives inside this object, so the pointer must go before
    // the writer does. It is cleared only if it is still ours.
    if (trace_ && session_.machine().adapter.trace == &*trace_) session_.machine().adapter.trace = nullptr;
}

void ScriptRunner::traceTo(std::ostream& trace) {
    // A second call destroys the earlier writer and builds the new one in its place, after which
    // the adapter is pointed at it.
    trace_.emplace(trace);
    session_.machine().adapter.trace = &*trace_;
}

void ScriptRunner::run(const Script& script) {
    for (const Step& s : script.steps) {
        try {
            step(s);
        } catch (...) {
            // Shows what the driver printed before the failure, which would otherwise be lost as
            // the exception leaves.
            flush();
            throw;
        }
        flush();
    }
}

void ScriptRunner::flush() {
    const std::string& console = session_.machine().console;
    // consolePrinted_ is how much of the console text has been written. With 10 characters there
    // and 4 written, only the last 6 go out.
    if (consolePrinted_ < console.size()) {
        out_ << console.substr(consolePrinted_);
        consolePrinted_ = console.size();
    }
}

void ScriptRunner::step(const Step& s) {
    machine::Machine& m = session_.machine();
    // @dos-largest is only noted here and takes effect at the next load or call. A second one
    // before that replaces the first.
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
               },
               s.action);
}

void ScriptRunner::applyDosLargest() {
    if (!dosLargest_) return;
    const PendingLargest pending = *dosLargest_;
    // Cleared before the attempt, so a request is tried once even if it fails.
    dosLargest_.reset();
    // What an earlier @dos-largest held back is free again, so that each one
    // sets the largest block to its own size.
    bool made = false;
    try {
        session_.machine().dos.releaseReserved();
        made = session_.machine().dos.makeLargestFree(pending.paragraphs);
    } catch (const machine::DosArenaDamaged& e) {
        // Blames the line of the directive, not that of the load or call that happened to apply
        // it.
        throw RunFailure(pending.where, std::string("@dos-largest: ") + e.what(), kExitRunFailed);
    }
    if (!made)
        throw RunFailure(pending.where,
                         "@dos-largest: no free DOS block reaches " + std::to_string(pending.paragraphs) +
                             " paragraphs",
                         kExitRunFailed);
}

void ScriptRunner::load(uint16_t signature, const SourceLine& where) {
    LoadResult r;
    try {
        // The session decides when the callback runs. A RunFailure thrown in it is no HostError,
        // so it passes the catch below with its own line.
        r = session_.load(signature, [this] { applyDosLargest(); });
    } catch (const HostError& e) {
        throw RunFailure(where, e.what(), kExitRunFailed);
    }
    flush();  // the banner comes before the report
    out_ << "LoadEntry -> " << Hex4(r.residentParagraphs) << " driverCode=" << r.driverCode
         << " colors=" << r.colors << " entryTablePtr=" << FarText(r.entryTablePtr) << '\n';
}

void ScriptRunner::ensureLoaded(const SourceLine& where) {
    if (session_.driverLoaded()) return;
    try {
        // Unlike @load this passes no callback and writes no report line. A waiting @dos-largest
        // is left for the call that follows.
        session_.load(kDefaultSignature);
    } catch (const HostError& e) {
        throw RunFailure(where, e.what(), kExitRunFailed);
    }
}

FarPtr ScriptRunner::arena(size_t bytes) {
    // The block is kept between calls and replaced only when a call needs more, so each call
    // overwrites the data of the one before. Small requests are rounded up: 100 bytes take 0x400,
    // and a later call of 0x300 reuses them.
    if (bytes > arenaBytes_) {
        const size_t size = bytes < 0x400 ? 0x400 : bytes;
        arena_ = session_.allocate(static_cast<uint16_t>(size));
        arenaBytes_ = size;
    }
    return arena_;
}

void ScriptRunner::call(const CallStep& c, const SourceLine& where) {
    ensureLoaded(where);
    const EntrySpec& spec = EntryTable[c.slot];
    PlacedCall placed;
    try {
        const size_t bytes = CallDataBytes(spec, c);
        placed = PlaceCall(session_, spec, c, bytes > 0 ? arena(bytes) : FarPtr{0, 0});
    } catch (const HostError& e) {
        throw RunFailure(where, e.what(), kExitRunFailed);
    }
    // Comes after the data is placed, because host memory is itself taken from DOS and could
    // change the largest block just set.
    applyDosLargest();

    uint32_t result = 0;
    try {
        // NotBuiltError is caught ahead of HostError to keep its own exit status.
        result = session_.call(c.slot, placed.words);
    } catch (const NotBuiltError&) {
        throw RunFailure(where, std::string(spec.name) + " is not built in this driver yet", kExitNotBuilt);
    } catch (const HostError& e) {
        throw RunFailure(where, e.what(), kExitRunFailed);
    }
    const std::string report = CallReport(session_, spec, placed, result);
    flush();  // what the driver printed comes before the report
    if (!report.empty()) out_ << spec.name << " ->" << report << '\n';
}

void ScriptRunner::printPixels(const PrintPixelsStep& p) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const machine::VegaAdapter& adapter = session_.machine().adapter;
    for (int y = p.y0; y <= p.y1; ++y) {
        char label[12];
        std::snprintf(label, sizeof label, "%3d: ", y);
        std::string row(label);
        // One hexadecimal digit per pixel; the mask keeps the index within the 16 digits.
        for (int x = p.x0; x <= p.x1; ++x) row += kDigits[adapter.pixel(x, y) & 15];
        out_ << row << '\n';
    }
}

}  // namespace vegadrv::host
