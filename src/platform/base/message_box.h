#pragma once
#include <functional>
#include <string>

// The modal message box of the platform. The engine installs the handler that shows it; until
// then (and in tests without an engine) messages go to the log.
class MessageBox {
  public:
    using Handler = std::function<void(const std::string& text, const std::string& title)>;

    static void show(const std::string& text, const std::string& title);
    // Replaces the handler; returns the previous one so a test can restore it.
    static Handler setHandler(Handler handler);
};
