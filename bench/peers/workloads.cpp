/*
 * Builds the benchmark's workloads: four from loops in code and two from the example board's
 * script. The generators that need random figures each start their own Lcg from the same seed, so
 * changing one leaves the others' figures alone. Boards() interprets the script line by line,
 * tracking position, colour and window, because the primitives carry absolute coordinates and
 * explicit state. The whole board holds the figures twice, as primitives and as script lines, and
 * the two have to stay in step.
 */
#include "workloads.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace peers {

namespace {

// A small fixed generator, so that every run draws the same figures.
struct Lcg {
    uint32_t s = 2024;
    // Gives 0 to range - 1; range must be positive. The low 8 bits are dropped because with a
    // modulus of 2^32 they repeat after short periods.
    int next(int range) {
        s = s * 1664525u + 1013904223u;
        return static_cast<int>((s >> 8) % static_cast<uint32_t>(range));
    }
};

// Primitives hold 16-bit coordinates, so values must lie within -32768 to 32767 to come through
// unchanged.
int16_t W(int v) { return static_cast<int16_t>(v); }

Prim Make(Op op, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0) {
    Prim p{op};
    p.x1 = W(x1), p.y1 = W(y1), p.x2 = W(x2), p.y2 = W(y2);
    return p;
}

// passes is how many draws make up one timed sample; main.cpp divides the sample by it, so short
// workloads can be repeated without changing the unit.
Workload Named(const char* name, int passes) {
    Workload w;
    w.name = name;
    w.passes = passes;
    return w;
}

Workload RandomLines() {
    Lcg g;
    Workload w = Named("10,000 random 1-pixel lines (all)", 1);
    for (int i = 0; i < 10000; ++i) {
        // Cycles through colours 1 to 15 and skips 0, the colour of a cleared screen: i = 14 gives
        // 15, i = 15 gives 1 again.
        w.prims.push_back(Make(Op::Color, 1 + i % 15));
        w.prims.push_back(Make(Op::Line, g.next(kWidth), g.next(kHeight), g.next(kWidth), g.next(kHeight)));
    }
    return w;
}

Workload SmallRects() {
    Lcg g;
    Workload w = Named("10,000 filled rectangles <= 32 x 32 (all)", 1);
    for (int i = 0; i < 10000; ++i) {
        // Corners are inclusive, so an offset of 0 to 31 makes sides of 1 to 32 pixels. On a
        // 1024-pixel row x is at most 991 and the right edge at most 1022, so no rectangle leaves
        // the screen.
        const int x = g.next(kWidth - 32), y = g.next(kHeight - 32);
        w.prims.push_back(Make(Op::Color, 1 + i % 15));
        w.prims.push_back(Make(Op::Fill, x, y, x + g.next(32), y + g.next(32)));
    }
    return w;
}

// One fill a pass, its colour set first: the row's time is one fill's.
Workload FullScreenFill() {
    // main.cpp finds this workload by its exact name for the memset comparison; under another name
    // that part of the report is left out.
    Workload w = Named("one full-screen fill", 10);
    w.prims.push_back(Make(Op::Color, 5));
    w.prims.push_back(Make(Op::Fill, 0, 0, kWidth - 1, kHeight - 1));
    return w;
}

Workload InvertedRects() {
    Lcg g;
    Workload w = Named("1,000 XOR-inverted 100 x 100 rectangles (all)", 1);
    for (int i = 0; i < 1000; ++i) {
        const int x = g.next(kWidth - 100), y = g.next(kHeight - 100);
        // Adding 99 to an inclusive corner gives 100 pixels a side.
        w.prims.push_back(Make(Op::Invert, x, y, x + 99, y + 99));
    }
    return w;
}

bool IsText(const std::string& name) {
    return name == "DrawText" || name == "DrawPText" || name == "DrawStrokeText" || name == "DrawStrokePText";
}

// "[FF 80 ...]" into bytes; the rest of the line is left in `words`.
std::vector<uint8_t> HexBytes(std::istringstream& words) {
    std::vector<uint8_t> bytes;
    std::string t;
    while (words >> t) {
        // Noted before the brackets are stripped, since the token may be empty afterwards.
        // Brackets standing alone and brackets joined to a byte, as in "[FF" or "80]", both work.
        const bool last = t.back() == ']';
        if (t.front() == '[') t.erase(0, 1);
        if (last) t.pop_back();
        if (!t.empty()) bytes.push_back(static_cast<uint8_t>(std::stoul(t, nullptr, 16)));
        if (last) break;
    }
    return bytes;
}

// The image as the driver draws it for orientations 0 and 1 (a quarter turn
// counter-clockwise: drawn (i, j) = source (j, A - i)), the only two the
// board uses.
std::vector<uint8_t> Oriented(const std::vector<uint8_t>& src, int bytesPerRow, int lastColumn, int lastRow,
                              int orientation, int& rows, int& drawnBytesPerRow) {
    // rows and drawnBytesPerRow are left as they were here, so the caller must set them to the
    // source's values beforehand.
    if (orientation == 0) return src;
    if (orientation != 1) throw std::runtime_error("the bench turns images by orientation 0 or 1 only");
    rows = lastColumn + 1;
    // The source's rows become columns: lastRow = 9 means 10 pixels, which take 9 / 8 + 1 = 2
    // bytes.
    drawnBytesPerRow = lastRow / 8 + 1;
    std::vector<uint8_t> out(static_cast<size_t>(rows * drawnBytesPerRow));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j <= lastRow; ++j) {
            // The source's last column becomes the top row: with lastColumn = 15, row 0 reads
            // column 15 and row 15 reads column 0.
            const int c = lastColumn - i;
            if (src[static_cast<size_t>(j * bytesPerRow + c / 8)] & (0x80 >> (c % 8)))
                out[static_cast<size_t>(i * drawnBytesPerRow + j / 8)] |= static_cast<uint8_t>(0x80 >> (j % 8));
        }
    return out;
}

