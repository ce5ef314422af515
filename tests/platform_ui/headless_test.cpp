#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/clock.h"
#include "platform/base/http_client.h"
#include "platform/base/main_queue.h"
#include "platform/base/message_box.h"
#include "platform/ui/backend/headless_runner.h"
#include "platform/ui/draw/label.h"
#include "platform/ui/draw/layer_color.h"
#include "support/file_text.h"
#include "support/golden.h"
#include "support/loopback_port.h"
#include "support/main_queue_wait.h"
#include "ui_fixture.h"

namespace {

class HeadlessTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Of this process alone: other build trees may run the same test at the same time.
        out = testing::TempDir() + "/e_headless_" +
              testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
              std::to_string(getpid());
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        // A red button in the window's top-left quarter; a tap on it shows a message box,
        // a tap elsewhere counts, a pinch reports its span.
        LayerColor* button = scene->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 50, 40));
        button->setPosition(0, 40);
        Label* label = scene->addChild(Label::createWithTTF("Счёт", "fonts/arial.ttf", 12), 1, 77);
        label->setPosition(60, 10);
        auto l = TouchListener::create();
        l->onTouchesBegan = [this](const Touches& t) {
            fingers = static_cast<int>(t.size());
            return true;
        };
        l->onTouchesMoved = [this](const Touches& t) {
            if (t.size() == 2) {
                span = t[0].getLocation().distance(t[1].getLocation());
            }
        };
        l->onTouchesEnded = [this, label](const Touches& t) {
            Vec2 p = t[0].getLocation();
            if (t.size() == 1 && p.x < 50 && p.y > 40) {
                MessageBox::show("Решено без ошибок", "Решение завершено");
            } else {
                label->setString("taps " + std::to_string(++taps));
            }
        };
        scene->addTouchListener(std::move(l));
    }
    void TearDown() override {
        UiTest::TearDown();
        std::filesystem::remove_all(out);
    }
    std::string out;
    int taps = 0, fingers = 0;
    float span = 0;
};

