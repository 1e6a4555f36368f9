#pragma once
// A length-prefixed string as the text routines read it: either in the host's
// memory (the P entries) or in the driver's own TextBuffer (the entries that
// take a NUL-terminated text and copy it there first).

#include <stdint.h>

#include "foundation/driver.hpp"
#include "platform/far_ptr.hpp"

namespace vegadrv {

class TextSource {
public:
    static TextSource Host(FarPtr text) { return TextSource(text, nullptr); }
    static TextSource Buffer(const uint8_t* text) { return TextSource(FarPtr{}, text); }

    // Byte i of the string: 0 is the length, 1 to length the characters.
    uint8_t at(Driver& d, uint16_t i) const {
        return local_ != nullptr ? local_[i] : d.io.readByte(host_ + i);
    }
    uint8_t length(Driver& d) const { return at(d, 0); }

private:
    TextSource(FarPtr host, const uint8_t* local) : host_(host), local_(local) {}
    FarPtr host_;
    const uint8_t* local_;
};

// Copies a NUL-terminated text into TextBuffer as a length-prefixed string:
// at most limit + 1 characters and at most 255, ending before the first NUL.
// A negative limit copies nothing. Returns the buffer as a source.
TextSource CopyToTextBuffer(Driver& d, int16_t limit, FarPtr text);

}  // namespace vegadrv
