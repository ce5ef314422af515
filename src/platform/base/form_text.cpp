/*
 * Copies the value byte by byte and replaces four reserved characters; as '%' is itself escaped,
 * the text "%26" becomes "%2526" and decodes back to "%26".
 */
#include "platform/base/form_text.h"

std::string FormText::escape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
            case '%':
                out += "%25";
                break;
            case '&':
                out += "%26";
                break;
            case '=':
                out += "%3D";
                break;
            case '+':
                out += "%2B";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}