// The scene's drawing calls at zoom 1, read twice: `subset` keeps the lines,
// dashed lines, rectangles and inversion (the board as this bench first drew
// it); `whole` has every figure but the text, and vegadrv runs the scene's
// own lines for it. A saved state comes back with the full-screen window and
// the colour it had. Every pass of the whole board ends by taking its
// cursor away again, as a host does before it draws under it.
void Boards(const std::string& path, Workload& subset, Workload& whole) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    subset = Named("the example board's lines and rectangles (one)", 10);
    whole = Named("the whole example board, no text (one)", 10);
    std::string line;
    int color = 15, savedColor = 15, x = 0, y = 0;
    int window[4] = {0, 0, kWidth - 1, kHeight - 1};
    // The subset has no script, so vegadrv runs it from these primitives; only operations that
    // VegadrvRenderer::prepare handles may be added through here.
    const auto both = [&](const Prim& p) {
        subset.prims.push_back(p);
        whole.prims.push_back(p);
    };
    while (std::getline(in, line)) {
        std::istringstream first(line);
        std::string name;
        // These lines go into neither the script nor the primitives. The display is already open,
        // as the renderer's constructor calls OpenDisplay.
        if (!(first >> name) || name[0] == '#' || name[0] == '@' || name == "OpenDisplay" || IsText(name)) continue;
        // Copied before the punctuation is blanked below, so the script parser sees the line as
        // written.
        whole.script += line + '\n';
        for (char& ch : line)
            if (ch == ',' || ch == '(' || ch == ')') ch = ' ';
        std::istringstream words(line);
        words >> name;
        std::vector<uint8_t> image;
        if (name == "DrawBitmap") image = HexBytes(words);
        // Operands the line does not give stay 0.
        int v[8] = {};
        for (int& n : v) words >> n;
        // The assignments inside the arguments also move the current position to the line's end,
        // where relative figures start.
        if (name == "DrawLine") both(Make(Op::Line, v[0], v[1], x = v[2], y = v[3]));
        else if (name == "DrawDashedLine") both(Make(Op::DashedLine, v[0], v[1], x = v[2], y = v[3]));
        else if (name == "FillRect") both(Make(Op::Fill, v[0], v[1], v[2], v[3]));
        else if (name == "EraseRect") both(Make(Op::Erase, v[0], v[1], v[2], v[3]));
        else if (name == "InvertRect") both(Make(Op::Invert, v[0], v[1], v[2], v[3]));
        else if (name == "SetColor") both(Make(Op::Color, color = v[0]));
        else if (name == "SetWindow") {
            // Remembered because DrawGrid takes its extent from the window in force.
            both(Make(Op::Window, window[0] = v[0], window[1] = v[1], window[2] = v[2], window[3] = v[3]));
        } else if (name == "SetXorMode") both(Make(Op::XorMode));
        else if (name == "SetNormalMode") both(Make(Op::NormalMode));
        else if (name == "SaveDrawState") savedColor = color;
        else if (name == "RestoreDrawState") {
            // The position is left alone here; only window and colour are put back.
            both(Make(Op::Window, window[0] = 0, window[1] = 0, window[2] = kWidth - 1, window[3] = kHeight - 1));
            both(Make(Op::Color, color = savedColor));
        } else if (name == "SetViewOrigin") {
            // always the window's corner (screen = world)
        } else if (name == "MoveTo") {
            x = v[0], y = v[1];
        } else if (name == "DrawGrid") {
            // The corners come from the window; the call's own first operand goes into a.
            Prim p = Make(Op::Grid, window[0], window[1], window[2], window[3]);
            p.a = W(v[0]);
            whole.prims.push_back(p);
        } else if (name == "DrawOval") {
            Prim p = Make(Op::Oval, v[0], v[1], v[2], v[3]);
            p.a = W(v[4]);
            whole.prims.push_back(p);
        } else if (name == "DrawTrace") {
            Prim p = Make(Op::Trace, v[0], v[1], v[2], v[3]);
            p.a = W(v[4]), p.b = W(v[5]);
            whole.prims.push_back(p);
        } else if (name == "FillArcBand") {
            Prim p = Make(Op::ArcBand, v[0], v[1], v[2], v[3]);
            p.a = W(v[4]), p.b = W(v[5]), p.c = W(v[6]), p.d = W(v[7]);
            whole.prims.push_back(p);
        } else if (name == "DrawBoldLine") {
            whole.prims.push_back(Make(Op::BoldLine, v[0], v[1], x = v[2], y = v[3]));
        } else if (name == "DrawBoldLineRel") {
            // Drawn before the position moves: from x = 100 an offset of 20 draws to 120, and the
            // next relative line starts at 120.
            whole.prims.push_back(Make(Op::BoldLine, x, y, x + v[0], y + v[1]));
            x += v[0], y += v[1];
        } else if (name == "DrawPointList") {
            // The first pair absolute, the others offsets from it.
            std::istringstream list(line);
            // Read afresh from the line because v holds only 8 numbers and a list can be longer.
            list >> name;
            int count = 0, x0 = 0, y0 = 0;
            list >> count >> x0 >> y0;
            Prim p = Make(Op::Points);
            p.a = W(count);
            // Taken before the points are appended, so it marks where this list starts in the
            // shared array.
            p.data = static_cast<uint32_t>(whole.points.size());
            whole.points.insert(whole.points.end(), {W(x0), W(y0)});
            for (int i = 1; i < count; ++i) {
                int dx = 0, dy = 0;
                list >> dx >> dy;
                // Each offset counts from the first point, not the one before: x0 = 100 with
                // offsets 5 and 8 gives 105 and 108.
                whole.points.insert(whole.points.end(), {W(x0 + dx), W(y0 + dy)});
            }
            whole.prims.push_back(p);
        } else if (name == "DrawBitmap") {
            // rows, bytes a row, dX, dY, last column, last row, orientation
            int rows = v[0], bytesPerRow = v[1];
            // The source's row length is passed as v[1], while bytesPerRow is a separate variable
            // that a turn overwrites.
            const std::vector<uint8_t> drawn = Oriented(image, v[1], v[4], v[5], v[6], rows, bytesPerRow);
            // The offsets move the current position first, and the image is placed at the new one.
            x += v[2], y += v[3];
            Prim p = Make(Op::Bitmap, x, y, rows, bytesPerRow);
            p.data = static_cast<uint32_t>(whole.bytes.size());
            whole.bytes.insert(whole.bytes.end(), drawn.begin(), drawn.end());
            whole.prims.push_back(p);
        } else if (name == "ShowCursor") {
            // v[0] is not carried over; the position is in the second and third operands.
            whole.prims.push_back(Make(Op::ShowCursor, v[1], v[2]));
        } else {
            // An unknown call stops the run, as skipping it would leave the script with a figure
            // the primitives lack.
            throw std::runtime_error(path + ": the bench does not know " + name);
        }
    }
    whole.script += "ShowCursor 0 0 0\n";
    whole.prims.push_back(Make(Op::HideCursor));
}

}  // namespace

// The closing null pointer ends main.cpp's printing loop, so new entries go before it.
const char* const kBoardDifferences[] = {
    "ovals of unequal half-sizes (stadiums) are drawn by the peers as ellipses of those half-sizes",
    "traces and the arc band are filled polygons of the peers (AGG: its scanline rasterizer, aliased)",
    "the rubber-band line is drawn by the peers as a plain line (vegadrv: XOR)",
    "the turned image is turned before the run for the peers (vegadrv turns it in the call)",
    "the cursor: the peers copy the 8 x 15 block under it, draw it and copy the block back (vegadrv: its sprite)",
    nullptr,
};

std::vector<Workload> MakeWorkloads(const std::string& boardPath) {
    Workload subset, whole;
    Boards(boardPath, subset, whole);
    // This is also the order of the rows in the printed tables.
    return {RandomLines(), SmallRects(), FullScreenFill(), InvertedRects(), whole, subset};
}

}  // namespace peers
