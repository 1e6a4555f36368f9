#pragma once
// How the command hands data to the driver's far-pointer parameters and reads
// back what the driver returns through them. The entry table gives each
// parameter's width; this table adds, per entry name, what a far pointer
// points at. A far-pointer parameter that is not listed takes raw bytes.

#include <stdint.h>

#include <string_view>

namespace vegadrv::host {

enum class FarForm : uint8_t {
    Bytes,           // raw bytes in brackets
    NulString,       // a string literal; the NUL is added
    PrefixedString,  // a string literal; the length byte is written first
    PointPairs,      // (X,Y) pairs of 16-bit words, or raw bytes
    Out,             // host memory the driver writes; not written in a script
};

// One value that the driver hands back through an out-pointer parameter.
enum class OutKind : uint8_t { Byte, Word, HexWord, Far };

struct OutField {
    const char* name;
    uint8_t param;  // declaration index of the far-pointer parameter
    uint8_t at;     // byte offset in the memory it points at
    OutKind kind;
};

inline constexpr int kMaxOutFields = 2;

struct EntryDataForms {
    const char* entry;
    // Forms of far-pointer parameters by declaration index; unlisted ones take
    // raw bytes.
    struct Param {
        int8_t index;  // -1 ends the list
        FarForm form;
    } params[3];
    // Out values in the order they are printed.
    OutField out[kMaxOutFields];
    uint8_t outCount;
    // The result is always 0 by the interface: printed only if it is not.
    bool resultAlwaysZero;
    // The result is 8 bits wide: only the low half of the word counts.
    bool byteResult;
};

// The entry's row of the table, or null when none of its parameters needs one.
const EntryDataForms* DataFormsOf(std::string_view entry);

// The form of parameter `index` of `entry` (a far-pointer parameter).
FarForm FarFormOf(std::string_view entry, int index);

// Bytes of host memory behind an out-pointer parameter, and their pre-fill.
int OutBytes(std::string_view entry, int index);
inline constexpr uint8_t kOutFill = 0xFF;

}  // namespace vegadrv::host
