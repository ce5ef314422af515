#pragma once
// The contest tests' fixture: a fresh screen (support/screen_fixture.h), issues packed with the
// built znum into the private files directory and opened, captured message boxes, a puzzle
// screen factory that only records the page asked for, and a site on 127.0.0.1 that records
// the contest entries it receives.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../support/main_queue_wait.h"
#include "../support/screen_fixture.h"
#include "contest/contest_sender.h"
#include "issue/jc_number.h"
#include "kit/screen_factories.h"
#include "kit/zub_scroll_view.h"
#include "library/site_address.h"
#include "platform/base/message_box.h"
#include "platform/base/platform_data_path.h"
#include "settings/jc_options.h"
#include "support/file_text.h"

namespace contest_test {

struct Message {
    std::string text;
    std::string title;
};

// One contest entry as the site saw it.
struct Entry {
    std::string path;
    std::string contentType;
    std::string body;                           // a plain form: the raw body
    std::map<std::string, std::string> fields;  // both kinds of form
    std::map<std::string, std::string> files;   // entry name -> content
    std::map<std::string, std::string> fileNames;
};

// A tiny stand-in of the site's contest script on 127.0.0.1: one connection at a time, each
// request answered with `reply` and closed. `address` is pointed at it.
class Site {
  public:
    explicit Site(SiteAddress& address);
    ~Site();
    Site(const Site&) = delete;
    Site& operator=(const Site&) = delete;

    std::vector<Entry> entries();
    // While held, a received entry is kept and its reply waits until the hold is let go.
    void holdReplies(bool hold);

  private:
    void serve();
    void handle(int fd);

    int listenFd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool hold_ = false;
    std::vector<Entry> entries_;
    std::string reply_;
};

// Splits a received request into an entry; false when it is not a whole request yet.
bool parseRequest(const std::string& request, Entry& out, std::string& path);

// Windows-1251 bytes of a UTF-8 text, as fields reach the site.
std::string cp1251(const std::string& utf8);

class ContestTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        ZUBScrollView::scrollPositions().byTag.clear();
        previousHandler_ =
            MessageBox::setHandler([this](const std::string& text, const std::string& title) {
                messages.push_back({text, title});
            });
        previousFactory_ = std::exchange(ScreenFactories::puzzleScreen, [this](int index) {
            opened.push_back(index);
            return true;
        });
    }
    void TearDown() override {
        // No test may leave an entry on its way to the next one.
        EXPECT_TRUE(drainUntil([this] { return !sender.isSending(); }));
        MessageBox::setHandler(previousHandler_);
        ScreenFactories::puzzleScreen = previousFactory_;
        ShellTest::TearDown();
    }

    // Runs the built znum with the arguments (a shell command line) in the private files
    // directory; its exit status.
    int znum(const std::string& arguments) {
        const std::string command = "cd '" + dataDir +
                                    "' && " KLETKA_BINARY_DIR "/tools/znum/znum " + arguments +
                                    " >/dev/null 2>&1";
        return std::system(command.c_str());
    }
    // Writes `text` into the private files directory.
    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(PlatformDataPath::getPath(name), std::ios::binary) << text;
    }
    std::string readFile(const std::string& name) {
        return test_support::fileText(PlatformDataPath::getPath(name));
    }
    // Packs the sources (paths, options) into `name` and opens it as the app does.
    void openIssue(const std::string& name, const std::string& packArguments) {
        ASSERT_EQ(znum("pack " + name + " " + packArguments), 0) << packArguments;
        JCNumber& number = issue();
        ASSERT_EQ(game().open(name), JCNumber::kLoaded);
        ASSERT_FALSE(number.pages.empty());
        number.curPage = &number.pages.front();
        number.loadSol(false);
    }
    // The reader's profile an entry needs: name, e-mail, address, and the account ivan with
    // that password.
    static void fillProfile(const std::string& password = "secret") {
        JCOptions& o = JCOptions::instance();
        o.setString(OptionKeys::kFio, "Иванов Иван");
        o.setString(OptionKeys::kEmail, "ivan@example.org");
        o.setString(OptionKeys::kAddress, "Москва");
        o.setString(OptionKeys::kLogin, "ivan");
        o.setString(OptionKeys::kPass, password);
    }
    // Waits until no entry is on its way.
    void awaitReply() {
        ASSERT_TRUE(drainUntil([this] { return !sender.isSending(); }));
    }

    // The contest's sender of the test's run, which the page lists are handed.
    ContestSender sender{library().site};
    std::vector<Message> messages;
    std::vector<int> opened;

  private:
    MessageBox::Handler previousHandler_;
    std::function<bool(int)> previousFactory_;
};

// A page element in the issue's own XML form.
struct XmlPage {
    int difficulty = 0;
    std::string name;
    std::string author = "Автор";
    std::vector<std::string> colors = {"15724527", "0"};  // background first
    int konkurs = 0;
    std::string ciphers;
    std::string letters;
    bool realtime = false;
    int width = 2;
    int height = 2;
    std::string grid = "1001";

    std::string xml() const;
};

std::string pagesXml(const std::vector<XmlPage>& pages);

}  // namespace contest_test
