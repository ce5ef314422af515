#pragma once
// One reset of the process-wide state that tests change, so that each test starts as a new run
// of the app would. Fixtures call it before and after every test:
//   resetEngineState()  the engine's part (engine_state.h), for programs that link only
//   platform/ui; resetAppState()     all of it, for the tests of the screens (kit and above).
// A new piece of process-wide state belongs here, in the part of its layer. The open game is
// no such state: each test makes its own (support/screen_fixture.h).
#include "kit/screen_factories.h"
#include "library/zz_number_base.h"
#include "platform/base/environment.h"
#include "platform/base/key_value_store.h"
#include "settings/jc_options.h"
#include "support/engine_state.h"

namespace test_support {

// The engine's part (the kit's picture look-ups, title widths and scroll positions go with the
// director), then: no screen makers installed, the issue register read again,
// and the key-value store and the settings cache read again from the private files directory.
inline void resetAppState() {
    resetEngineState();
    ScreenFactories::mainScreen = nullptr;
    ScreenFactories::puzzleScreen = nullptr;
    zzNumberBase::reset();
    Environment::current().reopenKeyValueStore();
    JCOptions::instance() = JCOptions();
}

}  // namespace test_support
