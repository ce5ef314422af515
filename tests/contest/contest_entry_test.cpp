/*
 * Checks how a contest entry is assembled from an opened issue and the reader's profile, and how
 * the site's reply is turned into text for display. The entry tests write a page file, open it as
 * an issue, fill cells and settings, then call `build` and inspect the fields and files it
 * produced. Profile values go through the process-wide `JCOptions` instance, so a test sets them
 * before building. The reply and type-name tests need neither issue nor profile and call static
 * functions on literal input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contest/contest_entry.h"
#include "contest_fixture.h"
#include "issue/jc_number.h"
#include "settings/jc_options.h"

namespace {

using contest_test::ContestTest;
using contest_test::XmlPage;

class ContestEntryTest : public ContestTest {
  protected:
    // The profile with a password that needs escaping, the purse and the way to pay.
    void fillProfile() {
        // Qualified because this class's own `fillProfile` hides the inherited one; an unqualified
        // call with an argument would not compile.
        ContestTest::fillProfile("secret&1");
        JCOptions& o = JCOptions::instance();
        o.setString(OptionKeys::kWmydStr, "+79990001122");
        o.setInt(OptionKeys::kPay, 2);
    }
    // Three 2 x 2 pages: a letter page with every contest cell filled, a letter page whose
    // cells of А and Б are still empty, and a page without contest.
    void openThreePages(bool realtime = false) {
        XmlPage a;
        a.name = "ЂЂ-ЂЂ";
        a.konkurs = 2;
        a.ciphers = "0000010000010101";
        a.letters = "АБВГ";
        a.realtime = realtime;
        // The copy takes over `realtime` as well; page `c` is built from scratch, so it has to be
        // given the flag itself.
        XmlPage b = a;
        XmlPage c;
        c.name = "Кот";
        c.realtime = realtime;
        writeFile("pages.xml", contest_test::pagesXml({a, b, c}));
        openIssue("12-3-45.znum", "pages.xml");
        JCNumber& n = issue();
        for (int x = 0; x < 2; ++x) {
            for (int y = 0; y < 2; ++y) {
                n.pages[0].setFieldSingle(x, y, 1);
            }
        }
        n.pages[0].commit();
        // Just the two cells with y = 1 are set; those with y = 0 keep their initial state. This
        // page also gets no answer, which is why `a2` is expected empty.
        n.pages[1].setFieldSingle(0, 1, 1);
        n.pages[1].setFieldSingle(1, 1, 1);
        n.pages[1].commit();
        n.setPageAnswer(0, "АБ-ВГ");
    }
};

TEST_F(ContestEntryTest, FieldsOfThreePagesSendOnlyTheLettersFound) {
    fillProfile();
    openThreePages();
    ContestEntry entry;
    ASSERT_TRUE(ContestEntry::build(issue(), JCOptions::instance(), entry));
    // The whole map is compared, so an extra key fails as surely as a missing one: there must be
    // no `l1` beside the answered first page and no `l3` for the page without contest. The
    // password is expected raw, with its "&", so any escaping has to happen after `build`.
    const std::map<std::string, std::string> expected = {
        {"type", "spec"},
        {"number", "12"},
        {"pay", "2"},
        {"fio", "Иванов Иван"},
        {"email", "ivan@example.org"},
        {"address", "Москва"},
        {"login", "ivan"},
        {"pass", "secret&1"},
        {"wmyd", "+79990001122"},
        {"a1", "АБ-ВГ"},
        {"a2", ""},
        {"a3", ""},
        {"l2", "АБ"},
    };
    EXPECT_EQ(entry.fields, expected);
    EXPECT_TRUE(entry.files.empty());
}

TEST_F(ContestEntryTest, RealTimeIssueSendsItsHistoryFile) {
    fillProfile();
    openThreePages(true);
    ContestEntry entry;
    ASSERT_TRUE(ContestEntry::build(issue(), JCOptions::instance(), entry));
    // Fatal on purpose: `at("rt")` below would throw if the file were missing.
    ASSERT_EQ(entry.files.size(), 1u);
    EXPECT_EQ(entry.files.at("rt"), issue().solutionPath + ".rt");
    EXPECT_EQ(entry.files.at("rt"), dataDir + "/12-3-45.zjs.rt");
}

TEST_F(ContestEntryTest, AnyEmptyProfileSettingStopsTheEntry) {
    openThreePages();
    for (const ContestEntry::ProfileField& p : ContestEntry::profileFields()) {
        if (!p.required) {
            continue;
        }
        // Refilled on each round to restore the setting blanked in the round before, so every
        // failure comes from one empty setting alone.
        fillProfile();
        JCOptions::instance().setString(p.key, "");
        ContestEntry entry;
        EXPECT_FALSE(ContestEntry::build(issue(), JCOptions::instance(), entry)) << p.field;
    }
    // The wallet and the way of payment may stay empty.
    fillProfile();
    JCOptions::instance().setString(OptionKeys::kWmydStr, "");
    ContestEntry entry;
    EXPECT_TRUE(ContestEntry::build(issue(), JCOptions::instance(), entry));
    // An empty wallet is still sent as a field: `at` would throw if the key were left out.
    EXPECT_EQ(entry.fields.at("wmyd"), "");
}

TEST(ContestEntryKind, NamesOfTheContestTypes) {
    const std::pair<int, const char*> cases[] = {{0, "zub"}, {1, "mega"}, {2, "spec"},
                                                 {3, ""},    {7, ""},     {-1, ""}};
    // Numbers outside 0 to 2, negative ones included, give an empty name.
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(ContestEntry::kindName(type), name) << type;
    }
}

// Every reply shows a text: the site's message, what its error code means, or why the reply
// could not be read, never an empty box that reads as neither success nor failure.
TEST(ContestEntryReply, EveryReplyShowsTheMessageTheCodeOrWhyItWasNotRead) {
    auto bytes = [](const std::string& s) { return std::vector<char>(s.begin(), s.end()); };
    const std::string notSite = ContestEntry::unreadableReply("ответ не в формате сайта");
    const std::string noMessage = ContestEntry::unreadableReply("в ответе нет сообщения");
    // An empty message counts as absent, so the code beside it decides; a code without a known
    // text is shown as it stands. The last body is well-formed and has a message, but its padding
    // alone reaches `kMaxReplyBytes` and the tags push it over, so size must win over content.
    const std::pair<std::string, std::string> cases[] = {
        {"<VyrNet><errortext message=\"Заявка принята\"/></VyrNet>", "Заявка принята"},
        {"<?xml version=\"1.0\"?><VyrNet><x/><errortext message=\"Нет\"/></VyrNet>", "Нет"},
        // A reply in the site's code page.
        {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><VyrNet><errortext message=\"" +
             contest_test::cp1251("Заявка принята") + "\"/></VyrNet>",
         "Заявка принята"},
        // The message wins over a code beside it.
        {"<VyrNet><message error=\"NOT_AUTH\"/><errortext message=\"Нет\"/></VyrNet>", "Нет"},
        {"<VyrNet><message error=\"NOT_AUTH\"/></VyrNet>", "Ошибка авторизации"},
        {"<message error=\"NOT_AUTH\"/>", "Ошибка авторизации"},
        {"<VyrNet><errortext message=\"\"/><message error=\"ZZ_WRONG\"/></VyrNet>",
         "Ошибка в Шифре ВырНета"},
        {"<VyrNet><message error=\"NEW_CODE\"/></VyrNet>", "NEW_CODE"},
        {"<VyrNet><errortext/></VyrNet>", noMessage},
        {"<message/>", noMessage},
        {"<Other><errortext message=\"x\"/></Other>", notSite},
        {"<html><head><title>502 Bad Gateway</title></head><body><h1>502</h1></body></html>",
         notSite},
        {"<!DOCTYPE html><html><body><p>Internal Server Error<br></p></body></html>", notSite},
        {"not xml at all", notSite},
        {"<VyrNet><errortext message=\"cut", notSite},
        {"", ContestEntry::unreadableReply("сайт прислал пустой ответ")},
        {"<VyrNet><errortext message=\"big\"/>" + std::string(ContestEntry::kMaxReplyBytes, ' ') +
             "</VyrNet>",
         ContestEntry::unreadableReply("ответ больше 1 МБ")},
    };
    for (const auto& [body, message] : cases) {
        // The body is cut to 80 characters to keep the oversized case from flooding the failure
        // output.
        EXPECT_EQ(ContestEntry::replyMessage(bytes(body)), message) << body.substr(0, 80);
    }
}

}  // namespace
