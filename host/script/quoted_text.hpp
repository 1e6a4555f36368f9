#pragma once
// Input quoted in a message: in single quotes, cut to a readable length with
// "..." and with control bytes, NUL and bytes that are not UTF-8 written as
// \xHH, so that a binary file cannot garble the terminal.

#include <string>
#include <string_view>

namespace vegadrv::host {

inline constexpr size_t kQuotedCharacters = 60;

std::string Quoted(std::string_view text);

// The same escaping without quotes or cutting.
std::string Escaped(std::string_view text);

}  // namespace vegadrv::host
