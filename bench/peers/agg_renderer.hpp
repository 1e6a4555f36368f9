#pragma once
// AGG's aliased primitives on an 8-bit gray buffer: lines by its Bresenham
// interpolator (renderer_primitives, the last pixel included, dashes 2 on 2
// off through the same interpolator), rectangles by copy_bar, the clip box of
// renderer_base. AGG has no inversion for gray8, so an inverted rectangle
// flips the bytes of the buffer's rows.

#include <vector>

#include "renderer.hpp"

namespace peers {

class AggRenderer final : public Renderer {
public:
    AggRenderer();
    ~AggRenderer() override;
    const char* name() const override { return "AGG gray8"; }
    void draw(const Workload& w) override;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace peers
