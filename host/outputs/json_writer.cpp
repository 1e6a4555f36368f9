/*
 * Writes JSON straight to a stream, with no tree in memory. Each key, value and opening bracket
 * first passes through separate(), which uses the shared state to choose between a comma, a new
 * line and nothing. Callers must therefore pair begin and end calls and follow each key with one
 * value or container.
 */
#include "host/outputs/json_writer.hpp"

#include <cstdio>

#include "host/session/hex_text.hpp"

namespace vegadrv::host {

void JsonWriter::separate() {
    // The key has already written ": ", so its value needs no separator.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_) out_ << (inlineDepth_ > 0 ? ", " : ",");
    if (inlineDepth_ == 0 && depth_ > 0) out_ << '\n' << std::string(static_cast<size_t>(2 * depth_), ' ');
    first_ = false;
}

void JsonWriter::beginObject() {
    separate();
    out_ << '{';
    // Only the outermost object spreads over lines; a container inside it stays on its member's
    // line.
    if (depth_ > 0) ++inlineDepth_;
    ++depth_;
    first_ = true;
}

void JsonWriter::endObject() {
    --depth_;
    if (inlineDepth_ > 0) {
        --inlineDepth_;
    } else {
        out_ << '\n';
    }
    out_ << '}';
    if (depth_ == 0) out_ << '\n';
    first_ = false;
}

void JsonWriter::beginArray() {
    separate();
    out_ << '[';
    ++inlineDepth_;
    ++depth_;
    first_ = true;
}

void JsonWriter::endArray() {
    --depth_;
    --inlineDepth_;
    out_ << ']';
    first_ = false;
}

void JsonWriter::key(std::string_view name) {
    separate();
    writeString(name);
    out_ << ": ";
    afterKey_ = true;
    first_ = false;
}

void JsonWriter::value(int64_t v) {
    separate();
    out_ << v;
}

void JsonWriter::value(uint64_t v) {
    separate();
    out_ << v;
}

void JsonWriter::value(FarPtr p) { value(std::string_view(FarText(p))); }

void JsonWriter::value(std::string_view text) {
    separate();
    writeString(text);
}

void JsonWriter::writeString(std::string_view text) {
    out_ << '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out_ << '\\' << c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
            out_ << esc;
        } else {
            out_ << c;
        }
    }
    out_ << '"';
}

}  // namespace vegadrv::host
