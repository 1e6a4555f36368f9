#pragma once
// `vegadrv diff A B [--png FILE]`: two screens compared.

#include <iosfwd>

#include "host/cli/command_line.hpp"

namespace vegadrv::host {

// 0 when the screens are the same, 1 when they differ, 2 when a file is not a
// screen, the two are of different sizes or the picture cannot be written.
int RunDiff(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace vegadrv::host
