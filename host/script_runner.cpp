#include "host/script_runner.hpp"

#include <cstdio>
#include <string>

#include "driver/entry_table.hpp"
#include "host/bus_trace.hpp"
#include "host/entry_data_forms.hpp"
#include "host/host_error.hpp"
#include "host/json_writer.hpp"
#include "host/state_json.hpp"
#include "host/stats_json.hpp"

namespace vegadrv::host {

namespace {

template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

size_t Even(size_t n) { return (n + 1) & ~size_t{1}; }

std::string Hex4(uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", v);
    return text;
}

std::string OutValue(machine::Machine& m, FarPtr at, OutKind kind) {
    switch (kind) {
        case OutKind::Byte: return std::to_string(m.readByte(at));
        case OutKind::Word: return std::to_string(m.readWord(at));
        case OutKind::HexWord: return Hex4(m.readWord(at));
        case OutKind::Far: return FarText(FarPtr{m.readWord(at), m.readWord(at + 2)});
    }
    return {};
}

}  // namespace

ScriptRunner::ScriptRunner(HostSession& session, std::ostream& out) : session_(session), out_(out) {}

ScriptRunner::~ScriptRunner() {
    if (session_.machine().adapter.trace == &trace_) session_.machine().adapter.trace = nullptr;
}

void ScriptRunner::traceTo(std::ostream& trace) {
    traceOut_ = &trace;
    session_.machine().adapter.trace = &trace_;
}

void ScriptRunner::run(const Script& script) {
    for (const Step& s : script.steps) {
        try {
            step(s);
        } catch (...) {
            flush();
            throw;
        }
        flush();
    }
}

void ScriptRunner::flush() {
    const std::string& console = session_.machine().console;
    if (consolePrinted_ < console.size()) {
        out_ << console.substr(consolePrinted_);
        consolePrinted_ = console.size();
    }
    if (traceOut_) {
        WriteBusOps(*traceOut_, trace_);
        trace_.clear();
    }
}

void ScriptRunner::step(const Step& s) {
    machine::Machine& m = session_.machine();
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
                   [&](const PrintStateStep&) { WriteStateJson(out_, session_.driver()); },
                   [&](const PrintStatsStep&) { WriteStatsJson(out_, m.adapter.counters); },
                   [&](const ResetStatsStep&) { m.adapter.resetCounters(); },
               },
               s.action);
}

void ScriptRunner::applyDosLargest() {
    if (!dosLargest_) return;
    const PendingLargest pending = *dosLargest_;
    dosLargest_.reset();
    if (!session_.machine().dos.makeLargestFree(pending.paragraphs))
        throw RunFailure(pending.where,
                         "@dos-largest: no free DOS block reaches " + std::to_string(pending.paragraphs) +
                             " paragraphs",
                         kExitRunFailed);
}

void ScriptRunner::load(uint16_t signature, const SourceLine& where) {
    LoadResult r;
    try {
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
        session_.load(kDefaultSignature);
    } catch (const HostError& e) {
        throw RunFailure(where, e.what(), kExitRunFailed);
    }
}

FarPtr ScriptRunner::arena(size_t bytes) {
    if (bytes > arenaBytes_) {
        const size_t size = bytes < 0x400 ? 0x400 : bytes;
        arena_ = session_.allocate(static_cast<uint16_t>(size));
        arenaBytes_ = size;
    }
    return arena_;
}

void ScriptRunner::call(const CallStep& c, const SourceLine& where) {
    ensureLoaded(where);
    machine::Machine& m = session_.machine();
    const EntrySpec& spec = EntryTable[c.slot];
    const EntryDataForms* forms = DataFormsOf(spec.name);

    // Place the call's data and out memory, then push the words.
    size_t bytes = 0;
    for (int i = 0; i < spec.paramCount; ++i) {
        const CallArg& a = c.args[static_cast<size_t>(i)];
        if (a.kind == CallArg::Kind::Data) bytes += Even(a.data.size() ? a.data.size() : 1);
        if (a.kind == CallArg::Kind::Out) bytes += Even(static_cast<size_t>(OutBytes(spec.name, i)));
    }
    FarPtr at{0, 0};
    if (bytes > 0) {
        try {
            at = arena(bytes);
        } catch (const HostError& e) {
            throw RunFailure(where, e.what(), kExitRunFailed);
        }
    }
    std::vector<uint16_t> words;
    std::vector<FarPtr> pointers(static_cast<size_t>(spec.paramCount));
    for (int i = 0; i < spec.paramCount; ++i) {
        const CallArg& a = c.args[static_cast<size_t>(i)];
        if (a.kind == CallArg::Kind::Word) {
            words.push_back(a.word);
            continue;
        }
        size_t size = a.data.size() ? a.data.size() : 1;
        if (a.kind == CallArg::Kind::Data) {
            session_.writeBytes(at, a.data);
        } else {
            size = static_cast<size_t>(OutBytes(spec.name, i));
            for (size_t k = 0; k < size; ++k) m.writeByte(at + static_cast<uint16_t>(k), kOutFill);
        }
        pointers[static_cast<size_t>(i)] = at;
        words.push_back(at.segment);
        words.push_back(at.offset);
        at = at + static_cast<uint16_t>(Even(size));
    }
    applyDosLargest();

    uint32_t result = 0;
    try {
        result = session_.call(c.slot, words);
    } catch (const NotBuiltError& e) {
        throw RunFailure(where, std::string(spec.name) + " is not built in this driver yet", kExitNotBuilt);
    } catch (const HostError& e) {
        throw RunFailure(where, e.what(), kExitRunFailed);
    }

    std::string report;
    if (spec.result == ResultKind::Word) {
        const uint16_t value = static_cast<uint16_t>(forms && forms->byteResult ? result & 0xFF : result & 0xFFFF);
        if (!forms || !forms->resultAlwaysZero)
            report += " " + std::to_string(value);
        else if (value != 0)
            report += " result=" + std::to_string(value);
    } else if (spec.result == ResultKind::Far) {
        report += " " + FarText(FarPtr::fromPacked(result));
    }
    if (forms)
        for (int i = 0; i < forms->outCount; ++i) {
            const OutField& f = forms->out[i];
            report += std::string(" ") + f.name + "=" + OutValue(m, pointers[f.param] + f.at, f.kind);
        }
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
        for (int x = p.x0; x <= p.x1; ++x) row += kDigits[adapter.pixel(x, y) & 15];
        out_ << row << '\n';
    }
}

}  // namespace vegadrv::host
