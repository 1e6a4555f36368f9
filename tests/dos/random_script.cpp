#include "tests/dos/random_script.hpp"

#include "host/session/entry_data_forms.hpp"
#include "random_calls.hpp"

namespace vegadrv::dos {

namespace {

constexpr uint16_t kTextBytes = 300;
constexpr uint16_t kImageBytes = 8192;

void PutBytes(std::string& line, machine::Machine& m, FarPtr at, uint16_t count) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    line += " [";
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t b = m.readByte(at + i);
        if (i) line += ' ';
        line += kDigits[b >> 4];
        line += kDigits[b & 15];
    }
    line += ']';
}

}  // namespace

std::string RandomScript(unsigned seed, int calls) {
    // A scratch host: the generator places its data there, and the script
    // takes the bytes from it.
    host::HostSession scratch;
    const FarPtr text = scratch.allocate(kTextBytes);
    testing::RandomCalls random(scratch, seed, false, true);
    std::string script = "# " + std::to_string(calls) + " random calls of seed " + std::to_string(seed) +
                         " on the whole screen\n@load\nOpenDisplay 40\nSetWindow 0 0 1023 767\nSetViewOrigin 0 0\n";
    for (int n = 0; n < calls; ++n) {
        const testing::RandomCall c = random.next(text);
        const EntrySpec& spec = EntryTable[host::SlotOf(c.name)];
        std::string line = c.name;
        size_t w = 0;
        for (int p = 0; p < spec.paramCount; ++p) {
            if (spec.params[p] == ParamKind::Far && host::FarFormOf(c.name, p) == host::FarForm::Out) {
                w += 2;  // memory the driver writes: the script leaves it out
            } else if (spec.params[p] == ParamKind::Far) {
                const FarPtr at{c.words[w + 1], c.words[w]};
                PutBytes(line, scratch.machine(), at, at == text ? kTextBytes : kImageBytes);
                w += 2;
            } else {
                // An 8-bit parameter is written as its low half, the part the driver reads.
                const uint16_t v = spec.params[p] == ParamKind::Byte ? c.words[w] & 0xFF : c.words[w];
                line += ' ' + std::to_string(v);
                ++w;
            }
        }
        script += line + '\n';
    }
    return script;
}

}  // namespace vegadrv::dos
