/*
 * Drives the script runner for a UI without a window and checks what its commands do to a small
 * scene. The fixture's touch listener records taps, fingers, span and last position, which the
 * tests compare with the files, messages and error texts the runner produces. Scripts go through
 * run, which puts the line number in front of an error, or line by line through execute, which
 * does not. Script points count y from the top, while the listener sees y from the bottom. The
 * settle tests add a local server, because they depend on real network requests and real time.
 */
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
#include "platform/base/environment.h"
#include "platform/base/http_client.h"
#include "platform/base/json_writer.h"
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
        // What an earlier run under the same name left behind would otherwise pass for this run's
        // output.
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        // A red button in the window's top-left quarter; a tap on it shows a message box,
        // a tap elsewhere counts, a pinch reports its span.
        LayerColor* button = scene->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 50, 40));
        // The scene is 80 high with y going up, so a layer 40 high placed at y 40 fills the upper
        // half.
        button->setPosition(0, 40);
        Label* label = scene->addChild(Label::createWithTTF("Счёт", "fonts/arial.ttf", 12), 1, 77);
        label->setPosition(60, 10);
        auto l = TouchListener::create();
        l->onTouchesBegan = [this](const Touches& t) {
            fingers = static_cast<int>(t.size());
            return true;
        };
        l->onTouchesMoved = [this](const Touches& t) {
            // A drag also moves, but with one finger; the check keeps it from touching span.
            if (t.size() == 2) {
                span = t[0].getLocation().distance(t[1].getLocation());
            }
        };
        l->onTouchesEnded = [this, label](const Touches& t) {
            Vec2 p = t[0].getLocation();
            lastUp = p;
            // This repeats the button's rectangle, with its edges left out. Moving or resizing the
            // button means changing these numbers too. A gesture is judged by where it ends, so a
            // drag that starts on the button and leaves it counts as a tap.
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
    Vec2 lastUp;
};

// A node that tells a dump where its grid of cells is, as a puzzle canvas does.
class GridNode : public Node {
  public:
    const char* typeName() const override { return "Grid"; }
    void describe(JsonWriter& out) const override {
        // These values place the cells in script coordinates: column 0, row 0 has its centre at
        // 55.5 + 4.25 and 44 + 4.25, which is 59.75, 48.25.
        out.field("gridX", 55.5).field("gridY", 44.0).field("cellSize", 8.5);
    }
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
    // The first tap, the end of the drag and the end of the pinch make three. The tap at 10 10
    // opens the message box instead, and the pinch ends in one event with two touches, so it
    // counts once.
    EXPECT_EQ(taps, 3);
    EXPECT_EQ(fingers, 2);
    EXPECT_NEAR(span, 60, 0.01);

    // The log puts the second argument of MessageBox::show first, then a tab, then the first
    // argument.
    EXPECT_EQ(test_support::fileText(out + "/messages.log"),
              "Решение завершено\tРешено без ошибок\n");
    std::string box = test_support::fileText(out + "/box.json");
    EXPECT_NE(box.find("\"messageShown\":true"), std::string::npos);
    EXPECT_NE(box.find("\"type\":\"MessageBox\""), std::string::npos);
    std::string after = test_support::fileText(out + "/after.json");
    EXPECT_NE(after.find("\"tag\":77"), std::string::npos);
    EXPECT_NE(after.find("\"text\":\"taps 3\""), std::string::npos);
    // The dump measures from the top-left corner: the layer set at y 40 with height 40 in a window
    // of 80 is listed at y 0.
    EXPECT_NE(after.find("\"type\":\"LayerColor\",\"tag\":-1,\"depth\":1,\"x\":0,\"y\":0,"
                         "\"w\":50,\"h\":40"),
              std::string::npos)
        << after;

