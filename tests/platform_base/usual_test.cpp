/*
 * Pins down the text helpers (splitting, Windows-1251 conversion, counting and cutting Unicode
 * text, letter case, number parsing) and the directory that holds the user's data. Most tests walk
 * a table of inputs and expected results and stream the input or the row's name into the message,
 * so that a failing row can be told apart. Encoding to 1251 is covered in two forms: a lossy one
 * that yields a byte even for foreign characters, and a checked one that refuses the whole text.
 * The directory test changes process-wide state, so it installs its own Environment and removes
 * its variable and folders at the end.
 */
#include "platform/base/usual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/base/environment.h"
#include "platform/base/platform_data_path.h"
#include "platform/base/text_cut.h"

namespace {

using Strings = std::vector<std::string>;

// A separator closes a part, and what follows the last separator counts only if it is not empty.
// So "a," gives one part and "," gives one empty part, while ",a" keeps the empty part in front.
TEST(UsualSplit, EdgeCases) {
    const struct {
        std::string text;
        Strings parts;
    } cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a"}},
        {",a", {"", "a"}},
        {"", {}},
        {",", {""}},
        {"abc", {"abc"}},
        {"0-255-65280", {"0", "255", "65280"}},
    };
    for (const auto& c : cases) {
        // Only the row of numbers contains '-', so it is split there; the other rows are split at
        // the comma.
        const char sep = c.text.find('-') != std::string::npos ? '-' : ',';
        EXPECT_EQ(Usual::split(c.text, sep), c.parts) << c.text;
    }
}

TEST(Usual1251, DecodesThroughTheTable) {
    EXPECT_EQ(Usual::from1251("\xC0\xE1\xA8\xB8"), "АбЁё");
    // Byte 0x98 has no character in 1251, so it decodes to U+FFFD, written here as its three UTF-8
    // bytes.
    EXPECT_EQ(Usual::from1251("\x98"), "\xEF\xBF\xBD");
    EXPECT_EQ(Usual::from1251("\xB9"), "№");
    EXPECT_EQ(Usual::from1251("ab\0cd"), "ab");
    // A field without a zero byte ends at its length.
    EXPECT_EQ(Usual::from1251("\xC0\xC1\xC2", 2), "АБ");
    for (int b = 0; b < 128; ++b) {
        EXPECT_EQ(Usual::cp1251_unicode[b], b);
    }
}

TEST(Usual1251, EncodesFirstMatchOrLowSevenBits) {
    EXPECT_EQ(Usual::to1251string("Ёж-1"), "\xA8\xE6\x2D\x31");
    EXPECT_EQ(Usual::uChar2cp1251(0xFFFD), 0x98);
    EXPECT_EQ(Usual::uChar2cp1251(0x0410), 0xC0);
    // U+0101 is not in the table, so its low seven bits are taken: 0x0101 & 0x7F is 0x01.
    EXPECT_EQ(Usual::uChar2cp1251(0x0101), 0x01);
    // U+0100 becomes the zero byte, which ends the text.
    EXPECT_EQ(Usual::to1251string("ab\xC4\x80"
                                  "cd"),
              "ab");
    // The caller supplies the buffer. It must hold the encoded bytes and the closing zero, here
    // three bytes, and the std::string below needs that zero to find the end.
    char out[8];
    Usual::to1251("Яz", out);
    EXPECT_EQ(std::string(out), "\xDFz");
    // Every byte of the code page survives a round trip, except the zero byte.
    for (int b = 1; b < 256; ++b) {
        // 0x98 comes back as well: it decodes to U+FFFD, and the table search leads from there to
        // 0x98 again.
        const char in[2] = {static_cast<char>(b), 0};
        EXPECT_EQ(Usual::to1251string(Usual::from1251(in)), std::string(in)) << b;
    }
}

