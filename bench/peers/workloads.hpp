#pragma once
// The side-by-side workloads as plain primitive lists on a 1024 x 768 screen,
// so that every renderer draws the same figures in the same colours.

#include <stdint.h>

#include <string>
#include <vector>

namespace peers {

inline constexpr int kWidth = 1024, kHeight = 768;

// Coordinates are screen pixels, ends included (the board's windows keep
// world = screen). Fields per operation:
//   Line, DashedLine, BoldLine  x1 y1 x2 y2
//   Fill, Erase, Invert         x1 y1 x2 y2, the corners
//   Color                       x1: the colour index 0-15
//   Window                      x1 y1 x2 y2: clips what follows
//   Grid                        x1 y1 x2 y2: the window; a: the step
//   Oval                        x1 y1: centre; x2 y2: half-sizes; a: filled
//   Trace                       x1 y1 x2 y2: the centre line; a: width; b: style (0 outline, 2 round ends)
//   ArcBand                     x1 y1: centre; x2 y2 and a b: a point on each ray; c: inner radius; d: width
//   Points                      a: count; data: where its (x, y) pairs start in Workload::points
//   Bitmap                      x1 y1: top left; x2: rows; y2: bytes a row; data: where in Workload::bytes
//   ShowCursor                  x1 y1: the arrow's tip; HideCursor puts the picture back
enum class Op : uint8_t {
    Line,
    DashedLine,
    BoldLine,
    Fill,
    Erase,
    Invert,
    Color,
    Window,
    XorMode,
    NormalMode,
    Grid,
    Oval,
    Trace,
    ArcBand,
    Points,
    Bitmap,
    ShowCursor,
    HideCursor,
};

struct Prim {
    Op op;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t a = 0, b = 0, c = 0, d = 0;
    uint32_t data = 0;
};

struct Workload {
    std::string name;  // says what one timed unit is
    std::vector<Prim> prims;
    int passes;  // drawn this many times per timed sample, so that a sample lasts long enough
    std::vector<int16_t> points;  // the point lists' absolute (x, y) pairs
    std::vector<uint8_t> bytes;   // the images, as drawn (turned already)
    // When not empty, vegadrv runs these script lines (the scene's own calls)
    // instead of the primitive list.
    std::string script;
};

// The workloads; the boards are read from the example scene (text left out).
// Throws std::runtime_error when the scene cannot be read.
std::vector<Workload> MakeWorkloads(const std::string& boardPath);

// What the peers draw differently from the driver in the whole board, one
// line each, for the bench's output.
extern const char* const kBoardDifferences[];

}  // namespace peers
