#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/environment.h"
#include "platform/base/main_queue.h"
#include "platform/ui/backend/headless_runner.h"
#include "platform/ui/backend/key_names.h"
#include "platform/ui/backend/sdl_window.h"
#include "platform/ui/draw/layer_color.h"
#include "support/file_text.h"
#include "touch_log.h"
#include "ui_fixture.h"

namespace {

// The SDL window names every key the other backends name, and no other.
TEST(SdlWindowKeys, NameTheSameKeysAsTheOtherBackends) {
    std::set<KeyCode> named, sdl;
    for (const NamedKey& k : namedKeys()) {
        named.insert(k.code);
    }
    for (const SdlWindow::SdlKey& k : SdlWindow::namedKeys()) {
        sdl.insert(k.code);
    }
    EXPECT_EQ(sdl, named);
}

// Starts Xvfb on a free display; stops it at the end.
class VirtualDisplay {
  public:
    bool start() {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
            return false;
        }
        // Xvfb picks a free display itself and writes its number into the pipe, so servers
        // started side by side by other tests never take the same display.
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "320x240x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        while (std::chrono::steady_clock::now() < deadline) {
            char c;
            const ssize_t got = read(fds[0], &c, 1);
            if (got == 1 && c >= '0' && c <= '9') {
                number += c;
                continue;
            }
            if ((got == 1 || got == 0) && !number.empty()) {
                break;  // the number is whole
            }
            if (got == 0 || waitpid(pid, nullptr, WNOHANG) == pid) {
                break;  // the server ended without a display
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        close(fds[0]);
        const std::string socket = "/tmp/.X11-unix/X" + number;
        if (!number.empty() && std::filesystem::exists(socket)) {
            pid_ = pid;
            display_ = ":" + number;
            return true;
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return false;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = 0;
    std::string display_;
};

// Window points are pixels here (no scaling under the virtual display): (x, y) from the
// top-left is world (x, height - y).
void push(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = button == 0 ? 0 : SDL_BUTTON_LMASK;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void pushWheel(int steps, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = steps;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key, Uint16 mod, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// Fails the window process with a message.
int fail(const char* what) {
    std::fprintf(stderr, "window: %s\n", what);
    return 1;
}

// Each test runs the window on a virtual display of its own, in a child process: SDL and the X
// libraries keep process-wide state (and caches the leak checker would count) that the other
// tests must not inherit.
class WindowTest : public UiTest {
  protected:
    void SetUp() override {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "Xvfb is not installed: the window test needs it";
        }
        UiTest::SetUp();
        ASSERT_TRUE(display.start()) << "Xvfb did not start";
        setenv("DISPLAY", display.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    // Opens the window in a child process, runs `body` there and expects it to return 0.
    void inWindow(const std::function<int(SdlWindow&)>& body) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SdlWindow window;
            std::string error;
            if (!window.open("test", error)) {
                std::fprintf(stderr, "window: %s\n", error.c_str());
                _exit(1);
            }
            if (!window.frame(0.f)) {
                _exit(fail("closed after the first frame"));
            }
            _exit(body(window));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the window process crashed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "see the messages above";
    }

    VirtualDisplay display;
};

TEST_F(WindowTest, OpensTakesAClickAndCloses) {
    int began = 0, ended = 0;
    Vec2 where;
    auto l = TouchListener::create();
    l->onTouchesBegan = [&](const Touches& t) {
        ++began;
        where = t[0].getLocation();
        return true;
    };
    l->onTouchesEnded = [&](const Touches&) { ++ended; };
    scene->addTouchListener(std::move(l));

    inWindow([&](SdlWindow& window) {
        push(SDL_MOUSEBUTTONDOWN, 30, 20);
        push(SDL_MOUSEBUTTONUP, 30, 20);
        if (!window.frame(0.1f)) {
            return fail("closed after the click");
        }
        float h = director->getWinSizeInPixels().height;
        if (began != 1 || ended != 1 || std::fabs(where.x - 30) > 1 ||
            std::fabs(where.y - (h - 20)) > 1) {
            std::fprintf(stderr, "window: click seen %d/%d times at (%g, %g)\n", began, ended,
                         where.x, where.y);
            return 1;
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        if (window.frame(0.1f)) {
            return fail("did not close");
        }
        return 0;
    });
}

// One input path: a stroke, a long press, the pointer without a button and the wheel in the
// window give the events the same gestures give in a headless script.
TEST_F(WindowTest, SameTouchesAsTheHeadlessRunner) {
    std::string log;
    logTouches(scene, log);
    auto pointer = TouchListener::create();
    pointer->onHover = [&log](const MouseEvent& e) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "h %.2f,%.2f\n", e.location.x, e.location.y);
        log += buf;
    };
    pointer->onWheel = [&log](const MouseEvent& e) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "w %.2f,%.2f %g\n", e.location.x, e.location.y, e.wheel);
        log += buf;
        return true;
    };
    scene->addTouchListener(std::move(pointer));
    const std::string windowLog =
        testing::TempDir() + "/window_touches." + std::to_string(getpid()) + ".log";
    std::filesystem::remove(windowLog);
    inWindow([&](SdlWindow& window) {
        // The display's own pointer enters the new window first: not part of the gestures.
        SDL_Delay(50);
        window.frame(0.1f);
        log.clear();
        push(SDL_MOUSEMOTION, 30, 20, 0);  // no button: the pointer, no touch
        push(SDL_MOUSEBUTTONDOWN, 30, 20);
        push(SDL_MOUSEMOTION, 40, 25);
        push(SDL_MOUSEMOTION, 50, 30);
        push(SDL_MOUSEBUTTONDOWN, 50, 30, SDL_BUTTON_RIGHT);  // not a finger
        push(SDL_MOUSEBUTTONUP, 50, 30);
        window.frame(0.1f);
        push(SDL_MOUSEBUTTONDOWN, 70, 10);
        window.frame(0.1f);
        window.frame(1.5f);  // held: a long press
        push(SDL_MOUSEBUTTONUP, 70, 10);
        window.frame(0.1f);
        pushWheel(1, 50, 40);
        pushWheel(-1, 50, 40);
        window.frame(0.1f);
        std::ofstream(windowLog) << log;
        return 0;
    });
    const std::string seen = test_support::fileText(windowLog);
    std::filesystem::remove(windowLog);
    ASSERT_FALSE(seen.empty()) << "the window saw no touches";

    log.clear();
    HeadlessRunner runner(testing::TempDir());
    std::istringstream script(
        "hover 30 20\n"
        "down 30 20\n"
        "move 40 25\n"
        "move 50 30\n"
        "up 50 30\n"
        "down 70 10\n"
        "wait 1.5\n"
        "up 70 10\n"
        "wheel 50 40 1\n"
        "wheel 50 40 -1\n");
    std::string error;
    ASSERT_TRUE(runner.run(script, error)) << error;
    EXPECT_EQ(log, seen);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 9);  // 1 + 4 + 2 + 2
}

// Escape going up is the back key, Backspace too unless an edit box deletes with it or a screen
// took it going down; a click is the mouse's, a touch screen's finger is not.
TEST_F(WindowTest, EscapeAndBackspaceAreTheBackKeyUnlessTakenAndTheMouseIsTold) {
    struct Box : Node, TextInputTarget {
        int deleted = 0;
        void insertText(const std::string&) override {}
        void deleteBackward() override { ++deleted; }
        void enterPressed() override {}
    };
    Box* box = scene->addChild(std::make_unique<Box>());
    std::string seen;
    bool take = false;
    auto keys = KeyListener::create();
    keys->onKeyReleased = [&seen](KeyCode k) { seen += k == KeyCode::Back ? "back " : "? "; };
    keys->onKeyDown = [&seen, &take](const KeyEvent& e) {
        seen += e.code == KeyCode::Backspace ? "bs " : "? ";
        return take;
    };
    scene->addKeyListener(std::move(keys));
    auto l = TouchListener::create();
    l->onTouchesBegan = [&seen](const Touches& t) {
        seen += t[0].mouse ? "mouse " : "finger ";
        return true;
    };
    scene->addTouchListener(std::move(l));
    inWindow([&](SdlWindow& window) {
        auto press = [&](SDL_Keycode key) {
            pushKey(key, KMOD_NONE);
            pushKey(key, KMOD_NONE, SDL_KEYUP);
            window.frame(0.1f);
        };
        press(SDLK_ESCAPE);
        press(SDLK_BACKSPACE);
        take = true;
        press(SDLK_BACKSPACE);
        director->setTextInputFocus(box, box);
        press(SDLK_BACKSPACE);
        director->setTextInputFocus(nullptr, nullptr);
        push(SDL_MOUSEBUTTONDOWN, 30, 20);
        push(SDL_MOUSEBUTTONUP, 30, 20);
        window.frame(0.1f);
        SDL_Event finger{};
        finger.type = SDL_MOUSEBUTTONDOWN;
        finger.button.button = SDL_BUTTON_LEFT;
        finger.button.which = SDL_TOUCH_MOUSEID;
        SDL_PushEvent(&finger);
        finger.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&finger);
        window.frame(0.1f);
        if (seen != "back bs back bs mouse finger " || box->deleted != 1) {
            std::fprintf(stderr, "window: saw '%s', %d deleted\n", seen.c_str(), box->deleted);
            return 1;
        }
        return 0;
    });
}