// One foreign character is enough to refuse a text: "Müller" fails for its ü alone. U+FFFD is
// refused too, although uChar2cp1251 has byte 0x98 for it, because broken input decodes to the
// same value.
TEST(Usual1251, CheckedEncodingRefusesWhatTheCodePageLacks) {
    const struct {
        const char* text;
        bool fits;
        std::string bytes;
    } cases[] = {
        {"", true, ""},
        {"Ёж-1 №€", true, "\xA8\xE6-1 \xB9\x88"},
        {"漢字-漢字", false, ""},
        {"😀😀-😀😀", false, ""},
        {"pässwörd", false, ""},
        {"Müller", false, ""},
        {"ab\xC4\x80"
         "cd",
         false, ""},                  // U+0100: its low seven bits would be the zero byte
        {"\xEF\xBF\xBD", false, ""},  // U+FFFD, what broken bytes decode to
        {"ab\xFF", false, ""},        // broken UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The old content shows that a refused text empties the output instead of leaving it
        // untouched or half filled.
        std::string out = "old";
        EXPECT_EQ(Usual::encode1251(c.text, out), c.fits);
        EXPECT_EQ(out, c.bytes);
        EXPECT_EQ(Usual::fits1251(c.text), c.fits);
    }
    // The explicit length keeps the zero byte inside the string; without it the text would end at
    // "a" and fit.
    EXPECT_FALSE(Usual::fits1251(std::string("a\0b", 3)));
    // No length limit, unlike the working buffer of to1251string.
    std::string out;
    ASSERT_TRUE(Usual::encode1251(std::string(5000, 'x') + "я", out));
    EXPECT_EQ(out, std::string(5000, 'x') + "\xFF");
}

TEST(UsualUnicode, CountsReplacesAndUppercases) {
    EXPECT_EQ(Usual::uStrlen("Ёжик"), 4u);
    EXPECT_EQ(Usual::uStrlen(""), 0u);
    EXPECT_EQ(Usual::str2Uppercase("ёжик hello"), "ЁЖИК hello");
    EXPECT_EQ(Usual::str2Uppercase("аяАЯ09"), "АЯАЯ09");
    EXPECT_EQ(Usual::uStringReplaceChar(0x0402, '?', "АЂБ"), "А?Б");
    EXPECT_EQ(Usual::str2unicode("a№😀"), (std::vector<uint32_t>{'a', 0x2116, 0x1F600}));
    EXPECT_EQ(Usual::uChar2string(0x1F600), "😀");
    EXPECT_EQ(Usual::uChar2string(0x0401), "Ё");
    // Malformed bytes never throw or read past the text.
    EXPECT_EQ(Usual::str2unicode("\xD0"), (std::vector<uint32_t>{0xFFFD}));
    // Each byte that starts no valid sequence counts as one character, so the two bad bytes and
    // the letter make three.
    EXPECT_EQ(Usual::uStrlen("\xFF\xFE"
                             "a"),
              3u);
}

// Cutting and counting agree on every text, also on bytes that are not UTF-8: a cut to n
// characters counts n (or the whole text), its decode is the start of the whole text's decode,
// and a cut to a byte budget never ends inside a character.
TEST(UsualUnicode, CutsAndCountsAgreeOnBadBytes) {
    const struct {
        const char* name;
        std::string text;
        unsigned chars;
    } cases[] = {
        {"Russian", "Ёжик в тумане", 13},
        {"0xFF", std::string(70, '\xFF'), 70},
        {"stray continuation bytes", std::string(70, '\xBF'), 70},
        {"0xFF and 0xBF", "\xFF\xBF\xFF\xBF", 4},
        {"letter and stray bytes", "Ё\xBF\xBFж", 4},
        {"cut sequence", "\xD0", 1},
        {"cut three-byte sequence", "\xE2\x84", 2},
        {"overlong", "\xC0\x80", 2},
        {"surrogate", "\xED\xA0\x80", 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
        {"four bytes", "a😀b", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Usual::uStrlen(c.text), c.chars);
        const std::vector<uint32_t> whole = Usual::str2unicode(c.text);
        ASSERT_EQ(whole.size(), c.chars);
        // Running one past the character count also covers a limit longer than the text, where the
        // cut is the whole text.
        for (size_t n = 0; n <= c.chars + 1; ++n) {
            const std::string cut = TextCut::prefix(c.text, n);
            EXPECT_EQ(Usual::uStrlen(cut), std::min<size_t>(n, c.chars)) << n;
            const std::vector<uint32_t> start = Usual::str2unicode(cut);
            EXPECT_TRUE(std::equal(start.begin(), start.end(), whole.begin())) << n;
        }
        for (size_t bytes = 0; bytes <= c.text.size(); ++bytes) {
            const std::string cut = TextCut::bytePrefix(c.text, bytes);
            EXPECT_LE(cut.size(), bytes);
            // A cut inside a character would show up here: "a😀b" cut to three bytes must give "a",
            // since half an emoji would decode to U+FFFD where the whole text has U+1F600.
            const std::vector<uint32_t> start = Usual::str2unicode(cut);
            EXPECT_TRUE(std::equal(start.begin(), start.end(), whole.begin())) << bytes;
        }
    }
}

// The letters are U+0410 to U+044F plus Ё (U+0401) and ё (U+0451), which lie outside that run.
// U+0450 sits between the run and ё and is still no letter. A character that is not a Russian
// letter comes back from upperRus unchanged.
TEST(UsualLetters, RussianLettersOnly) {
    const struct {
        uint32_t c;
        bool letter;
        uint32_t upper;
    } cases[] = {
        {0x0401, true, 0x0401},  {0x0410, true, 0x0410}, {0x044F, true, 0x042F},
        {0x0430, true, 0x0410},  {0x0451, true, 0x0401}, {0x040F, false, 0x040F},
        {0x0450, false, 0x0450}, {'a', false, 'a'},      {0x0402, false, 0x0402},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Usual::isRusLetter(c.c), c.letter) << std::hex << c.c;
        EXPECT_EQ(Usual::upperRus(c.c), c.upper) << std::hex << c.c;
    }
}

