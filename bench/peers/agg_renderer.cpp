/*
 * Replays a workload's primitives in order onto an 8-bit gray buffer held by Impl. The pixel
 * format, the clipping base and the primitive renderer are layers over that one buffer, and draw()
 * picks the layer that suits each operation. Inversion and the cursor write the buffer's rows
 * directly, so they bypass the base's clipping. The clip box and the pixels saved under the cursor
 * live in Impl and last from one call to the next, while the colour starts again at 15 in each
 * draw().
 */
#include "agg_renderer.hpp"

#include <string.h>

#include <agg_dda_line.h>
#include <agg_pixfmt_gray.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_primitives.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_bin.h>

#include "figures.hpp"

namespace peers {

namespace {

using Base = agg::renderer_base<agg::pixfmt_gray8>;

// A pixel's centre in the interpolator's subpixel units.
int Sub(int v) { return v * agg::line_bresenham_interpolator::subpixel_scale + 128; }

// Only the low four bits count, so 17 gives the same gray as 1; index 15 becomes 255, the full
// range of the byte.
agg::gray8 Gray(int index) { return agg::gray8(static_cast<unsigned>((index & 15) * 17)); }

// Steps along the longer axis and plots where bit 1 of the phase is clear: phases 0 and 1 are
// drawn, 2 and 3 skipped. The phase also advances over clipped pixels, so the pattern stays tied
// to the line's start.
void DashedLine(Base& base, const Prim& p, const agg::gray8& c) {
    agg::line_bresenham_interpolator li(Sub(p.x1), Sub(p.y1), Sub(p.x2), Sub(p.y2));
    // One more than the distance, to take in the last pixel. It also keeps the do-while loops
    // right for a line of length zero, which plots one pixel.
    unsigned len = li.len() + 1;
    unsigned phase = 0;
    if (li.is_ver()) {
        do {
            if ((phase++ & 2) == 0) base.blend_pixel(li.x2(), li.y1(), c, agg::cover_full);
            li.vstep();
        } while (--len);
    } else {
        do {
            if ((phase++ & 2) == 0) base.blend_pixel(li.x1(), li.y2(), c, agg::cover_full);
            li.hstep();
        } while (--len);
    }
}

}  // namespace

// Member order matters: each layer is built from the one above it and keeps referring to it, so
// pixels must come first and must not be resized later.
struct AggRenderer::Impl {
    std::vector<agg::int8u> pixels = std::vector<agg::int8u>(size_t{kWidth} * kHeight);
    agg::rendering_buffer buffer{pixels.data(), kWidth, kHeight, kWidth};
    agg::pixfmt_gray8 format{buffer};
    Base base{format};
    agg::renderer_primitives<Base> primitives{base};
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_bin scanline;
    agg::int8u underCursor[kArrowRows][8] = {};
    int cursorX = 0, cursorY = 0;

    // Coverage under one half becomes nothing and the rest full, which decides the edge pixels of
    // a polygon; the binary scanline alone would keep every pixel touched at all.
    Impl() { rasterizer.gamma(agg::gamma_threshold(0.5)); }

    // Clamps to the clip box itself because it writes past the base. A rectangle wholly outside
    // leaves an empty range, and the loops do nothing. Flipping a byte turns 17k into 17(15 - k),
    // still an exact colour: index 3 is 51, becomes 204 and reads back as 12.
    void invert(const Prim& p) {
        const int x1 = p.x1 < base.xmin() ? base.xmin() : p.x1, x2 = p.x2 > base.xmax() ? base.xmax() : p.x2;
        const int y1 = p.y1 < base.ymin() ? base.ymin() : p.y1, y2 = p.y2 > base.ymax() ? base.ymax() : p.y2;
        for (int y = y1; y <= y2; ++y) {
            agg::int8u* row = buffer.row_ptr(y) + x1;
            int n = x2 - x1 + 1;
            for (; n >= 8; n -= 8, row += 8) {
                uint64_t v;
                // memcpy allows a row start at any alignment. A width of 20 takes two of these
                // steps and four single bytes.
                memcpy(&v, row, 8);
                v = ~v;
                memcpy(row, &v, 8);
            }
            for (; n > 0; --n, ++row) *row = static_cast<agg::int8u>(*row ^ 0xFF);
        }
    }

    // Needs at least one point, since points[0] is read unchecked. The reset drops the previous
    // outline, which would otherwise be filled again with this one.
    void polygon(const std::vector<Point>& points, const agg::gray8& c) {
        rasterizer.reset();
        rasterizer.move_to_d(points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) rasterizer.line_to_d(points[i].x, points[i].y);
        rasterizer.close_polygon();
        agg::render_scanlines_bin_solid(rasterizer, scanline, base, c);
    }

    // Uses the line colour held by primitives, so draw() has to keep that in step with its own.
    void line(int x1, int y1, int x2, int y2) { primitives.line(Sub(x1), Sub(y1), Sub(x2), Sub(y2), true); }

    void trace(const Prim& p, const agg::gray8& c) {
        // The low byte of b selects the style; zero draws only the band's edges, the modulo
        // joining the last corner to the first.
        if ((p.b & 0xFF) == 0) {
            const std::vector<Point> band = TraceBand(p);
            for (size_t i = 0; i < band.size(); ++i) {
                const Point a = band[i], b = band[(i + 1) % band.size()];
                line(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y));
            }
            return;
        }
        polygon(TraceBand(p), c);
        if (TraceRoundEnds(p)) {
            const int h = TraceHalfWidth(p);
            primitives.solid_ellipse(p.x2, p.y2, h, h);
            primitives.solid_ellipse(p.x1, p.y1, h, h);
        }
    }

