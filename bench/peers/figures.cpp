/*
 * Works out the corner points of traces and arc bands from a primitive's integer fields. The width
 * rule sits in TraceHalfWidth alone, which both the band and the round-end test use.
 */
#include "figures.hpp"

#include <cmath>

namespace peers {

// Setting the low bit makes an even width odd, so a middle row exists: a = 4 becomes 5 and gives
// 2, a = 3 gives 1.
int TraceHalfWidth(const Prim& p) { return (p.a | 1) >> 1; }
bool TraceRoundEnds(const Prim& p) { return (p.b & 0xFF) == 2 && TraceHalfWidth(p) >= 2; }

std::vector<Point> TraceBand(const Prim& p) {
    const double dx = p.x2 - p.x1, dy = p.y2 - p.y1, length = std::hypot(dx, dy);
    // A trace of no length has no direction; it is taken as horizontal, which avoids dividing by
    // zero and leaves a band one pixel long.
    const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
    const double half = TraceHalfWidth(p) + 0.5;
    const double ax = p.x1 + 0.5 - 0.5 * ux, ay = p.y1 + 0.5 - 0.5 * uy;
    const double bx = p.x2 + 0.5 + 0.5 * ux, by = p.y2 + 0.5 + 0.5 * uy;
    const double nx = -uy * half, ny = ux * half;
    return {{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
}

std::vector<Point> ArcBandOutline(const Prim& p) {
    const double cx = p.x1 + 0.5, cy = p.y1 + 0.5;
    const int width = p.d | 1;
    // With c = 10 and d = 3 the radii are 9.5 and 12.5, taking in the distances 10, 11 and 12.
    const double inner = p.c - 0.5, outer = p.c + width - 0.5;
    double a1 = std::atan2(p.y2 - p.y1, p.x2 - p.x1), a2 = std::atan2(p.b - p.y1, p.a - p.x1);
    // Within one half-plane the band runs the short way between the rays.
    if (a2 - a1 > M_PI) a2 -= 2 * M_PI;
    if (a1 - a2 > M_PI) a2 += 2 * M_PI;
    constexpr int kSteps = 32;
    std::vector<Point> out;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = a1 + (a2 - a1) * i / kSteps;
        out.push_back({cx + outer * std::cos(t), cy + outer * std::sin(t)});
    }
    // Going backwards keeps the closed outline from crossing itself.
    for (int i = kSteps; i >= 0; --i) {
        const double t = a1 + (a2 - a1) * i / kSteps;
        out.push_back({cx + inner * std::cos(t), cy + inner * std::sin(t)});
    }
    return out;
}

const uint8_t kArrowMask[kArrowRows] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF,
                                        0xFE, 0xFC, 0xDC, 0x8E, 0x0E, 0x07, 0x07};
const uint8_t kArrowShape[kArrowRows] = {0x00, 0x00, 0x40, 0x60, 0x70, 0x78, 0x7C, 0x7E,
                                         0x78, 0x58, 0x08, 0x04, 0x04, 0x02, 0x00};

}  // namespace peers
