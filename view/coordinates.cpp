#include "view/coordinates.hpp"

namespace vegadrv {

void GetScreenExtent(Driver& d, FarPtr maxX, FarPtr maxY) {
    d.io.writeWord(maxX, d.state.screenMaxX);
    d.io.writeWord(maxY, d.state.screenMaxY);
}

uint16_t GetZoom(Driver& d) { return d.state.zoomFactor; }

void SetZoom(Driver& d, uint16_t zoom) {
    // Zoom 1 needs no table and leaves the one there is as it was.
    if (zoom == 1) {
        d.state.zoomFactor = 1;
        return;
    }
    // Zoom 0 would divide by zero, and any other zoom maps through a table.
    if (zoom == 0 || d.state.scaleTableSegment == 0) return;
    if (zoom == d.state.scaleTableZoom) {
        d.state.zoomFactor = zoom;
        return;
    }
    // Small zooms cover the whole screen width; large ones as many offsets as
    // keep the build within 32,767 entries.
    const uint32_t product = uint32_t{zoom} * d.state.scaleTableSpan;
    const uint16_t count = product < 0x8000u ? d.state.scaleTableSpan : static_cast<uint16_t>(0x7FFFu / zoom);
    // A table sized for a smaller zoom limit cannot take this build: keep the
    // zoom and the table as they are.
    if (uint32_t{zoom} * count > d.state.scaleTableEntries) return;
    uint16_t offset = 0;
    for (uint16_t value = 0; value < count; ++value)
        for (uint16_t k = 0; k < zoom; ++k, offset = static_cast<uint16_t>(offset + 2))
            d.io.writeWord(FarPtr{offset, d.state.scaleTableSegment}, value);
    d.state.scaleTableZoom = zoom;
    d.state.zoomFactor = zoom;
}

void SetWindow(Driver& d, int16_t minX, int16_t minY, int16_t maxX, int16_t maxY) {
    d.state.windowMinX = minX;
    d.state.windowMinY = minY;
    d.state.windowMaxX = maxX;
    d.state.windowMaxY = maxY;
}

void SetViewOrigin(Driver& d, int16_t x, int16_t row) {
    d.state.viewOriginX = x;
    d.state.viewOriginY = row;
}

void MoveTo(Driver& d, int16_t x, int16_t y) {
    d.state.currentX = x;
    d.state.currentY = y;
}

void MoveRel(Driver& d, int16_t dx, int16_t dy) { MoveCurrentBy(d.state, dx, dy); }

}  // namespace vegadrv
