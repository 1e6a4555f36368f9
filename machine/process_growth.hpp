#pragma once
// How much the process has grown since a starting point: its peak resident
// size now against the peak when it was made. One getrusage call per check,
// cheap enough to make every few thousand instructions.

#include <sys/resource.h>

#include <stdint.h>

namespace vegadrv::machine {

#if defined(__SANITIZE_ADDRESS__)
#define VEGADRV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEGADRV_ADDRESS_SANITIZER 1
#endif
#endif

class ProcessGrowth {
public:
    explicit ProcessGrowth(uint64_t limitBytes) : limit_(limitBytes + kOwnGrowth), start_(PeakBytes()) {}

    // Whether the process has grown by more than the limit.
    bool passed() const { return PeakBytes() - start_ > limit_; }
    uint64_t limitBytes() const { return limit_; }

private:
#ifdef VEGADRV_ADDRESS_SANITIZER
    // AddressSanitizer holds freed memory back (up to 256 MB) before it
    // reuses it, so an ordinary run grows by that much and more.
    static constexpr uint64_t kOwnGrowth = uint64_t{384} << 20;
#else
    static constexpr uint64_t kOwnGrowth = 0;
#endif

    static uint64_t PeakBytes() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
    }

    uint64_t limit_;
    uint64_t start_;
};

}  // namespace vegadrv::machine
