/*
 * Appends JSON text to one string as the calls arrive, with no tree in between. Values and opening
 * brackets first pass through separate(), which decides on the comma from a stack holding one flag
 * per open container and from the flag key() leaves behind. The caller pairs each begin with its
 * end and follows each key with one value.
 */
#include "platform/base/json_writer.h"

#include <cmath>
#include <cstdio>

void JsonWriter::separate() {
    // The value after a key follows the colon directly; key() has already written the comma and
    // cleared the container's flag.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) {
            out_ += ',';
        }
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::open(char bracket) {
    // Must come before the push: the comma belongs to the parent container, not to the one being
    // opened.
    separate();
    out_ += bracket;
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    out_ += bracket;
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginObject() {
    return open('{');
}

JsonWriter& JsonWriter::endObject() {
    return close('}');
}

JsonWriter& JsonWriter::beginArray() {
    return open('[');
}

JsonWriter& JsonWriter::endArray() {
    return close(']');
}

JsonWriter& JsonWriter::key(const std::string& name) {
    // The name takes its comma, quotes and escapes from the string overload; afterKey_ is set only
    // afterwards, or this call would use it up.
    value(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(int64_t v) {
    separate();
    out_ += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::value(uint64_t v) {
    separate();
    out_ += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::value(double v) {
    separate();
    if (!std::isfinite(v)) {
        out_ += "null";
        return *this;
    }
    char buffer[64];
    // Two decimals are plenty for pixels; float noise (45.0000001) prints as a whole number.
    double whole = std::round(v);
    if (std::fabs(v - whole) < 0.005 && std::fabs(v) < 1e15) {
        // A value such as -0.001 rounds to negative zero, which would print as "-0".
        std::snprintf(buffer, sizeof buffer, "%.0f", whole == 0 ? 0.0 : whole);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.2f", v);
    }
    out_ += buffer;
    return *this;
}

JsonWriter& JsonWriter::value(bool v) {
    separate();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& v) {
    separate();
    out_ += '"';
    // Read as unsigned, UTF-8 bytes from 0x80 up are not taken for control characters below 0x20.
    for (unsigned char c : v) {
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out_ += buffer;
                } else {
                    out_ += static_cast<char>(c);
                }
        }
    }
    out_ += '"';
    return *this;
}
