#pragma once
// Parses a whole script before anything runs. Every line that does not parse
// is reported as FILE:LINE: error: MESSAGE, and a script with errors is not
// run at all.

#include <string>
#include <string_view>
#include <vector>

#include "host/script/script.hpp"
#include "host/session/call_data.hpp"

namespace vegadrv::host {

struct ParseError {
    SourceLine where;
    std::string message;
    std::string text() const { return where.text() + ": error: " + message; }
};

// At most this many errors are kept; the rest are only counted, so that a
// file that is not a script at all does not flood the terminal.
inline constexpr size_t kMaxReportedErrors = 100;

struct ParseResult {
    Script script;
    std::vector<ParseError> errors;
    size_t unreported = 0;  // bad lines after the first kMaxReportedErrors
    bool ok() const { return errors.empty(); }
    // "FILE: N more lines have errors" when some were not reported.
    std::string unreportedText() const;
};

ParseResult ParseScript(std::string_view text, const std::string& fileName);

// Faults of the run as a whole, after every script parsed: a @dos-largest
// that no call or @load follows in any later step would have no effect.
std::vector<ParseError> CheckRun(const std::vector<Script>& scripts);

}  // namespace vegadrv::host
