/*
 * Checks that &, =, + and % become percent codes while spaces, other punctuation and high bytes
 * pass unchanged; "%26" becomes "%2526", so text that looks escaped survives decoding.
 */
#include "platform/base/form_text.h"

#include <gtest/gtest.h>

TEST(FormText, EscapesOnlyWhatBreaksAPair) {
    struct Case {
        const char* value;
        const char* sent;
    } cases[] = {
        {"plain", "plain"},
        {"a&b=c+d%e", "a%26b%3Dc%2Bd%25e"},
        {"%26", "%2526"},
        {"with space/?#", "with space/?#"},
        {"\xD0\x9F\xD0\xB0", "\xD0\x9F\xD0\xB0"},  // other bytes stay as they are
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormText::escape(c.value), c.sent) << c.value;
    }
}
