#pragma once
// A host as the driver sees it: an emulated PC with the driver's image loaded
// into DOS memory, a stack, memory for the data it hands over, and calls made
// by pushing words and far-calling entry points. Tests and the command reach
// the driver only through here.

#include <stdint.h>

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/driver.hpp"
#include "entries/entry_table.hpp"
#include "host/session/driver_target.hpp"
#include "host/session/image_loader.hpp"
#include "machine/machine.hpp"

namespace vegadrv::host {

struct LoadResult {
    uint16_t residentParagraphs;  // LoadEntry's result
    uint16_t driverCode;
    FarPtr entryTablePtr;
    uint16_t colors;
};

class HostSession {
public:
    static constexpr uint16_t kStackParagraphs = 0x100;     // 4 KB
    static constexpr uint16_t kDataParagraphs = 0x1000;     // 64 KB for handed-over data
    static constexpr uint16_t kImageSpareParagraphs = 0x100;

    explicit HostSession(machine::MachineConfig config = {});
    // Calls go to `target` (the native core when it is null).
    explicit HostSession(std::unique_ptr<DriverTarget> target, machine::MachineConfig config = {});
    ~HostSession();

    machine::Machine& machine() { return *machine_; }
    // The native core's driver; with another target it is never called.
    Driver& driver() { return driver_; }
    // The driver's state as the target that runs it holds it.
    DriverState driverState();
    // Instructions per call, when the target counts them.
    InstructionCounts* instructions() { return target_ ? target_->instructions() : nullptr; }
    // Sets the bus counters and the instruction counts to zero.
    void resetStats();

    // Loads the image into a DOS block of its own (no call yet).
    void loadImage();
    bool imageLoaded() const { return image_.codeSegment != 0; }
    const LoadedImage& image() const { return image_; }

    // Calls offset 0 of the image with a fresh LoadParameterBlock whose out
    // fields hold FFFFh. Loads the image first if needed. `beforeCall` runs
    // after the block is placed, right before the call.
    LoadResult load(uint16_t hostSignature, const std::function<void()>& beforeCall = {});
    bool driverLoaded() const { return entryTable_.segment != 0; }
    FarPtr entryTable() const { return entryTable_; }

    // Calls entry `slot` with its parameter words in declaration order (a far
    // pointer as segment, then offset). Returns DX:AX.
    uint32_t call(int slot, const std::vector<uint16_t>& words = {});
    uint32_t call(std::string_view entryName, const std::vector<uint16_t>& words = {});
    // A far call to any address of the image, for the header's jump.
    uint32_t farCall(FarPtr target, const std::vector<uint16_t>& words);

    // The routines behind the image's entry slots: the driver's EntryTable
    // unless a test supplies a table of its own, which must keep the
    // driver's parameter lists (the image's stubs remove those bytes). The
    // table must outlive the session.
    using Entries = std::span<const EntrySpec, image::kEntryCount>;
    void useEntries(Entries table) { entries_ = table; }
    const EntrySpec& entry(int slot) const { return entries_[static_cast<size_t>(slot)]; }

    // Host memory for data handed to the driver, taken from DOS in 64 KB
    // blocks. release() gives back the latest allocation (a stack order, which
    // is how the runner uses its one growing buffer); a block left empty goes
    // back to DOS. Releasing anything else keeps the memory until the end.
    FarPtr allocate(uint16_t bytes);
    void release(FarPtr at, uint16_t bytes);
    void writeBytes(FarPtr at, const std::vector<uint8_t>& bytes);

private:
    std::unique_ptr<machine::Machine> machine_;
    std::unique_ptr<DriverTarget> target_;
    Driver driver_;
    Entries entries_{EntryTable};
    LoadedImage image_{0, 0};
    FarPtr entryTable_{0, 0};
    struct DataBlock {
        uint16_t segment;
        uint32_t capacity;
        uint32_t used;
    };
    std::vector<DataBlock> data_;
    FarPtr loadBlock_{0, 0};  // LoadEntry's parameter block, the same for every load
};

// The slot of an entry by its name; -1 when there is none.
int SlotOf(std::string_view entryName);

}  // namespace vegadrv::host
