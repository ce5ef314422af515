#include "platform/ui/backend/sdl_window.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/main_queue.h"
#include "platform/ui/backend/display_connection.h"
#include "platform/ui/backend/key_names.h"
#include "platform/ui/core/director.h"
#include "platform/ui/widgets/message_box_layer.h"

namespace {

unsigned keyMods(Uint16 mod) {
    return ((mod & KMOD_CTRL) != 0 ? kModCtrl : 0u) | ((mod & KMOD_SHIFT) != 0 ? kModShift : 0u) |
           ((mod & KMOD_ALT) != 0 ? kModAlt : 0u);
}

// The engine's key for an SDL key; letters by their symbol, or by their place on the keyboard
// when the layout's symbol is not a Latin letter (Ctrl+Z works with a Cyrillic layout too).
KeyEvent keyEvent(const SDL_Keysym& k) {
    KeyEvent e;
    e.mods = keyMods(k.mod);
    const SDL_Keycode s = k.sym;
    auto ch = [&e](char c) {
        e.code = KeyCode::Char;
        e.ch = c;
    };
    if (s >= SDLK_a && s <= SDLK_z) {
        ch(static_cast<char>('a' + (s - SDLK_a)));
    } else if (s >= SDLK_0 && s <= SDLK_9) {
        ch(static_cast<char>('0' + (s - SDLK_0)));
    } else if (s >= SDLK_KP_1 && s <= SDLK_KP_9) {
        ch(static_cast<char>('1' + (s - SDLK_KP_1)));
    } else if (s == SDLK_KP_0) {
        ch('0');
    } else if (k.scancode >= SDL_SCANCODE_A && k.scancode <= SDL_SCANCODE_Z) {
        ch(static_cast<char>('a' + (k.scancode - SDL_SCANCODE_A)));
    } else {
        for (const SdlWindow::SdlKey& named : SdlWindow::namedKeys()) {
            if (named.sym == s) {
                e.code = named.code;
                break;
            }
        }
    }
    return e;
}

constexpr SdlWindow::SdlKey kSdlNamed[] = {
    {SDLK_LEFT, KeyCode::Left},
    {SDLK_RIGHT, KeyCode::Right},
    {SDLK_UP, KeyCode::Up},
    {SDLK_DOWN, KeyCode::Down},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_DELETE, KeyCode::Delete},
    {SDLK_PLUS, KeyCode::Plus},
    {SDLK_EQUALS, KeyCode::Plus},
    {SDLK_KP_PLUS, KeyCode::Plus},
    {SDLK_MINUS, KeyCode::Minus},
    {SDLK_KP_MINUS, KeyCode::Minus},
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_RETURN, KeyCode::Enter},
    {SDLK_KP_ENTER, KeyCode::Enter},
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_ESCAPE, KeyCode::Escape},
};

PointerButton buttonOf(Uint8 b) {
    return b == SDL_BUTTON_RIGHT    ? PointerButton::Right
           : b == SDL_BUTTON_MIDDLE ? PointerButton::Middle
                                    : PointerButton::Left;
}

}  // namespace

std::span<const SdlWindow::SdlKey> SdlWindow::namedKeys() {
    return kSdlNamed;
}

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
    MainQueue::setWakeHook(nullptr);
    for (int fd : wakeFds_) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (sdlInit_) {
        SDL_StopTextInput();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
}

bool SdlWindow::open(const std::string& title, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    sdlInit_ = true;
    // Without a display SDL falls back to drawing nowhere; that is no window for a person
    // (unless asked for by name).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") &&
        !(asked && std::string(asked) == driver)) {
        error = "no display to open a window on";
        return false;
    }
    // The frames are made on the CPU; the window's own surface shows just the regions that
    // changed (docs/window-present.md): the driver's native one where it has one, else SDL's
    // own behind the same calls.
    const std::string name = driver ? driver : "";
    if (name == "x11" || name == "windows" || name == "offscreen" || name == "dummy") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    Director* d = Director::getInstance();
    d->getMessageOverlay().setBoxFactory(MessageBoxLayer::factory());
    Size s = d->getWinSizeInPixels();
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               static_cast<int>(s.width), static_cast<int>(s.height),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    displayFd_ = displayConnection(window_);
    if (displayFd_ >= 0 && pipe2(wakeFds_, O_NONBLOCK | O_CLOEXEC) != 0) {
        wakeFds_[0] = wakeFds_[1] = -1;
    }
    // Work posted to the main thread (answers of the HTTP client) is done at once, not a tick
    // later.
    MainQueue::setWakeHook([this] { wake(); });
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0) {
        d->getDisplay().setDpi(ddpi);
    }
    renderer_ =
        std::make_unique<CairoRenderer>(static_cast<int>(s.width), static_cast<int>(s.height));
    syncSize();
    SDL_StartTextInput();
    return true;
}

