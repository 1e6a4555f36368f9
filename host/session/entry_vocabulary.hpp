#pragma once
// What a user of the command needs to know about each entry: its parameters'
// names, a line on what it does and the values its flag, style or mode
// parameters take. It lives on the host side only, so that none of it reaches
// the 16-bit image; the core's entry table gives the slots, the parameters'
// kinds and the bytes removed, and a test checks that both agree.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/image_layout.hpp"

namespace vegadrv::host {

struct EntryWords {
    const char* name;
    const char* params;   // the parameters' names in declaration order, one space between
    const char* summary;  // what the entry does, one sentence
    const char* values;   // the values its flag, style or mode parameters take; null when none
};

// Slot k's row is kEntryWords[k].
extern const EntryWords kEntryWords[image::kEntryCount];

// The parameters' names of slot `slot`, in declaration order.
std::vector<std::string_view> ParamNames(int slot);

// The names of the parameters a script writes for slot `slot` (the ones
// through which the driver hands data back are left out), one space between.
std::string WrittenParamNames(int slot);

// "DrawTrace takes 6 parameters (x1 y1 x2 y2 width style), got 5": a call of
// slot `slot` written with `got` parameters.
std::string WrongCountText(int slot, size_t got);

}  // namespace vegadrv::host