// Ctrl+V and Shift+Insert give the clipboard's text to the focused box as typed text.
TEST_F(WindowTest, PasteGoesToTheFocusedBoxAsTypedText) {
    struct Box : Node, TextInputTarget {
        std::string text;
        void insertText(const std::string& s) override { text += s; }
        void deleteBackward() override {}
        void enterPressed() override {}
    };
    Box* box = scene->addChild(std::make_unique<Box>());
    inWindow([&](SdlWindow& window) {
        if (SDL_SetClipboardText("Ёж 12") != 0) {
            return fail("cannot set the clipboard");
        }
        pushKey(SDLK_v, KMOD_LCTRL);
        window.frame(0.1f);
        if (box->text != "") {
            return fail("pasted without a focused box");
        }
        director->setTextInputFocus(box, box);
        pushKey(SDLK_v, KMOD_LCTRL);
        pushKey(SDLK_v, KMOD_NONE);  // a plain v comes as typed text, not as a key
        pushKey(SDLK_INSERT, KMOD_RSHIFT);
        pushKey(SDLK_INSERT, KMOD_NONE);
        window.frame(0.1f);
        if (box->text != "Ёж 12Ёж 12") {
            std::fprintf(stderr, "window: the box holds '%s'\n", box->text.c_str());
            return 1;
        }
        return 0;
    });
}

