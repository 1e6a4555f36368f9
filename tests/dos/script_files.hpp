#pragma once
// Reading and parsing script files for the DOS tools, and writing a file
// whole (a temporary file renamed into place).

#include <stdint.h>

#include <string>
#include <vector>

#include "host/script/script.hpp"

namespace vegadrv::dos {

// Throws std::runtime_error with "cannot read PATH: REASON".
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// Throws std::runtime_error ("FILE:LINE: error: ..." lines) when a script
// does not parse.
host::Script ParseScriptText(const std::string& text, const std::string& name);
std::vector<host::Script> ParseScriptFiles(const std::vector<std::string>& paths);

// Throws std::runtime_error when the file cannot be written whole.
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace vegadrv::dos
