/*
 * Checks that the table of named keys is consistent with the lookups by script name and browser
 * name, and which keys are characters or repeat while held.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/backend/key_names.h"

namespace {

// The script and browser names lead back to their key; the SDL window's list is checked against
// the same keys beside the window's other tests.
TEST(KeyNames, EveryNameLeadsToItsKey) {
    std::set<KeyCode> named;
    for (const NamedKey& k : namedKeys()) {
        // insert reports false for a code that is already in the set, which catches a key listed
        // twice.
        EXPECT_TRUE(named.insert(k.code).second) << k.script << " is named twice";
        EXPECT_EQ(scriptKey(k.script), k.code) << k.script;
        EXPECT_EQ(browserKey(k.browser), k.code) << k.browser;
        // The second browser name is optional; null means the key has just one.
        if (k.browserAlso != nullptr) {
            EXPECT_EQ(browserKey(k.browserAlso), k.code) << k.browserAlso;
        }
    }
    EXPECT_EQ(scriptKey("hyper"), KeyCode::Other);
    EXPECT_EQ(browserKey("F5"), KeyCode::Other);
}

TEST(KeyNames, LettersAndDigitsAreCharKeysAndOnlyMovesRepeat) {
    struct Case {
        char c;
        bool isChar;
        char ch;
    };
    for (const Case& t : {Case{'a', true, 'a'}, Case{'Z', true, 'z'}, Case{'7', true, '7'},
                          Case{'+', false, 0}, Case{' ', false, 0}, Case{'\xd0', false, 0}}) {
        // A fresh event for each character shows that a refused one leaves ch at 0 and the code at
        // Other. 'Z' is accepted but stored as 'z'.
        KeyEvent e;
        EXPECT_EQ(charKey(t.c, e), t.isChar) << t.c;
        EXPECT_EQ(e.ch, t.ch) << t.c;
        EXPECT_EQ(e.code, t.isChar ? KeyCode::Char : KeyCode::Other) << t.c;
    }
    std::set<KeyCode> repeating;
    for (const NamedKey& k : namedKeys()) {
        if (repeatsWhileHeld(k.code)) {
            repeating.insert(k.code);
        }
    }
    // Comparing whole sets also fails when a further named key starts to repeat.
    EXPECT_EQ(repeating, (std::set<KeyCode>{KeyCode::Left, KeyCode::Right, KeyCode::Up,
                                            KeyCode::Down, KeyCode::Plus, KeyCode::Minus}));
    EXPECT_FALSE(repeatsWhileHeld(KeyCode::Char));
}

}  // namespace
