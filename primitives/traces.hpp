#pragma once
// Traces: straight bands of constant width around the line between two world
// points, outlined or filled, with square or round ends.

#include <stdint.h>

#include "foundation/driver.hpp"

namespace vegadrv {

// Style values (only the low byte counts): outline, round ends; any other
// value fills with square ends.
inline constexpr uint8_t kTraceOutline = 0;
inline constexpr uint8_t kTraceRoundEnds = 2;

// The trace length, a Newton square root of ax^2 + ay^2 from the larger of
// the two, at most eight rounds; the last value stands where the iteration
// alternates between two neighbours. Exact for lengths up to 16384.
uint16_t TraceLength(uint16_t ax, uint16_t ay);

enum class TraceClass : uint8_t { Horizontal, Vertical, Diagonal, Sloped };

// A trace's band: the half-width, the offset of its long sides from the
// centre line and its four corners, p1 and p2 at the first
// end, p3 and p4 at the second; p1-p3 and p2-p4 are the long sides.
struct TraceShape {
    TraceClass kind;
    int16_t h;
    int16_t ox, oy;
    int16_t x[4], y[4];
};

// The band of a trace; false when its arithmetic would pass 16 bits (a
// negative width, a corner out of range, a diagonal or sloped trace whose
// differences or corners leave -32767..32766, a sloped trace longer than
// 16384): such a trace draws nothing.
bool ShapeTrace(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, TraceShape& t);

// Draws the trace from (x1, y1) to (x2, y2); the current position ends at
// (x2, y2) on every path.
void DrawTrace(Driver& d, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t width, uint8_t style);
// DrawTrace from the current position to the current position + (dx, dy).
void DrawTraceRel(Driver& d, int16_t dx, int16_t dy, int16_t width, uint8_t style);

}  // namespace vegadrv
