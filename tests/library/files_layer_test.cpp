#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "../support/issue_file.h"
#include "../support/local_server.h"
#include "../support/main_queue_wait.h"
#include "../support/screen_fixture.h"
#include "issue/solved_summary.h"
#include "kit/standard_dialog.h"
#include "library/library_context.h"
#include "library/zub_files_layer.h"
#include "library/zub_files_local.h"
#include "library/zub_files_site.h"
#include "library/zz_number_base.h"
#include "platform/base/clock.h"
#include "platform/base/environment.h"
#include "platform/base/http_client.h"
#include "platform/base/message_box.h"
#include "platform/base/platform_data_path.h"
#include "platform/base/whole_file.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/widgets/widget.h"
#include "settings/jc_options.h"

namespace {

// Reads of issue files through the whole-file reader.
std::atomic<int> issueFileReads{0};

ssize_t countingRead(int fd, void* buffer, size_t count) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target);
    if (n > 0 && std::string_view(target, static_cast<size_t>(n)).ends_with(".znum")) {
        ++issueFileReads;
    }
    return ::read(fd, buffer, count);
}

// A site on 127.0.0.1 that answers every download with `file` as 1-31-4613.znum; it stops when
// it goes.
class DownloadSite {
  public:
    explicit DownloadSite(std::string file) : file_(std::move(file)) {
        server_.set_keep_alive_max_count(1);
        server_.Post(
            "/auto/download_mobile.php", [this](const httplib::Request&, httplib::Response& res) {
                res.set_header("Content-Disposition", "attachment; filename=\"1-31-4613.znum\"");
                res.set_content(file_, "application/octet-stream");
            });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) {
            thread_ = test_support::listenInBackground(server_);
        }
    }
    ~DownloadSite() {
        server_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    bool listening() const { return port_ > 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    std::string file_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class FilesLayerTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        JCOptions::instance().setInt(OptionKeys::kButtonSize, 64);
    }
    template <class T>
    T* place(std::unique_ptr<T> layer) {
        layer->setContentSize(Size(480, 400));
        layer->setPosition(0, 0);
        return scene->addChild(std::move(layer));
    }
};

// Unfolding a folder near the bottom of a scrolled list keeps the rows above it where they were.
TEST_F(FilesLayerTest, UnfoldingNearTheBottomKeepsTheTopRow) {
    ZUBFilesLocal* list = place(ZUBFilesLocal::create(game(), library()));
    ZUBFilesListItem& root = list->getRoot();
    for (uint64_t i = 1; i <= 30; ++i) {
        for (uint64_t k = 0; k < 3; ++k) {
            root.appendLeaf("Серия " + std::to_string(100 + i), "01.02.1" + std::to_string(k),
                            {k + 1, i, i * 10 + k});
        }
    }
    list->optimizeTree();
    list->updateTree();
    ASSERT_EQ(list->getItems().size(), 30u);
    list->jumpToBottom();
    const auto worldY = [&](size_t row) {
        return list->getItems()[row]->convertToWorldSpace(Vec2(0, 0)).y;
    };
    const float before = worldY(20);

    root.children[28].toggle();
    list->updateTree();
    ASSERT_EQ(list->getItems().size(), 33u);
    EXPECT_NEAR(worldY(20), before, 1.0f);

    // At the top nothing moves.
    list->jumpToTop();
    const float top = worldY(0);
    root.children[0].toggle();
    list->updateTree();
    EXPECT_NEAR(worldY(0), top, 0.5f);
}

