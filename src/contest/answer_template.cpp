/*
 * Checks and converts contest answers by code point, so that a Cyrillic letter counts as one
 * position whatever its length in bytes.
 */
#include "contest/answer_template.h"

#include <vector>

#include "platform/base/usual.h"

namespace {
constexpr uint32_t kFree = 0x0402;
}

AnswerTemplate::Checked AnswerTemplate::check(const std::string& templ, const std::string& typed) {
    Checked out;
    const std::string upper = Usual::str2Uppercase(typed);
    const std::vector<uint32_t> t = Usual::str2unicode(templ);
    const std::vector<uint32_t> a = Usual::str2unicode(upper);
    if (t.size() != a.size()) {
        return out;
    }
    for (size_t i = 0; i < t.size(); ++i) {
        // With U+0402 in the middle of "А_Б", typed "акб" becomes "АКБ" and passes, while "акв"
        // stops at the third position with the answer still empty.
        if (t[i] != kFree && t[i] != a[i]) {
            out.mismatch = true;
            return out;
        }
    }
    out.answer = upper;
    return out;
}

std::string AnswerTemplate::shown(const std::string& text) {
    return Usual::uStringReplaceChar(kFree, '?', text);
}

unsigned AnswerTemplate::length(const std::string& templ) {
    return static_cast<unsigned>(Usual::str2unicode(templ).size());
}

std::string AnswerTemplate::unshown(const std::string& templ, const std::string& typed) {
    const std::vector<uint32_t> t = Usual::str2unicode(templ);
    const std::vector<uint32_t> a = Usual::str2unicode(typed);
    if (t.size() != a.size()) {
        return typed;
    }
    std::string out;
    for (size_t i = 0; i < a.size(); ++i) {
        // Both conditions matter: a "?" typed at a fixed position stays as typed, so check can
        // still report it.
        out += Usual::uChar2string(t[i] == kFree && a[i] == '?' ? kFree : a[i]);
    }
    return out;
}
