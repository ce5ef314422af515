// demo-site: serves a folder of issue files as the publisher's site does, on 127.0.0.1.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "build_settings.h"
#include "demo_site.h"
#include "platform/base/program_version.h"

namespace {

void printUsage(FILE* out) {
    std::fprintf(out,
                 "usage: demo-site [--port N] [--issues DIR] [--entries DIR] [--login L]\n"
                 "                 [--password P] [--token T] [--missing N] [--damaged N]\n"
                 "                 [--slow N] [--late N] [--web DIR]\n"
                 "       demo-site --help | --version\n"
                 "Serves a folder of issue files on 127.0.0.1 as the publisher's site does.\n"
                 "\n"
                 "  --port N       the port (default 8642); 0 picks a free one. The address is\n"
                 "                 printed on the first line.\n"
                 "  --issues DIR   the issue files to list and send (default .)\n"
                 "  --entries DIR  where contest entries are written (default entries)\n"
                 "  --login L, --password P\n"
                 "                 the only account let in (default: any)\n"
                 "  --token T      the application token requests must carry (default: the\n"
                 "                 one built into the app)\n"
                 "  --missing N    lists issue N but refuses its download\n"
                 "  --damaged N    sends the first half of issue N's file\n"
                 "  --slow N       sends issue N's file two bytes a second\n"
                 "  --late N       sends issue N's file after a second\n"
                 "  --web DIR      serves the files of DIR at / (the web app)\n"
                 "                 (both may be given more than once)\n"
                 "  --help         this text\n"
                 "  --version      the version and the git revision it was built from\n");
}

// Exit code 2 marks a bad command line; a folder, port or serving failure gives 1.
int usage() {
    printUsage(stderr);
    return 2;
}

}  // namespace

// Works in a fixed order: arguments, folders, signal mask, binding, the printed address, serving.
// Nothing is bound or created until the whole command line has been accepted.
int main(int argc, char** argv) {
    DemoSite::Options options;
    // Set before the loop, so that --token can replace it.
    options.token = build_settings::kAppToken;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage(stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("%s\n", program_version::line("demo-site").c_str());
            return 0;
        }
        // Each option from here on takes a value, so a last word without one is an error. The next
        // word is taken whatever it looks like: "--login --port" sets the login to "--port".
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so "80x" leaves `end` on the "x"
            // and is refused. A number too large for long comes back as the largest long and fails
            // the range check.
            if (*end != '\0' || port < 0 || port > 65535) {
                return usage();
            }
            options.port = static_cast<int>(port);
        } else if (arg == "--issues") {
            options.issues = value;
        } else if (arg == "--entries") {
            options.entries = value;
        } else if (arg == "--login") {
            options.login = value;
        } else if (arg == "--password") {
            options.password = value;
        } else if (arg == "--token") {
            options.token = value;
        } else if (arg == "--web") {
            // The four options share one parser, and the option's name picks the set the number
            // goes into. Giving the same number twice changes nothing, and one issue may be in
            // several sets.
            options.web = value;
        } else if (arg == "--missing" || arg == "--damaged" || arg == "--slow" || arg == "--late") {
            char* end = nullptr;
            const long long number = std::strtoll(value.c_str(), &end, 10);
            // Zero and negative numbers are refused because download() looks up positive numbers
            // only.
            if (*end != '\0' || number <= 0) {
                return usage();
            }
            (arg == "--missing"   ? options.missing
             : arg == "--damaged" ? options.damaged
             : arg == "--slow"    ? options.slow
                                  : options.late)
                .insert(number);
        } else {
            return usage();
        }
    }

    // A mistyped folder would give an empty catalog, or entries refused one by one: it is said
    // once, before the site starts.
    std::error_code ec;
    // With `ec` passed, a path that is missing or cannot be examined gives false instead of an
    // exception.
    if (!std::filesystem::is_directory(options.issues, ec)) {
        std::fprintf(stderr, "demo-site: %s: not a folder\n", options.issues.c_str());
        return 1;
    }
    if (!options.web.empty() && !std::filesystem::is_directory(options.web, ec)) {
        std::fprintf(stderr, "demo-site: %s: not a folder\n", options.web.c_str());
        return 1;
    }
    // The result is not used: create_directories also returns false for a folder that already
    // exists. The check below decides.
    std::filesystem::create_directories(options.entries, ec);
    if (!std::filesystem::is_directory(options.entries, ec)) {
        std::fprintf(stderr, "demo-site: %s: cannot be made a folder\n", options.entries.c_str());
        return 1;
    }

    // SIGINT and SIGTERM stop the server from a thread of their own.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before any thread is started, as new threads inherit the mask. A thread with these
    // signals unblocked could receive one, and its default action would end the process before
    // sigwait() saw it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    DemoSite site(options);
    if (!site.bind()) {
        std::fprintf(stderr, "demo-site: cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    // Printed after binding, so with --port 0 it shows the port really chosen. The flush lets a
    // program reading through a pipe see it at once.
    std::printf("demo-site listening on http://127.0.0.1:%d\n", site.port());
    std::fflush(stdout);
    // sigwait() takes the blocked signal as an ordinary return value, so stop() runs in a normal
    // thread and not in a signal handler, where few calls are allowed.
    std::thread waiter([&site, signals] {
        int signal = 0;
        sigwait(&signals, &signal);
        site.stop();
    });
    // Holds the main thread until the waiter calls stop() or serving fails.
    const bool ok = site.listen();
    // Wakes the waiter when the server stopped by itself; otherwise the signal stays pending
    // (it is blocked) and goes with the process.
    kill(getpid(), SIGTERM);
    // The waiter uses `site` by reference, so it must end before `site` is destroyed; destroying a
    // thread not yet joined would also terminate the program.
    waiter.join();
    return ok ? 0 : 1;
}
