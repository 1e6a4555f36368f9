/*
 * Lays out the parameters of a call in host memory and reads the results back after it.
 * CallDataBytes tells the caller how much memory to provide, and PlaceCall fills it and remembers
 * where each far parameter went. CallReport later follows those addresses to the out values, so it
 * must run before the memory is used for another call. Sizing and placing go through the same
 * helpers, as a difference between them would run past the memory provided.
 */
#include "host/session/call_data.hpp"

#include "host/session/entry_data_forms.hpp"
#include "host/session/hex_text.hpp"

namespace vegadrv::host {

namespace {

// Rounds up to an even size, so blocks stay on even distances from the start: 3 becomes 4, and 4
// stays 4.
size_t Even(size_t n) { return (n + 1) & ~size_t{1}; }

// Every far parameter gets memory of its own, at least one byte, so that an
// empty one still points somewhere harmless.
size_t ArgBytes(const EntrySpec& spec, const CallArg& a, int index) {
    if (a.kind == CallArg::Kind::Data) return a.data.empty() ? 1 : a.data.size();
    if (a.kind == CallArg::Kind::Out) return static_cast<size_t>(OutBytes(spec.name, index));
    return 0;
}

std::string OutText(uint32_t value, OutKind kind) {
    switch (kind) {
        case OutKind::Byte:
        case OutKind::Word: return std::to_string(value);
        case OutKind::HexWord: return Hex4(static_cast<uint16_t>(value));
        case OutKind::Far: return FarText(FarPtr::fromPacked(value));
    }
    return {};
}

}  // namespace

size_t CallDataBytes(const EntrySpec& spec, const CallStep& call) {
    size_t bytes = 0;
    // Five bytes of data, an empty block and a two-byte out value need 6 + 2 + 2 = 10 bytes.
    for (int i = 0; i < spec.paramCount; ++i) bytes += Even(ArgBytes(spec, call.args[static_cast<size_t>(i)], i));
    return bytes;
}

PlacedCall PlaceCall(HostSession& session, const EntrySpec& spec, const CallStep& call, FarPtr at) {
    machine::Machine& m = session.machine();
    PlacedCall placed;
    // Sized for all declared parameters so that an out field can index it by parameter number.
    // Entries of word parameters are never filled in.
    placed.pointers.resize(static_cast<size_t>(spec.paramCount));
    for (int i = 0; i < spec.paramCount; ++i) {
        const CallArg& a = call.args[static_cast<size_t>(i)];
        if (a.kind == CallArg::Kind::Word) {
            placed.words.push_back(a.word);
            continue;
        }
        const size_t size = ArgBytes(spec, a, i);
        // The fill is needed on each call, because reused memory may still hold an earlier call's
        // values, which would pass for fresh ones.
        if (a.kind == CallArg::Kind::Data)
            session.writeBytes(at, a.data);
        else
            for (size_t k = 0; k < size; ++k) m.writeByte(at + static_cast<uint16_t>(k), kOutFill);
        placed.pointers[static_cast<size_t>(i)] = at;
        // A far parameter adds two words, so `words` can be longer than the parameter list.
        placed.words.push_back(at.segment);
        placed.words.push_back(at.offset);
        at = at + static_cast<uint16_t>(Even(size));
    }
    return placed;
}

uint32_t ResultValue(const EntrySpec& spec, uint32_t result) {
    const EntryDataForms* forms = DataFormsOf(spec.name);
    // Bits above the declared width are dropped before anything is shown: 0x12345 gives 0x2345 as
    // a word and 0x45 as a byte. `forms` is null-checked first, as an entry may have none.
    if (spec.result == ResultKind::Word) return forms && forms->byteResult ? result & 0xFF : result & 0xFFFF;
    if (spec.result == ResultKind::Far) return result;
    return 0;
}

uint32_t OutFieldValue(HostSession& session, const PlacedCall& placed, const OutField& field) {
    machine::Machine& m = session.machine();
    // field.param must name a far parameter, since only those have an address here.
    const FarPtr at = placed.pointers[field.param] + field.at;
    switch (field.kind) {
        case OutKind::Byte: return m.readByte(at);
        case OutKind::Word:
        case OutKind::HexWord: return m.readWord(at);
        case OutKind::Far: return FarPtr{m.readWord(at), m.readWord(at + 2)}.packed();
    }
    return 0;
}

std::string CallReport(HostSession& session, const EntrySpec& spec, const PlacedCall& placed, uint32_t result) {
    const EntryDataForms* forms = DataFormsOf(spec.name);
    const uint32_t value = ResultValue(spec, result);
    // Each piece added below begins with a space, so the text can follow "->" directly, and an
    // empty text tells the caller to print no line.
    std::string report;
    if (spec.result == ResultKind::Word) {
        if (!forms || !forms->resultAlwaysZero)
            report.append(" ").append(std::to_string(value));
        else if (value != 0)
            report += " result=" + std::to_string(value);  // the interface says 0: show a fault
    } else if (spec.result == ResultKind::Far) {
        report.append(" ").append(FarText(FarPtr::fromPacked(value)));
    }
    if (forms)
        for (int i = 0; i < forms->outCount; ++i) {
            const OutField& f = forms->out[i];
            report += std::string(" ") + f.name + "=" + OutText(OutFieldValue(session, placed, f), f.kind);
        }
    return report;
}

}  // namespace vegadrv::host
