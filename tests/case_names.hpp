#pragma once
// Names and printed values for the cases of parameterised tests. Without
// them GoogleTest names a case by its index and prints it as a dump of its
// bytes, padding and pointers included, so test listings and failure
// messages would change from build to build.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace vegadrv::testing {

// Prints a case's fields: `Fields{os}("x", c.x)("text", c.text)` prints
// `{x=1, text="AB"}`. 8-bit values print as numbers, texts quoted, anything
// else as GoogleTest prints it (through its own PrintTo).
class Fields {
public:
    explicit Fields(std::ostream* os) : os_(os) { *os_ << '{'; }
    ~Fields() { *os_ << '}'; }
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

    template <typename T>
    Fields& operator()(const char* name, const T& value) {
        *os_ << (first_ ? "" : ", ") << name << '=';
        first_ = false;
        using V = std::decay_t<T>;
        if constexpr (std::is_same_v<V, bool>) {
            *os_ << (value ? "true" : "false");
        } else if constexpr (std::is_integral_v<V>) {
            *os_ << +value;
        } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
            *os_ << ::testing::PrintToString(std::string(value));  // the text, not its address
        } else {
            *os_ << ::testing::PrintToString(value);
        }
        return *this;
    }

private:
    std::ostream* os_;
    bool first_ = true;
};

// A test name from any text: letters and digits kept, anything else '_'.
inline std::string TestName(std::string_view text) {
    std::string name(text);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// A number as part of a test name: 12, Minus3.
inline std::string NameOf(long long v) { return v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v); }

// Names each case by its `name` member.
struct ByName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return TestName(info.param.name);
    }
};

}  // namespace vegadrv::testing