// The site tab asks for the catalog when it is shown, at most once a minute while the list is
// not empty; an error stands alone in the list and is asked again at the next showing.
TEST_F(FilesLayerTest, CatalogIsAskedAtMostOnceAMinute) {
    std::atomic<int> catalogs{0};
    std::atomic<bool> fail{false};
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    server.Post(
        "/auto/price_list_auth.php", [&](const httplib::Request& req, httplib::Response& res) {
            ++catalogs;
            EXPECT_EQ(req.body.rfind("ext=znum&zz=", 0), 0u);
            if (fail) {
                res.set_content("<VyrNet><message error=\"NOT_AUTH\"/></VyrNet>", "text/xml");
                return;
            }
            res.set_content(
                "<c><s title=\"Бесплатный пробный номер\">"
                "<n n1=\"33\" n2=\"306\" n3=\"2777\" name=\"\" date=\"01.09.07\"/>"
                "<n n1=\"34\" n2=\"307\" n3=\"2800\" name=\"\" date=\"01.10.07\"/></s></c>",
                "text/xml");
        });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread = test_support::listenInBackground(server);
    library().site.set("http://127.0.0.1:" + std::to_string(port));
    environment().clock.setVirtual(int64_t{1000000} * 1000000);

    ZUBFilesSite* site = place(ZUBFilesSite::create(game(), library()));
    const auto settle = [] {
        return drainUntil([] { return Environment::current().http().inFlight() == 0; });
    };
    site->update();
    ASSERT_NE(site->getLabel(), nullptr);
    EXPECT_EQ(site->getLabel()->getString(), "Загрузка списка номеров...");
    ASSERT_TRUE(settle());
    EXPECT_EQ(catalogs, 1);
    EXPECT_EQ(site->getLabel(), nullptr);
    EXPECT_EQ(site->getItems().size(), 1u);  // one series folder

    environment().clock.advance(int64_t{59} * 1000000);
    site->update();
    ASSERT_TRUE(settle());
    EXPECT_EQ(catalogs, 1);
    EXPECT_EQ(site->getItems().size(), 1u);

    environment().clock.advance(int64_t{2} * 1000000);
    fail = true;
    site->update();
    ASSERT_TRUE(settle());
    EXPECT_EQ(catalogs, 2);
    ASSERT_NE(site->getLabel(), nullptr);
    EXPECT_EQ(site->getLabel()->getString(), "Ошибка авторизации");
    EXPECT_TRUE(site->getItems().empty());

    // An empty list is asked for again at once.
    fail = false;
    site->update();
    ASSERT_TRUE(settle());
    EXPECT_EQ(catalogs, 3);
    EXPECT_EQ(site->getItems().size(), 1u);

    server.stop();
    thread.join();
}

// The local list with its touch handler in reach of the tests.
class TouchedLocal : public ZUBFilesLocal {
  public:
    using ZUBFilesLayer::onRowTouch;
    using ZUBFilesLocal::ZUBFilesLocal;
};

// An issue file of the library tests in the private files directory, registered in `base`,
// which has had its first scan.
void registerIssue(const std::string& dir, int64_t number, zzNumberBase& base, OpenGame& game) {
    const std::string name = "1-5-" + std::to_string(number) + ".znum";
    std::ofstream(dir + "/" + name, std::ios::binary)
        << test_support::smallIssueFile("Тематический сборник - Зима", "10.01.12");
    ASSERT_EQ(base.addNumber(number, name, &game), 0);
}

