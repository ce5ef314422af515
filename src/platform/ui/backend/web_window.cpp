/*
 * Runs the engine inside a browser page. Listeners on the page turn pointer, wheel, key, text,
 * size and history events into calls of exported C functions, which hand them to the one
 * registered window. Pointer, wheel and most key events go on through the TouchTracker, text goes
 * straight to the director. Each animation frame steps the director, saves when a save is due, and
 * copies the changed regions of the Cairo frame to the canvas. open() must come before run(),
 * because frames need the renderer it makes.
 */
#include "platform/ui/backend/web_window.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/backend/key_names.h"
#include "platform/ui/core/director.h"

namespace {

// The page's listeners are not removed, so they can fire after the window is gone; the exported
// functions then find null here and do nothing.
WebWindow* theWindow = nullptr;

// The display's dpi at a device pixel ratio: 160 per CSS pixel, as phones count.
constexpr float kDpiPerRatio = 160;

// The engine's key for a browser key: letters and digits by their character, or by their place
// on the keyboard when the layout gives no Latin letter (Ctrl+Z with a Cyrillic layout too).
KeyEvent keyEvent(const std::string& name, const std::string& code, unsigned mods) {
    KeyEvent e;
    e.mods = mods;
    if (name.size() == 1 && charKey(name[0], e)) {
        return e;
    }
    // With a Cyrillic layout the Z key comes as the name "я", two bytes in UTF-8, so the test
    // above fails; its code "KeyZ" has four characters and the last one gives 'z'.
    if (code.size() == 4 && code.rfind("Key", 0) == 0 && code[3] >= 'A' && code[3] <= 'Z') {
        charKey(code[3], e);
        return e;
    }
    e.code = browserKey(name);
    return e;
}

// The browser counts 0 left, 1 middle, 2 right; any other number is taken as left.
PointerButton buttonOf(int b) {
    return b == 2 ? PointerButton::Right : b == 1 ? PointerButton::Middle : PointerButton::Left;
}

}  // namespace

// clang-format off
EM_JS(int, kletka_web_attach, (), {
  const canvas = document.getElementById("canvas");
  if (!canvas) return 0;
  const input = document.getElementById("text-input");
  canvas.style.touchAction = "none";
  const ratio = () => window.devicePixelRatio || 1;
  const at = (e) => {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / Math.max(1, r.width),
            (e.clientY - r.top) * canvas.height / Math.max(1, r.height)];
  };
  const mods = (e) => (e.ctrlKey || e.metaKey ? 1 : 0) | (e.shiftKey ? 2 : 0) | (e.altKey ? 4 : 0);
  const kinds = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3, pointerleave: 4 };
  for (const type of Object.keys(kinds)) {
    canvas.addEventListener(type, (e) => {
      if (type === "pointerdown") {
        // Capture keeps the moves and the release coming when the pointer is dragged off the
        // canvas, so a touch begun here also ends here. The call throws if the pointer is no
        // longer active, and the press is still passed on then.
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      }
      if (type === "pointerleave" && e.pointerType !== "mouse") return;
      const p = at(e);
      _kletka_web_pointer(kinds[type], e.pointerId, p[0], p[1], e.button, e.pointerType === "mouse" ? 1 : 0);
      if (type !== "pointermove") e.preventDefault();
    }, { passive: false });
  }
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("wheel", (e) => {
    const p = at(e);
    const lines = e.deltaMode === 1 ? e.deltaY / 3 : e.deltaMode === 2 ? e.deltaY * 10 : e.deltaY / 100;
    _kletka_web_wheel(p[0], p[1], -lines, mods(e));
    e.preventDefault();
  }, { passive: false });
  const withString = (s, f) => {
    const n = lengthBytesUTF8(s) + 1;
    const ptr = _malloc(n);
    stringToUTF8(s, ptr, n);
    f(ptr);
    _free(ptr);
  };
  const key = (down) => (e) => {
    if (e.isComposing) return;
    const typing = document.activeElement === input;
    // Printable keys in an edit box come as text through the input.
    if (typing && e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) return;
    if (typing && (e.ctrlKey || e.metaKey) && (e.key === "v" || e.key === "c" || e.key === "x")) return;
    withString(e.key, (k) => withString(e.code, (c) => _kletka_web_key(down ? 1 : 0, k, c, mods(e), e.repeat ? 1 : 0)));
    if (e.key === "Tab" || e.key === "Backspace" || e.key === "Enter" || e.key === "Escape" ||
        e.key.startsWith("Arrow") || e.key === " ") e.preventDefault();
  };
  window.addEventListener("keydown", key(true));
  window.addEventListener("keyup", key(false));
  if (input) {
    // While an input method is composing, the field holds unfinished text and must be left alone.
    // Otherwise the text is sent and the field emptied, so that the next event holds only what is
    // new.
    input.addEventListener("input", (e) => {
      if (e.isComposing) return;
      if (input.value) withString(input.value, _kletka_web_text);
      input.value = "";
    });
    input.addEventListener("compositionend", () => {
      if (input.value) withString(input.value, _kletka_web_text);
      input.value = "";
    });
  }
  const size = () => {
    const r = canvas.getBoundingClientRect();
    const k = ratio();
    const w = Math.max(1, Math.round(r.width * k)), h = Math.max(1, Math.round(r.height * k));
    if (canvas.width !== w || canvas.height !== h) {
      // Setting either dimension clears a canvas, even to the same value, hence the test. A box
      // 400 CSS pixels wide at ratio 2.5 gets 1000 canvas pixels.
      canvas.width = w;
      canvas.height = h;
    }
    _kletka_web_resized(w, h, k);
  };
  window.addEventListener("resize", size);
  window.addEventListener("orientationchange", size);
  if (window.ResizeObserver) new ResizeObserver(size).observe(canvas);
  document.addEventListener("visibilitychange", () => _kletka_web_visibility(document.hidden ? 0 : 1));
  window.addEventListener("pagehide", () => _kletka_web_visibility(0));
  // The back gesture or button leaves a guard entry of the history: that is the back key.
  // One guard entry, also across reloads (the entry keeps its state).
  if (!(history.state && history.state.kletka)) history.pushState({ kletka: true }, "");
  window.addEventListener("popstate", () => _kletka_web_back());
  Module.kletkaCanvas = canvas;
  Module.kletkaContext = canvas.getContext("2d", { alpha: false });
  size();
  return 1;
});

