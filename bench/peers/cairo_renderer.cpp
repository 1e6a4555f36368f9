/*
 * Draws a workload through one cairo context on an image surface, either A8, where the colour
 * index is stored as alpha, or a colour format filled from the default palette. prepare() must see
 * a workload before draw() does, because bitmaps are looked up among the masks it built. Source
 * colour, clip, dash and line width live in the context, so an operation that alters one for
 * itself puts it back. The cursor and readScreen() go to the pixels directly and flush cairo
 * first.
 */
#include "cairo_renderer.hpp"

#include <cmath>

#include "figures.hpp"
#include "host/outputs/palette.hpp"

namespace peers {

CairoRenderer::CairoRenderer(cairo_format_t format)
    : format_(format), surface_(cairo_image_surface_create(format, kWidth, kHeight)), cr_(cairo_create(surface_)) {
    // Without antialiasing a pixel is either painted or left alone, so no blended shades arise
    // that readScreen() could not match to an index.
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr_, 1.0);
    // Square caps carry a line half a pixel past each end, so lines that run between pixel centres
    // cover their end pixels.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    // SOURCE replaces what is there. With the default operator on A8, a low index drawn over a
    // high one would be blended with it instead of overwriting it.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
}

CairoRenderer::~CairoRenderer() {
    // The masks made by prepare() belong to this object and are released with it.
    for (auto& [at, image] : images_) cairo_surface_destroy(image);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void CairoRenderer::setColor(int index) {
    // An A8 surface holds nothing but alpha, so the index goes there as a fraction: 5 is 5/15,
    // stored as 85.
    if (format_ == CAIRO_FORMAT_A8) {
        cairo_set_source_rgba(cr_, 0, 0, 0, (index & 15) / 15.0);
        return;
    }
    const vegadrv::host::Rgb c = vegadrv::host::kDefaultPalette[index & 15];
    cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void CairoRenderer::line(double x1, double y1, double x2, double y2) {
    // Whole numbers are pixel edges in cairo, so half a pixel is added to reach the centres.
    cairo_move_to(cr_, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr_, x2 + 0.5, y2 + 0.5);
    cairo_stroke(cr_);
}

// The images as A1 masks: cairo's A1 bits run from the lowest bit on a
// little-endian machine, the images' from the highest.
void CairoRenderer::prepare(const Workload& w) {
    for (const Prim& p : w.prims) {
        // Masks are keyed by the offset of their data, so a repeated image is converted once;
        // operations that share an offset must share its size too.
        if (p.op != Op::Bitmap || images_.count(p.data)) continue;
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_A1, 8 * p.y2, p.x2);
        cairo_surface_flush(image);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int i = 0; i < p.x2; ++i)
            for (int j = 0; j < 8 * p.y2; ++j)
                if (w.bytes[p.data + static_cast<uint32_t>(i * p.y2 + j / 8)] & (0x80 >> (j % 8))) {
                    // Pixel 10 of a row comes from byte 1, mask 0x20, and goes to bit 10 of the
                    // first word on a little-endian machine, bit 21 on a big-endian one. A new
                    // surface starts cleared, so only set bits are written.
                    const int bit = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? j % 32 : 31 - j % 32;
                    reinterpret_cast<uint32_t*>(data + i * stride)[j / 32] |= 1u << bit;
                }
        // Tells cairo that the pixels were changed behind its back.
        cairo_surface_mark_dirty(image);
        images_[p.data] = image;
    }
}

// Lifts the clip first, so a window left by an earlier draw() does not confine the clearing; the
// restore brings back both clip and source.
void CairoRenderer::clear() {
    cairo_save(cr_);
    cairo_reset_clip(cr_);
    cairo_set_source_rgba(cr_, 0, 0, 0, format_ == CAIRO_FORMAT_A8 ? 0 : 1);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// Rows are found by the surface's stride, which may exceed the width, while the output is packed.
// For A8 the rounding undoes setColor(): 85 * 15 + 127 is 1402, and 1402 / 255 is 5.
void CairoRenderer::readScreen(uint8_t* indices) {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, ++indices) {
            if (format_ == CAIRO_FORMAT_A8) {
                *indices = static_cast<uint8_t>((data[y * stride + x] * 15 + 127) / 255);
                continue;
            }
            // The top byte is masked off because it is no part of the colour. A pixel that equals
            // no palette entry is reported as 0.
            const uint32_t v = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
            *indices = 0;
            for (uint8_t k = 0; k < 16; ++k) {
                const vegadrv::host::Rgb c = vegadrv::host::kDefaultPalette[k];
                if (v == (uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b)) *indices = k;
            }
        }
}

