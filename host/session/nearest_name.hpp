#pragma once
// The known name a mistyped one most likely meant: the same name in other
// letter case, or else the closest by edits (insert, delete, replace a
// letter), when it is close enough to be a slip rather than another word.

#include <span>
#include <string_view>

namespace vegadrv::host {

// Empty when nothing is close.
std::string_view NearestName(std::string_view name, std::span<const std::string_view> names);

}  // namespace vegadrv::host
