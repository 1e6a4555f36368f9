#pragma once
// The trace's line before each call's bus operations, so that a reader finds
// a call without counting: "# 12 DrawLine 10 10 200 50". Parameters are
// written as in a script: words signed, bytes as 0-255, strings quoted and
// data in brackets, both cut short; out values are left out.

#include <string>

#include "foundation/entry_binding.hpp"
#include "host/script/script.hpp"

namespace vegadrv::host {

std::string CallComment(uint64_t number, const EntrySpec& spec, const CallStep& call);
std::string LoadComment(uint64_t number, uint16_t signature);

}  // namespace vegadrv::host
