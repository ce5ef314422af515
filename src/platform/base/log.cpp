/*
 * Turns printf-style calls into whole lines and hands each to the installed environment's sink, or
 * to standard error when no sink is set. One macro makes the four level methods, which go through
 * vwrite to Log::write. The sink and the debug switch are looked up again for each line, so a
 * change takes effect with the next message.
 */
#include "platform/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/base/environment.h"

namespace {

void vwrite(Log::Level level, const char* format, va_list args) {
    va_list copy;
    // Formatting uses up an argument list, so the measuring pass runs on a copy and args is still
    // fresh for the second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        return;
    }
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    Log::write(level, std::string(buffer.data(), static_cast<size_t>(n)));
}

}  // namespace

#define KLETKA_LOG_LEVEL(name, level)         \
    void Log::name(const char* format, ...) { \
        va_list args;                         \
        va_start(args, format);               \
        vwrite(level, format, args);          \
        va_end(args);                         \
    }
KLETKA_LOG_LEVEL(debug, Level::Debug)
KLETKA_LOG_LEVEL(info, Level::Info)
KLETKA_LOG_LEVEL(warning, Level::Warning)
KLETKA_LOG_LEVEL(error, Level::Error)
#undef KLETKA_LOG_LEVEL

void Log::write(Level level, const std::string& line) {
    const Environment::Logging& log = Environment::current().log;
    if (log.sink) {
        log.sink(level, line);
        return;
    }
    if (level == Level::Debug && !log.debug) {
        return;
    }
    // Debug lines keep the platform log's form; the rest name the program.
    const char* prefix = level == Level::Debug ? "" : "kletka: ";
    std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
}

Log::Sink Log::setSink(Sink sink) {
    return std::exchange(Environment::current().log.sink, std::move(sink));
}
