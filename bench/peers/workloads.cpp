#include "workloads.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace peers {

namespace {

// A small fixed generator, so that every run draws the same figures.
struct Lcg {
    uint32_t s = 2024;
    int next(int range) {
        s = s * 1664525u + 1013904223u;
        return static_cast<int>((s >> 8) % static_cast<uint32_t>(range));
    }
};

Prim Make(Op op, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0) {
    return Prim{op, static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                static_cast<int16_t>(y2)};
}

Workload RandomLines() {
    Lcg g;
    Workload w{"10,000 random 1-pixel lines", {}, 1};
    for (int i = 0; i < 10000; ++i) {
        w.prims.push_back(Make(Op::Color, 1 + i % 15));
        w.prims.push_back(Make(Op::Line, g.next(kWidth), g.next(kHeight), g.next(kWidth), g.next(kHeight)));
    }
    return w;
}

Workload SmallRects() {
    Lcg g;
    Workload w{"10,000 filled rectangles <= 32 x 32", {}, 1};
    for (int i = 0; i < 10000; ++i) {
        const int x = g.next(kWidth - 32), y = g.next(kHeight - 32);
        w.prims.push_back(Make(Op::Color, 1 + i % 15));
        w.prims.push_back(Make(Op::Fill, x, y, x + g.next(32), y + g.next(32)));
    }
    return w;
}

Workload FullScreenFills() {
    Workload w{"full-screen fill", {}, 1};  // ten fills, a colour each
    for (int i = 0; i < 10; ++i) {
        w.prims.push_back(Make(Op::Color, 1 + i));
        w.prims.push_back(Make(Op::Fill, 0, 0, kWidth - 1, kHeight - 1));
    }
    return w;
}

Workload InvertedRects() {
    Lcg g;
    Workload w{"1,000 XOR-inverted 100 x 100 rectangles", {}, 1};
    for (int i = 0; i < 1000; ++i) {
        const int x = g.next(kWidth - 100), y = g.next(kHeight - 100);
        w.prims.push_back(Make(Op::Invert, x, y, x + 99, y + 99));
    }
    return w;
}

// The scene's drawing calls at zoom 1; a saved state comes back with the
// full-screen window and the colour it had.
Workload Board(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Workload w{"the example board (no text)", {}, 10};
    std::string line;
    int color = 15, savedColor = 15;
    while (std::getline(in, line)) {
        for (char& c : line)
            if (c == ',') c = ' ';
        std::istringstream words(line);
        std::string name;
        if (!(words >> name) || name[0] == '#' || name[0] == '@') continue;
        int v[4] = {};
        for (int& x : v) words >> x;
        if (name == "DrawLine") w.prims.push_back(Make(Op::Line, v[0], v[1], v[2], v[3]));
        else if (name == "DrawDashedLine") w.prims.push_back(Make(Op::DashedLine, v[0], v[1], v[2], v[3]));
        else if (name == "FillRect") w.prims.push_back(Make(Op::Fill, v[0], v[1], v[2], v[3]));
        else if (name == "EraseRect") w.prims.push_back(Make(Op::Erase, v[0], v[1], v[2], v[3]));
        else if (name == "InvertRect") w.prims.push_back(Make(Op::Invert, v[0], v[1], v[2], v[3]));
        else if (name == "SetColor") w.prims.push_back(Make(Op::Color, color = v[0]));
        else if (name == "SetWindow") w.prims.push_back(Make(Op::Window, v[0], v[1], v[2], v[3]));
        else if (name == "SetXorMode") w.prims.push_back(Make(Op::XorMode));
        else if (name == "SetNormalMode") w.prims.push_back(Make(Op::NormalMode));
        else if (name == "SaveDrawState") savedColor = color;
        else if (name == "RestoreDrawState") {
            w.prims.push_back(Make(Op::Window, 0, 0, kWidth - 1, kHeight - 1));
            w.prims.push_back(Make(Op::Color, color = savedColor));
        }
        // SetViewOrigin always names the window's corner (screen = world), and
        // text is left out.
    }
    return w;
}

}  // namespace

std::vector<Workload> MakeWorkloads(const std::string& boardPath) {
    return {RandomLines(), SmallRects(), FullScreenFills(), InvertedRects(), Board(boardPath)};
}

}  // namespace peers