    auto shot = Image::load(out + "/screen.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 100);
    EXPECT_EQ(shot->height(), 80);
    // Pixels are stored row by row, 100 to a row, so this is column 10 of row 10, inside the
    // button. The mask drops the top byte and leaves the colour.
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
    // Some of these lines are well formed and fail for the state they meet: dismiss finds no
    // message box and type finds no edit box with the focus.
    const char* bad[] = {
        "frobnicate 1 2", "tap 1",          "tap x 2",
        "tap 1 2 3",      "drag 1 2 3 4 0", "drag 1 2 3 4 2.5",
        "pinch 1 2 -3 4", "shot ../escape", "shot /tmp/x",
        "dump",           "key hyper",      "wait -1",
        "wait nan",       "resize 0 10",    "dismiss",
        "up 1 1",         "move 1 1",       "type hello",
        "enter",          "tap 1e30 2",     "settle now",
        "wheel 1 2",      "wheel 1 2 0",    "wheel 1 2 1 meta",
        "key ctrl+",      "key ctrl+nope",  "key",
        "press q",        "rdrag 1 2 3",    "hover 1",
        "leave now",
    };
    for (const char* line : bad) {
        HeadlessRunner runner(out);
        std::istringstream script(std::string("tap 90 75\n") + line + "\ntap 95 75\n");
        std::string error;
        EXPECT_FALSE(runner.run(script, error)) << line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << " -> " << error;
    }
    // A shot name that climbs out of the output folder must be refused before a file is written.
    EXPECT_FALSE(std::filesystem::exists(out + "/../escape.png"));
}

TEST_F(HeadlessTest, TouchesFindNodesAndCellsAndExpectChecksThem) {
    // Tag 5 keeps the grid apart from the label's 77, and its type name "Grid" is what the script
    // uses to ask for its fields.
    scene->addChild(std::make_unique<GridNode>(), 0, 5);
    HeadlessRunner runner(out);
    std::istringstream script(
        "expect node Label\"Счёт\"\n"
        "tap #77\n"                // the label's centre
        "tap \"taps 1\" at 0 0\n"  // its top-left corner
        "expect field #77 text \"taps 2\"\n"
        "expect no node \"Счёт\"\n"
        "expect nodes Label 1\n"
        "tap cell 2 1\n"  // (55.5 + 2.5 * 8.5, 44 + 1.5 * 8.5), rounded
        "expect field Grid cellSize 8.50\n"
        "expect field #77 x > 40\n"
        "expect messages 0\n"
        "drag LayerColor cell 0 0 3\n"  // ends on the grid: no message
        "drag LayerColor by 40 -5 2\n"  // ends right of the layer
        "pinch cell 1 1 10 20 2\n"
        "tap LayerColor\n"
        "expect message \"Решено без ошибок\"\n"
        "expect message \"Решение завершено\" \"Решено без ошибок\"\n"
        "expect no message \"Ошибка\"\n"
        "expect node MessageBox\n"
        "dismiss\n");
    std::string error;
    ASSERT_TRUE(runner.run(script, error)) << error;
    // Three taps on the label and the cell come first. The drag to cell 0 0 ends at x 59.75, the
    // drag by 40 -5 ends at x 65, both right of the button, and the pinch makes six. The tap on
    // the layer opens the message and is not counted.
    EXPECT_EQ(taps, 6);
    EXPECT_EQ(lastUp, Vec2(25, 60));  // the layer's centre, y up
    EXPECT_NEAR(span, 20, 0.01);
}

TEST_F(HeadlessTest, FailedExpectationsAndMissingNodesSayWhatIsThere) {
    const std::pair<const char*, const char*> cases[] = {
        {"expect node #999", "'expect node #999': 0 visible nodes match"},
        {"expect no node #77",
         "'expect no node #77': 1 visible node matches, the first {\"type\":\"Label\",\"tag\":77,"},
        {"expect nodes Label 2", "1 visible node matches"},
        {"expect field #77 text \"Счет\"", "it is \"Счёт\""},
        {"expect field #77 colour 1", "the node has no field colour"},
        {"expect field #77 x < 10", "it is 44"},
        {"expect message \"Решено\"", "0 shown"},
        {"expect messages 1", "'expect messages 1': 0 shown"},
        {"expect wonders", "write expect [no] node"},
        {"tap #999", "'tap': #999: no visible node matches"},
        {"tap \"Счёт", "a '\"' is not closed"},
        {"type say \"hi", "'type': no edit box has the focus"},  // quotes are typed as they are
        {"tap cell 1 1", "'tap': no grid on screen for cell 1 1"},
        {"tap cell 1", "'cell' needs a column and a row"},
        {"tap #77 at 2 0", "'at' needs two fractions"},
        {"tap label", "'label' is not a point"},
        {"drag #77 5", "'5' is not a point"},
        {"tap #77 3", "takes a point"},
        {"drag #77 #77 1 2", "takes two points and 0 to 1 numbers"},
        {"tap Label#x", "'#' needs a whole number"},
        {"tap by 1 2", "'tap': 'by DX DY' is only the end of a drag"},
        {"drag by 1 2 #77", "'drag': 'by DX DY' is only the end of a drag"},
    };
    for (const auto& [line, message] : cases) {
        HeadlessRunner runner(out);
        std::string error;
        EXPECT_FALSE(runner.execute(line, error)) << line;
        // Only a part of the message is compared, so a row needs no more than the words that
        // matter to it. The label was placed at x 60 but the error says 44, so the field is not
        // the position as it was set.
        EXPECT_NE(error.find(message), std::string::npos) << line << " -> " << error;
    }
    // A node outside the window is not touched.
    scene->getChildByTag(77)->setPosition(300, 10);
    HeadlessRunner runner(out);
    std::string error;
    EXPECT_FALSE(runner.execute("tap \"Счёт\"", error));
    EXPECT_EQ(error, "'tap': \"Счёт\": every node that matches lies outside the window");
    // This covers the table above as well: a line that fails must not have touched the scene on
    // its way.
    EXPECT_EQ(taps, 0);
}

// A server on 127.0.0.1 that takes one request and answers it after `delay`, or never.
class SlowServer {
  public:
    explicit SlowServer(std::chrono::milliseconds delay, bool answer = true) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        port_ = bindLoopback(fd_);
        listen(fd_, 4);
        // Without an answer no thread runs and nobody accepts. The connection waits in the listen
        // queue, so the client is connected but gets no reply.
        if (answer) {
            thread_ = std::thread([this, delay] {
                int c = accept(fd_, nullptr, nullptr);
                // accept fails when the destructor shuts the socket down before a client has come;
                // the thread then just ends.
                if (c < 0) {
                    return;
                }
                char buf[4096];
                recv(c, buf, sizeof buf, 0);
                std::this_thread::sleep_for(delay);
                const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
                // The size leaves out the closing zero of the literal, so the body is the two
                // bytes that Content-Length promises.
                send(c, reply, sizeof reply - 1, 0);
                close(c);
            });
        }
    }
    ~SlowServer() {
        // The order matters: shutdown wakes a thread still waiting in accept, join waits until it
        // has finished with fd_, and only then is the descriptor closed. Closing first could let
        // the thread use a number already given to another file.
        shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) {
            thread_.join();
        }
        close(fd_);
        // What is still on its way fails now; its answer is not left to the next test.
        EXPECT_TRUE(drainUntil([] { return Environment::current().http().inFlight() == 0; }));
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
        // The reply handler posts more work, so settle may not stop once the request is answered;
        // it also has to run what the handler left in the queue.
        MainQueue::post([&] { followedUp = true; });
    };
    Environment::current().http().send(std::move(request));

    HeadlessRunner runner(out);
    const int64_t before = PlatformClock::micros();
    std::string error;
    ASSERT_TRUE(runner.execute("settle", error)) << error;
    EXPECT_TRUE(answered);
    EXPECT_TRUE(followedUp);
    EXPECT_EQ(Environment::current().http().inFlight(), 0);
    // Virtual time went on frame by frame meanwhile.
    EXPECT_GT(PlatformClock::micros(), before);

    // Nothing on its way: one frame and done.
    const int64_t settled = PlatformClock::micros();
    ASSERT_TRUE(runner.execute("settle", error)) << error;
    // The interval is in seconds and the clock in microseconds: an interval of 1/60 would make a
    // step of 16667.
    EXPECT_EQ(PlatformClock::micros() - settled,
              std::llround(director->getAnimationInterval() * 1e6));
}

