// The header at the start of the 16-bit image's code segment, where the host
// looks: a near jump to the load entry, the far pointer to the adapter
// description, and the banner line that LoadEntry prints.

#include "foundation/image_layout.hpp"
#include "text/banner_texts.hpp"

namespace vegadrv::real_mode {
namespace {

// A DOS string without its NUL: it ends at the '$'.
template <unsigned N> struct DosText {
    char text[N - 1];
};

template <unsigned N> constexpr DosText<N> MakeDosText(const char (&from)[N]) {
    DosText<N> t{};
    for (unsigned i = 0; i < N - 1; ++i) t.text[i] = from[i];
    return t;
}

static_assert(image::kJumpOffset == 0 && image::kDescriptionPointerOffset == 3 && image::kBannerOffset == 7,
              "the header below is laid out for these offsets");

[[gnu::section(".header.banner"), gnu::used]] constinit const DosText<sizeof image::kBanner> kHeaderBanner =
    MakeDosText(image::kBanner);

}  // namespace

// The line the glue prints when DOS starts the image as a program; the glue
// (entry_glue.S) reaches it by this name, in the data segment. The linker
// script puts it last, as the lowest bytes of the driver's stack: only a
// program started at the prompt prints it, and such a program never calls
// an entry, so a host's calls may overwrite it.
extern "C" [[gnu::section(".prompt_text"), gnu::used]] constinit const DosText<sizeof image::kStartedAsProgramText>
    vegadrv16_prompt_text = MakeDosText(image::kStartedAsProgramText);

namespace {

// The jump and the pointer need link-time addresses, so they are assembled;
// this function only carries them into the image and is never called. The
// segment word is the data segment's paragraph relative to the image's
// start, which the link decides; the relocation table lists it, so the
// loader adds the load segment.
[[gnu::used]] void EmitHeader() {
    asm volatile(".pushsection .header, \"a\"\n\t"
                 ".globl vegadrv16_header\n"
                 "vegadrv16_header:\n\t"
                 ".byte 0xE9\n\t"
                 ".word vegadrv16_load_entry - (. + 2)\n\t"
                 ".word %c0\n"
                 "0:\n\t"
                 ".word vegadrv16_data_paragraph\n\t"
                 ".popsection\n\t"
                 ".pushsection .mz_relocs, \"a\"\n\t"
                 ".word 0b, 0\n\t"
                 ".popsection"
                 :
                 : "i"(AdapterDescription));
}

}  // namespace
}  // namespace vegadrv::real_mode
