#include "machine/vega_adapter.hpp"

namespace vegadrv::machine {

VegaAdapter::VegaAdapter() : planes_(new uint8_t[4][kPlaneSize]()) {
    seq_[0x02] = 0x0F;
    gc_[0x08] = 0xFF;
    recalculate();
}

void VegaAdapter::recalculate() {
    const uint8_t bank = seq_[kBankRegister];
    writeBase_ = (bank & 1u) * kBankSize;
    readBase_ = ((bank >> 2) & 1u) * kBankSize;
    mapMask_ = seq_[0x02] & 0x0F;
    function_ = (gc_[0x03] >> 3) & 3;
    readMap_ = gc_[0x04] & 3;
    writeMode_ = gc_[0x05] & 3;
    bitMask_ = gc_[0x08];
}

void VegaAdapter::writeSequencer(uint8_t index, uint8_t value) {
    if (index >= 0x80 && !extensionsEnabled()) return;
    if (index == kBankRegister) ++counters.bankWrites;
    seq_[index] = value;
    recalculate();
}

void VegaAdapter::portWrite(uint16_t port, uint8_t value) {
    ++counters.portAccesses;
    if (trace) record(BusOpKind::PortWrite, port, value, 0);
    switch (port) {
        case kSequencerIndex:
            seqIndex_ = value;
            ++counters.sequencerAccesses[seqIndex_];
            break;
        case kSequencerData:
            ++counters.sequencerAccesses[seqIndex_];
            writeSequencer(seqIndex_, value);
            break;
        case kGraphicsIndex:
            gcIndex_ = value;
            ++counters.graphicsAccesses[gcIndex_];
            break;
        case kGraphicsData:
            ++counters.graphicsAccesses[gcIndex_];
            gc_[gcIndex_] = value;
            recalculate();
            break;
        default:
            break;
    }
}

uint8_t VegaAdapter::portRead(uint16_t port) {
    ++counters.portAccesses;
    uint8_t value = 0xFF;
    switch (port) {
        case kSequencerIndex: value = seqIndex_; ++counters.sequencerAccesses[seqIndex_]; break;
        case kSequencerData:
            ++counters.sequencerAccesses[seqIndex_];
            value = (seqIndex_ >= 0x80 && !extensionsEnabled()) ? 0x00 : seq_[seqIndex_];
            break;
        case kGraphicsIndex: value = gcIndex_; ++counters.graphicsAccesses[gcIndex_]; break;
        case kGraphicsData: value = gc_[gcIndex_]; ++counters.graphicsAccesses[gcIndex_]; break;
        default: break;
    }
    if (trace) record(BusOpKind::PortRead, port, value, 0);
    return value;
}

void VegaAdapter::resetForModeSet() {
    seq_[0x02] = 0x0F;
    seq_[0x06] = 0x00;
    seq_[kBankRegister] &= 0xF0;
    gc_[0x03] = 0x00;
    gc_[0x04] = 0x00;
    gc_[0x05] = 0x00;
    gc_[0x08] = 0xFF;
    latchValid_ = false;
    recalculate();
}

namespace {
struct PixelAddress {
    uint32_t index;  // into a plane
    uint8_t bit;
};
PixelAddress addressOf(int x, int row) {
    const uint32_t linear = static_cast<uint32_t>(row) * 128u + static_cast<uint32_t>(x) / 8u;
    return {linear, static_cast<uint8_t>(0x80u >> (x & 7))};
}
}  // namespace

uint8_t VegaAdapter::pixel(int x, int row) const {
    const PixelAddress p = addressOf(x, row);
    uint8_t v = 0;
    for (int plane = 0; plane < 4; ++plane)
        if (planes_[plane][p.index] & p.bit) v = static_cast<uint8_t>(v | (1 << plane));
    return v;
}

void VegaAdapter::setPixel(int x, int row, uint8_t value) {
    const PixelAddress p = addressOf(x, row);
    for (int plane = 0; plane < 4; ++plane) {
        uint8_t& b = planes_[plane][p.index];
        b = (value & (1 << plane)) ? static_cast<uint8_t>(b | p.bit) : static_cast<uint8_t>(b & ~p.bit);
    }
}

void VegaAdapter::readScreen(uint8_t* out) const {
    for (uint32_t i = 0; i < static_cast<uint32_t>(kWidth * kHeight) / 8u; ++i) {
        const uint8_t b0 = planes_[0][i], b1 = planes_[1][i], b2 = planes_[2][i], b3 = planes_[3][i];
        for (int bit = 7; bit >= 0; --bit) {
            *out++ = static_cast<uint8_t>(((b0 >> bit) & 1) | (((b1 >> bit) & 1) << 1) |
                                          (((b2 >> bit) & 1) << 2) | (((b3 >> bit) & 1) << 3));
        }
    }
}

}  // namespace vegadrv::machine
