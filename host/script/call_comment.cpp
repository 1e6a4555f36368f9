/*
 * Formats the "#" lines that introduce calls in a trace. CallComment walks the declared parameters
 * beside the call's arguments and picks a notation for each: a number for words and bytes, and for
 * data whatever DataText chooses from the parameter's FarForm and the bytes themselves. The text
 * is for reading, so long data is shortened.
 */
#include "host/script/call_comment.hpp"

#include <cstdio>

#include "host/session/entry_data_forms.hpp"
#include "host/session/hex_text.hpp"

namespace vegadrv::host {

namespace {

constexpr size_t kShownStringBytes = 60;
constexpr size_t kShownDataBytes = 16;

// Shows bytes [first, end). The limit counts source bytes, not printed characters, so a string of
// 60 control bytes prints as 240 characters and is still not marked as cut.
std::string StringText(const std::vector<uint8_t>& bytes, size_t first, size_t end) {
    std::string text = "\"";
    for (size_t i = first; i < end && i < first + kShownStringBytes; ++i) {
        const uint8_t b = bytes[i];
        if (b == '"' || b == '\\') {
            text += '\\';
            text += static_cast<char>(b);
        } else if (b >= 0x20 && b < 0x7F) {
            text += static_cast<char>(b);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            text += hex;
        }
    }
    return text + (end - first > kShownStringBytes ? "\"..." : "\"");
}

std::string BytesText(const std::vector<uint8_t>& bytes) {
    std::string text = "[";
    for (size_t i = 0; i < bytes.size() && i < kShownDataBytes; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", bytes[i]);
        text += hex;
    }
    return text + (bytes.size() > kShownDataBytes ? " ...]" : "]");
}

// The form is believed only if the bytes agree with it; otherwise they are shown raw in brackets.
// With PrefixedString, 03 41 42 43 prints as "ABC" because 3 equals the size less one, while 05 41
// 42 43 prints as [05 41 42 43]. The terminating NUL or length byte is left out of the quoted
// text.
std::string DataText(const std::vector<uint8_t>& d, FarForm form) {
    if (form == FarForm::NulString && !d.empty() && d.back() == 0) return StringText(d, 0, d.size() - 1);
    if (form == FarForm::PrefixedString && !d.empty() && d[0] == d.size() - 1) return StringText(d, 1, d.size());
    return BytesText(d);
}

}  // namespace

std::string CallComment(uint64_t number, const EntrySpec& spec, const CallStep& call) {
    std::string text = "# " + std::to_string(number) + " " + spec.name;
    for (int i = 0; i < spec.paramCount && static_cast<size_t>(i) < call.args.size(); ++i) {
        const CallArg& a = call.args[static_cast<size_t>(i)];
        // Skipped only in the text: i still counts the out parameter, so later arguments keep
        // matching their own entry in spec.params.
        if (a.kind == CallArg::Kind::Out) continue;
        text += ' ';
        if (a.kind == CallArg::Kind::Data)
            text += DataText(a.data, FarFormOf(spec.name, i));
        else if (spec.params[i] == ParamKind::Byte)
            text += std::to_string(a.word & 0xFF);
        else
            text += std::to_string(static_cast<int16_t>(a.word));
    }
    return text + "\n";
}

std::string LoadComment(uint64_t number, uint16_t signature) {
    return "# " + std::to_string(number) + " LoadEntry " + Hex4(signature) + "\n";
}

}  // namespace vegadrv::host