void SdlWindow::syncSize() {
    // The window's surface is made anew for every size.
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_ || surface_->w <= 0 || surface_->h <= 0) {
        return;
    }
    Director::getInstance()->setWinSizeInPixels(
        Size(static_cast<float>(surface_->w), static_cast<float>(surface_->h)));
}

void SdlWindow::pinch(float factor, Vec2 center) {
    // Two fingers 200 pixels apart around the pointer, moved apart or together by `factor`.
    touches_.pinch(center, 200, std::clamp(200 * factor, 20.f, 2000.f), 1);
}

void SdlWindow::typeText(const char* utf8) {
    Director::getInstance()->insertText(utf8);
}

Vec2 SdlWindow::toPixels(float x, float y) const {
    // Mouse positions are in window points; the drawing is in pixels.
    int ww = 1, wh = 1;
    // With a window 800 points and a drawing 1600 pixels wide, x = 100 becomes 200. The max below
    // keeps a size of zero from being a divisor.
    SDL_GetWindowSize(window_, &ww, &wh);
    const Size px = Director::getInstance()->getWinSizeInPixels();
    return Vec2(x * px.width / std::max(1, ww), y * px.height / std::max(1, wh));
}

bool SdlWindow::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            onWindowEvent(e.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            onMouseButton(e.button);
            break;
        case SDL_MOUSEMOTION:
            onMouseMotion(e.motion);
            break;
        case SDL_MOUSEWHEEL:
            onMouseWheel(e.wheel);
            break;
        case SDL_MULTIGESTURE:
            onMultiGesture(e.mgesture);
            break;
        case SDL_TEXTINPUT:
            typeText(e.text.text);
            break;
        case SDL_KEYUP:
            onKeyUp(e.key);
            break;
        case SDL_KEYDOWN:
            onKeyDown(e.key);
            break;
        default:
            break;
    }
    return !quit_;
}

void SdlWindow::onWindowEvent(const SDL_WindowEvent& w) {
    Director* d = Director::getInstance();
    if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED || w.event == SDL_WINDOWEVENT_RESIZED) {
        syncSize();
    } else if (w.event == SDL_WINDOWEVENT_LEAVE) {
        touches_.leave();
    } else if (w.event == SDL_WINDOWEVENT_MINIMIZED) {
        d->stopAnimation();
    } else if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED || w.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        d->setWindowFocused(w.event == SDL_WINDOWEVENT_FOCUS_GAINED);
    } else if (w.event == SDL_WINDOWEVENT_RESTORED || w.event == SDL_WINDOWEVENT_EXPOSED) {
        d->startAnimation();
        showAll_ = true;  // the frame is kept whole: shown again, not drawn again
    }
}

void SdlWindow::onMouseButton(const SDL_MouseButtonEvent& b) {
    if (b.button != SDL_BUTTON_LEFT && b.button != SDL_BUTTON_RIGHT &&
        b.button != SDL_BUTTON_MIDDLE) {
        return;
    }
    // One button at a time is the finger: a press while a button is held, or a release without
    // a press, is left out by the tracker. A release of another button than the one held is
    // ignored here.
    const bool down = b.type == SDL_MOUSEBUTTONDOWN;
    if (down || mouseButton_ == b.button) {
        // A touch screen's finger comes as the left button too; it stays a finger.
        if (touches_.feed({TouchTracker::kFirstFinger, down ? TouchPhase::Began : TouchPhase::Ended,
                           toPixels(static_cast<float>(b.x), static_cast<float>(b.y)),
                           buttonOf(b.button), b.which != SDL_TOUCH_MOUSEID})) {
            mouseButton_ = down ? b.button : 0;
        }
    }
}

