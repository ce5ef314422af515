#pragma once
#include <functional>
#include <string>

// The modal message box of the platform, shown by the installed environment's handler
// (Environment::messageBox). The engine installs the handler that shows it; until then (and in
// tests without an engine) messages go to the log.
class MessageBox {
  public:
    using Handler = std::function<void(const std::string& text, const std::string& title)>;

    static void show(const std::string& text, const std::string& title);
    // Replaces the installed environment's handler; returns the previous one so that it can be
    // restored.
    static Handler setHandler(Handler handler);
};
