#include "host/script/wide_text.hpp"

#include <cstddef>

namespace vegadrv::host {

namespace {

// Whether the first line, of at least two characters of `width` bytes, has
// NUL in every byte of a character but the one at `kept` (0 .. width - 1),
// and something other than NUL there.
bool NulPadded(std::string_view line, size_t width, size_t kept) {
    if (line.size() < 2 * width) return false;
    bool text = false;
    for (size_t i = 0; i + width <= line.size(); i += width)
        for (size_t k = 0; k < width; ++k) {
            const bool nul = line[i + k] == '\0';
            if (k == kept) text = text || !nul;
            else if (!nul) return false;
        }
    return text;
}

}  // namespace

std::string WideTextFault(std::string_view text) {
    const std::string advice = "; save it as UTF-8";
    // The UTF-32 little-endian mark begins with the UTF-16 one.
    if (text.starts_with(std::string_view("\xFF\xFE\0\0", 4)) || text.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return "the file is UTF-32 text (it starts with a UTF-32 byte-order mark)" + advice;
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        return "the file is UTF-16 text (it starts with a UTF-16 byte-order mark)" + advice;
    // Up to the first LF byte, which is the low byte of a wide LF.
    const std::string_view line = text.substr(0, text.find('\n'));
    if (NulPadded(line, 4, 0) || NulPadded(line, 4, 3))
        return "the file is UTF-32 text (three of every four bytes of its first line are NUL)" + advice;
    if (NulPadded(line, 2, 0) || NulPadded(line, 2, 1))
        return "the file is UTF-16 text (every other byte of its first line is NUL)" + advice;
    return {};
}

}  // namespace vegadrv::host
