#include "app/web_start.h"

#include <emscripten.h>

#include "game/open_game.h"
#include "platform/base/file_durability.h"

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

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void kletka_web_sync_again() {
    kletka_web_sync();
}

void webStart() {
    FileDurability::setListener([] { kletka_web_sync(); });
}

void webLeave(OpenGame& game) {
    game.save();
    kletka_web_sync();
}
