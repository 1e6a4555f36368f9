#pragma once
// cairo on an image surface, RGB24 or A8: no antialiasing, lines 1 pixel wide
// through pixel centres with square caps (so both end pixels are drawn),
// rectangles on pixel edges, every figure copied (operator SOURCE); an
// inversion is a difference with white in RGB24 and a Porter-Duff XOR of full
// alpha in A8. Dashes are 2 on, 2 off like the driver's.

#include <cairo.h>

#include "renderer.hpp"

namespace peers {

class CairoRenderer final : public Renderer {
public:
    explicit CairoRenderer(cairo_format_t format);
    ~CairoRenderer() override;
    const char* name() const override { return format_ == CAIRO_FORMAT_A8 ? "cairo A8" : "cairo RGB24"; }
    void draw(const Workload& w) override;

private:
    void setColor(int index);
    cairo_format_t format_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace peers
