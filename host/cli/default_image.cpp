/*
 * Lists candidate paths, derived from the running executable's own location and from build-time
 * macros, and picks the first that is a regular file; no image is opened or loaded here.
 */
#include "host/cli/default_image.hpp"

#include <filesystem>

namespace vegadrv::host {

namespace fs = std::filesystem;

std::vector<std::string> DefaultImageCandidates() {
    std::vector<std::string> places;
    std::error_code ec;
    // The link gives the binary's path whatever the working folder is; if it can't be read, the
    // places relative to it are left out.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path folder = self.parent_path();
        places.push_back((folder / "vegadrv16" / "vegadrv.exe").string());             // the build folder
#ifdef VEGADRV_INSTALLED_IMAGE
        places.push_back((folder / VEGADRV_INSTALLED_IMAGE).lexically_normal().string());  // an install
#endif
    }
#ifdef VEGADRV_BUILD_IMAGE
    // Unless the command runs from that build folder, which the first place names.
    if (places.empty() || fs::weakly_canonical(places.front(), ec) != fs::weakly_canonical(VEGADRV_BUILD_IMAGE, ec))
        places.push_back(VEGADRV_BUILD_IMAGE);
#endif
    return places;
}

std::string FindDefaultImage() {
    for (const std::string& place : DefaultImageCandidates()) {
        std::error_code ec;
        if (fs::is_regular_file(place, ec)) return place;
    }
    return {};
}

}  // namespace vegadrv::host
