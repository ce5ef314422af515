#pragma once
#include <span>
#include <string_view>

#include "platform/ui/core/touch_listener.h"

// The keys every backend names the same way: the engine's named keys, each once, with the name
// a headless script gives it and the names the browser gives it, and the letters and digits.
// The SDL window maps SDL's key codes onto the same list (SdlWindow::namedKeys).
struct NamedKey {
    KeyCode code;
    const char* script;                 // in a headless script: "left"
    const char* browser;                // KeyboardEvent.key: "ArrowLeft"
    const char* browserAlso = nullptr;  // a second browser name, or null
};

std::span<const NamedKey> namedKeys();

// The key a headless script or the browser names; KeyCode::Other for a name not in the list.
KeyCode scriptKey(std::string_view name);
KeyCode browserKey(std::string_view name);

// A letter (made lower case) or a digit as a Char key; false for any other character.
bool charKey(char c, KeyEvent& e);

// Whether a key held down repeats: only where repeating means something, moving and zooming.
bool repeatsWhileHeld(KeyCode code);
