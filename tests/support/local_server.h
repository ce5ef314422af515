#pragma once
// A test server on 127.0.0.1 (cpp-httplib) listening on its own thread.
#include <httplib.h>

#include <chrono>
#include <thread>

namespace test_support {

// Starts the bound `server` on a thread and returns once it listens: stop() on a server that
// has not begun to listen does nothing, and its thread would then never end.
inline std::thread listenInBackground(httplib::Server& server) {
    std::thread thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return thread;
}

}  // namespace test_support