// The arrow straight into the surface's pixels, its block kept to be put back.
void CairoRenderer::cursor(const Prim& p, bool show) {
    cairo_surface_flush(surface_);
    unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // Hiding ignores p and returns to the place of the last show.
    if (show) cursorX_ = p.x1, cursorY_ = p.y1;
    const uint32_t white = format_ == CAIRO_FORMAT_A8 ? 0xFF : 0xFFFFFF, black = 0;
    for (int r = 0; r < kArrowRows; ++r)
        for (int k = 0; k < 8; ++k) {
            unsigned char* at = data + (cursorY_ + r) * stride;
            const int x = cursorX_ + k;
            uint32_t value = format_ == CAIRO_FORMAT_A8 ? at[x] : reinterpret_cast<uint32_t*>(at)[x];
            if (show) {
                // Every pixel of the block is saved, also those the mask leaves alone, so that
                // hiding can write the whole block back.
                underCursor_[r][k] = value;
                if (kArrowMask[r] & (0x80 >> k)) value = (kArrowShape[r] & (0x80 >> k)) ? white : black;
            } else {
                value = underCursor_[r][k];
            }
            if (format_ == CAIRO_FORMAT_A8) at[x] = static_cast<unsigned char>(value);
            else reinterpret_cast<uint32_t*>(at)[x] = value;
        }
    // Only the block was touched, so only that part is declared changed.
    cairo_surface_mark_dirty_rectangle(surface_, cursorX_, cursorY_, 8, kArrowRows);
}

