#pragma once
// The 16-bit driver image that `--cpu x86` loads when no --image is given:
// the one beside the command in its build folder, the installed one, or the
// one this build made.

#include <string>
#include <vector>

namespace vegadrv::host {

// The places looked at, in order.
std::vector<std::string> DefaultImageCandidates();

// The first candidate that is a file; empty when there is none.
std::string FindDefaultImage();

}  // namespace vegadrv::host