    // Here p.y2 is the bytes in a row and p.x2 the number of rows. The highest bit is leftmost:
    // pixel 10 is byte 1, mask 0x20. The cover array limits p.y2 to 128.
    void bitmap(const Workload& w, const Prim& p, const agg::gray8& c) {
        agg::int8u covers[8 * 128];
        const uint8_t* row = w.bytes.data() + p.data;
        for (int i = 0; i < p.x2; ++i, row += p.y2) {
            for (int j = 0; j < 8 * p.y2; ++j)
                covers[j] = (row[j / 8] & (0x80 >> (j % 8))) ? agg::cover_full : agg::cover_none;
            base.blend_solid_hspan(p.x1, p.y1 + i, 8 * p.y2, c, covers);
        }
    }

    // Saves the whole 8-pixel block before drawing over it. Only one block is kept, so each show
    // needs its hide before the next, and the block must lie inside the buffer.
    void showCursor(const Prim& p) {
        cursorX = p.x1, cursorY = p.y1;
        for (int r = 0; r < kArrowRows; ++r) {
            agg::int8u* at = buffer.row_ptr(cursorY + r) + cursorX;
            memcpy(underCursor[r], at, 8);
            for (int k = 0; k < 8; ++k)
                if (kArrowMask[r] & (0x80 >> k)) at[k] = (kArrowShape[r] & (0x80 >> k)) ? Gray(15).v : Gray(0).v;
        }
    }
    // Puts back the pixels as they were at the show, so anything drawn over the block in between
    // is lost.
    void hideCursor() {
        for (int r = 0; r < kArrowRows; ++r) memcpy(buffer.row_ptr(cursorY + r) + cursorX, underCursor[r], 8);
    }
};

AggRenderer::AggRenderer() : impl_(new Impl) {}
AggRenderer::~AggRenderer() { delete impl_; }

void AggRenderer::clear() { impl_->base.copy_bar(0, 0, kWidth - 1, kHeight - 1, Gray(0)); }

void AggRenderer::readScreen(uint8_t* indices) {
    for (size_t i = 0; i < impl_->pixels.size(); ++i) indices[i] = static_cast<uint8_t>(impl_->pixels[i] / 17);
}

void AggRenderer::draw(const Workload& w) {
    Impl& m = *impl_;
    agg::gray8 color = Gray(15);
    m.primitives.line_color(color);
    m.primitives.fill_color(color);
    for (const Prim& p : w.prims) {
        switch (p.op) {
            case Op::Line: m.line(p.x1, p.y1, p.x2, p.y2); break;
            case Op::DashedLine: DashedLine(m.base, p, color); break;
            case Op::BoldLine:
                // three lines a pixel apart across the line's main direction
                for (int k = -1; k <= 1; ++k) {
                    if (p.x1 == p.x2) m.line(p.x1 + k, p.y1, p.x2 + k, p.y2);
                    else m.line(p.x1, p.y1 + k, p.x2, p.y2 + k);
                }
                break;
            case Op::Fill: m.base.copy_bar(p.x1, p.y1, p.x2, p.y2, color); break;
            case Op::Erase: m.base.copy_bar(p.x1, p.y1, p.x2, p.y2, Gray(0)); break;
            case Op::Invert: m.invert(p); break;
            case Op::Color:
                // The primitives keep separate line and fill colours, while the base calls take
                // this local one; all three change together.
                color = Gray(p.x1);
                m.primitives.line_color(color);
                m.primitives.fill_color(color);
                break;
            case Op::Window: m.base.clip_box(p.x1, p.y1, p.x2, p.y2); break;
            case Op::XorMode:
            case Op::NormalMode: break;
            case Op::Grid:
                // The step p.a must be above zero, or the loops never end.
                for (int y = p.y1; y <= p.y2; y += p.a)
                    for (int x = p.x1; x <= p.x2; x += p.a) m.base.copy_pixel(x, y, color);
                break;
            case Op::Oval:
                // For an oval x2 and y2 are the radii, and the low byte of a chooses filled or
                // outlined.
                if (p.a & 0xFF) m.primitives.solid_ellipse(p.x1, p.y1, p.x2, p.y2);
                else m.primitives.ellipse(p.x1, p.y1, p.x2, p.y2);
                break;
            case Op::Trace: m.trace(p, color); break;
            case Op::ArcBand: m.polygon(ArcBandOutline(p), color); break;
            case Op::Points:
                // Coordinates lie in pairs from p.data on: point 1 is read from p.data + 2 and
                // p.data + 3.
                for (uint32_t i = 0; i < static_cast<uint32_t>(p.a); ++i)
                    m.base.copy_pixel(w.points[p.data + 2 * i], w.points[p.data + 2 * i + 1], color);
                break;
            case Op::Bitmap: m.bitmap(w, p, color); break;
            case Op::ShowCursor: m.showCursor(p); break;
            case Op::HideCursor: m.hideCursor(); break;
        }
    }
}

}  // namespace peers
