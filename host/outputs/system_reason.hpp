#pragma once
// The reason an operating-system call failed, as the end of a message:
// "cannot write x.png: no space left on device".

#include <string>

namespace vegadrv::host {

// ": " and the text of `error` (an errno value) in lower case; empty for 0.
std::string SystemReason(int error);

// "cannot read NAME: REASON" and "cannot write NAME: REASON"; an empty name is
// said to be empty rather than shown as nothing.
std::string CannotRead(const std::string& name, int error);
std::string CannotWrite(const std::string& name, int error);

}  // namespace vegadrv::host
