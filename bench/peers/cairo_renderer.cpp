#include "cairo_renderer.hpp"

#include "host/outputs/palette.hpp"

namespace peers {

CairoRenderer::CairoRenderer(cairo_format_t format)
    : format_(format), surface_(cairo_image_surface_create(format, kWidth, kHeight)), cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr_, 1.0);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
}

CairoRenderer::~CairoRenderer() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void CairoRenderer::setColor(int index) {
    if (format_ == CAIRO_FORMAT_A8) {
        cairo_set_source_rgba(cr_, 0, 0, 0, (index & 15) / 15.0);
        return;
    }
    const vegadrv::host::Rgb c = vegadrv::host::kDefaultPalette[index & 15];
    cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void CairoRenderer::draw(const Workload& w) {
    static const double kDash[] = {2.0, 2.0};
    int color = 15;
    setColor(color);
    for (const Prim& p : w.prims) {
        switch (p.op) {
            case Op::Line:
            case Op::DashedLine:
                if (p.op == Op::DashedLine) cairo_set_dash(cr_, kDash, 2, 0);
                cairo_move_to(cr_, p.x1 + 0.5, p.y1 + 0.5);
                cairo_line_to(cr_, p.x2 + 0.5, p.y2 + 0.5);
                cairo_stroke(cr_);
                if (p.op == Op::DashedLine) cairo_set_dash(cr_, nullptr, 0, 0);
                break;
            case Op::Fill:
            case Op::Erase:
                if (p.op == Op::Erase) setColor(0);
                cairo_rectangle(cr_, p.x1, p.y1, p.x2 - p.x1 + 1, p.y2 - p.y1 + 1);
                cairo_fill(cr_);
                if (p.op == Op::Erase) setColor(color);
                break;
            case Op::Invert:
                cairo_save(cr_);
                if (format_ == CAIRO_FORMAT_A8) {
                    cairo_set_operator(cr_, CAIRO_OPERATOR_XOR);
                    cairo_set_source_rgba(cr_, 0, 0, 0, 1);
                } else {
                    cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
                    cairo_set_source_rgb(cr_, 1, 1, 1);
                }
                cairo_rectangle(cr_, p.x1, p.y1, p.x2 - p.x1 + 1, p.y2 - p.y1 + 1);
                cairo_fill(cr_);
                cairo_restore(cr_);
                break;
            case Op::Color: setColor(color = p.x1); break;
            case Op::Window:
                cairo_reset_clip(cr_);
                cairo_rectangle(cr_, p.x1, p.y1, p.x2 - p.x1 + 1, p.y2 - p.y1 + 1);
                cairo_clip(cr_);
                break;
            case Op::XorMode:  // the one rubber-band line of the board: drawn as any other
            case Op::NormalMode: break;
        }
    }
}

}  // namespace peers
