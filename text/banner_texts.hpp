#pragma once
// The driver's own texts: the adapter description (also pointed at by the
// image header) and the version line that the banner shows after it.

namespace vegadrv {

inline constexpr char AdapterDescription[] = "Vega VGA  Video Graphics Adapter 1024x768 16 color";
inline constexpr char VersionText[] = "   V4.02   12-FEB-91\r\n";

}  // namespace vegadrv
