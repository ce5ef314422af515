#pragma once
// The engine's part of the process-wide state that tests change, for programs that link only
// platform/ui; tests/support/app_state.h resets the rest. A new piece of engine state belongs here.
#include "platform/base/environment.h"
#include "platform/base/message_box.h"
#include "platform/ui/core/director.h"
#include "platform/ui/draw/image.h"

namespace test_support {

// The director (its scene, timers, message boxes and text focus) goes; the message box handler
// is none, so messages go to the log; the installed environment's clock (made virtual by a
// headless runner) is the wall clock; no picture stays cached.
inline void resetEngineState() {
    Director::destroyInstance();
    MessageBox::setHandler(nullptr);
    Environment::current().clock.useWallClock();
    Image::clearCache();
}

}  // namespace test_support