void SdlWindow::onMouseMotion(const SDL_MouseMotionEvent& m) {
    const Vec2 at = toPixels(static_cast<float>(m.x), static_cast<float>(m.y));
    if (touches_.isDown(TouchTracker::kFirstFinger)) {
        touches_.feed({TouchTracker::kFirstFinger, TouchPhase::Moved, at});
    } else if (m.state == 0) {
        touches_.hover(at);
    }
}

void SdlWindow::onMouseWheel(const SDL_MouseWheelEvent& w) {
    float steps = static_cast<float>(w.y);
    // With natural scrolling on, SDL can deliver opposite signs; turning them back gives the steps
    // one meaning under both settings.
    if (w.direction == SDL_MOUSEWHEEL_FLIPPED) {
        steps = -steps;
    }
    touches_.wheel(toPixels(static_cast<float>(w.mouseX), static_cast<float>(w.mouseY)), steps,
                   keyMods(static_cast<Uint16>(SDL_GetModState())));
}

void SdlWindow::onMultiGesture(const SDL_MultiGestureEvent& g) {
    if (!touches_.anyDown() && g.numFingers == 2 && g.dDist != 0) {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        // dDist is a change as a share of the touch surface: 0.05 gives a factor of 1.2, so the
        // fingers go from 200 to 240 pixels. Each event plays a pinch of its own, starting again
        // at 200.
        pinch(1 + g.dDist * 4, toPixels(static_cast<float>(mx), static_cast<float>(my)));
    }
}

void SdlWindow::onKeyUp(const SDL_KeyboardEvent& k) {
    KeyEvent e = keyEvent(k.keysym);
    // Backspace in an edit box deletes there and is no back key.
    if (e.code == KeyCode::Backspace && Director::getInstance()->getTextInputFocusNode()) {
        e.code = KeyCode::Other;
    }
    touches_.keyUp(e);
}

void SdlWindow::onKeyDown(const SDL_KeyboardEvent& k) {
    Director* d = Director::getInstance();
    const SDL_Keycode key = k.keysym.sym;
    const Uint16 mod = k.keysym.mod;
    if (key == SDLK_BACKSPACE && d->getTextInputFocusNode()) {
        d->deleteBackward();
    } else if (((key == SDLK_v && (mod & KMOD_CTRL) != 0) ||
                (key == SDLK_INSERT && (mod & KMOD_SHIFT) != 0)) &&
               d->getTextInputFocusNode() && SDL_HasClipboardText()) {
        // Paste: the clipboard's text goes the way typed text goes.
        if (char* text = SDL_GetClipboardText()) {
            typeText(text);
            SDL_free(text);
        }
    } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && d->getTextInputFocusNode()) {
        // The return key ends the editing as it goes down, so that an Enter that opened a row
        // with an edit box does not end the editing it began.
        if (k.repeat == 0) {
            d->enterPressed();
        }
    } else {
        const KeyEvent event = keyEvent(k.keysym);
        // A held key repeats only where repeating means something: moving and zooming.
        if (k.repeat == 0 || repeatsWhileHeld(event.code)) {
            touches_.keyDown(event);
        }
    }
}

