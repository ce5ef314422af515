#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/ui/sdl_window.h"
#include "ui_fixture.h"

namespace {

// Starts Xvfb on a free display; stops it at the end.
class VirtualDisplay {
  public:
    bool start() {
        if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
            return false;
        }
        for (int n = 90 + getpid() % 50; n < 200 && pid_ <= 0; ++n) {
            // Named pieces, not temporaries: GCC's -Wrestrict misreads "text" + std::to_string().
            const std::string number = std::to_string(n);
            const std::string socket = "/tmp/.X11-unix/X" + number;
            if (std::filesystem::exists(socket) ||
                std::filesystem::exists("/tmp/.X" + number + "-lock")) {
                continue;
            }
            const std::string disp = ":" + number;
            pid_t pid = fork();
            if (pid == 0) {
                int devnull = open("/dev/null", O_WRONLY);
                dup2(devnull, 1);
                dup2(devnull, 2);
                execlp("Xvfb", "Xvfb", disp.c_str(), "-screen", "0", "320x240x24", "-nolisten",
                       "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < deadline) {
                if (std::filesystem::exists(socket)) {
                    pid_ = pid;
                    display_ = disp;
                    return true;
                }
                int status;
                if (waitpid(pid, &status, WNOHANG) == pid) {
                    break;  // this display was taken: try the next
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (pid_ <= 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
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

// Opens the window, clicks into it and closes it; 0 when all went as expected.
int clickAndClose(Director* director, Scene* scene) {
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

    SdlWindow window;
    std::string error;
    if (!window.open("test", error)) {
        std::fprintf(stderr, "window: %s\n", error.c_str());
        return 1;
    }
    if (!window.frame(0.f)) {
        std::fprintf(stderr, "window: closed after the first frame\n");
        return 1;
    }
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 20;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    if (!window.frame(0.1f)) {
        std::fprintf(stderr, "window: closed after the click\n");
        return 1;
    }
    // Window points are pixels here: (30, 20) from the top-left is world (30, height - 20).
    float h = director->getWinSizeInPixels().height;
    if (began != 1 || ended != 1 || std::fabs(where.x - 30) > 1 ||
        std::fabs(where.y - (h - 20)) > 1) {
        std::fprintf(stderr, "window: click seen %d/%d times at (%g, %g)\n", began, ended, where.x,
                     where.y);
        return 1;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    if (window.frame(0.1f)) {
        std::fprintf(stderr, "window: did not close\n");
        return 1;
    }
    return 0;
}

using WindowTest = UiTest;

TEST_F(WindowTest, OpensTakesAClickAndCloses) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "Xvfb is not installed: the window test needs it";
    }
    VirtualDisplay x;
    ASSERT_TRUE(x.start()) << "Xvfb did not start";
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);

    // The window lives in a child process: SDL and the X libraries keep process-wide state
    // (and caches the leak checker would count) that the other tests must not inherit.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(clickAndClose(director, scene));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the window process crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the messages above";
}

}  // namespace