TEST(UsualNumbers, ParseAndPrint) {
    const struct {
        const char* text;
        long value;
    } longs[] = {{"42", 42}, {"  -17x", -17}, {"+5", 5}, {"abc", 0}, {"", 0}, {"12-34", 12}};
    for (const auto& c : longs) {
        EXPECT_EQ(Usual::str2long(c.text), c.value) << c.text;
    }
    EXPECT_EQ(Usual::long2str(0), "0");
    EXPECT_EQ(Usual::long2str(2777), "2777");

    const struct {
        const char* text;
        unsigned long n[3];
    } triples[] = {
        {"3-12-417", {3, 12, 417}}, {"1..2", {1, 0, 2}},
        {"2020", {2020, 0, 0}},     {"", {0, 0, 0}},
        {"1-2-3-4", {1, 2, 3}},     {"33-306-2777.znum", {33, 306, 2777}},
    };
    for (const auto& c : triples) {
        // The nines show that numbers absent from the text are set to zero: "2020" must give 2020,
        // 0, 0 and not 2020, 9, 9.
        unsigned long n[3] = {9, 9, 9};
        Usual::string2array3(c.text, n);
        EXPECT_EQ(n[0], c.n[0]) << c.text;
        EXPECT_EQ(n[1], c.n[1]) << c.text;
        EXPECT_EQ(n[2], c.n[2]) << c.text;
    }
}

TEST(PlatformDataPath, ConfigurableAndCreatedOnDemand) {
    const auto dir = std::filesystem::temp_directory_path() / "kletka_path_test" / "inner";
    // Removing the parent leaves two levels missing, so getPath has to create both of them.
    std::filesystem::remove_all(dir.parent_path());
    Environment environment;
    Environment::Scope installed(environment);
    environment.data.set(dir.string());
    EXPECT_EQ(PlatformDataPath::getPath("12-345.znum"), dir.string() + "/12-345.znum");
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // It holds the login and the sealed password: the user's alone.
    EXPECT_EQ(std::filesystem::status(dir).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    environment.data.set(dir.string() + "/");
    EXPECT_EQ(PlatformDataPath::getPath("x"), dir.string() + "/x");
    // Without a setting the directory follows XDG_DATA_HOME.
    const std::string xdg = dir.parent_path().string();
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    // An empty setting counts as no setting, which lets the variable set just above decide the
    // directory.
    environment.data.set("");
    EXPECT_EQ(PlatformDataPath::getDir(), xdg + "/kletka/");
    EXPECT_TRUE(std::filesystem::is_directory(xdg + "/kletka"));
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
