#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "issue/jc_number.h"
#include "library/issue_download.h"
#include "library/site_catalog.h"
#include "library/zz_number_base.h"
#include "platform/base/key_value_store.h"
#include "platform/base/platform_data_path.h"
#include "settings/jc_options.h"
#include "support/issue_file.h"

namespace {

std::vector<char> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

class IssueDownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testing::TempDir() + "/issue_download";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        PlatformDataPath::setDir(dir);
        KeyValueStore::reopen();
        JCOptions::instance() = JCOptions();
        zzNumberBase::reset();
    }
    void TearDown() override {
        zzNumberBase::reset();
        PlatformDataPath::setDir("");
        KeyValueStore::reopen();
    }
    // The files of the private files directory, the register's database and settings aside.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name != "numbers.db" && name.rfind("settings", 0) != 0) {
                names.push_back(name);
            }
        }
        return names;
    }
    std::string dir;
};

TEST(IssueDownloadNames, AnnouncedNamesAreReducedAndChecked) {
    struct Case {
        std::string announced;
        std::string plain;
        bool issue;
        uint64_t number;
    };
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
        EXPECT_EQ(numbers[2], c.number) << c.announced;
    }
}

TEST(IssueDownloadNames, RefusalsAreTranslated) {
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
    const IssueDownload::Result r = IssueDownload::store(bytes(file), "1-31-4613.znum", read);
    ASSERT_EQ(r.outcome, IssueDownload::Outcome::Stored);
    EXPECT_EQ(r.number, 4613);
    EXPECT_EQ(r.filename, "1-31-4613.znum");
    EXPECT_EQ(files(), std::vector<std::string>{"1-31-4613.znum"});
    std::ifstream in(dir + "/1-31-4613.znum", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file);
    EXPECT_TRUE(zzNumberBase::instance().isExistsOnDisk(4613));
    EXPECT_EQ(zzNumberBase::instance().getDate(4613), "13.02.12");
}

TEST_F(IssueDownloadTest, BadDownloadsChangeNothing) {
    const std::string good = test_support::smallIssueFile("Бесплатный пробный номер", "01.09.07");
    struct Case {
        std::string body;
        std::string name;
        IssueDownload::Outcome outcome;
        std::string message;
    };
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
        const IssueDownload::Result r = IssueDownload::store(bytes(c.body), c.name, read);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_TRUE(files().empty()) << c.name;
        EXPECT_FALSE(zzNumberBase::instance().isExistsOnDisk(2777)) << c.name;
    }
    EXPECT_TRUE(zzNumberBase::instance().getFilesList().empty());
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
