#pragma once
// DriverState: the one record of all driver variables. Every entry reads and
// writes it directly; nothing passes between entries in any other way. The
// persistent fields come first, in their declaration order, with their
// initial values; the working values of single calls follow.

#include <stdint.h>

#include "platform/far_ptr.hpp"

namespace vegadrv {

inline constexpr uint16_t kNoScaleTable = 0xFFFF;  // scaleTableZoom: nothing built
inline constexpr uint8_t kUnknownBank = 2;

struct SavedRegion {
    uint16_t firstRow = 0;
    uint16_t rowCount = 0;
    uint16_t startOffset = 0;
    uint16_t bytesPerRow = 0;

    constexpr bool operator==(const SavedRegion&) const = default;
};

struct DriverState {
    // Cursor.
    int16_t cursorX = 0;
    int16_t cursorY = 0;
    uint8_t cursorShown = 0;
    uint8_t cursorStyle = 0;
    int16_t cursorArm = 10;
    // Colour and view.
    uint8_t colorIndex = 15;
    uint16_t zoomFactor = 1;
    uint16_t scaleTableZoom = kNoScaleTable;
    int16_t currentX = 0;
    int16_t currentY = 0;
    int16_t windowMinX = 0;
    int16_t windowMinY = 0;
    int16_t windowMaxX = 0;
    int16_t windowMaxY = 0;
    int16_t viewOriginX = 0;
    int16_t viewOriginY = 0;
    // The saved drawing state.
    uint8_t savedColorIndex = 15;
    uint16_t savedZoomFactor = 1;
    int16_t savedCurrentX = 0;
    int16_t savedCurrentY = 0;
    int16_t savedWindowMinX = 0;
    int16_t savedWindowMinY = 0;
    int16_t savedWindowMaxX = 0;
    int16_t savedWindowMaxY = 0;
    int16_t savedViewOriginX = 0;
    int16_t savedViewOriginY = 0;
    // Display and memory.
    uint16_t scaleTableSegment = 0;
    // Entries the ScaleTable block was sized for (its paragraphs less the
    // spare one, times 8); 0 while there is no table. SetZoom builds and the
    // mapping reads only below it.
    uint16_t scaleTableEntries = 0;
    uint8_t displayOpen = 0x00;
    uint8_t savedVideoMode = 0;
    uint8_t savedVideoPage = 0;
    uint8_t regionSaved = 0x00;
    uint8_t ColorMap[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    uint16_t screenMaxX = 1023;
    uint16_t screenMaxY = 767;
    uint16_t scaleTableSpan = 1024;
    uint16_t colorCount = 16;
    FarPtr workBufferPtr{0x0000, 0};
    FarPtr scratchPtr{0x2000, 0};
    uint8_t rasterOp = 0x10;
    uint8_t planeMask = 0xFF;
    uint8_t currentBank = 0;

    // The saved screen region, valid while regionSaved is FFh.
    SavedRegion savedRegion;

    // The arrow sprite, valid while the arrow cursor is shown.
    uint16_t spriteRow = 0;
    uint8_t spriteRows = 0;
    uint16_t spriteOffset = 0;
    uint8_t spriteWidth = 0;
    uint8_t spriteMask[16][2] = {};
    uint8_t spriteShape[16][2] = {};

    // Stroke text: the symbol index serves the next character.
    uint8_t symbolPending = 0;

    // Working values of single calls.
    uint8_t TextBuffer[256] = {};

    // Field by field: the record's padding bytes hold nothing.
    constexpr bool operator==(const DriverState&) const = default;
};

}  // namespace vegadrv
