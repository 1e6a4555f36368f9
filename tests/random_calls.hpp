#pragma once
// Random host calls with the values hosts get wrong most often: coordinates
// far off the screen, the ends of the 16-bit range, odd zooms and sizes,
// strings with markers and control codes. Shared by the property test, which
// runs a few seeds on every build, and the soak command, which runs as many
// as asked with still wilder values.

#include <stdint.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "entries/entry_table.hpp"
#include "host/session/host_session.hpp"

namespace vegadrv::testing {

// The entries that draw or change how drawing maps; opening and the buffers
// are left out because they own the memory being watched.
inline constexpr const char* kDrawingEntries[] = {
    "SetWindow",        "SetViewOrigin",    "SetZoom",          "MoveTo",          "MoveRel",
    "DrawLine",         "DrawLineRel",      "DrawDashedLine",   "DrawDashedLineRel", "EraseRect",
    "FillRect",         "InvertRect",       "SetColor",         "SetHighlightMode", "SetNormalMode",
    "SetXorMode",       "SaveDrawState",    "RestoreDrawState", "DrawText",        "DrawTextRel",
    "DrawPText",        "DrawPTextRel",     "DrawStrokeText",   "DrawStrokeTextRel", "DrawStrokePText",
    "DrawStrokePTextRel", "ShowBanner",       "DrawBoldLine",     "DrawBoldLineRel", "DrawGrid",
    "DrawGridOffset",   "FillArcBand",      "DrawPointList",    "DrawOval",        "DrawOvalRel",
    "DrawTrace",        "DrawTraceRel",     "DrawBitmap",
};

// The entries that keep what they need in off-screen memory: the cursor's
// background and the saved region. Mixed in only when asked for, since they
// write where the other entries must not.
inline constexpr const char* kScreenMemoryEntries[] = {
    "ShowCursor", "SetCursorStyle", "SaveRegion", "RestoreRegion", "ReadScreenRows",
};

struct RandomCall {
    std::string name;
    std::vector<uint16_t> words;
};

class RandomCalls {
public:
    // `extreme` also gives zooms and stroke-text sizes any 16-bit value, not
    // only the small ones a host sends; `screenMemory` makes one call in eight
    // a cursor, region or readback call.
    RandomCalls(host::HostSession& host, unsigned seed, bool extreme = false, bool screenMemory = false)
        : rng(seed), host_(host), extreme_(extreme), screenMemory_(screenMemory) {}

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
    void writeText(FarPtr at) {
        std::vector<uint8_t> bytes(300);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : 32 + rng() % 96);
        if (rng() % 3 == 0) bytes[0] = static_cast<uint8_t>(rng() % 20);
        if (rng() % 4 == 0) bytes[rng() % 20] = 0xFF;
        if (rng() % 4 == 0) bytes[rng() % 20] = 0x00;
        host_.writeBytes(at, bytes);
    }

    // The next call; its text, if it takes one, is written at `text` (300 bytes).
    RandomCall next(FarPtr text) {
        RandomCall c{screenMemory_ && rng() % 8 == 0 ? kScreenMemoryEntries[rng() % std::size(kScreenMemoryEntries)]
                                                     : kDrawingEntries[rng() % std::size(kDrawingEntries)],
                     {}};
        const int slot = host::SlotOf(c.name);
        if (slot < 0) throw std::logic_error(c.name + " is not in the entry table");
        const EntrySpec& spec = EntryTable[slot];
        if (c.name == "DrawBitmap") {
            bitmapWords(c.words);
            return c;
        }
        for (int p = 0; p < spec.paramCount; ++p) {
            if (spec.params[p] == ParamKind::Far) {
                writeText(text);
                c.words.insert(c.words.end(), {text.segment, text.offset});
            } else if (c.name == "SetZoom") {
                c.words.push_back(extreme_ && rng() % 2 ? coordinate() : static_cast<uint16_t>(rng() % 12));
            } else if ((c.name == "ShowCursor" || c.name == "SetCursorStyle") && p == 0) {
                c.words.push_back(static_cast<uint16_t>(rng() % 4 == 0 ? rng() % 256 : rng() % 2));
            } else if (c.name == "SetCursorStyle") {
                c.words.push_back(rng() % 4 == 0 ? coordinate() : static_cast<uint16_t>(static_cast<int>(rng() % 61) - 20));
            } else if (c.name == "SaveRegion") {
                c.words.push_back(rng() % 4 == 0 ? coordinate() : static_cast<uint16_t>(static_cast<int>(rng() % 1133) - 32));
            } else if (c.name == "ReadScreenRows") {
                const bool first = p == 0;
                c.words.push_back(rng() % 4 == 0 ? coordinate()
                                                 : static_cast<uint16_t>(first ? static_cast<int>(rng() % 811) - 10
                                                                               : static_cast<int>(rng() % 143) - 2));
            } else if (c.name == "DrawPointList" && p == 0) {
                // The list is the 300 random bytes at `text`: at most 75 pairs.
                c.words.push_back(static_cast<uint16_t>(static_cast<int>(rng() % 80) - 4));
            } else if (c.name.starts_with("DrawOval") && p >= 2) {
                c.words.push_back(p == 4 ? static_cast<uint16_t>(rng() % 4) : size());
            } else if (c.name.starts_with("DrawTrace") && p >= spec.paramCount - 2) {
                c.words.push_back(p == spec.paramCount - 1 ? static_cast<uint16_t>(rng() % 4) : size());
            } else if (c.name.starts_with("DrawGrid") && p == 0) {
                c.words.push_back(gridStep());
            } else if (c.name == "FillArcBand") {
                c.words.push_back(arcBandWord(c.words, p));
            } else if (c.name.starts_with("DrawStroke") && p == spec.paramCount - 1) {
                c.words.push_back(extreme_ && rng() % 2 ? coordinate()
                                                        : static_cast<uint16_t>(static_cast<int>(rng() % 13) - 6));
            } else {
                c.words.push_back(coordinate());
            }
        }
        return c;
    }

