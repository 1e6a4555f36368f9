#pragma once
// VEGADRV_ASSERT(condition): a check of what the core relies on but does not
// test at run time, such as a row being on the screen. The native build stops
// on the spot when it fails, so that a test shows the caller that broke the
// rule; the 16-bit image has no runtime to report through and the check
// compiles to nothing there (the condition is not evaluated).

#if defined(VEGADRV_REAL_MODE)
#define VEGADRV_ASSERT(condition) ((void)sizeof(condition))
#else
#define VEGADRV_ASSERT(condition) ((condition) ? (void)0 : __builtin_trap())
#endif
