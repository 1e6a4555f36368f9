#pragma once
// Random host calls with the values hosts get wrong most often: coordinates
// far off the screen, the ends of the 16-bit range, odd zooms and sizes,
// strings with markers and control codes. Shared by the tests that run long
// call sequences.

#include <random>
#include <string>
#include <vector>

#include "entries/entry_table.hpp"
#include "host/host_session.hpp"

namespace vegadrv::testing {

class RandomCalls {
public:
    explicit RandomCalls(unsigned seed) : rng(seed) {}

    uint16_t coordinate() {
        switch (rng() % 6) {
            case 0: return static_cast<uint16_t>(rng());
            case 1: return static_cast<uint16_t>(static_cast<int>(rng() % 2400) - 600);
            case 2: return static_cast<uint16_t>(rng() % 1100);
            case 3: return static_cast<uint16_t>(static_cast<int>(rng() % 64) - 32);
            case 4: return static_cast<uint16_t>(32767 - rng() % 8);
            default: return static_cast<uint16_t>(-32768 + static_cast<int>(rng() % 8));
        }
    }

    // Mostly printable text, sometimes a short length byte, the symbol marker
    // or an early NUL.
    std::vector<uint8_t> text() {
        std::vector<uint8_t> bytes(300);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : 32 + rng() % 96);
        if (rng() % 3 == 0) bytes[0] = static_cast<uint8_t>(rng() % 20);
        if (rng() % 4 == 0) bytes[rng() % 20] = 0xFF;
        if (rng() % 4 == 0) bytes[rng() % 20] = 0x00;
        return bytes;
    }

    // The parameter words of a call of `name`; every far pointer points at
    // `textAt`, which gets fresh text from `host` first.
    std::vector<uint16_t> words(const std::string& name, host::HostSession& host, FarPtr textAt) {
        const EntrySpec& spec = EntryTable[host::SlotOf(name)];
        std::vector<uint16_t> w;
        for (int p = 0; p < spec.paramCount; ++p) {
            if (spec.params[p] == ParamKind::Far) {
                host.writeBytes(textAt, text());
                w.insert(w.end(), {textAt.segment, textAt.offset});
            } else if (name == "SetZoom") {
                w.push_back(static_cast<uint16_t>(rng() % 12));
            } else if (name.starts_with("DrawStroke") && p == spec.paramCount - 1) {
                w.push_back(static_cast<uint16_t>(static_cast<int>(rng() % 13) - 6));  // the size
            } else {
                w.push_back(coordinate());
            }
        }
        return w;
    }

    std::mt19937 rng;
};

}  // namespace vegadrv::testing
