#include "display/arrow_sprite.hpp"

#include "display/banks.hpp"
#include "display/frame_tables.hpp"
#include "display/latch_copy.hpp"
#include "display/off_screen_areas.hpp"
#include "display/register_setups.hpp"
#include "display/row_steps.hpp"
#include "display/video_bytes.hpp"
#include "foundation/core_assert.hpp"

namespace vegadrv {

namespace {

// The arrow, tip at the top left: W white, B black, . the picture unchanged.
constexpr char kArrowPicture[kArrowRows][9] = {
    "WB......",
    "WWB.....",
    "WWWB....",
    "WWWWB...",
    "WWWWWB..",
    "WWWWWWB.",
    "WWWWWWWB",
    "WWWWBBBB",
    "WWBWWB..",
    "WBBWWB..",
    "B..BWWB.",
    "...BWWB.",
    "....BWWB",
    "....BWWB",
    "....BBBB",
};

// The bits of a picture row whose pixel is `which`, bit 7 for the first.
constexpr uint8_t PictureBits(const char (&row)[9], char which) {
    uint8_t bits = 0;
    for (int column = 0; column < 8; ++column)
        if (row[column] == which) bits = static_cast<uint8_t>(bits | (0x80 >> column));
    return bits;
}

constexpr ArrowMaskTables MakeArrowMasks() {
    ArrowMaskTables t{};
    for (int i = 0; i < kArrowRows; ++i) {
        t.screenMask[i] = PictureBits(kArrowPicture[i], '.');  // only the unchanged pixels keep
        t.shape[i] = PictureBits(kArrowPicture[i], 'W');
    }
    return t;
}

// One pass over the sprite's bytes in write mode 0: each screen byte read,
// then written with the pass's byte for it, with the function already set.
void WriteSpriteBytes(Driver& d, const uint8_t (&bytes)[16][2]) {
    DriverState& s = d.state;
    s.currentBank = kUnknownBank;
    SelectRowBank(d, s.spriteRow);
    uint16_t offset = s.spriteOffset;
    for (uint8_t i = 0; i < s.spriteRows; ++i) {
        for (uint8_t k = 0; k < s.spriteWidth; ++k) ModifyVideoByte(d, static_cast<uint16_t>(offset + k), bytes[i][k]);
        offset = NextRow(d, offset);
    }
}

// A sprite row's two bytes from a 16-bit value whose high byte is the left
// one, stored as one word, the left byte first: both builds run on
// little-endian CPUs.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
[[gnu::always_inline]] inline void StoreRowBytes(uint8_t (&bytes)[2], uint16_t leftHigh) {
    const uint16_t word = __builtin_bswap16(leftHigh);
    __builtin_memcpy(bytes, &word, sizeof word);
}

}  // namespace

constinit const ArrowMaskTables ArrowMasks = MakeArrowMasks();

void DrawArrowSprite(Driver& d, uint8_t rows, int16_t x, int16_t row) {
    VEGADRV_ASSERT(rows >= 1 && rows <= kArrowRows);
    VEGADRV_ASSERT(x >= 0 && x + 7 < kScreenColumns && row >= 0 && row + rows <= kScreenRows);
    DriverState& s = d.state;
    s.spriteRow = static_cast<uint16_t>(row);
    s.spriteOffset = AddressPixel(d, x, row);
    s.spriteRows = rows;

    // The masks moved right by the tip's bit within its byte, once per draw:
    // the columns the arrow does not cover keep the picture (mask 1, shape 0).
    const unsigned b = static_cast<unsigned>(x) & 7;
    s.spriteWidth = b == 0 ? 1 : 2;
    for (uint8_t i = 0; i < rows; ++i) {
        const auto black = static_cast<uint16_t>((static_cast<uint8_t>(~ArrowMasks.screenMask[i]) << 8) >> b);
        const auto white = static_cast<uint16_t>((ArrowMasks.shape[i] << 8) >> b);
        StoreRowBytes(s.spriteMask[i], static_cast<uint16_t>(~black));
        StoreRowBytes(s.spriteShape[i], white);
    }

    // The background, all four planes, into the save area of bank 1.
    SetupLatchCopy(d);
    s.currentBank = kUnknownBank;
    SelectRowBank(d, row);
    SaveRowsToStore(d, s.spriteOffset, kSpriteSaveArea, rows, s.spriteWidth);

    // The outline: AND clears the mask's 0 bits in every plane.
    SetupErase(d);
    WriteSpriteBytes(d, s.spriteMask);
    // The shape: OR sets its bits in every plane, which stay enabled.
    RestoreDefaultModes(d);
    WriteSpriteBytes(d, s.spriteShape);
}

void EraseArrowSprite(Driver& d) {
    const DriverState& s = d.state;
    RestoreRowsFromStore(d, s.spriteRow, s.spriteOffset, kSpriteSaveArea, s.spriteRows, s.spriteWidth);
}

}  // namespace vegadrv