void CairoRenderer::draw(const Workload& w) {
    static const double kDash[] = {2.0, 2.0};
    // Kept beside the context's source so that Erase can return to it.
    int color = 15;
    setColor(color);
    for (const Prim& p : w.prims) {
        switch (p.op) {
            case Op::Line: line(p.x1, p.y1, p.x2, p.y2); break;
            case Op::DashedLine: {
                // Butt caps on every dash, the ends moved out by half a pixel.
                const double dx = p.x2 - p.x1, dy = p.y2 - p.y1, length = std::hypot(dx, dy);
                // Half a pixel along the line's direction. From x = 10 to 19 the stroke runs from
                // 10 to 20, with dashes at 10, 14 and 18, each two pixels long. A line of length
                // zero takes a horizontal direction, which avoids dividing by zero and gives one
                // pixel.
                const double ux = length > 0 ? 0.5 * dx / length : 0.5, uy = length > 0 ? 0.5 * dy / length : 0;
                cairo_set_dash(cr_, kDash, 2, 0);
                cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
                line(p.x1 - ux, p.y1 - uy, p.x2 + ux, p.y2 + uy);
                cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
                // Zero dashes means solid again; without this and the cap above, later lines would
                // stay dashed or come out short.
                cairo_set_dash(cr_, nullptr, 0, 0);
                break;
            }
            case Op::BoldLine:
                for (int k = -1; k <= 1; ++k) {
                    if (p.x1 == p.x2) line(p.x1 + k, p.y1, p.x2 + k, p.y2);
                    else line(p.x1, p.y1 + k, p.x2, p.y2 + k);
                }
                break;
            case Op::Fill:
            case Op::Erase:
                if (p.op == Op::Erase) setColor(0);
                // Both corners belong to the rectangle, hence the added one: 101 to 116 is 16
                // pixels wide.
                cairo_rectangle(cr_, p.x1, p.y1, p.x2 - p.x1 + 1, p.y2 - p.y1 + 1);
                cairo_fill(cr_);
                if (p.op == Op::Erase) setColor(color);
                break;
            case Op::Invert:
                cairo_save(cr_);
                if (format_ == CAIRO_FORMAT_A8) {
                    // XOR with a source alpha of 1 leaves one minus the old alpha, so index 5
                    // becomes 10.
                    cairo_set_operator(cr_, CAIRO_OPERATOR_XOR);
                    cairo_set_source_rgba(cr_, 0, 0, 0, 1);
                } else {
                    // The difference from white complements each channel: 0x00 becomes 0xFF and
                    // back.
                    cairo_set_operator(cr_, CAIRO_OPERATOR_DIFFERENCE);
                    cairo_set_source_rgb(cr_, 1, 1, 1);
                }
                cairo_rectangle(cr_, p.x1, p.y1, p.x2 - p.x1 + 1, p.y2 - p.y1 + 1);
                cairo_fill(cr_);
                cairo_restore(cr_);
                break;
            case Op::Color: setColor(color = p.x1); break;
            case Op::Window:
                // cairo_clip() intersects with the clip in force, so without the reset a new
                // window could only shrink the old one.
                cairo_reset_clip(cr_);
                cairo_rectangle(cr_, p.x1, p.y1, p.x2 - p.x1 + 1, p.y2 - p.y1 + 1);
                cairo_clip(cr_);
                break;
            case Op::XorMode:  // the one rubber-band line of the board: drawn as any other
            case Op::NormalMode: break;
            case Op::Grid:
                // The dots gather in one path, filled once after the loops. The step must be above
                // zero for the loops to end.
                for (int y = p.y1; y <= p.y2; y += p.a)
                    for (int x = p.x1; x <= p.x2; x += p.a) cairo_rectangle(cr_, x, y, 1, 1);
                cairo_fill(cr_);
                break;
            case Op::Oval:
                cairo_save(cr_);
                cairo_translate(cr_, p.x1 + 0.5, p.y1 + 0.5);
                if (p.a & 0xFF) {
                    // The extra half takes in the outermost pixels: a radius of 5 about a pixel's
                    // centre spans 11 pixels.
                    cairo_scale(cr_, p.x2 + 0.5, p.y2 + 0.5);
                    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
                    cairo_restore(cr_);
                    cairo_fill(cr_);
                } else {
                    cairo_scale(cr_, p.x2, p.y2);
                    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
                    cairo_restore(cr_);
                    cairo_stroke(cr_);
                }
                break;
            case Op::Trace:
                if ((p.b & 0xFF) == 0) {
                    const std::vector<Point> band = TraceBand(p);
                    // With no current point the first cairo_line_to() acts as a move, so the
                    // outline needs no separate start.
                    for (const Point& q : band) cairo_line_to(cr_, q.x, q.y);
                    cairo_close_path(cr_);
                    cairo_stroke(cr_);
                } else {
                    const std::vector<Point> band = TraceBand(p);
                    cairo_save(cr_);
                    // The centre pixel and the half width on both sides: a half width of 10 makes
                    // a stroke of 21.
                    cairo_set_line_width(cr_, 2 * TraceHalfWidth(p) + 1);
                    cairo_set_line_cap(cr_, TraceRoundEnds(p) ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
                    if (TraceRoundEnds(p)) {
                        cairo_move_to(cr_, p.x1 + 0.5, p.y1 + 0.5);
                        cairo_line_to(cr_, p.x2 + 0.5, p.y2 + 0.5);
                    } else {
                        // With flat ends the stroke runs between the midpoints of the band's two
                        // end edges, which relies on corners 0 and 3 lying at one end and 1 and 2
                        // at the other.
                        cairo_move_to(cr_, (band[0].x + band[3].x) / 2, (band[0].y + band[3].y) / 2);
                        cairo_line_to(cr_, (band[1].x + band[2].x) / 2, (band[1].y + band[2].y) / 2);
                    }
                    cairo_stroke(cr_);
                    cairo_restore(cr_);
                }
                break;
            case Op::ArcBand: {
                const std::vector<Point> outline = ArcBandOutline(p);
                for (const Point& q : outline) cairo_line_to(cr_, q.x, q.y);
                cairo_close_path(cr_);
                cairo_fill(cr_);
                break;
            }
            case Op::Points:
                // Each point is a 1 by 1 rectangle in a shared path, so the list costs one fill.
                for (uint32_t i = 0; i < static_cast<uint32_t>(p.a); ++i)
                    cairo_rectangle(cr_, w.points[p.data + 2 * i], w.points[p.data + 2 * i + 1], 1, 1);
                cairo_fill(cr_);
                break;
            // Paints the current colour where the mask has a bit set and leaves the rest. The
            // lookup throws if prepare() did not handle this image.
            case Op::Bitmap: cairo_mask_surface(cr_, images_.at(p.data), p.x1, p.y1); break;
            // The arrow is written straight to memory, so the window set by Op::Window does not
            // cut it.
            case Op::ShowCursor: cursor(p, true); break;
            case Op::HideCursor: cursor(p, false); break;
        }
    }
}

}  // namespace peers
