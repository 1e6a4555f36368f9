#pragma once
// Splits one script line into tokens: bare words (names, numbers), string
// literals with their escapes decoded, raw bytes in brackets and (X,Y) pairs.
// Spaces and commas separate tokens; '#' outside a string ends the line.

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vegadrv::host {

struct Token {
    enum class Kind : uint8_t { Bare, String, Bytes, Pair } kind;
    std::string text;            // Bare: the word; Pair: unused
    std::vector<uint8_t> bytes;  // String and Bytes: the decoded bytes
    std::string pairX, pairY;    // Pair: the two number words
};

struct LexResult {
    std::vector<Token> tokens;
    std::string error;  // empty when the line lexed
};

LexResult LexLine(std::string_view line);

// LexLine into `into`, reusing its tokens' storage: a parser that lexes
// millions of lines keeps one LexResult and allocates next to nothing.
void LexLineInto(std::string_view line, LexResult& into);

// A number word: decimal with an optional sign, or hexadecimal as 0x1F or 1Fh
// (also with a sign). Nothing when the word is not a number; values too large
// for 32 bits come back as out of every parameter's range.
std::optional<int64_t> ParseNumber(std::string_view word);

}  // namespace vegadrv::host
