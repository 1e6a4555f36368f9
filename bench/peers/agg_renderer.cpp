#include "agg_renderer.hpp"

#include <agg_dda_line.h>
#include <agg_pixfmt_gray.h>
#include <agg_renderer_base.h>
#include <agg_renderer_primitives.h>
#include <agg_rendering_buffer.h>

namespace peers {

namespace {

using Base = agg::renderer_base<agg::pixfmt_gray8>;

// A pixel's centre in the interpolator's subpixel units.
int Sub(int v) { return v * agg::line_bresenham_interpolator::subpixel_scale + 128; }

agg::gray8 Gray(int index) { return agg::gray8(static_cast<unsigned>((index & 15) * 17)); }

void DashedLine(Base& base, const Prim& p, const agg::gray8& c) {
    agg::line_bresenham_interpolator li(Sub(p.x1), Sub(p.y1), Sub(p.x2), Sub(p.y2));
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

struct AggRenderer::Impl {
    std::vector<agg::int8u> pixels = std::vector<agg::int8u>(size_t{kWidth} * kHeight);
    agg::rendering_buffer buffer{pixels.data(), kWidth, kHeight, kWidth};
    agg::pixfmt_gray8 format{buffer};
    Base base{format};
    agg::renderer_primitives<Base> primitives{base};

    void invert(const Prim& p) {
        const int x1 = p.x1 < base.xmin() ? base.xmin() : p.x1, x2 = p.x2 > base.xmax() ? base.xmax() : p.x2;
        const int y1 = p.y1 < base.ymin() ? base.ymin() : p.y1, y2 = p.y2 > base.ymax() ? base.ymax() : p.y2;
        for (int y = y1; y <= y2; ++y) {
            agg::int8u* row = buffer.row_ptr(y);
            for (int x = x1; x <= x2; ++x) row[x] = static_cast<agg::int8u>(row[x] ^ 0xFF);
        }
    }
};

AggRenderer::AggRenderer() : impl_(new Impl) {}
AggRenderer::~AggRenderer() { delete impl_; }

void AggRenderer::draw(const Workload& w) {
    Impl& m = *impl_;
    agg::gray8 color = Gray(15);
    m.primitives.line_color(color);
    for (const Prim& p : w.prims) {
        switch (p.op) {
            case Op::Line: m.primitives.line(Sub(p.x1), Sub(p.y1), Sub(p.x2), Sub(p.y2), true); break;
            case Op::DashedLine: DashedLine(m.base, p, color); break;
            case Op::Fill: m.base.copy_bar(p.x1, p.y1, p.x2, p.y2, color); break;
            case Op::Erase: m.base.copy_bar(p.x1, p.y1, p.x2, p.y2, Gray(0)); break;
            case Op::Invert: m.invert(p); break;
            case Op::Color:
                color = Gray(p.x1);
                m.primitives.line_color(color);
                break;
            case Op::Window: m.base.clip_box(p.x1, p.y1, p.x2, p.y2); break;
            case Op::XorMode:
            case Op::NormalMode: break;
        }
    }
}

}  // namespace peers
