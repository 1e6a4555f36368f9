/*
 * Builds the tail of error messages from an errno value and the full "cannot read" and "cannot
 * write" sentences around it. Both public functions go through Cannot, so their wording stays
 * alike.
 */
#include "host/outputs/system_reason.hpp"

#include <cctype>
#include <cstring>

namespace vegadrv::host {

std::string SystemReason(int error) {
    if (error == 0) return {};
    std::string text = std::strerror(error);
    // Only the first letter is lowered, as the text now continues a sentence. The cast to unsigned
    // char is needed because tolower is undefined for negative char values.
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return ": " + text;
}

namespace {
std::string Cannot(const char* what, const std::string& name, int error) {
    if (name.empty()) return std::string("cannot ") + what + " a file: the file name is empty";
    return std::string("cannot ") + what + " " + name + SystemReason(error);
}
}  // namespace

std::string CannotRead(const std::string& name, int error) { return Cannot("read", name, error); }
std::string CannotWrite(const std::string& name, int error) { return Cannot("write", name, error); }

}  // namespace vegadrv::host
