/*
 * Holds the user-facing words for each entry and turns the parameter names into lists and
 * messages. ParamNames cuts a row's name string apart, WrittenParamNames joins back the names a
 * script supplies, and WrongCountText counts that joined text to word an error. The words come
 * from kEntryWords, while kinds, counts and the printed entry name come from EntryTable and the
 * out-pointer marks from the data forms, so one slot number and one name must mean the same entry
 * in all three. The functions keep no state and expect a slot from 0 to kEntryCount - 1.
 */
#include "host/session/entry_vocabulary.hpp"

#include <algorithm>

#include "entries/entry_table.hpp"
#include "host/session/entry_data_forms.hpp"

namespace vegadrv::host {

// Coordinates are world units unless a line says screen; "Rel" entries take
// offsets from the current position.
constinit const EntryWords kEntryWords[image::kEntryCount] = {
    /*  0 */ {"OpenDisplay", "workSegment zoomLimit status",
              "Takes the ScaleTable (sized for zooms up to zoomLimit) and the 16 KB WorkBuffer, checks for the "
              "adapter, switches to 1024 x 768 in 16 colours and clears video memory; zoom 1, normal mode.",
              "status (handed back): 0 done, 8 no memory for the ScaleTable, 10 no adapter, else DOS's error code"},
    /*  1 */ {"CloseDisplay", "", "Puts back the video mode that was in force when the display opened and gives back both blocks.",
              nullptr},
    /*  2 */ {"AllocateBuffers", "workSegment zoomLimit status",
              "Takes the ScaleTable and the WorkBuffer as OpenDisplay does, without touching the adapter.",
              "status (handed back): as OpenDisplay's"},
    /*  3 */ {"FreeBuffers", "", "Gives back the ScaleTable and the WorkBuffer.", nullptr},
    /*  4 */ {"GetWorkBuffer", "", "The far address of the WorkBuffer.", nullptr},
    /*  5 */ {"ShowBanner", "", "Draws the driver's banner line in the bitmap font.", nullptr},
    /*  6 */ {"GetScreenExtent", "maxX maxY", "Hands back the largest screen X (1023) and row (767).", nullptr},
    /*  7 */ {"GetColor", "", "The current colour.", nullptr},
    /*  8 */ {"SetColor", "color",
              "Sets the colour that drawing uses: the planes it writes.",
              "color: 0 to 15, the pixel value drawn, except that 7 draws 8 and 8 draws 7 (the palette: "
              "docs/entries.md); in highlight mode 1 to 15 all invert"},
    /*  9 */ {"GetZoom", "", "The current zoom: world units per screen pixel.", nullptr},
    /* 10 */ {"SetZoom", "zoom", "Sets the zoom, world units per screen pixel, and builds the ScaleTable for it.",
              "zoom: 1 shows a world unit as a pixel, z > 1 shrinks the picture z times"},
    /* 11 */ {"SetWindow", "minX minY maxX maxY",
              "Sets the window: the world rectangle, edges included, that figures are clipped to.", nullptr},
    /* 12 */ {"SetViewOrigin", "x row", "Sets the screen pixel (screen coordinates) that the window's minimum corner maps to.",
              nullptr},
    /* 13 */ {"ShowCursor", "show x y",
              "Removes the cursor that is shown, then shows it at (x, y) in the current style unless show is 0.",
              "show: 0 only hides, any other value shows"},
    /* 14 */ {"SetCursorStyle", "style arm",
              "Hides the cursor, then takes a style and the crosshair's arm (its half length); ShowCursor shows it.",
              "style: 0 arrow, any other value crosshair"},
    /* 15 */ {"SaveDrawState", "", "Keeps a copy of the colour, zoom, current position, window and view origin.", nullptr},
    /* 16 */ {"RestoreDrawState", "", "Puts back what SaveDrawState kept.", nullptr},
    /* 17 */ {"FillArcBand", "cx cy x1 y1 x2 y2 radius width",
              "Fills the part of the ring from radius to radius + width - 1 around (cx, cy) between the rays "
              "through (x1, y1) and (x2, y2); both points on one side of the vertical through the centre.",
              nullptr},
    /* 18 */ {"Reserved18", "word1 word2 word3", "Takes its three words and does nothing.", nullptr},
    /* 19 */ {"DrawBoldLine", "x1 y1 x2 y2", "A line three pixels wide (at zoom 1 and 2; the plain line at others).",
              nullptr},
    /* 20 */ {"DrawBoldLineRel", "dx dy", "DrawBoldLine from the current position by (dx, dy).", nullptr},
    /* 21 */ {"DrawOval", "cx cy hx hy fill",
              "A circle, or a stadium-shaped oval when the half-sizes hx and hy differ, centred on (cx, cy).",
              "fill: 0 outline, any other value filled"},
    /* 22 */ {"DrawOvalRel", "dx dy hx hy fill", "DrawOval centred at the current position plus (dx, dy).",
              "fill: 0 outline, any other value filled"},
    /* 23 */ {"DrawDashedLine", "x1 y1 x2 y2", "A dashed line; the current position ends at (x2, y2).", nullptr},
    /* 24 */ {"DrawDashedLineRel", "dx dy", "DrawDashedLine from the current position by (dx, dy).", nullptr},
    /* 25 */ {"DrawGrid", "step", "Grid dots every step world units from the window's minimum corner.", nullptr},
    /* 26 */ {"DrawGridOffset", "step offsetX offsetY",
              "Grid dots every step world units from (offsetX, offsetY) past the window's minimum corner.", nullptr},
    /* 27 */ {"DrawPointList", "count list",
              "Dots: the first pair of the list as a point, the next count - 1 pairs as offsets from it; a pair "
              "(0,0) ends the list early.",
              nullptr},
    /* 28 */ {"DrawLine", "x1 y1 x2 y2", "A solid line; the current position ends at (x2, y2).", nullptr},
    /* 29 */ {"DrawLineRel", "dx dy", "DrawLine from the current position by (dx, dy).", nullptr},
    /* 30 */ {"MoveTo", "x y", "Sets the current position.", nullptr},
    /* 31 */ {"MoveRel", "dx dy", "Moves the current position by (dx, dy).", nullptr},
    /* 32 */ {"DrawBitmap", "image rows bytesPerRow dx dy lastColumn lastRow orientation",
              "Moves the current position by (dx, dy) and draws there, as its top-left pixel, a one-bit image of "
              "rows rows of bytesPerRow bytes (bit 7 leftmost, set bits in the current colour), one bit a screen "
              "pixel at every zoom; lastColumn and lastRow give the stored image's size less one when it is turned.",
              "orientation: 0 as stored, 1 a quarter turn counter-clockwise, 2 a half turn, 3 a quarter turn "
              "clockwise, 4 mirrored left to right, 5 mirrored about the diagonal, 6 mirrored top to bottom, 7 "
              "mirrored about the other diagonal"},
    /* 33 */ {"DrawText", "limit text x y",
              "Text in the 8 x 8 bitmap font (zoom 1 only), (x, y) the first cell's bottom-left; at most limit + 1 "
              "characters.",
              nullptr},
    /* 34 */ {"DrawTextRel", "limit text dx dy", "DrawText at the current position plus (dx, dy).", nullptr},
    /* 35 */ {"DrawStrokeText", "limit text x y size",
              "Text in the stroke font, size units a step, drawn as world lines; (x, y) the baseline's left end.",
              "size: 0 draws nothing, a negative size writes a column of upright characters"},
    /* 36 */ {"DrawStrokeTextRel", "limit text dx dy size", "DrawStrokeText at the current position plus (dx, dy).",
              "size: as DrawStrokeText's"},
    /* 37 */ {"DrawPText", "text x y", "DrawText of a length-prefixed string.", nullptr},
    /* 38 */ {"DrawPTextRel", "text dx dy", "DrawTextRel of a length-prefixed string.", nullptr},
    /* 39 */ {"DrawStrokePText", "text x y size",
              "DrawStrokeText of a length-prefixed string; [00 FF] marks the next character as a symbol.",
              "size: as DrawStrokeText's"},
    /* 40 */ {"DrawStrokePTextRel", "text dx dy size", "DrawStrokePText at the current position plus (dx, dy).",
              "size: as DrawStrokeText's"},
    /* 41 */ {"DrawTrace", "x1 y1 x2 y2 width style",
              "A straight band width wide (made odd) around the line from (x1, y1) to (x2, y2); the current position "
              "ends at (x2, y2).",
              "style: 0 outline, 2 filled with round ends, any other value filled with square ends"},
    /* 42 */ {"DrawTraceRel", "dx dy width style", "DrawTrace from the current position by (dx, dy).",
              "style: as DrawTrace's"},
    /* 43 */ {"EraseRect", "x1 y1 x2 y2", "Sets the rectangle to colour 0, whatever the colour and mode.", nullptr},
    /* 44 */ {"FillRect", "x1 y1 x2 y2", "Fills the rectangle in the current colour and mode.", nullptr},
    /* 45 */ {"InvertRect", "x1 y1 x2 y2", "Inverts the rectangle's pixels (v becomes v XOR 15).", nullptr},
    /* 46 */ {"SetHighlightMode", "", "Highlight mode: every figure inverts the pixels it sets.", nullptr},
    /* 47 */ {"SetNormalMode", "", "Normal mode: figures OR the colour's planes into the picture.", nullptr},
    /* 48 */ {"SetXorMode", "", "XOR mode: figures XOR the colour's planes into the picture.", nullptr},
    /* 49 */ {"SaveRegion", "left top right bottom",
              "Copies a screen rectangle (screen coordinates, whole bytes across) into off-screen memory.", nullptr},
    /* 50 */ {"RestoreRegion", "", "Puts the region SaveRegion kept back where it came from, once.", nullptr},
    /* 51 */ {"ReadScreenRows", "firstRow count descriptor",
              "Reads count screen rows (1 to 128) into the WorkBuffer as a one-bit image, a bit set where the pixel "
              "is not 0, and hands back its address and bytes per row.",
              nullptr},
};

// The views point into the string literal of the row, which lives as long as the program, so they
// stay valid after the return and no text is copied. Exactly one space must part two names: a
// second one would come out as an empty name and shift the index of the names after it. An empty
// string gives an empty list.
std::vector<std::string_view> ParamNames(int slot) {
    std::vector<std::string_view> names;
    std::string_view rest = kEntryWords[slot].params;
    while (!rest.empty()) {
        // For the last name find returns npos, and substr(0, npos) then takes all that is left.
        // With "maxX maxY" the first pass finds the space at 4, pushes maxX and leaves maxY; the
        // second finds none, pushes maxY and leaves nothing.
        const size_t space = rest.find(' ');
        names.push_back(rest.substr(0, space));
        // The npos case needs its own branch: npos + 1 wraps to 0, so substr would return the same
        // text again and the loop would not end.
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    return names;
}

// Walks the names and the entry table's parameter kinds side by side and drops the out-pointers.
// For ReadScreenRows, whose parameter 2 is listed as Out, "firstRow count descriptor" becomes
// "firstRow count". The result is empty when the entry has no parameters or only out-pointers, as
// with GetScreenExtent.
std::string WrittenParamNames(int slot) {
    const EntrySpec& spec = EntryTable[slot];
    const std::vector<std::string_view> names = ParamNames(slot);
    std::string text;
    // Both bounds matter: names must not be read past the list, nor kinds past paramCount. If the
    // two lengths differ, the shorter one decides.
    for (size_t i = 0; i < names.size() && i < spec.paramCount; ++i) {
        // i is the declaration index and advances over skipped names too, so it keeps matching the
        // indexes in the forms table. An entry that has no row there yields Bytes, so its far
        // pointers stay in the list as something the script writes.
        if (spec.params[i] == ParamKind::Far && FarFormOf(spec.name, static_cast<int>(i)) == FarForm::Out) continue;
        // The test is on the text and not on i, since the first parameter may be skipped.
        // OpenDisplay drops workSegment at index 0 and keeps zoomLimit at 1; a test of i > 0 would
        // put a space in front, and WrongCountText would then count two names.
        if (!text.empty()) text += ' ';
        text += names[i];
    }
    return text;
}

// got is printed as it stands and not compared with the expected count, so the caller decides when
// the text applies. For OpenDisplay and a got of 3 it reads "OpenDisplay takes 1 parameter
// (zoomLimit), got 3".
std::string WrongCountText(int slot, size_t got) {
    const std::string names = WrittenParamNames(slot);
    // Single spaces part the names, so n names hold n - 1 of them: the six names of DrawTrace hold
    // five. Empty text holds no space either and would count as one name, hence its own case.
    const size_t written = names.empty() ? 0 : static_cast<size_t>(std::count(names.begin(), names.end(), ' ')) + 1;
    // The plural s is left off for exactly 1, and the brackets go when there are no names:
    // CloseDisplay with a got of 2 gives "CloseDisplay takes 0 parameters, got 2".
    return std::string(EntryTable[slot].name) + " takes " + std::to_string(written) + " parameter" +
           (written == 1 ? "" : "s") + (written ? " (" + names + ")" : std::string()) + ", got " + std::to_string(got);
}

}  // namespace vegadrv::host
