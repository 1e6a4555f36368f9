#pragma once
// Drawing tests with texts in host memory: NUL-terminated and length-prefixed
// strings, and the text entries called on them.

#include <string>
#include <vector>

#include "drawing_fixture.hpp"

namespace vegadrv::testing {

// The pixels of an 8 x 8 cell given as glyph bytes 0 (bottom row) to 7, bit 7
// leftmost, with the cell's left column at x and bottom row at y.
inline Pixels CellPixels(const std::vector<uint8_t>& bytes, int x, int y) {
    Pixels p;
    for (int k = 0; k < 8; ++k)
        for (int c = 0; c < 8; ++c)
            if (bytes[static_cast<size_t>(k)] & (0x80 >> c)) p.emplace_back(x + c, y - k);
    return Sorted(p);
}

// The union of two pixel sets.
inline Pixels Joined(Pixels a, const Pixels& b) {
    a.insert(a.end(), b.begin(), b.end());
    a = Sorted(a);
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

class TextTest : public DrawingTest {
protected:
    explicit TextTest(uint16_t zoomLimit = 1) : DrawingTest(zoomLimit) {}

    FarPtr hostBytes(const std::vector<uint8_t>& bytes) {
        const FarPtr p = host.allocate(static_cast<uint16_t>(bytes.size() + 1));
        host.writeBytes(p, bytes);
        return p;
    }
    FarPtr cstr(const std::string& s) {
        std::vector<uint8_t> b(s.begin(), s.end());
        b.push_back(0);
        return hostBytes(b);
    }
    FarPtr pstr(const std::string& s) {
        std::vector<uint8_t> b(s.size() + 1);
        b[0] = static_cast<uint8_t>(s.size());
        for (size_t i = 0; i < s.size(); ++i) b[i + 1] = static_cast<uint8_t>(s[i]);
        return hostBytes(b);
    }

    void text(int limit, const std::string& s, int x, int y, const char* entry = "DrawText") {
        const FarPtr p = cstr(s);
        call(entry, {W(limit), p.segment, p.offset, W(x), W(y)});
    }
    void ptext(const std::string& s, int x, int y, const char* entry = "DrawPText") {
        const FarPtr p = pstr(s);
        call(entry, {p.segment, p.offset, W(x), W(y)});
    }
    void stroke(const std::string& s, int x, int y, int size, const char* entry = "DrawStrokePText") {
        const FarPtr p = pstr(s);
        call(entry, {p.segment, p.offset, W(x), W(y), W(size)});
    }
    void strokeText(int limit, const std::string& s, int x, int y, int size, const char* entry = "DrawStrokeText") {
        const FarPtr p = cstr(s);
        call(entry, {W(limit), p.segment, p.offset, W(x), W(y), W(size)});
    }
    // The symbol marker: length 0, then FFh.
    void marker(const char* entry = "DrawStrokePText", int x = 0, int y = 0) {
        const FarPtr p = hostBytes({0x00, 0xFF});
        call(entry, {p.segment, p.offset, W(x), W(y), W(2)});
    }
    void position(int x, int y) { call("MoveTo", {W(x), W(y)}); }
    void expectPosition(int x, int y) {
        EXPECT_EQ(d().state.currentX, x);
        EXPECT_EQ(d().state.currentY, y);
    }
};

}  // namespace vegadrv::testing
