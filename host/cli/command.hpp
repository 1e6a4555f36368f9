#pragma once
// The `vegadrv` command as a function, so that it runs in tests as it runs
// from main.

#include <iosfwd>
#include <string>
#include <vector>

namespace vegadrv::host {

// `args` without the program name. Returns the exit status.
int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace vegadrv::host
