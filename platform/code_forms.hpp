#pragma once
// Which form a drawing path takes in this build. A path that has two forms
// names its choice once, for what it is, from the constant below:
//
//   inline constexpr bool kBatchedLineWalk = platform::kFavoursSpeed;
//
// The native build favours speed (batches handed across the seam, wide
// loops); the 16-bit image favours compact code, where plain byte loops are
// both smaller and fewer instructions. Both forms of a path make exactly the
// same bus operations in the same order; the x86 differential test holds
// them to it.

namespace vegadrv::platform {

#if defined(VEGADRV_REAL_MODE)
inline constexpr bool kFavoursSpeed = false;
#else
inline constexpr bool kFavoursSpeed = true;
#endif

}  // namespace vegadrv::platform
