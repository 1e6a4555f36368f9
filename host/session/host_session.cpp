/*
 * Runs the driver inside an emulated PC and turns calls by slot or name into far calls on its
 * stack. A name resolves to a slot, the slot to an offset in the entry table, and farCall pushes
 * the words and hands over to the native core or the given target. The order matters: load comes
 * before call, because it records the entry table that call reads. Stack, image and handed-over
 * data all take memory from the same emulated DOS.
 */
#include "host/session/host_session.hpp"

#include <string>

#include "entries/entry_table.hpp"
#include "driver/load_entry.hpp"
#include "host/session/host_error.hpp"
#include "host/session/far_call.hpp"
#include "host/session/native_image.hpp"

namespace vegadrv::host {

int SlotOf(std::string_view entryName) {
    for (int k = 0; k < image::kEntryCount; ++k)
        if (entryName == EntryTable[k].name) return k;
    return -1;
}

HostSession::HostSession(machine::MachineConfig config) : HostSession(nullptr, config) {}

HostSession::HostSession(std::unique_ptr<DriverTarget> target, machine::MachineConfig config)
    : machine_(std::make_unique<machine::Machine>(config)), target_(std::move(target)) {
    driver_.io.attach(machine_.get());
    if (target_) target_->attach(*machine_);
    machine::Machine& m = *machine_;
    const auto stack = m.dos.allocate(kStackParagraphs);
    if (!stack.ok) throw HostError("no DOS memory for the host's stack");
    m.ss = stack.value;
    // sp starts one past the end, at 0x1000, so the first push goes to 0x0FFE.
    m.sp = static_cast<uint16_t>(kStackParagraphs * 16u);
}

HostSession::~HostSession() = default;

void HostSession::loadImage() {
    if (imageLoaded()) return;
    image_ = LoadImage(*machine_, target_ ? target_->imageFile() : NativeDriverImage(), kImageSpareParagraphs);
}

// Another target is asked with the image's place in memory, so before loading a default state is
// returned instead.
DriverState HostSession::driverState() {
    if (!target_) return driver_.state;
    if (!imageLoaded()) return DriverState{};
    return target_->state(*machine_, image_);
}

void HostSession::resetStats() {
    machine_->adapter.resetCounters();
    if (InstructionCounts* counts = instructions()) *counts = InstructionCounts{};
}

// Only the last block is tried; a request that does not fit opens a new one, and the rest of the
// earlier block stays unused meanwhile.
FarPtr HostSession::allocate(uint16_t bytes) {
    if (data_.empty() || data_.back().used + bytes > data_.back().capacity) {
        const uint16_t paragraphs = bytes > kDataParagraphs * 16u - 16u ? static_cast<uint16_t>(bytes / 16 + 1)
                                                                       : kDataParagraphs;
        const auto block = machine_->dos.allocate(paragraphs);
        if (!block.ok) throw HostError("no DOS memory for the host's data");
        data_.push_back(DataBlock{block.value, uint32_t{paragraphs} * 16u, 0});
    }
    DataBlock& b = data_.back();
    const FarPtr at{static_cast<uint16_t>(b.used), b.segment};
    // Sizes are rounded up to even, which keeps each start on an even offset: 5 bytes advance used
    // by 6.
    b.used += (bytes + 1u) & ~1u;
    return at;
}

void HostSession::release(FarPtr at, uint16_t bytes) {
    if (data_.empty()) return;
    DataBlock& b = data_.back();
    // Rounded as in allocate, the range must end exactly at used: 5 bytes at offset 0 match a used
    // of 6.
    if (at.segment != b.segment || at.offset + ((bytes + 1u) & ~1u) != b.used) return;
    b.used = at.offset;
    if (b.used == 0 && data_.size() > 1) {
        machine_->dos.release(b.segment);
        data_.pop_back();
    }
}

void HostSession::writeBytes(FarPtr at, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) machine_->writeByte(at + static_cast<uint16_t>(i), bytes[i]);
}

// Words are pushed in the given order, so the last one lies lowest on the stack.
uint32_t HostSession::farCall(FarPtr target, const std::vector<uint16_t>& words) {
    machine::Machine& m = *machine_;
    const uint16_t before = m.sp;
    for (uint16_t w : words) {
        m.sp = static_cast<uint16_t>(m.sp - 2);
        m.writeWord(FarPtr{m.sp, m.ss}, w);
    }
    const FarCallOutcome outcome = target_ ? target_->farCall(m, target)
                                           : FarCall(m, driver_, target.segment, target.offset, entries_.data());
    using Status = FarCallOutcome::Status;
    if (outcome.status != Status::Done) {
        // Nothing has removed the words here, so sp is put back before throwing and the next call
        // starts from the same stack top.
        m.sp = before;
        if (outcome.status == Status::NotBuilt) throw NotBuiltError(outcome.entryName);
        throw HostError("no entry at the called address");
    }
    // The routine must remove exactly what was pushed. If 4 words were pushed and sp ends 2 below
    // before, the text reports -2 + 8 = 6 bytes instead of 8.
    if (m.sp != before)
        throw HostError(std::string("entry ") + outcome.entryName + " removed " +
                        std::to_string(static_cast<int>(m.sp) - static_cast<int>(before) + 2 * static_cast<int>(words.size())) +
                        " bytes of parameters instead of " + std::to_string(2 * words.size()));
    return outcome.result;
}

LoadResult HostSession::load(uint16_t hostSignature, const std::function<void()>& beforeCall) {
    loadImage();
    if (loadBlock_.segment == 0) loadBlock_ = allocate(10);
    const FarPtr block = loadBlock_;
    machine::Machine& m = *machine_;
    for (uint16_t i = 0; i < 10; i += 2) m.writeWord(block + i, 0xFFFF);
    m.writeWord(block + load_block::kHostSignature, hostSignature);
    if (beforeCall) beforeCall();
    const uint32_t result = farCall(FarPtr{0, image_.codeSegment}, {block.segment, block.offset});
    LoadResult r{};
    r.residentParagraphs = static_cast<uint16_t>(result);
    r.driverCode = m.readWord(block + load_block::kDriverCode);
    r.entryTablePtr = FarPtr{m.readWord(block + load_block::kEntryTablePtr),
                             m.readWord(block + (load_block::kEntryTablePtr + 2))};
    r.colors = m.readWord(block + load_block::kColors);
    // Set after farCall, so a call that throws leaves the earlier table in place.
    entryTable_ = r.entryTablePtr;
    return r;
}

uint32_t HostSession::call(int slot, const std::vector<uint16_t>& words) {
    if (!driverLoaded()) throw HostError("the driver is not loaded");
    if (slot < 0 || slot >= image::kEntryCount) throw HostError("no entry slot " + std::to_string(slot));
    // The table holds one 2-byte offset per slot, valid in the table's own segment: slot 5 is read
    // at byte 10.
    const uint16_t offset = machine_->readWord(entryTable_ + static_cast<uint16_t>(2 * slot));
    return farCall(FarPtr{offset, entryTable_.segment}, words);
}

uint32_t HostSession::call(std::string_view entryName, const std::vector<uint16_t>& words) {
    const int slot = SlotOf(entryName);
    if (slot < 0) throw HostError("no entry named " + std::string(entryName));
    return call(slot, words);
}

}  // namespace vegadrv::host
