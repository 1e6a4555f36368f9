#pragma once
// The side-by-side workloads as plain primitive lists on a 1024 x 768 screen,
// so that every renderer draws the same figures in the same colours.

#include <stdint.h>

#include <string>
#include <vector>

namespace peers {

inline constexpr int kWidth = 1024, kHeight = 768;

// Coordinates are screen pixels, ends included. `Window` clips what follows
// (x1, y1, x2, y2); `Color` takes the colour index 0-15 in x1.
enum class Op : uint8_t { Line, DashedLine, Fill, Erase, Invert, Color, Window, XorMode, NormalMode };

struct Prim {
    Op op;
    int16_t x1, y1, x2, y2;
};

struct Workload {
    std::string name;
    std::vector<Prim> prims;
    int passes;  // drawn this many times per timed sample, so that a sample lasts long enough
};

// The five workloads; the board is read from the example scene (text left
// out). Throws std::runtime_error when the scene cannot be read.
std::vector<Workload> MakeWorkloads(const std::string& boardPath);

}  // namespace peers