// The wall clock set back an hour in the middle of a frame: the next frames come on time.
TEST_F(WindowTest, AWallClockStepDoesNotStallTheFrames) {
    Environment environment;
    Environment::Scope installed(environment);
    int frames = 0;
    scene->schedule(
        [&](float) {
            if (++frames == 3) {
                environment.clock.setVirtual(PlatformClock::micros() - 3600LL * 1000000);
            } else if (frames == 10) {
                director->end();
            }
        },
        0, "frames");
    inWindow([&](SdlWindow& window) {
        environment.clock.setVirtual(1700000000LL * 1000000);
        alarm(5);  // a stalled loop ends the process, and the test fails
        window.run();
        return frames == 10 ? 0 : fail("the frames stopped");
    });
}

// Pushes `events` from another thread `afterMs` milliseconds from now (the window waits for
// them in run()).
// Pushes the events from another thread after a while and wakes the window's wait.
std::thread pushLater(SdlWindow& window, int afterMs, std::vector<SDL_Event> events) {
    return std::thread([&window, afterMs, events] {
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        for (SDL_Event e : events) {
            SDL_PushEvent(&e);
        }
        window.wake();
    });
}

SDL_Event quitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

// With a tick five seconds away a click is handled, drawn and shown at once; the idle time
// before and after it shows nothing.
TEST_F(WindowTest, InputIsHandledAndShownBeforeTheNextTick) {
    LayerColor* mark = scene->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 20, 20));
    mark->setVisible(false);
    int64_t handledAt = 0;
    auto l = TouchListener::create();
    l->onTouchesBegan = [&](const Touches&) {
        handledAt = PlatformClock::steadyMicros();
        mark->setVisible(true);
        return true;
    };
    scene->addTouchListener(std::move(l));
    inWindow([&](SdlWindow& window) {
        director->setAnimationInterval(5);
        alarm(20);
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = 5;
        down.button.y = 75;  // inside the mark at the bottom-left
        const int64_t start = PlatformClock::steadyMicros();
        std::thread click = pushLater(window, 200, {down});
        std::thread quit = pushLater(window, 600, {quitEvent()});
        const int shown = window.framesShown();
        window.run();
        const int64_t ended = PlatformClock::steadyMicros();
        click.join();
        quit.join();
        if (handledAt == 0 || handledAt - start > 2000000 || ended - start > 3000000) {
            std::fprintf(stderr, "window: click handled after %lld us, run ended after %lld us\n",
                         static_cast<long long>(handledAt - start),
                         static_cast<long long>(ended - start));
            return 1;
        }
        // The start frame, then the click's frame only, which sends the mark (with a pixel of
        // margin round it), not the window.
        if (window.framesShown() != shown + 2 || window.lastShownPixels() > 22 * 22 ||
            (window.renderer()->pixel(5, 75) & 0xFFFFFF) != 0xFF0000) {
            std::fprintf(stderr, "window: %d frames shown, the last of %lld pixels, pixel %08x\n",
                         window.framesShown() - shown,
                         static_cast<long long>(window.lastShownPixels()),
                         window.renderer()->pixel(5, 75));
            return 1;
        }
        return 0;
    });
}

