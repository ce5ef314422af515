#pragma once
#include <functional>
#include <string>

// The app's log, written in the installed environment (Environment::log): one line a message,
// to standard error unless a sink is set (tests capture it). Debug lines reach standard error
// only when the environment asks for them (KLETKA_DEBUG, the app's --verbose); a sink gets
// every line. Never give it a secret: a password or a token does not belong in a log line.
class Log {
  public:
    enum class Level { Debug, Info, Warning, Error };
    using Sink = std::function<void(Level level, const std::string& line)>;

    Log() = delete;

    static void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void write(Level level, const std::string& line);

    // Replaces where the installed environment's lines go; an empty sink restores standard
    // error. Returns the previous one.
    static Sink setSink(Sink sink);
};
