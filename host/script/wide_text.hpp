#pragma once
// Scripts are UTF-8 (or ASCII). A file saved as UTF-16 or UTF-32 would show
// as a puzzling error on its first line, so it is named for what it is: by
// its byte-order mark, or without one by the NUL bytes that every character
// of an ASCII first line carries.

#include <string>
#include <string_view>

namespace vegadrv::host {

// "the file is UTF-16 text (...); save it as UTF-8", or an empty text.
std::string WideTextFault(std::string_view text);

}  // namespace vegadrv::host