// The issue menu takes every touch while it is shown, answers for its issue even after the
// tree was made again (as showing the tab does), and goes with its list (a list made again
// for a new window size) instead of calling it when it is gone.
TEST_F(FilesLayerTest, MenuIsModalAndGoesWithItsList) {
    registerIssue(dataDir, 4613, numbers(), game());
    registerIssue(dataDir, 4614, numbers(), game());
    auto* list =
        static_cast<TouchedLocal*>(place(std::make_unique<TouchedLocal>(game(), library())));
    // A widget over the bottom of the list, as the tab headers are.
    int beneath = 0;
    auto button = Widget::create();
    button->setTouchEnabled(true);
    button->setContentSize(Size(480, 100));
    button->setPosition(240, 50);
    button->addClickEventListener([&](Widget*) { ++beneath; });
    scene->addChild(std::move(button));
    auto showMenu = [&](int64_t number) {
        list->update();
        for (ZUBFilesListItem& leaf : list->getRoot().children.at(0).children) {
            if (static_cast<int64_t>(leaf.numbers[2]) == number) {
                list->onRowTouch(&leaf, TouchEventType::Began);
            }
        }
        director->step(ZUBFilesLayer::kMenuDelay + 0.1f);
        ASSERT_TRUE(StandardDialog::isDialogShown()) << number;
    };
    // Buttons from the top, 64 pixels apart above the middle (400) of the 480 x 800 window.
    const Vec2 deleteNumber(240, 400 + 128), cancel(240, 400 + 64);

    showMenu(4614);
    tap(Vec2(240, 50));
    EXPECT_EQ(beneath, 0) << "a touch went under the menu";
    EXPECT_TRUE(StandardDialog::isDialogShown());
    list->update();  // the tree made again under the menu
    tap(deleteNumber);
    EXPECT_FALSE(StandardDialog::isDialogShown());
    EXPECT_FALSE(numbers().isExistsOnDisk(4614)) << "the issue was not deleted";
    EXPECT_TRUE(numbers().isExistsOnDisk(4613));

    showMenu(4613);
    list->removeFromParent();
    director->step(0);
    EXPECT_FALSE(StandardDialog::isDialogShown()) << "the menu outlived its list";
    tap(cancel);
    tap(Vec2(240, 50));
    EXPECT_EQ(beneath, 1);
}

// A damaged issue file (cut short, or not an issue at all) that the register could not read
// gets a row of its own that names the file and says it cannot be read; a tap tells why it
// does not open, and a long press deletes it like any issue.
TEST_F(FilesLayerTest, DamagedIssueFileRowNamesItAndCanBeDeleted) {
    const std::string whole = test_support::smallIssueFile("Звюк - Цветные", "13.02.12");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"cut short", whole.substr(0, whole.size() / 2)},
                 {"not an issue", std::string(300, '\xFF')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "1-5-4700.znum";
        std::ofstream(dataDir + "/" + name, std::ios::binary) << c.bytes;
        // A register of its own for each case: its first use finds the file.
        zzNumberBase fresh{JCOptions::instance()};
        LibraryContext library([&]() -> zzNumberBase& { return fresh.loaded(&game()); });
        std::vector<std::string> told;
        MessageBox::setHandler(
            [&](const std::string& text, const std::string&) { told.push_back(text); });
        auto* list =
            static_cast<TouchedLocal*>(place(std::make_unique<TouchedLocal>(game(), library)));
        list->update();
        ZUBFilesListItem* row = list->getRoot().findByNumber(4700);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->isFolder());
        EXPECT_EQ(row->title, "Файл 1-5-4700.znum не читается");
        EXPECT_EQ(row->getIcon(fresh), "monitor");

        list->onRowTouch(row, TouchEventType::Began);
        list->onRowTouch(row, TouchEventType::Ended);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].rfind("Файл номера не читается!", 0), 0u) << told[0];

        list->update();
        row = list->getRoot().findByNumber(4700);
        ASSERT_NE(row, nullptr);
        list->onRowTouch(row, TouchEventType::Began);
        director->step(ZUBFilesLayer::kMenuDelay + 0.1f);
        ASSERT_TRUE(StandardDialog::isDialogShown());
        tap(Vec2(240, 400 + 128));  // "Удалить номер"
        EXPECT_FALSE(StandardDialog::isDialogShown());
        EXPECT_FALSE(std::filesystem::exists(dataDir + "/" + name));
        EXPECT_FALSE(fresh.isExistsOnDisk(4700));
        EXPECT_EQ(told.back(), "Файл удален");
        list->removeFromParent();
        director->step(0);
    }
}

// The labels below `node` whose text holds `part`.
void labelsWith(Node* node, const std::string& part, std::vector<Label*>& out) {
    if (auto* label = dynamic_cast<Label*>(node);
        label != nullptr && label->getString().find(part) != std::string::npos) {
        out.push_back(label);
    }
    for (const auto& child : node->getChildren()) {
        labelsWith(child.get(), part, out);
    }
}

