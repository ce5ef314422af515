/*
 * Looks up engine keys by the names that scripts and browsers use. Both lookups scan one constant
 * table, so the two sets of names cannot drift apart; letters and digits have no row and go
 * through charKey.
 */
#include "platform/ui/backend/key_names.h"

#include <array>

namespace {

// The size must match the number of rows: a spare element would have null names, which the lookups
// cannot compare.
constexpr std::array<NamedKey, 12> kNamed = {{
    {KeyCode::Plus, "plus", "+", "="},
    {KeyCode::Minus, "minus", "-"},
    {KeyCode::Left, "left", "ArrowLeft"},
    {KeyCode::Right, "right", "ArrowRight"},
    {KeyCode::Up, "up", "ArrowUp"},
    {KeyCode::Down, "down", "ArrowDown"},
    {KeyCode::Home, "home", "Home"},
    {KeyCode::Delete, "delete", "Delete"},
    {KeyCode::Space, "space", " "},
    {KeyCode::Enter, "enter", "Enter"},
    {KeyCode::Escape, "escape", "Escape"},
    {KeyCode::Backspace, "backspace", "Backspace"},
}};

}  // namespace

std::span<const NamedKey> namedKeys() {
    return kNamed;
}

KeyCode scriptKey(std::string_view name) {
    for (const NamedKey& k : namedKeys()) {
        if (name == k.script) {
            return k.code;
        }
    }
    return KeyCode::Other;
}

KeyCode browserKey(std::string_view name) {
    for (const NamedKey& k : namedKeys()) {
        // The null test comes first, since a string_view cannot be compared with a null pointer.
        if (name == k.browser || (k.browserAlso != nullptr && name == k.browserAlso)) {
            return k.code;
        }
    }
    return KeyCode::Other;
}

bool charKey(char c, KeyEvent& e) {
    if (c >= 'A' && c <= 'Z') {
        c = static_cast<char>(c - 'A' + 'a');
    }
    if ((c < 'a' || c > 'z') && (c < '0' || c > '9')) {
        return false;
    }
    // Only the code and character are written, so modifiers the caller set stay.
    e.code = KeyCode::Char;
    e.ch = c;
    return true;
}

bool repeatsWhileHeld(KeyCode code) {
    switch (code) {
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Up:
        case KeyCode::Down:
        case KeyCode::Plus:
        case KeyCode::Minus:
            return true;
        default:
            return false;
    }
}
