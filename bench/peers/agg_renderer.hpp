#pragma once
// AGG's aliased primitives on an 8-bit gray buffer (colour index k as gray
// 17 k): lines by its Bresenham interpolator (renderer_primitives, the last
// pixel included, dashes 2 on 2 off through the same interpolator),
// rectangles by copy_bar, circles and ellipses by renderer_primitives,
// traces and arc bands as polygons of its scanline rasterizer with a
// threshold gamma (aliased), dots by copy_pixel, images by blend_solid_hspan
// with covers of 0 or full, the clip box of renderer_base. AGG has no
// inversion for gray8: an inverted rectangle flips the bytes of the buffer's
// rows, eight bytes a step (as wide as a scalar register, whatever the
// compiler's vectoriser does at -O2).

#include <vector>

#include "renderer.hpp"

namespace peers {

class AggRenderer final : public Renderer {
public:
    AggRenderer();
    ~AggRenderer() override;
    const char* name() const override { return "AGG gray8"; }
    void draw(const Workload& w) override;
    void clear() override;
    void readScreen(uint8_t* indices) override;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace peers
