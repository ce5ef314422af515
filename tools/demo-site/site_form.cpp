/*
 * Splits the body of a posted form into name and value pairs and looks values up in them. Escapes
 * are undone on the raw bytes first and the result is converted from cp1251 to UTF-8 after that,
 * so a "%XX" stands for a cp1251 byte. Repeated names are all kept, and formValue() returns the
 * first.
 */
#include "site_form.h"

#include "platform/base/usual.h"

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Form decoding as a site's scripts see it: "+" is a space and "%XX" a byte; a "%" without two
// hex digits stays as it is.
std::string decodeFormPart(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            // "a+b%21" becomes "a b!", and "50%" keeps its percent sign.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

FormFields parseFormText(const std::string& body) {
    FormFields fields;
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. "a=1&&b" gives a with "1" and b
    // with an empty value; the empty piece between is skipped.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) {
            end = body.size();
        }
        const std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first "=" divides, so "a=b=c" is a with the value "b=c".
            const size_t eq = pair.find('=');
            const std::string name = decodeFormPart(pair.substr(0, eq));
            const std::string value =
                eq == std::string::npos ? "" : decodeFormPart(pair.substr(eq + 1));
            fields.emplace_back(Usual::from1251(name.data(), name.size()),
                                Usual::from1251(value.data(), value.size()));
        }
        start = end + 1;
    }
    return fields;
}

std::string formValue(const FormFields& fields, const std::string& name) {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return {};
}