// The texts the lists add of their own (the count of solved pages after an issue, the hint of
// an empty list) read at 12 pixels or more with the button sizes of the smallest windows.
TEST_F(FilesLayerTest, NotesAndHintsAreNoSmallerThanTwelvePixels) {
    for (int buttonSize : {32, 48}) {
        SCOPED_TRACE(buttonSize);
        JCOptions::instance().setInt(OptionKeys::kButtonSize, buttonSize);
        auto* empty = place(ZUBFilesLocal::create(game(), library()));
        empty->update();
        std::vector<Label*> hints;
        labelsWith(empty, ZUBFilesLocal::kEmptyHint, hints);
        ASSERT_EQ(hints.size(), 1u);
        EXPECT_GE(hints[0]->getFontSize(), 12.f);
        empty->removeFromParent();

        registerIssue(dataDir, 4613, numbers(), game());
        ASSERT_TRUE(SolvedSummary::store("1-5-4613", {1, 5}));
        JCOptions::instance().setInt(OptionKeys::kLastNumber, 4613);  // its folder open
        auto* list = place(ZUBFilesLocal::create(game(), library()));
        list->update();
        std::vector<Label*> notes;
        labelsWith(list, "решено 1 из 5", notes);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_GE(notes[0]->getFontSize(), 12.f);
        list->removeFromParent();
        director->step(0);
        numbers().setDeleted(4613);
        std::filesystem::remove(dataDir + "/1-5-4613.znum");
    }
}

// A download still on its way when the list that asked for it goes (the tabs made again for a
// new window size, or another screen shown) is stored, registered and opened, or the user is
// told what became of it.
TEST_F(FilesLayerTest, DownloadOutlivesItsList) {
    std::atomic<bool> answer{false}, refuse{false};
    const std::string issue =
        test_support::smallIssueFile("Звюк - Японские кроссворды. Цветные", "13.02.12");
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    server.Post(
        "/auto/download_mobile.php", [&](const httplib::Request& req, httplib::Response& res) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!answer && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (refuse) {
                res.set_content("<VyrNet><message error=\"NOT_AUTH\"/></VyrNet>", "text/xml");
                return;
            }
            res.set_header("Content-Disposition",
                           "attachment; filename=\"1-31-" + req.get_param_value("num") + ".znum\"");
            res.set_content(issue, "application/octet-stream");
        });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread = test_support::listenInBackground(server);
    library().site.set("http://127.0.0.1:" + std::to_string(port));
    std::vector<std::string> titles;
    MessageBox::setHandler(
        [&](const std::string&, const std::string& title) { titles.push_back(title); });

    const struct {
        const char* what;
        bool refused, newList;
        int64_t number;
        const char* told;  // the title of the one message, or null
    } cases[] = {{"list made again", false, true, 4613, nullptr},
                 {"another screen", false, false, 4614, "Номер загружен"},
                 {"refused", true, true, 4615, "Ошибка соединения"}};
    for (const auto& c : cases) {
        titles.clear();
        answer = false;
        refuse = c.refused;
        JCOptions::instance().setInt(OptionKeys::kLastNumber, 0);
        ZUBFilesSite* site = place(ZUBFilesSite::create(game(), library()));
        site->download({c.number});
        EXPECT_TRUE(site->isDownloading()) << c.what;
        site->removeFromParent();
        director->step(0);
        ZUBFilesLocal* list = c.newList ? place(ZUBFilesLocal::create(game(), library())) : nullptr;
        answer = true;
        ASSERT_TRUE(drainUntil([] { return Environment::current().http().inFlight() == 0; }))
            << c.what;
        EXPECT_EQ(numbers().isExistsOnDisk(c.number), !c.refused) << c.what;
        const bool opened = !c.refused && c.newList;
        EXPECT_EQ(JCOptions::instance().get(OptionKeys::kLastNumber), opened ? c.number : 0)
            << c.what;
        EXPECT_EQ(titles.size(), c.told != nullptr ? 1u : 0u) << c.what;
        if (c.told != nullptr && !titles.empty()) {
            EXPECT_EQ(titles[0], c.told) << c.what;
        }
        if (list != nullptr) {
            list->removeFromParent();
        }
    }
    server.stop();
    thread.join();
}