    std::mt19937 rng;

private:
    // Half-sizes and widths: mostly what a board has, sometimes anything.
    uint16_t size() { return rng() % 4 == 0 ? coordinate() : static_cast<uint16_t>(rng() % 301); }

    // Any step now and then, steps that truncate to 0 at a zoom, but mostly
    // spacings a host uses (tiny steps on the whole screen would only slow the
    // run down).
    uint16_t gridStep() {
        switch (rng() % 4) {
            case 0: return static_cast<uint16_t>(rng());
            case 1: return static_cast<uint16_t>(rng() % 4);
            default: return static_cast<uint16_t>(8 + rng() % 120);
        }
    }

    // Centre, two ray points near it, inner radius and width; about one call
    // in sixteen takes any values at all.
    uint16_t arcBandWord(const std::vector<uint16_t>& before, int p) {
        if (p == 0) wildBand_ = rng() % 16 == 0;
        if (wildBand_) return static_cast<uint16_t>(rng());
        const auto around = [&](int centre) { return static_cast<uint16_t>(centre + static_cast<int>(rng() % 1201) - 600); };
        switch (p) {
            case 0: return static_cast<uint16_t>(static_cast<int>(rng() % 1624) - 300);
            case 1: return static_cast<uint16_t>(static_cast<int>(rng() % 1368) - 300);
            case 2: case 4: return around(static_cast<int16_t>(before[0]));
            case 3: case 5: return around(static_cast<int16_t>(before[1]));
            case 6: return static_cast<uint16_t>(static_cast<int>(rng() % 521) - 20);
            default: return static_cast<uint16_t>(static_cast<int>(rng() % 411) - 10);
        }
    }

    // An image of random bytes in a host buffer of its own, then rows, bytes
    // per row, position, the source's size and the orientation.
    void bitmapWords(std::vector<uint16_t>& words) {
        constexpr uint16_t kImageBytes = 8192;
        if (image_.segment == 0) image_ = host_.allocate(kImageBytes);
        std::vector<uint8_t> bytes(kImageBytes);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
        host_.writeBytes(image_, bytes);
        const auto in = [&](int low, int high) {
            return static_cast<uint16_t>(low + static_cast<int>(rng() % static_cast<unsigned>(high - low + 1)));
        };
        words = {image_.segment, image_.offset, in(-4, 40), rng() % 10 == 0 ? in(127, 129) : in(-2, 20),
                 coordinate(),   coordinate(),  in(-2, 100), in(-2, 100), in(0, 9)};
    }

    bool wildBand_ = false;
    FarPtr image_{0, 0};
    host::HostSession& host_;
    bool extreme_;
    bool screenMemory_;
};

// The video memory past the visible screen (bank 1 from 8000h, all four
// planes), where the cursor background and the saved region live.
inline std::vector<uint8_t> OffScreenBytes(const machine::VegaAdapter& adapter) {
    std::vector<uint8_t> bytes;
    bytes.reserve(4 * 0x8000);
    for (int plane = 0; plane < 4; ++plane)
        for (uint32_t offset = 0x8000; offset <= 0xFFFF; ++offset)
            bytes.push_back(adapter.planeByte(plane, 1, static_cast<uint16_t>(offset)));
    return bytes;
}

}  // namespace vegadrv::testing