TEST_F(HeadlessTest, SettleFailsTheRunWhenTheRealTimeLimitRunsOut) {
    SlowServer silent(std::chrono::milliseconds(0), false);
    HttpRequest request;
    request.url = silent.url();
    Environment::current().http().send(std::move(request));

    HeadlessRunner runner(out);
    // A short limit keeps the test quick. It counts real time, which is why the wait is measured
    // with steady_clock and not with PlatformClock, whose time is virtual here.
    runner.setSettleLimit(std::chrono::milliseconds(300));
    std::istringstream script("tap 90 75\nsettle\ntap 95 75\n");
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(runner.run(script, error));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(error,
              "line 2: 'settle': not settled after 300 ms of real time: 1 site request is still "
              "on the way");
    // The tap before settle was made and the one after it was not, so the failure stopped the
    // script.
    EXPECT_EQ(taps, 1);
}

// Every command of the runner is in its documentation's table.
TEST(HeadlessDocs, EveryCommandIsDocumented) {
    const std::string doc =
        test_support::fileText(KLETKA_TEST_DATA "/../../docs/headless-runner.md");
    // An empty text would make each command look undocumented; stopping here points at the
    // document instead.
    ASSERT_FALSE(doc.empty());
    for (const std::string& name : HeadlessRunner::commandNames()) {
        // The name must follow a backtick and end at a space or a backtick, so a longer command
        // that starts with the same letters does not count.
        const bool found = doc.find("`" + name + " ") != std::string::npos ||
                           doc.find("`" + name + "`") != std::string::npos;
        EXPECT_TRUE(found) << name;
    }
}

}  // namespace