// Rows y to y + h of the frame (`rows` points at row y, `stride` bytes a row), columns x to
// x + w of them, into the canvas.
EM_JS(void, kletka_web_put, (const void* rows, int stride, int x, int y, int w, int h), {
  const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rows, stride * h), stride / 4, h);
  Module.kletkaContext.putImageData(image, 0, y, x, 0, w, h);
});

// Focus on the input brings up a phone's keyboard. It also changes what the key listener does:
// while the input is focused, plain printable keys are left to arrive as text.
EM_JS(void, kletka_web_keyboard, (int show), {
  const input = document.getElementById("text-input");
  if (!input) return;
  if (show) input.focus({ preventScroll: true }); else input.blur();
});

// The guard entry is already used up when popstate fires. Pushing it again catches the next back;
// if the app has ended, one more step back is taken instead.
EM_JS(void, kletka_web_after_back, (int ended), {
  if (ended) history.back(); else history.pushState({ kletka: true }, "");
});
// clang-format on

extern "C" {

EMSCRIPTEN_KEEPALIVE void kletka_web_pointer(int kind, int id, float x, float y, int button,
                                             int mouse) {
    if (theWindow) {
        theWindow->pointer(kind, id, x, y, button, mouse != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void kletka_web_wheel(float x, float y, float steps, unsigned mods) {
    if (theWindow) {
        theWindow->wheel(x, y, steps, mods);
    }
}

// Both strings are buffers the page frees as soon as this returns; key() takes std::string, so
// copies are made for the call.
EMSCRIPTEN_KEEPALIVE void kletka_web_key(int down, const char* name, const char* code,
                                         unsigned mods, int repeat) {
    if (theWindow) {
        theWindow->key(down != 0, name, code, mods, repeat != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void kletka_web_text(const char* utf8) {
    if (theWindow) {
        theWindow->text(utf8);
    }
}

EMSCRIPTEN_KEEPALIVE void kletka_web_back() {
    if (theWindow) {
        theWindow->back();
    }
}

EMSCRIPTEN_KEEPALIVE void kletka_web_resized(int w, int h, float ratio) {
    if (theWindow) {
        theWindow->resized(w, h, ratio);
    }
}

EMSCRIPTEN_KEEPALIVE void kletka_web_visibility(int visible) {
    if (theWindow) {
        theWindow->visibility(visible != 0);
    }
}

}  // extern "C"

WebWindow::WebWindow() {
    theWindow = this;
}

WebWindow::~WebWindow() {
    // An older window destroyed after a newer one was made must not cut the newer one off from its
    // events.
    if (theWindow == this) {
        theWindow = nullptr;
    }
}

bool WebWindow::open(const std::string& title, std::string& error) {
    (void)title;  // the page has its own
    Size s = Director::getInstance()->getWinSizeInPixels();
    renderer_ =
        std::make_unique<CairoRenderer>(static_cast<int>(s.width), static_cast<int>(s.height));
    // Attaching calls resized() before it returns, so the director may already have the canvas's
    // size while the renderer has the earlier one; frame() compares the two and shows the whole
    // frame then.
    if (kletka_web_attach() == 0) {
        error = "the page has no canvas";
        return false;
    }
    return true;
}

void WebWindow::resized(int w, int h, float ratio) {
    Director* d = Director::getInstance();
    // Ratio 2 gives 320 dpi; the lower bound keeps a zero or tiny ratio at 40.
    d->getDisplay().setDpi(kDpiPerRatio * std::max(0.25f, ratio));
    const Size size(static_cast<float>(w), static_cast<float>(h));
    if (!(d->getWinSizeInPixels() == size)) {
        d->setWinSizeInPixels(size);
    }
    // A canvas that changed size has been cleared, so every pixel must be sent again, also those
    // the renderer counts as unchanged.
    fullFrame_ = true;
}

void WebWindow::pointer(int kind, int id, float x, float y, int button, bool mouse) {
    const Vec2 at(x, y);
    // The order must match the numbers in `kinds` in kletka_web_attach.
    enum { Down, Move, Up, Cancel, Leave };
    if (mouse) {
        // The mouse is the first finger while a button is held, the pointer otherwise.
        if (kind == Down) {
            touches_.feed(
                {TouchTracker::kFirstFinger, TouchPhase::Began, at, buttonOf(button), true});
        } else if (kind == Move) {
            if (touches_.isDown(TouchTracker::kFirstFinger)) {
                touches_.feed({TouchTracker::kFirstFinger, TouchPhase::Moved, at});
            } else {
                touches_.hover(at);
            }
        } else if (kind == Up || kind == Cancel) {
            touches_.feed({TouchTracker::kFirstFinger,
                           kind == Up ? TouchPhase::Ended : TouchPhase::Cancelled, at});
        } else if (kind == Leave) {
            touches_.leave();
        }
    } else if (kind == Down) {
        // Fingers and pens: each gets the lowest finger number free.
        int finger = 0;
        // Browser pointer ids can be any numbers, so they are mapped to small ones. If finger 0 of
        // two lifts, the other stays 1 and the next touch becomes 0 again.
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [finger](const auto& f) { return f.second == finger; })) {
            ++finger;
        }
        fingers_[id] = finger;
        touches_.feed({finger, TouchPhase::Began, at});
    } else if (auto it = fingers_.find(id); it != fingers_.end()) {
        // Only pointers that went down are in the map: a pen hovering over the canvas sends moves
        // without a press, and these are dropped.
        if (kind == Move) {
            touches_.feed({it->second, TouchPhase::Moved, at});
        } else if (kind == Up || kind == Cancel) {
            touches_.feed({it->second, kind == Up ? TouchPhase::Ended : TouchPhase::Cancelled, at});
            fingers_.erase(it);
        }
    }
    if (kind == Up || kind == Cancel) {
        // Each release moves the deadline further out, so a quick run of taps leads to one save
        // after the last; frame() carries it out.
        saveDueMs_ = emscripten_get_now() + kSaveAfterInputMs;
    }
    // Inside the page's handler of the tap: a phone shows its keyboard only then.
    syncKeyboard();
}

void WebWindow::wheel(float x, float y, float steps, unsigned mods) {
    // A wheel event of two pages arrives as 20 steps and is cut to 10.
    touches_.wheel(Vec2(x, y), std::clamp(steps, -10.f, 10.f), mods);
}

void WebWindow::key(bool down, const std::string& name, const std::string& code, unsigned mods,
                    bool repeat) {
    Director* d = Director::getInstance();
    const bool editing = d->getTextInputFocusNode() != nullptr;
    if (name == "Backspace" && editing) {
        // In an edit box it deletes there and is no back key.
        if (down) {
            d->deleteBackward();
        }
    } else if (name == "Enter" && editing) {
        // Repeats are ignored, so an Enter still held from opening an edit box does not end the
        // editing at once.
        if (down && !repeat) {
            d->enterPressed();
        }
    } else if (down) {
        const KeyEvent e = keyEvent(name, code, mods);
        if (!repeat || repeatsWhileHeld(e.code)) {
            touches_.keyDown(e);
        }
    } else {
        touches_.keyUp(keyEvent(name, code, mods));
    }
    if (!down) {
        saveDueMs_ = emscripten_get_now() + kSaveAfterInputMs;
    }
    syncKeyboard();
}

void WebWindow::text(const std::string& utf8) {
    Director::getInstance()->insertText(utf8);
}

void WebWindow::back() {
    Director* d = Director::getInstance();
    d->keyReleased(KeyCode::Back);
    // Read after the key is delivered, since handling it may be what ends the app.
    const bool ended = d->isEnding();
    // The page may be left right away, so the save cannot wait for a later frame.
    if (ended && save_) {
        save_();
    }
    kletka_web_after_back(ended ? 1 : 0);
    syncKeyboard();
}

void WebWindow::visibility(bool visible) {
    // Leaving the page can report hidden twice, from visibilitychange and from pagehide; the
    // second is dropped and saves nothing.
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    if (!visible && save_) {
        // This save covers the pending one. Waiting for the deadline would not do, as browsers
        // stop animation frames in hidden pages.
        saveDueMs_ = -1;
        save_();
    }
    if (visible) {
        // Makes the next frame's step zero, so the time spent hidden is not played.
        lastMs_ = -1;
        fullFrame_ = true;
    }
}

void WebWindow::syncKeyboard() {
    const bool editing = Director::getInstance()->getTextInputFocusNode() != nullptr;
    // This runs after many inputs and after drawn frames, so only a change is passed on and the
    // input is not focused again and again.
    if (editing != keyboard_) {
        keyboard_ = editing;
        kletka_web_keyboard(editing ? 1 : 0);
    }
}

void WebWindow::present(bool all) {
    // Rendering comes first even when everything is to be shown, because it brings the Cairo
    // pixels up to date; its regions are then replaced by the whole frame.
    std::vector<Rect> regions = renderer_->renderFrame(*Director::getInstance());
    if (regions.empty() && !all) {
        return;
    }
    const int w = renderer_->width(), h = renderer_->height();
    if (all) {
        regions.assign(1, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
    }
    const size_t need = static_cast<size_t>(w) * static_cast<size_t>(h);
    if (rgbaSize_ != need) {
        rgba_ = std::make_unique<uint32_t[]>(need);
        rgbaSize_ = need;
    }
    // Cairo's pixels are 0xAARRGGBB words; the canvas takes bytes R, G, B, A.
    const unsigned char* data = renderer_->data();
    const int stride = renderer_->stride();
    for (const Rect& r : regions) {
        // Rounding outwards keeps partly covered pixels: a region from 10.4 to 20.2 becomes
        // columns 10 up to, not including, 21. Clamping keeps the copy within both buffers.
        const int x0 = std::clamp(static_cast<int>(std::floor(r.minX())), 0, w);
        const int y0 = std::clamp(static_cast<int>(std::floor(r.minY())), 0, h);
        const int x1 = std::clamp(static_cast<int>(std::ceil(r.maxX())), 0, w);
        const int y1 = std::clamp(static_cast<int>(std::ceil(r.maxY())), 0, h);
        if (x1 <= x0 || y1 <= y0) {
            continue;
        }
        for (int y = y0; y < y1; ++y) {
            const auto* from =
                reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            uint32_t* to = rgba_.get() + static_cast<size_t>(y) * w;
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = from[x];
                // Red and blue swap places and alpha is forced to opaque: 0xFF112233 becomes
                // 0xFF332211, which little-endian memory holds as the bytes 11 22 33 FF.
                to[x] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
            }
        }
        // The pointer is to the start of a full row, not to column x0: the page wraps whole rows
        // and draws only the changed columns of them.
        kletka_web_put(rgba_.get() + static_cast<size_t>(y0) * w, w * 4, x0, y0, x1 - x0, y1 - y0);
    }
}

void WebWindow::frame(double nowMs) {
    Director* d = Director::getInstance();
    // The first frame, and the first after being hidden, steps by 0; a stall of five seconds
    // counts as one.
    const float dt =
        lastMs_ < 0 ? 0.f : static_cast<float>(std::clamp(nowMs - lastMs_, 0.0, 1000.0) / 1000.0);
    lastMs_ = nowMs;
    // Stepping and saving come before the visibility test, so they go on in frames where nothing
    // is drawn.
    d->step(dt);
    if (saveDueMs_ >= 0 && nowMs >= saveDueMs_) {
        saveDueMs_ = -1;
        if (save_) {
            save_();
        }
    }
    if (!visible_ || !d->isAnimating()) {
        return;
    }
    const Size s = d->getWinSizeInPixels();
    const bool resized = renderer_->width() != static_cast<int>(s.width) ||
                         renderer_->height() != static_cast<int>(s.height);
    present(resized || fullFrame_);
    // Cleared only after drawing: a request made while drawing is off waits for the next frame
    // shown.
    fullFrame_ = false;
    syncKeyboard();
}

namespace {

void onAnimationFrame(void* window) {
    static_cast<WebWindow*>(window)->frame(emscripten_get_now());
}

}  // namespace

// The window must outlive main(), since its pointer is used by every later frame. The first 0
// leaves the pace to the browser, the second makes the call return instead of simulating an
// endless loop.
void WebWindow::run() {
    // The browser calls the frames on its animation frames from now on; main() returns to it.
    emscripten_set_main_loop_arg(onAnimationFrame, this, 0, 0);
}
