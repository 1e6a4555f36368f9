/*
 * Makes text from input fit to show in a message. Escape does the work in one pass, copying
 * printable ASCII and the multi-byte sequences Utf8Length accepts, and writing other bytes as
 * \xHH. Quoted adds a length limit and quotes; Escaped uses the same pass without either.
 */
#include "host/script/quoted_text.hpp"

#include <cstdio>

namespace vegadrv::host {

namespace {

// The length of the well-formed UTF-8 sequence at `i`, or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    // A sequence that runs past the end of the text counts as malformed, which also keeps the
    // reads below inside the view.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and values past U+10FFFF.
    if (c == 0xE0 && b(i + 1) < 0xA0) return 0;
    // ED A0 80 would decode to U+D800, the first surrogate.
    if (c == 0xED && b(i + 1) >= 0xA0) return 0;
    if (c == 0xF0 && b(i + 1) < 0x90) return 0;
    // F4 90 80 80 would decode to U+110000, one past the last code point.
    if (c == 0xF4 && b(i + 1) >= 0x90) return 0;
    return n;
}

std::string Escape(std::string_view s, size_t maxCharacters, bool& cut) {
    std::string out;
    size_t characters = 0, i = 0;
    cut = false;
    while (i < s.size()) {
        // Tested only while input remains, so text of exactly maxCharacters is not reported as
        // cut.
        if (characters == maxCharacters) {
            cut = true;
            break;
        }
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : Utf8Length(s, i);
        if (n == 1 && c >= 0x20 && c != 0x7F) {
            out += static_cast<char>(c);
        } else if (n > 1) {
            out.append(s.substr(i, n));
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
        // A rejected lead byte is skipped alone, so the bytes after it are examined afresh. A
        // whole sequence and an escaped byte each count as one character.
        i += n == 0 ? 1 : n;
        ++characters;
    }
    return out;
}

}  // namespace

std::string Quoted(std::string_view text) {
    bool cut = false;
    // Appends, not "'" + ...: GCC 12 at -O3 mistakes the latter for an
    // overlapping copy (-Werror=restrict).
    std::string out(1, '\'');
    out.append(Escape(text, kQuotedCharacters, cut));
    out.append(cut ? "...'" : "'");
    return out;
}

std::string Escaped(std::string_view text) {
    bool cut = false;
    // Each character uses up at least one byte, so a limit of text.size() can never cut.
    return Escape(text, text.size(), cut);
}

}  // namespace vegadrv::host
