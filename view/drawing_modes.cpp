/*
 * Selects the colour and raster operation for drawing and holds one saved copy of the drawing
 * state. SetColor translates a colour through ColorMap and derives the plane mask from the result,
 * so the mode routines steer later colour choices by rewriting that map. A save covers neither the
 * map nor the raster operation.
 */
#include "view/drawing_modes.hpp"

#include "display/adapter_registers.hpp"

namespace vegadrv {

namespace {
void CopyDefaultColorMap(Driver& d) {
    for (int i = 0; i < 16; ++i) d.state.ColorMap[i] = DefaultColorMap[i];
}
}  // namespace

uint8_t GetColor(Driver& d) { return d.state.colorIndex; }

void SetColor(Driver& d, uint8_t color) {
    if (color > 15) return;
    d.state.colorIndex = d.state.ColorMap[color];
    d.state.planeMask = ColorPlaneTable[d.state.colorIndex];
}

void SaveDrawState(Driver& d) {
    d.state.savedColorIndex = d.state.colorIndex;
    d.state.savedZoomFactor = d.state.zoomFactor;
    d.state.savedCurrentX = d.state.currentX;
    d.state.savedCurrentY = d.state.currentY;
    d.state.savedWindowMinX = d.state.windowMinX;
    d.state.savedWindowMinY = d.state.windowMinY;
    d.state.savedWindowMaxX = d.state.windowMaxX;
    d.state.savedWindowMaxY = d.state.windowMaxY;
    d.state.savedViewOriginX = d.state.viewOriginX;
    d.state.savedViewOriginY = d.state.viewOriginY;
}

void RestoreDrawState(Driver& d) {
    d.state.colorIndex = d.state.savedColorIndex;
    // Rebuilds the plane mask, which is not saved. The index passes through the current map, so a
    // saved 3 becomes 15 in highlight mode.
    SetColor(d, d.state.savedColorIndex);
    d.state.zoomFactor = d.state.savedZoomFactor;  // the ScaleTable is not rebuilt
    d.state.currentX = d.state.savedCurrentX;
    d.state.currentY = d.state.savedCurrentY;
    d.state.windowMinX = d.state.savedWindowMinX;
    d.state.windowMinY = d.state.savedWindowMinY;
    d.state.windowMaxX = d.state.savedWindowMaxX;
    d.state.windowMaxY = d.state.savedWindowMaxY;
    d.state.viewOriginX = d.state.savedViewOriginX;
    d.state.viewOriginY = d.state.savedViewOriginY;
}

void SetHighlightMode(Driver& d) {
    // Entry 0 keeps its mapping, so only colours 1 to 15 turn into 15.
    for (int i = 1; i < 16; ++i) d.state.ColorMap[i] = DefaultColorMap[15];
    // Applies without a SetColor call; colorIndex, and so GetColor, keeps the earlier colour.
    d.state.planeMask = ColorPlaneTable[15];
    d.state.rasterOp = reg::kFunctionXor;
}

void SetNormalMode(Driver& d) {
    d.state.rasterOp = reg::kFunctionOr;
    // The plane mask changes only at the next SetColor.
    CopyDefaultColorMap(d);
}

void SetXorMode(Driver& d) {
    d.state.rasterOp = reg::kFunctionXor;
    CopyDefaultColorMap(d);
}

}  // namespace vegadrv
