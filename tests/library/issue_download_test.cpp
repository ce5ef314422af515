/*
 * Exercises the way an issue gets from the site to the phone: the name announced with a reply is
 * reduced and parsed, the reply is stored as a file and registered, or it is turned down with a
 * message for the user. The storing tests share a fixture that points the environment at an
 * emptied directory and loads a register there on first use, so the directory has to be set before
 * the register is asked for. The catalog tests need no fixture, since they parse replies held in
 * memory and look at the resulting list and error code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "issue/jc_number.h"
#include "library/issue_download.h"
#include "library/site_catalog.h"
#include "library/zz_number_base.h"
#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "platform/base/platform_data_path.h"
#include "platform/base/usual.h"
#include "settings/jc_options.h"
#include "support/issue_file.h"

namespace {

// Copies by iterator range, so the length is that of the string and zero bytes inside an issue
// file survive. Cyrillic text goes through as its UTF-8 bytes.
std::vector<char> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Member order matters here: installed is built from environment, so it must be declared after it,
// and it is destroyed before it. The register in base_ comes last and so is gone before either of
// them.
class IssueDownloadTest : public ::testing::Test {
  protected:
    IssueDownloadTest() : installed(environment) {}
    void SetUp() override {
        dir = testing::TempDir() + "/issue_download";
        // The directory name is the same for each test of the fixture, so files left by an earlier
        // test or run would turn up in files() and in the register's scan.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        environment.data.set(dir);
        // The store is reopened only after the data directory has been set, and the options are
        // reset after that. In the other order they would be set up against the previous
        // directory.
        Environment::current().reopenKeyValueStore();
        JCOptions::instance() = JCOptions();
    }
    void TearDown() override {
        // TearDown runs before the members are destroyed, so the Scope is still in place while the
        // store is moved off the test's directory.
        environment.data.set("");
        Environment::current().reopenKeyValueStore();
    }
    Environment environment;
    Environment::Scope installed;
    // The test's register, loaded on first use (with the files directory of the test).
    zzNumberBase& numbers() { return base_.loaded(nullptr); }
    // The files of the private files directory, the register's database and settings aside.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            // A result of 0 from rfind with start position 0 means the name begins with
            // "settings", whatever follows. The database must match its full name, so a stray
            // "numbers.db.tmp" would be listed and fail a test.
            if (name != "numbers.db" && name.rfind("settings", 0) != 0) {
                names.push_back(name);
            }
        }
        return names;
    }
    std::string dir;

  private:
    // Built together with the fixture, before SetUp has chosen the directory. That works because
    // loading is put off until numbers() is called, which therefore must not happen before SetUp
    // is done.
    zzNumberBase base_{JCOptions::instance()};
};

TEST(IssueDownloadNames, AnnouncedNamesAreReducedAndChecked) {
    struct Case {
        std::string announced;
        std::string plain;
        bool issue;
        uint64_t number;
    };
    // Both kinds of slash end a directory part, so "C:\dl\33-306-2777.znum" becomes
    // "33-306-2777.znum" and parses to 33, 306, 2777. A name passes with exactly three numbers,
    // the last above zero, and ".znum" at its very end. The 19-digit number would still fit in 64
    // bits, so its refusal shows a limit tighter than the type's.
    const std::vector<Case> cases = {
        {"1-31-4613.znum", "1-31-4613.znum", true, 4613},
        {"../../etc/1-31-4613.znum", "1-31-4613.znum", true, 4613},
        {"C:\\dl\\33-306-2777.znum", "33-306-2777.znum", true, 2777},
        {"/", "", false, 0},
        {"", "", false, 0},
        {"1-31.znum", "1-31.znum", false, 0},
        {"1-31-4613", "1-31-4613", false, 0},
        {"1-31-0.znum", "1-31-0.znum", false, 0},
        {"1-31-46x3.znum", "1-31-46x3.znum", false, 0},
        {"1-31-4613.znum.sh", "1-31-4613.znum.sh", false, 0},
        {"-31-4613.znum", "-31-4613.znum", false, 0},
        {"1-2-3-4.znum", "1-2-3-4.znum", false, 0},
        {"1-2-1234567890123456789.znum", "1-2-1234567890123456789.znum", false, 0},
        {".znum", ".znum", false, 0},
    };
    for (const Case& c : cases) {
        const std::string plain = IssueDownload::plainFileName(c.announced);
        EXPECT_EQ(plain, c.plain) << c.announced;
        ZUBFilesListItem::Numbers numbers{};
        EXPECT_EQ(IssueDownload::parseIssueFileName(plain, numbers), c.issue) << c.announced;
        // A refused name must leave 0 as the third number. For "1-31-4613.znum.sh" that means the
        // 4613 seen on the way may not be left behind.
        EXPECT_EQ(numbers[2], c.number) << c.announced;
    }
}

TEST(IssueDownloadNames, RefusalsAreTranslated) {
    // Known codes become Russian texts, while an unknown one such as NEW_CODE is shown as it came,
    // so the user can still report it. Replies without a code, including an empty body, share one
    // general message.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<VyrNet><message error=\"FILE_NOT_FOUND\"/></VyrNet>", "На сайте нет такого номера"},
        {"<VyrNet><message error=\"NOT_AUTH\"/></VyrNet>", "Ошибка авторизации"},
        {"<VyrNet><message error=\"NEW_CODE\"/></VyrNet>", "NEW_CODE"},
        {"<VyrNet><message/></VyrNet>", "Сайт не прислал файл номера"},
        {"not xml at all", "Сайт не прислал файл номера"},
        {"", "Сайт не прислал файл номера"},
    };
    for (const auto& [body, message] : cases) {
        EXPECT_EQ(IssueDownload::refusalMessage(bytes(body)), message) << body;
    }
}

TEST_F(IssueDownloadTest, AGoodFileIsStoredAndRegistered) {
    const std::string file =
        test_support::smallIssueFile("Звюк - Японские кроссворды. Цветные", "13.02.12");
    JCNumber read;
    const IssueDownload::Result r =
        IssueDownload::store(numbers(), bytes(file), "1-31-4613.znum", read);
    ASSERT_EQ(r.outcome, IssueDownload::Outcome::Stored);
    EXPECT_EQ(r.number, 4613);
    EXPECT_EQ(r.filename, "1-31-4613.znum");
    // Comparing the whole listing also proves that no temporary or partial file remains beside the
    // stored one.
    EXPECT_EQ(files(), std::vector<std::string>{"1-31-4613.znum"});
    std::ifstream in(dir + "/1-31-4613.znum", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file);
    EXPECT_TRUE(numbers().isExistsOnDisk(4613));
    // The date can only come from the issue's contents, since the announced name carries just the
    // three numbers.
    EXPECT_EQ(numbers().getDate(4613), "13.02.12");
}

TEST_F(IssueDownloadTest, BadDownloadsChangeNothing) {
    const std::string good = test_support::smallIssueFile("Бесплатный пробный номер", "01.09.07");
    struct Case {
        std::string body;
        std::string name;
        IssueDownload::Outcome outcome;
        std::string message;
    };
    // The name is judged first. With none left, as for "" or "../", the body is taken for a
    // refusal message even when it is a good issue. A name that does not parse is refused next,
    // and only then do the contents count: garbage or a file cut in half is Unreadable, with no
    // message text.
    const std::vector<Case> cases = {
        {"<VyrNet><message error=\"FILE_NOT_FOUND\"/></VyrNet>", "",
         IssueDownload::Outcome::Refused, "На сайте нет такого номера"},
        {good, "", IssueDownload::Outcome::Refused, "Сайт не прислал файл номера"},
        {good, "../", IssueDownload::Outcome::Refused, "Сайт не прислал файл номера"},
        {good, "readme.txt", IssueDownload::Outcome::Refused,
         "Сайт прислал файл с неверным именем"},
        {good, "33-306.znum", IssueDownload::Outcome::Refused,
         "Сайт прислал файл с неверным именем"},
        {"garbage", "33-306-2777.znum", IssueDownload::Outcome::Unreadable, ""},
        {good.substr(0, good.size() / 2), "33-306-2777.znum", IssueDownload::Outcome::Unreadable,
         ""},
    };
    for (const Case& c : cases) {
        JCNumber read;
        const IssueDownload::Result r =
            IssueDownload::store(numbers(), bytes(c.body), c.name, read);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        // Checked after each row because the rows share one register and directory: what one bad
        // download left behind would otherwise be blamed on a later one.
        EXPECT_TRUE(files().empty()) << c.name;
        EXPECT_FALSE(numbers().isExistsOnDisk(2777)) << c.name;
    }
    EXPECT_TRUE(numbers().getFilesList().empty());
}

// Asked for 777 and answered under another issue's name: an issue on the phone is never
// replaced, and neither is one that was not asked for stored.
TEST_F(IssueDownloadTest, AReplyUnderAnotherNameReplacesNothing) {
    const std::string mine = test_support::smallIssueFile("Мой номер", "01.01.12");
    JCNumber read;
    ASSERT_EQ(IssueDownload::store(numbers(), bytes(mine), "1-1-100.znum", read).outcome,
              IssueDownload::Outcome::Stored);
    const std::string other = test_support::smallIssueFile("Чужой номер", "02.02.12");
    struct Case {
        const char* announced;
        std::vector<int64_t> asked;
        IssueDownload::Outcome outcome;
        std::string message;
    };
    // The asked numbers are checked before the phone's own: issue 100 with {777} asked gets the
    // "not the one requested" message although it is also present. An empty list skips that check,
    // and in a longer one a single match is enough, so 777 passes with {776, 777}.
    const std::vector<Case> cases = {
        {"1-1-100.znum",
         {777},
         IssueDownload::Outcome::Refused,
         "Сайт прислал не тот номер, который был запрошен"},
        {"1-1-100.znum",
         {},
         IssueDownload::Outcome::Refused,
         "Сайт прислал номер, который уже есть на телефоне"},
        {"1-1-100.znum",
         {100},
         IssueDownload::Outcome::Refused,
         "Сайт прислал номер, который уже есть на телефоне"},
        {"1-1-778.znum",
         {777},
         IssueDownload::Outcome::Refused,
         "Сайт прислал не тот номер, который был запрошен"},
        {"1-1-777.znum", {776, 777}, IssueDownload::Outcome::Stored, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announced);
        const IssueDownload::Result r =
            IssueDownload::store(numbers(), bytes(other), c.announced, read, c.asked);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.message, c.message);
        // Read back after each row, the stored one included, so that both the bytes and the
        // registered title of issue 100 are shown to be untouched.
        std::ifstream in(dir + "/1-1-100.znum", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), mine);
        EXPECT_EQ(numbers().getTitle(100), "Мой номер");
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/1-1-778.znum"));
    EXPECT_TRUE(numbers().isExistsOnDisk(777));
}

// A catalog reply is cut to what the list can show: titles and dates to their lengths, the
// issues to their number, and a reply of countless tiny elements to its start.
TEST(SiteCatalogParse, RepliesAreCutToTheLimits) {
    const std::string longTitle(20'000'000, 'T');
    // The first issue has no name and so takes the overlong series title, while its date of 100
    // digits is cut separately. The second has its own name of 200 letters at two bytes each,
    // which shows that the limit counts characters and not bytes.
    std::string title = "<s title=\"" + longTitle + "\"><n n3=\"1\" date=\"" +
                        std::string(100, '1') + "\"/><n n3=\"2\" name=\"";
    for (int i = 0; i < 200; ++i) {
        title += "Я";
    }
    title += "\"/></s>";
    std::string many = "<s title=\"S\">";
    // Numbered from 1 upwards, so the last issue kept has a number equal to the count kept. That
    // proves the start of the list survives and not its end.
    for (size_t i = 1; i <= 200'000; ++i) {
        many += "<n n3=\"" + std::to_string(i) + "\"/>";
    }
    many += "</s>";
    // Tiny elements without issue numbers before the issues: past the markup budget the
    // reply is not read, and the issues there are not listed.
    std::string junk = "<s title=\"S\">";
    for (size_t i = 0; i < SiteCatalog::kMaxMarkup; ++i) {
        junk += "<j/>";
    }
    junk += "<n n3=\"5\"/></s>";
    const std::string early = "<s title=\"S\"><n n3=\"4\"/></s>";

    const SiteCatalog titles = SiteCatalog::parse(bytes("<c>" + title + "</c>"));
    ASSERT_EQ(titles.issues.size(), 2u);
    EXPECT_EQ(titles.issues[0].title, longTitle.substr(0, SiteCatalog::kMaxTitleChars));
    EXPECT_EQ(titles.issues[0].date, std::string(SiteCatalog::kMaxDateChars, '1'));
    EXPECT_EQ(Usual::uStrlen(titles.issues[1].title), SiteCatalog::kMaxTitleChars);

    const SiteCatalog issues = SiteCatalog::parse(bytes("<c>" + many + "</c>"));
    ASSERT_EQ(issues.issues.size(), SiteCatalog::kMaxIssues);
    EXPECT_EQ(issues.issues.back().numbers[2], SiteCatalog::kMaxIssues);

    // Issue 4 stands before the junk and issue 5 behind it. Running out of budget keeps what has
    // been read so far instead of dropping the whole reply.
    const SiteCatalog cut = SiteCatalog::parse(bytes("<c>" + early + junk + "</c>"));
    ASSERT_EQ(cut.issues.size(), 1u);
    EXPECT_EQ(cut.issues[0].numbers[2], 4u);
}

TEST(SiteCatalogParse, SeriesAndIssuesInDocumentOrder) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><list>"
        "<s title=\"Бесплатный пробный номер\">"
        "<n n1=\"33\" n2=\"306\" n3=\"2777\" name=\"\" date=\"01.09.07\"/>"
        "<n n1=\"34\" n2=\"307\" n3=\"2800\" name=\"Другое имя\" date=\"01.10.07\"/>"
        "<n n1=\"1\" n2=\"2\" n3=\"0\" name=\"без номера\" date=\"01.10.07\"/>"
        "</s><!-- a comment -->"
        "<s title=\"Звюк\"><n n1=\"1\" n2=\"31\" n3=\"4613\" name=\"Звюк - Цветные\" "
        "date=\"13.02.12\"/></s>"
        "</list>";
    // Four issues are sent and three are listed: the one with n3 of 0 is dropped without an error.
    // The XML comment between the two series does not disturb the order.
    const SiteCatalog c = SiteCatalog::parse(bytes(xml));
    EXPECT_TRUE(c.errorCode.empty());
    ASSERT_EQ(c.issues.size(), 3u);
    EXPECT_EQ(c.issues[0].title, "Бесплатный пробный номер");  // empty name: the series title
    EXPECT_EQ(c.issues[0].numbers, (ZUBFilesListItem::Numbers{33, 306, 2777}));
    EXPECT_EQ(c.issues[1].title, "Другое имя");
    EXPECT_EQ(c.issues[2].title, "Звюк - Цветные");
    EXPECT_EQ(c.issues[2].date, "13.02.12");
}

TEST(SiteCatalogParse, RefusalsAndJunk) {
    // The code is handed on untranslated, unlike in refusalMessage. A junk reply yields an empty
    // code and an empty list, so an empty code alone does not mean that a catalog was received.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<VyrNet><message error=\"NOT_AUTH\"/></VyrNet>", "NOT_AUTH"},
        {"<VyrNet><message error=\"ZZ_WRONG\"/></VyrNet>", "ZZ_WRONG"},
        {"<VyrNet/>", ""},
        {"<html><body>502</body></html>", ""},
        {"not xml", ""},
        {"", ""},
    };
    for (const auto& [body, code] : cases) {
        const SiteCatalog c = SiteCatalog::parse(bytes(body));
        EXPECT_EQ(c.errorCode, code) << body;
        EXPECT_TRUE(c.issues.empty()) << body;
    }
}

}  // namespace
