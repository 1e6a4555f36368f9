#include "host/session/call_data.hpp"

#include "host/script/entry_data_forms.hpp"
#include "host/script/hex_text.hpp"
#include "host/outputs/json_writer.hpp"

namespace vegadrv::host {

namespace {

size_t Even(size_t n) { return (n + 1) & ~size_t{1}; }

// Every far parameter gets memory of its own, at least one byte, so that an
// empty one still points somewhere harmless.
size_t ArgBytes(const EntrySpec& spec, const CallArg& a, int index) {
    if (a.kind == CallArg::Kind::Data) return a.data.empty() ? 1 : a.data.size();
    if (a.kind == CallArg::Kind::Out) return static_cast<size_t>(OutBytes(spec.name, index));
    return 0;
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

size_t CallDataBytes(const EntrySpec& spec, const CallStep& call) {
    size_t bytes = 0;
    for (int i = 0; i < spec.paramCount; ++i) bytes += Even(ArgBytes(spec, call.args[static_cast<size_t>(i)], i));
    return bytes;
}

PlacedCall PlaceCall(HostSession& session, const EntrySpec& spec, const CallStep& call, FarPtr at) {
    machine::Machine& m = session.machine();
    PlacedCall placed;
    placed.pointers.resize(static_cast<size_t>(spec.paramCount));
    for (int i = 0; i < spec.paramCount; ++i) {
        const CallArg& a = call.args[static_cast<size_t>(i)];
        if (a.kind == CallArg::Kind::Word) {
            placed.words.push_back(a.word);
            continue;
        }
        const size_t size = ArgBytes(spec, a, i);
        if (a.kind == CallArg::Kind::Data)
            session.writeBytes(at, a.data);
        else
            for (size_t k = 0; k < size; ++k) m.writeByte(at + static_cast<uint16_t>(k), kOutFill);
        placed.pointers[static_cast<size_t>(i)] = at;
        placed.words.push_back(at.segment);
        placed.words.push_back(at.offset);
        at = at + static_cast<uint16_t>(Even(size));
    }
    return placed;
}

std::string CallReport(HostSession& session, const EntrySpec& spec, const PlacedCall& placed, uint32_t result) {
    const EntryDataForms* forms = DataFormsOf(spec.name);
    std::string report;
    if (spec.result == ResultKind::Word) {
        const uint16_t value = static_cast<uint16_t>(forms && forms->byteResult ? result & 0xFF : result & 0xFFFF);
        if (!forms || !forms->resultAlwaysZero)
            report.append(" ").append(std::to_string(value));
        else if (value != 0)
            report += " result=" + std::to_string(value);  // the interface says 0: show a fault
    } else if (spec.result == ResultKind::Far) {
        report.append(" ").append(FarText(FarPtr::fromPacked(result)));
    }
    if (forms)
        for (int i = 0; i < forms->outCount; ++i) {
            const OutField& f = forms->out[i];
            report += std::string(" ") + f.name + "=" + OutValue(session.machine(), placed.pointers[f.param] + f.at, f.kind);
        }
    return report;
}

}  // namespace vegadrv::host
