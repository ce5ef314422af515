/*
 * Appends JSON text to one string, with needComma_ as the sole state between calls. A value sets
 * it, opening a container clears it and closing one sets it again, so {"a":1,"b":true} gets its
 * single comma. Nesting is not tracked: the caller must pair the begin and end calls.
 */
#include "platform/ui/json_writer.h"

#include <cmath>
#include <cstdio>

void JsonWriter::comma() {
    if (needComma_) {
        out_ += ',';
    }
    needComma_ = true;
}

void JsonWriter::key(const std::string& name) {
    comma();
    // An empty name writes no key, which suits array elements and still gets the comma.
    if (!name.empty()) {
        out_ += quote(name);
        out_ += ':';
    }
}

void JsonWriter::beginObject() {
    comma();
    out_ += '{';
    needComma_ = false;
}

void JsonWriter::endObject() {
    out_ += '}';
    needComma_ = true;
}

void JsonWriter::beginArray(const std::string& name) {
    key(name);
    out_ += '[';
    needComma_ = false;
}

void JsonWriter::endArray() {
    out_ += ']';
    needComma_ = true;
}

void JsonWriter::field(const std::string& name, const std::string& value) {
    key(name);
    out_ += quote(value);
}

void JsonWriter::field(const std::string& name, double value) {
    key(name);
    if (!std::isfinite(value)) {
        out_ += "null";
        return;
    }
    char buf[64];
    // Two decimals are plenty for pixels; float noise (45.0000001) prints as a whole number.
    if (std::fabs(value - std::round(value)) < 0.005 && std::fabs(value) < 1e15) {
        // Zero is written as a literal because rounding -0.001 gives negative zero, which would
        // print as "-0". A value of 2.996 prints as 3, and 2.5 as 2.50.
        std::snprintf(buf, sizeof buf, "%.0f", std::round(value) == 0 ? 0.0 : std::round(value));
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", value);
    }
    out_ += buf;
}

void JsonWriter::field(const std::string& name, bool value) {
    key(name);
    out_ += value ? "true" : "false";
}

std::string JsonWriter::quote(const std::string& s) {
    std::string r = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and do not pass the control
    // character test; they are copied unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                r += "\\\"";
                break;
            case '\\':
                r += "\\\\";
                break;
            case '\n':
                r += "\\n";
                break;
            case '\r':
                r += "\\r";
                break;
            case '\t':
                r += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    r += buf;
                } else {
                    r += static_cast<char>(c);
                }
        }
    }
    r += '"';
    return r;
}
