#pragma once
// A small JSON writer for the command's reports: one object, one member a
// line, arrays and nested objects on the member's line.

#include <stdint.h>

#include <ostream>
#include <string>
#include <string_view>

#include "platform/far_ptr.hpp"

namespace vegadrv::host {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    void value(int64_t v);
    void value(uint64_t v);
    void value(int16_t v) { value(int64_t{v}); }
    void value(uint16_t v) { value(uint64_t{v}); }
    void value(uint8_t v) { value(uint64_t{v}); }
    void value(FarPtr p);  // "SSSS:OOOO"
    void value(std::string_view text);

private:
    void separate();
    void writeString(std::string_view text);
    std::ostream& out_;
    int depth_ = 0;
    int inlineDepth_ = 0;  // containers opened on the current line
    bool first_ = true;
    bool afterKey_ = false;
};

}  // namespace vegadrv::host
