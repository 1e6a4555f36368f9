#pragma once
// The 16-bit driver image run on the emulated PC's x86 CPU. Every call is a
// real far call into the loaded image; the host's register convention is
// checked on every return: the segment registers, SP less the parameters,
// EBX, ECX, ESI, EDI, EBP and the direction flag come back as they went in.

#include <memory>
#include <string>
#include <vector>

#include "host/session/driver_target.hpp"
#include "machine/x86_cpu.hpp"

namespace vegadrv::host {

class X86Target : public DriverTarget {
public:
    // Reads the MZ file; HostError when it cannot be read.
    static std::unique_ptr<X86Target> FromFile(const std::string& path);
    explicit X86Target(std::vector<uint8_t> file) : file_(std::move(file)) {}

    void attach(machine::Machine& m) override { cpu_ = std::make_unique<machine::X86Cpu>(m); }
    const std::vector<uint8_t>& imageFile() const override { return file_; }
    FarCallOutcome farCall(machine::Machine& m, FarPtr target) override;
    DriverState state(machine::Machine& m, const LoadedImage& image) override;
    InstructionCounts* instructions() override { return &counts_; }

    void setBudget(uint64_t instructions) { budget_ = instructions; }
    void setTimeLimit(double seconds) { seconds_ = seconds; }

private:
    std::vector<uint8_t> file_;
    std::unique_ptr<machine::X86Cpu> cpu_;
    InstructionCounts counts_;
    uint64_t budget_ = machine::X86Cpu::kDefaultBudget;
    double seconds_ = machine::X86Cpu::kDefaultSeconds;
    uint64_t callNumber_ = 0;
};

}  // namespace vegadrv::host
