#pragma once
// cairo on an image surface, RGB24 or A8: no antialiasing, lines 1 pixel wide
// through pixel centres with square caps (so both end pixels are drawn),
// dashes 2 on, 2 off like the driver's with butt caps, the line lengthened by
// half a pixel at each end (so each dash covers its two pixels), rectangles
// on pixel edges, every figure copied (operator SOURCE); an inversion is a
// difference with white in RGB24 and a Porter-Duff XOR of full alpha in A8.
// Circles and ellipses are arcs, traces strokes of their width (butt or round
// caps), arc bands filled paths, dots and points 1 x 1 rectangles filled as
// one path, images masks of A1 surfaces made before the run.

#include <cairo.h>

#include <map>

#include "renderer.hpp"

namespace peers {

class CairoRenderer final : public Renderer {
public:
    explicit CairoRenderer(cairo_format_t format);
    ~CairoRenderer() override;
    const char* name() const override { return format_ == CAIRO_FORMAT_A8 ? "cairo A8" : "cairo RGB24"; }
    void prepare(const Workload& w) override;
    void draw(const Workload& w) override;
    void clear() override;
    void readScreen(uint8_t* indices) override;

private:
    void setColor(int index);
    void line(double x1, double y1, double x2, double y2);
    void cursor(const Prim& p, bool show);
    cairo_format_t format_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    std::map<uint32_t, cairo_surface_t*> images_;  // by the image's place in Workload::bytes
    uint32_t underCursor_[15][8] = {};
    int cursorX_ = 0, cursorY_ = 0;
};

}  // namespace peers