// A download whose library goes while it is on its way (the end of the run): the answer that
// still comes stores nothing, registers nothing and tells nothing.
TEST_F(FilesLayerTest, ADownloadWhoseLibraryWentStoresNothing) {
    DownloadSite server(test_support::smallIssueFile("Звюк - Цветные", "13.02.12"));
    ASSERT_TRUE(server.listening());
    std::vector<std::string> told;
    MessageBox::setHandler(
        [&](const std::string& text, const std::string&) { told.push_back(text); });
    {
        LibraryContext gone([this]() -> zzNumberBase& { return numbers(); });
        gone.site.set(server.url());
        auto site = ZUBFilesSite::create(game(), gone);
        site->download({4613});
        EXPECT_TRUE(site->isDownloading());
    }
    ASSERT_TRUE(drainUntil([] { return Environment::current().http().inFlight() == 0; }));
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(std::filesystem::exists(PlatformDataPath::getPath("1-31-4613.znum")));
    EXPECT_FALSE(numbers().isExistsOnDisk(4613));
}

TEST_F(FilesLayerTest, LoginAndPasswordArriveWholeInTheForm) {
    JCOptions& options = JCOptions::instance();
    options.setString(OptionKeys::kLogin, "iv&an=1");
    options.setString(OptionKeys::kPass, "p+2%");
    const std::string form = ZUBFilesLayer::authParams(JCOptions::instance());
    EXPECT_NE(form.find("&login=iv%26an%3D1&pass=p%2B2%25"), std::string::npos) << form;
    EXPECT_EQ(form.rfind("ext=znum&zz=", 0), 0u) << form;
}

// A downloaded file is read once, in memory: what is stored is registered and opened from that
// reading, and the local tab drops its rows once the register has changed.
TEST_F(FilesLayerTest, ADownloadIsReadOnceThenStoredRegisteredAndOpened) {
    const std::string file = test_support::smallIssueFile("Звюк - Цветные", "13.02.12");
    DownloadSite server(file);
    ASSERT_TRUE(server.listening());
    library().site.set(server.url());

    // An issue on the phone already, so that the local tab has a row.
    std::ofstream(PlatformDataPath::getPath("1-1-5.znum"), std::ios::binary)
        << test_support::smallIssueFile("Старый номер", "01.01.12");
    ZUBFilesLocal* local = place(ZUBFilesLocal::create(game(), library()));
    local->update();
    ASSERT_FALSE(local->getItems().empty());
    ZUBFilesSite* site = place(ZUBFilesSite::create(game(), library()));

    issueFileReads = 0;
    environment().files.read = countingRead;
    std::vector<std::string> told;
    MessageBox::setHandler(
        [&](const std::string& text, const std::string&) { told.push_back(text); });
    site->download({4613});
    // A second tap while it is on its way asks for nothing more, and says so.
    site->download({4613});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], ZUBFilesLayer::kAlreadyDownloadingText);
    ASSERT_TRUE(drainUntil([&] { return !site->isDownloading(); }));
    environment().files = Environment::Files();

    EXPECT_EQ(issueFileReads, 0);
    std::ifstream in(PlatformDataPath::getPath("1-31-4613.znum"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), file);
    EXPECT_TRUE(numbers().isExistsOnDisk(4613));
    EXPECT_EQ(numbers().getTitle(4613), "Звюк - Цветные");
    EXPECT_TRUE(game().isOpen("1-31-4613.znum"));
    EXPECT_EQ(game().issue().title, "Звюк - Цветные");
    ASSERT_NE(game().page(), nullptr);
    EXPECT_EQ(game().page()->width, 5u);

    EXPECT_FALSE(local->getItems().empty());
    director->step(0);
    EXPECT_TRUE(local->getItems().empty());
    local->update();
    EXPECT_FALSE(local->getItems().empty());
}

}  // namespace
