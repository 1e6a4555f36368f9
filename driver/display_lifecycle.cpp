#include "driver/display_lifecycle.hpp"

#include "display/adapter_registers.hpp"
#include "display/banks.hpp"
#include "display/register_setups.hpp"
#include "driver/dos_blocks.hpp"
#include "platform/service_registers.hpp"
#include "view/drawing_modes.hpp"

namespace vegadrv {

namespace {
// Rows 512-767 and the off-screen bytes up to the region store, which keeps
// its content.
constexpr uint16_t kBank1ClearBytes = 0x80E8;

void ClearVideoMemory(Driver& d) {
    SetupErase(d);  // AND with 00h: no read needed, the latches do not matter
    d.state.currentBank = kUnknownBank;
    SelectBank1(d);
    d.io.writeWindowRun(0, kBank1ClearBytes, 0);
    SelectBank0(d);
    d.io.writeWindowRun(0, 0x8000, 0);  // the whole bank, in two halves: a run counts at most FFFFh bytes
    d.io.writeWindowRun(0x8000, 0x8000, 0);
    RestoreDefaultModes(d);
}
}  // namespace

uint8_t InitAdapter(Driver& d, FarPtr workSegment, FarPtr status) {
    const platform::VideoMode found = d.io.biosGetMode();
    d.state.savedVideoMode = found.mode;
    d.state.savedVideoPage = found.page;
    if (d.io.adapterInquiry() != services::kAdapterIdentifier) return kStatusNoAdapter;
    d.io.adapterSetMode(kGraphicsMode);
    d.io.writeSequencer(reg::kExtensionsEnable, reg::kExtensionsKey);
    if (!AllocateWorkBuffer(d, workSegment, status)) return kStatusReported;
    ClearVideoMemory(d);
    return kStatusOk;
}

uint16_t OpenDisplay(Driver& d, FarPtr workSegment, uint16_t zoomLimit, FarPtr status) {
    AllocateBuffers(d, workSegment, zoomLimit, status);
    uint8_t result = kStatusOk;
    if (d.state.displayOpen != kDisplayOpen) {
        d.state.displayOpen = kDisplayOpen;
        result = InitAdapter(d, workSegment, status);
    }
    if (result != kStatusReported) d.io.writeByte(status, result);
    d.state.zoomFactor = 1;
    SetNormalMode(d);
    return 0;
}

void RestoreVideo(Driver& d) {
    d.io.biosSetMode(d.state.savedVideoMode);
    d.io.biosSelectPage(d.state.savedVideoPage);
    d.io.biosSetCursor(d.state.savedVideoPage, 0, 0);
    FreeWorkBuffer(d);
}

void CloseDisplay(Driver& d) {
    if (d.state.displayOpen != 0) {
        d.state.displayOpen = 0;
        RestoreVideo(d);
    }
    FreeBuffers(d);
}

}  // namespace vegadrv