// With a tick five seconds away, work posted to the main thread from another one (an HTTP
// answer) runs at once: here it ends the app.
TEST_F(WindowTest, WorkPostedToTheMainThreadRunsBeforeTheNextTick) {
    inWindow([&](SdlWindow& window) {
        director->setAnimationInterval(5);
        alarm(20);
        const int64_t start = PlatformClock::steadyMicros();
        std::thread answer([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            MainQueue::post([this] { director->end(); });
        });
        window.run();
        const int64_t ended = PlatformClock::steadyMicros();
        answer.join();
        if (ended - start > 3000000) {
            std::fprintf(stderr, "window: the posted work ran after %lld us\n",
                         static_cast<long long>(ended - start));
            return 1;
        }
        return 0;
    });
}

// At the usual 1/30 s an app with nothing to do shows no frame.
TEST_F(WindowTest, AnIdleWindowShowsNoFrame) {
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0, "ticks");
    inWindow([&](SdlWindow& window) {
        director->setAnimationInterval(1.0 / 30);
        alarm(20);
        std::thread quit = pushLater(window, 500, {quitEvent()});
        const int shown = window.framesShown();
        window.run();
        quit.join();
        // The first frame of run() shows the whole window; the ticks after it nothing.
        if (window.framesShown() != shown + 1 || ticks < 5) {
            std::fprintf(stderr, "window: %d frames shown in %d ticks\n",
                         window.framesShown() - shown, ticks);
            return 1;
        }
        return 0;
    });
}

}  // namespace
