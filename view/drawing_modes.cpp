#include "view/drawing_modes.hpp"

#include "display/adapter_registers.hpp"

namespace vegadrv {

namespace {
void CopyDefaultColorMap(Driver& d) {
    for (int i = 0; i < 16; ++i) d.ColorMap[i] = DefaultColorMap[i];
}
}  // namespace

uint8_t GetColor(Driver& d) { return d.colorIndex; }

void SetColor(Driver& d, uint8_t color) {
    if (color > 15) return;
    d.colorIndex = d.ColorMap[color];
    d.planeMask = ColorPlaneTable[d.colorIndex];
}

void SaveDrawState(Driver& d) {
    d.savedColorIndex = d.colorIndex;
    d.savedZoomFactor = d.zoomFactor;
    d.savedCurrentX = d.currentX;
    d.savedCurrentY = d.currentY;
    d.savedWindowMinX = d.windowMinX;
    d.savedWindowMinY = d.windowMinY;
    d.savedWindowMaxX = d.windowMaxX;
    d.savedWindowMaxY = d.windowMaxY;
    d.savedViewOriginX = d.viewOriginX;
    d.savedViewOriginY = d.viewOriginY;
}

void RestoreDrawState(Driver& d) {
    d.colorIndex = d.savedColorIndex;
    SetColor(d, d.savedColorIndex);
    d.zoomFactor = d.savedZoomFactor;  // the ScaleTable is not rebuilt
    d.currentX = d.savedCurrentX;
    d.currentY = d.savedCurrentY;
    d.windowMinX = d.savedWindowMinX;
    d.windowMinY = d.savedWindowMinY;
    d.windowMaxX = d.savedWindowMaxX;
    d.windowMaxY = d.savedWindowMaxY;
    d.viewOriginX = d.savedViewOriginX;
    d.viewOriginY = d.savedViewOriginY;
}

void SetHighlightMode(Driver& d) {
    for (int i = 1; i < 16; ++i) d.ColorMap[i] = DefaultColorMap[15];
    d.planeMask = ColorPlaneTable[15];
    d.rasterOp = reg::kFunctionXor;
}

void SetNormalMode(Driver& d) {
    d.rasterOp = reg::kFunctionOr;
    CopyDefaultColorMap(d);
}

void SetXorMode(Driver& d) {
    d.rasterOp = reg::kFunctionXor;
    CopyDefaultColorMap(d);
}

}  // namespace vegadrv
