#include <gtest/gtest.h>

#include <string>

#include "contest/answer_template.h"

namespace {

struct Case {
    const char* templ;
    const char* typed;
    const char* answer;
    bool mismatch;
};

// "Ђ" (U+0402) marks a free position of a template.
const Case kCases[] = {
    {"ЂЂЂЂЂ", "абвгд", "АБВГД", false},
    {"ЂЂ-ЂЂ", "аб-вг", "АБ-ВГ", false},
    {"ЂЂ-ЂЂ", "АБ-ВГ", "АБ-ВГ", false},
    {"ЂЂ-ЂЂ", "аб+вг", "", true},
    {"ЂЂ-ЂЂ", "абв", "", false},     // another length: emptied without a word
    {"ЂЂ-ЂЂ", "аб-вгд", "", false},  // longer too
    {"ЂЂ-ЂЂ", "", "", false},
    {"", "", "", false},
    {"ЂЂЂ", "abc", "abc", false},  // Latin letters stay as typed
    {"ЂЂЂ", "ёжз", "ЁЖЗ", false},
    {"Ж-ЂЂ", "ж-аб", "Ж-АБ", false},  // a fixed letter typed small matches its capital
    {"Ж-ЂЂ", "з-аб", "", true},
    {"ЂЂ-ЂЂ", "ЂЂ-ЂЂ", "ЂЂ-ЂЂ", false},  // still free: the answer counts as not given
};

TEST(AnswerTemplate, CheckTable) {
    for (const Case& c : kCases) {
        AnswerTemplate::Checked got = AnswerTemplate::check(c.templ, c.typed);
        EXPECT_EQ(got.answer, c.answer) << c.templ << " / " << c.typed;
        EXPECT_EQ(got.mismatch, c.mismatch) << c.templ << " / " << c.typed;
    }
}

TEST(AnswerTemplate, LengthCountsCharactersNotBytes) {
    EXPECT_EQ(AnswerTemplate::length("ЂЂ-ЂЂ"), 5u);
    EXPECT_EQ(AnswerTemplate::length(""), 0u);
    EXPECT_EQ(AnswerTemplate::length("Кот"), 3u);
}

TEST(AnswerTemplate, FreePositionsShowAsQuestionMarksAndComeBack) {
    EXPECT_EQ(AnswerTemplate::shown("ЂЂ-ЂЂ"), "?\?-??");
    EXPECT_EQ(AnswerTemplate::shown("АБ-ВГ"), "АБ-ВГ");
    // A "?" left at a free position is that position still free; elsewhere it is typed text.
    EXPECT_EQ(AnswerTemplate::unshown("ЂЂ-ЂЂ", "?Б-??"), "ЂБ-ЂЂ");
    EXPECT_EQ(AnswerTemplate::unshown("ЂЂ-ЂЂ", "АБ???"), "АБ?ЂЂ");
    EXPECT_EQ(AnswerTemplate::unshown("ЂЂ-ЂЂ", "??"), "??");
    // A box left as it was shown keeps the answer "not given".
    EXPECT_EQ(AnswerTemplate::check("ЂЂ-ЂЂ", AnswerTemplate::unshown("ЂЂ-ЂЂ", "?\?-??")).answer,
              "ЂЂ-ЂЂ");
}

}  // namespace
