#include "app/web_start.h"

#include <emscripten.h>

#include <string>

#include "game/open_game.h"
#include "platform/base/environment.h"
#include "platform/base/http_client.h"
#include "platform/base/main_queue.h"
#include "platform/ui/backend/headless_runner.h"
#include "platform/ui/core/director.h"

namespace {

// clang-format off
// One copy to the browser's storage at a time; a change during a copy makes one more after it.
EM_JS(void, kletka_web_sync, (), {
  if (!Module.kletkaSyncState) Module.kletkaSyncState = { running: false, again: false, done: 0 };
  const state = Module.kletkaSyncState;
  if (state.running) { state.again = true; return; }
  state.running = true;
  FS.syncfs(false, (err) => {
    state.running = false;
    if (err) console.error("kletka: the files could not be stored", err);
    state.done++;
    if (state.again) { state.again = false; _kletka_web_sync_again(); }
  });
});
// clang-format on

std::unique_ptr<HeadlessRunner>& pageRunner() {
    static std::unique_ptr<HeadlessRunner> runner;
    return runner;
}

std::function<void()>& pageEnd() {
    static std::function<void()> end;
    return end;
}

std::string& pageError() {
    static std::string error;
    return error;
}

}  // namespace

extern "C" {

// One line of the script; 0 with the reason in kletka_web_headless_error() when it failed.
// The page plays "settle" itself with kletka_web_headless_settle_step().
EMSCRIPTEN_KEEPALIVE int kletka_web_headless_line(const char* line) {
    pageError().clear();
    return pageRunner() && pageRunner()->execute(line, pageError()) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* kletka_web_headless_error() {
    return pageError().c_str();
}

// One frame of a settle, as the runner plays it; 1 once no reply is on its way and nothing was
// left to run.
EMSCRIPTEN_KEEPALIVE int kletka_web_headless_settle_step() {
    if (!pageRunner()) {
        return 1;
    }
    pageRunner()->frame(static_cast<float>(Director::getInstance()->getAnimationInterval()));
    return Environment::current().http().inFlight() == 0 && MainQueue::drain() == 0 ? 1 : 0;
}

// The script is over: the work is saved as when the program ends.
EMSCRIPTEN_KEEPALIVE void kletka_web_headless_end() {
    if (pageEnd()) {
        pageEnd()();
    }
}

}  // extern "C"

void webHeadless(std::unique_ptr<HeadlessRunner> runner, std::function<void()> end) {
    pageRunner() = std::move(runner);
    pageEnd() = std::move(end);
}

extern "C" EMSCRIPTEN_KEEPALIVE void kletka_web_sync_again() {
    kletka_web_sync();
}

void webStart(Environment& environment) {
    environment.files.durability = [] { kletka_web_sync(); };
}

void webSave(OpenGame& game) {
    game.save();
    kletka_web_sync();
}
