#include "machine/vega_adapter.hpp"

namespace vegadrv::machine {

VegaAdapter::VegaAdapter() : vram_(new uint32_t[kPlaneSize]()) {
    seq_[0x02] = 0x0F;
    gc_[0x08] = 0xFF;
    recalculate();
}

VegaAdapter::~VegaAdapter() { delete[] vram_; }

void VegaAdapter::record(BusOpKind kind, uint16_t address, uint8_t value, uint8_t bank) {
    trace->record(BusOp{kind, value, bank, address});
}

void VegaAdapter::recalculate() {
    const uint8_t bank = seq_[kBankRegister];
    writeBase_ = (bank & 1u) * kBankSize;
    readBase_ = ((bank >> 2) & 1u) * kBankSize;
    mapMask_ = seq_[0x02] & 0x0F;
    planeBits_ = 0;
    for (unsigned p = 0; p < 4; ++p)
        if (mapMask_ & (1u << p)) planeBits_ |= 0xFFu << (8 * p);
    function_ = (gc_[0x03] >> 3) & 3;
    readShift_ = static_cast<uint8_t>(8 * (gc_[0x04] & 3));
    writeMode_ = gc_[0x05] & 3;
    bitMask_ = gc_[0x08];
    bitMaskBits_ = bitMask_ * 0x01010101u;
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
    latchSource_ = kNoLatchSource;
    recalculate();
}

namespace {
struct PixelAddress {
    uint32_t index;  // of the cell
    uint8_t bit;
};
PixelAddress addressOf(int x, int row) {
    const uint32_t linear = static_cast<uint32_t>(row) * 128u + static_cast<uint32_t>(x) / 8u;
    return {linear, static_cast<uint8_t>(0x80u >> (x & 7))};
}
}  // namespace

uint8_t VegaAdapter::pixel(int x, int row) const {
    const PixelAddress p = addressOf(x, row);
    const uint32_t cell = vram_[p.index];
    uint8_t v = 0;
    for (unsigned plane = 0; plane < 4; ++plane)
        if ((cell >> (8 * plane)) & p.bit) v = static_cast<uint8_t>(v | (1u << plane));
    return v;
}

void VegaAdapter::setPixel(int x, int row, uint8_t value) {
    const PixelAddress p = addressOf(x, row);
    uint32_t& cell = vram_[p.index];
    for (unsigned plane = 0; plane < 4; ++plane) {
        const uint32_t bit = uint32_t{p.bit} << (8 * plane);
        cell = (value & (1u << plane)) ? (cell | bit) : (cell & ~bit);
    }
}

void VegaAdapter::readScreen(uint8_t* out) const {
    for (uint32_t i = 0; i < static_cast<uint32_t>(kWidth * kHeight) / 8u; ++i) {
        const uint32_t cell = vram_[i];
        const unsigned b0 = cell & 0xFF, b1 = (cell >> 8) & 0xFF, b2 = (cell >> 16) & 0xFF, b3 = cell >> 24;
        for (int bit = 7; bit >= 0; --bit) {
            *out++ = static_cast<uint8_t>(((b0 >> bit) & 1) | (((b1 >> bit) & 1) << 1) |
                                          (((b2 >> bit) & 1) << 2) | (((b3 >> bit) & 1) << 3));
        }
    }
}

}  // namespace vegadrv::machine