TEST_F(HeadlessTest, ScriptWritesShotsDumpsAndMessages) {
    HeadlessRunner runner(out);
    std::istringstream script(
        "# comment and blank lines are skipped\n"
        "\n"
        "tap 80 70\n"
        "tap 10 10\n"
        "dump box\n"
        "dismiss\n"
        "drag 60 60 90 70 4\n"
        "pinch 50 40 20 60 3\n"
        "shot screen\n"
        "dump after\n");
    std::string error;
    ASSERT_TRUE(runner.run(script, error)) << error;
    EXPECT_EQ(taps, 3);
    EXPECT_EQ(fingers, 2);
    EXPECT_NEAR(span, 60, 0.01);

    EXPECT_EQ(test_support::fileText(out + "/messages.log"),
              "Решение завершено\tРешено без ошибок\n");
    std::string box = test_support::fileText(out + "/box.json");
    EXPECT_NE(box.find("\"messageShown\":true"), std::string::npos);
    EXPECT_NE(box.find("\"type\":\"MessageBox\""), std::string::npos);
    std::string after = test_support::fileText(out + "/after.json");
    EXPECT_NE(after.find("\"tag\":77"), std::string::npos);
    EXPECT_NE(after.find("\"text\":\"taps 3\""), std::string::npos);
    EXPECT_NE(after.find("\"type\":\"LayerColor\",\"tag\":-1,\"depth\":1,\"x\":0,\"y\":0,"
                         "\"w\":50,\"h\":40"),
              std::string::npos)
        << after;

    auto shot = Image::load(out + "/screen.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 100);
    EXPECT_EQ(shot->height(), 80);
    EXPECT_EQ(shot->pixels()[10 * 100 + 10] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot->pixels()[60 * 100 + 10] & 0xFFFFFF, 0u);
    EXPECT_TRUE(test_support::matchesGoldenPng("headless_script", *shot));
}

TEST_F(HeadlessTest, ResizeChangesTheWindowAndTheShot) {
    HeadlessRunner runner(out);
    std::string error;
    ASSERT_TRUE(runner.execute("resize 120 50", error)) << error;
    ASSERT_TRUE(runner.execute("shot wide", error)) << error;
    auto shot = Image::load(out + "/wide.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 120);
    EXPECT_EQ(shot->height(), 50);
}

TEST_F(HeadlessTest, BadLinesStopTheRunWithTheirNumber) {
    const char* bad[] = {
        "frobnicate 1 2",   "tap 1",          "tap x 2",        "tap 1 2 3",   "drag 1 2 3 4 0",
        "drag 1 2 3 4 2.5", "pinch 1 2 -3 4", "shot ../escape", "shot /tmp/x", "dump",
        "key home",         "wait -1",        "wait nan",       "resize 0 10", "dismiss",
        "up 1 1",           "move 1 1",       "type hello",     "enter",       "tap 1e30 2",
        "settle now",
    };
    for (const char* line : bad) {
        HeadlessRunner runner(out);
        std::istringstream script(std::string("tap 90 75\n") + line + "\ntap 95 75\n");
        std::string error;
        EXPECT_FALSE(runner.run(script, error)) << line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << " -> " << error;
    }
    EXPECT_FALSE(std::filesystem::exists(out + "/../escape.png"));
}

// A server on 127.0.0.1 that takes one request and answers it after `delay`, or never.
class SlowServer {
  public:
    explicit SlowServer(std::chrono::milliseconds delay, bool answer = true) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        port_ = bindLoopback(fd_);
        listen(fd_, 4);
        if (answer) {
            thread_ = std::thread([this, delay] {
                int c = accept(fd_, nullptr, nullptr);
                if (c < 0) {
                    return;
                }
                char buf[4096];
                recv(c, buf, sizeof buf, 0);
                std::this_thread::sleep_for(delay);
                const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
                send(c, reply, sizeof reply - 1, 0);
                close(c);
            });
        }
    }
    ~SlowServer() {
        shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) {
            thread_.join();
        }
        close(fd_);
        // What is still on its way fails now; its answer is not left to the next test.
        EXPECT_TRUE(drainUntil([] { return HttpClient::instance().inFlight() == 0; }));
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(HeadlessTest, SettleWaitsForSiteRepliesAndWhatTheyPost) {
    SlowServer server(std::chrono::milliseconds(150));
    bool answered = false, followedUp = false;
    HttpRequest request;
    request.url = server.url();
    request.callback = [&](HttpClient*, HttpResponse* response) {
        answered = response != nullptr && response->succeed;
        MainQueue::post([&] { followedUp = true; });
    };
    HttpClient::instance().send(std::move(request));

    HeadlessRunner runner(out);
    const int64_t before = PlatformClock::micros();
    std::string error;
    ASSERT_TRUE(runner.execute("settle", error)) << error;
    EXPECT_TRUE(answered);
    EXPECT_TRUE(followedUp);
    EXPECT_EQ(HttpClient::instance().inFlight(), 0);
    // Virtual time went on frame by frame meanwhile.
    EXPECT_GT(PlatformClock::micros(), before);

    // Nothing on its way: one frame and done.
    const int64_t settled = PlatformClock::micros();
    ASSERT_TRUE(runner.execute("settle", error)) << error;
    EXPECT_EQ(PlatformClock::micros() - settled,
              std::llround(director->getAnimationInterval() * 1e6));
}

TEST_F(HeadlessTest, SettleFailsTheRunWhenTheRealTimeLimitRunsOut) {
    SlowServer silent(std::chrono::milliseconds(0), false);
    HttpRequest request;
    request.url = silent.url();
    HttpClient::instance().send(std::move(request));

    HeadlessRunner runner(out);
    runner.setSettleLimit(std::chrono::milliseconds(300));
    std::istringstream script("tap 90 75\nsettle\ntap 95 75\n");
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(runner.run(script, error));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(error,
              "line 2: 'settle': not settled after 300 ms of real time: 1 site request is still "
              "on the way");
    EXPECT_EQ(taps, 1);
}

// Every command of the runner is in its documentation's table.
TEST(HeadlessDocs, EveryCommandIsDocumented) {
    const std::string doc =
        test_support::fileText(KLETKA_TEST_DATA "/../../docs/headless-runner.md");
    ASSERT_FALSE(doc.empty());
    for (const std::string& name : HeadlessRunner::commandNames()) {
        const bool found = doc.find("`" + name + " ") != std::string::npos ||
                           doc.find("`" + name + "`") != std::string::npos;
        EXPECT_TRUE(found) << name;
    }
}

}  // namespace
