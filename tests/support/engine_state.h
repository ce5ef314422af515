#pragma once
// The engine's part of the process-wide state that tests change, for programs that link only
// platform/ui; tests/support/app_state.h resets the rest. A new piece of engine state belongs here.
#include "platform/base/environment.h"
#include "platform/base/message_box.h"
#include "platform/ui/core/director.h"

namespace test_support {

// The director goes, and with it its scene, timers, message boxes, text focus and everything
// kept in its context (the text shaper, the loaded pictures, the kit's caches and scroll
// positions); the message box handler is none, so messages go to the log; the installed
// environment's clock (made virtual by a headless runner) is the wall clock.
inline void resetEngineState() {
    Director::destroyInstance();
    MessageBox::setHandler(nullptr);
    Environment::current().clock.useWallClock();
}

}  // namespace test_support