void SdlWindow::present(bool all) {
    std::vector<Rect> regions = renderer_->renderFrame(*Director::getInstance());
    if (regions.empty() && !all) {
        return;
    }
    if (!surface_ || surface_->w != renderer_->width() || surface_->h != renderer_->height()) {
        syncSize();
        all = true;
    }
    if (!surface_) {
        return;
    }
    std::vector<SDL_Rect> rects;
    const SDL_Rect window{0, 0, std::min(surface_->w, renderer_->width()),
                          std::min(surface_->h, renderer_->height())};
    if (all) {
        rects.push_back(window);
    } else {
        for (const Rect& r : regions) {
            const SDL_Rect region{static_cast<int>(r.minX()), static_cast<int>(r.minY()),
                                  static_cast<int>(r.size.width), static_cast<int>(r.size.height)};
            SDL_Rect in;
            if (SDL_IntersectRect(&region, &window, &in)) {
                rects.push_back(in);
            }
        }
    }
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) {
        return;
    }
    // Cairo's pixels are 32-bit ARGB in the machine's order: the usual window surfaces take
    // them row by row, others through a conversion.
    const uint32_t format = surface_->format->format;
    const bool same = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    const unsigned char* data = renderer_->data();
    const int stride = renderer_->stride();
    for (const SDL_Rect& r : rects) {
        const unsigned char* from =
            data + static_cast<size_t>(r.y) * stride + static_cast<size_t>(r.x) * 4;
        auto* to = static_cast<unsigned char*>(surface_->pixels) +
                   static_cast<size_t>(r.y) * surface_->pitch +
                   static_cast<size_t>(r.x) * surface_->format->BytesPerPixel;
        if (same) {
            for (int y = 0; y < r.h; ++y) {
                std::memcpy(to + static_cast<size_t>(y) * surface_->pitch,
                            from + static_cast<size_t>(y) * stride, static_cast<size_t>(r.w) * 4);
            }
        } else {
            SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, stride, format, to,
                              surface_->pitch);
        }
    }
    if (SDL_MUSTLOCK(surface_)) {
        SDL_UnlockSurface(surface_);
    }
    ++framesShown_;
    lastShownPixels_ = 0;
    for (const SDL_Rect& r : rects) {
        lastShownPixels_ += static_cast<int64_t>(r.w) * r.h;
    }
    if (all) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    }
}

bool SdlWindow::frame(float dt) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handleEvent(e);
    }
    Director* d = Director::getInstance();
    if (quit_ || d->isEnding()) {
        return false;
    }
    d->step(dt);
    if (d->isAnimating()) {
        Size s = d->getWinSizeInPixels();
        bool resized = renderer_->width() != static_cast<int>(s.width) ||
                       renderer_->height() != static_cast<int>(s.height);
        present(resized || std::exchange(showAll_, false));
    }
    return !quit_ && !d->isEnding();
}

bool SdlWindow::waitEvent(SDL_Event& e, int ms) {
    if (SDL_PollEvent(&e) == 1) {
        return true;
    }
    if (displayFd_ >= 0) {
        // On X the wait is on the display's connection (and on wake()): SDL's own wait wakes
        // itself with a message to the window over a second connection, which under load can
        // fail with an X error that ends the program.
        pollfd p[2] = {{displayFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (poll(p, wakeFds_[0] >= 0 ? 2 : 1, ms) > 0 && (p[1].revents & POLLIN) != 0) {
            char drained[64];
            while (read(wakeFds_[0], drained, sizeof drained) > 0) {
            }
        }
        return SDL_PollEvent(&e) == 1;
    }
    return SDL_WaitEventTimeout(&e, ms) == 1;
}

void SdlWindow::wake() {
    if (wakeFds_[1] >= 0) {
        const char one = 1;
        [[maybe_unused]] const ssize_t n = write(wakeFds_[1], &one, 1);
    } else if (displayFd_ < 0) {
        // SDL's own wait ends on an event pushed to its queue (one nobody handles).
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    }
}

void SdlWindow::run() {
    present(true);
    // Frames are timed by the steady clock: a wall clock set back or forward meanwhile neither
    // stalls the window nor gives a frame a step of hours.
    int64_t last = PlatformClock::steadyMicros();
    int64_t nextTick = last;
    while (true) {
        const auto interval = std::max<int64_t>(
            1000, static_cast<int64_t>(Director::getInstance()->getAnimationInterval() * 1e6));
        // Sleep until an event comes or the next tick is due, whichever is first: input is
        // handled, drawn and shown as it arrives, and the timers keep the interval's pace.
        int64_t now = PlatformClock::steadyMicros();
        SDL_Event e;
        bool got = false;
        if (nextTick > now) {
            const int64_t ms = std::min<int64_t>((nextTick - now + 999) / 1000, 1 << 30);
            got = waitEvent(e, static_cast<int>(ms));
        } else {
            got = SDL_PollEvent(&e) == 1;
        }
        if (got) {
            handleEvent(e);
        }
        now = PlatformClock::steadyMicros();
        if (now >= nextTick) {
            nextTick += interval;
            if (nextTick <= now) {
                nextTick = now + interval;  // late ticks are not made up for by a burst
            }
        }
        float dt = static_cast<float>(std::clamp<int64_t>(now - last, 0, 1000000)) / 1e6f;
        last = now;
        if (!frame(dt)) {
            break;
        }
    }
}
