#pragma once
#include <string>

// The answer template of a contest page: its name text, one character per character of the
// answer. The character U+0402 marks a free position; every other character must be typed as
// it stands.
class AnswerTemplate {
  public:
    AnswerTemplate() = delete;

    // What became of a typed answer.
    struct Checked {
        std::string answer;     // what is stored: the typed text in capitals, or empty
        bool mismatch = false;  // a fixed character was typed otherwise (the user is told)
    };

    // Turns the Russian small letters of `typed` to capitals and compares it with the
    // template character by character: another length empties the answer silently; another
    // character at a fixed position empties it with `mismatch` set.
    static Checked check(const std::string& templ, const std::string& typed);
    // The text as a box shows it: every free-position mark becomes "?".
    static std::string shown(const std::string& text);
    // The typed text with every "?" at a free position of the template turned back into the
    // free-position mark (a box shows free positions as "?"); other lengths are left as typed.
    static std::string unshown(const std::string& templ, const std::string& typed);
    // Characters (not bytes) of the template.
    static unsigned length(const std::string& templ);
};
