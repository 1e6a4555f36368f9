#pragma once
// Parses a whole script before anything runs. Every line that does not parse
// is reported as FILE:LINE: error: MESSAGE, and a script with errors is not
// run at all.

#include <string>
#include <string_view>
#include <vector>

#include "host/script.hpp"

namespace vegadrv::host {

struct ParseError {
    SourceLine where;
    std::string message;
    std::string text() const { return where.text() + ": error: " + message; }
};

struct ParseResult {
    Script script;
    std::vector<ParseError> errors;
    bool ok() const { return errors.empty(); }
};

// The most data one call may place in host memory.
inline constexpr size_t kMaxCallData = 0xFFF0;

ParseResult ParseScript(std::string_view text, const std::string& fileName);

}  // namespace vegadrv::host
