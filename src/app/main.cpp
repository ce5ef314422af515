// The kletka executable: the app in a window, or headless playing a script.
//   kletka [--size WxH] [--dpi N] [--data-dir DIR] [--resources DIR] [--site URL]
//          [--verbose] [PATH.znum [--page N]]
//   kletka --headless --script FILE --out DIR [--size WxH] [--dpi N] [--data-dir DIR]
//          [--verbose] [PATH.znum [--page N]]
//   kletka --help | --version
// An issue file given by path is copied into the private files directory when it is not there
// yet, registered and opened; with --page the puzzle screen of page N (from 1) is shown.
// Exit codes: 0 done, 1 a failed script or setup (or an issue file or page that cannot be
// opened), 2 bad arguments, 3 no window possible.
#include <unistd.h>

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/open_issue.h"
#include "app/screen_wiring.h"
#include "app/start_scene.h"
#include "build_settings.h"
#include "contest/contest_sender.h"
#include "game/open_game.h"
#include "issue/jc_number.h"
#include "kit/screen_factories.h"
#include "library/library_context.h"
#include "platform/base/environment.h"
#include "platform/base/http_client.h"
#include "platform/base/log.h"
#include "platform/base/program_version.h"
#include "platform/ui/backend/headless_runner.h"
#ifdef __EMSCRIPTEN__
#include "app/web_start.h"
#include "platform/ui/backend/web_window.h"
using AppWindow = WebWindow;
#else
#include "platform/ui/backend/sdl_window.h"
using AppWindow = SdlWindow;
#endif
#include "platform/ui/core/director.h"
#include "platform/ui/core/file_utils.h"
#include "settings/jc_options.h"
#include "shell/app_delegate.h"

namespace {

// Exit code when no window can be opened (no display): the run script then plays the demo.
constexpr int kNoWindow = 3;

constexpr const char* kUsage =
    "usage: kletka [--size WxH] [--dpi N] [--data-dir DIR] [--resources DIR]\n"
    "              [--site URL] [--request-limit S] [--verbose] [PATH.znum [--page N]]\n"
    "       kletka --headless --script FILE --out DIR [--size WxH] [--dpi N]\n"
    "              [--data-dir DIR] [--resources DIR] [--site URL] [--request-limit S]\n"
    "              [--back-button] [--verbose] [PATH.znum [--page N]]\n"
    "       kletka --help | --version\n"
    "PATH.znum is copied into the data directory, registered and opened;\n"
    "--page N then shows its page N (from 1).\n"
    "\n"
    "  --size WxH       window or screenshot size in pixels (default 540x960)\n"
    "  --dpi N          screen density (default 160)\n"
    "  --data-dir DIR   where the issues and the work on them are kept\n"
    "                   (default $XDG_DATA_HOME/kletka or ~/.local/share/kletka)\n"
    "  --resources DIR  fonts and pictures (default: found beside the program)\n"
    "  --site URL       the publisher's site for this run (default %s)\n"
    "  --request-limit S\n"
    "                   the longest a site request may take in all, in seconds\n"
    "                   (default 120)\n"
    "  --headless       no window: play the script FILE, write screenshots and\n"
    "                   dumps into DIR\n"
    "  --back-button    headless: the puzzle screen shows its back button, as in a\n"
    "                   window (a phone has a back key of its own)\n"
    "  --verbose        debug lines on standard error (as KLETKA_DEBUG=1 does)\n"
    "  --help           this text\n"
    "  --version        the version and the git revision it was built from\n";

int usage(const char* msg) {
    std::fprintf(stderr, "kletka: %s\n", msg);
    std::fprintf(stderr, kUsage, build_settings::kSiteUrl);
    return 2;
}

bool isDir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string exeDir() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
        return ".";
    }
    std::string p(buf, static_cast<size_t>(n));
    return p.substr(0, p.rfind('/'));
}

// The fonts and pictures the app draws with.
std::string findResources() {
    std::string dir = exeDir();
    // The build tree (build/src/app/kletka), beside the program, then an installed prefix
    // (PREFIX/bin/kletka with PREFIX/share/kletka/resources).
    for (const std::string& c : {dir + "/../../resources", dir + "/resources",
                                 dir + "/../resources", dir + "/../share/kletka/resources"}) {
        struct stat st {};
        if (::stat((c + "/fonts/arial.ttf").c_str(), &st) == 0) {
            return c;
        }
    }
    return dir + "/../../resources";
}

bool parseSize(const std::string& s, int& w, int& h) {
    char x = 0;
    char extra = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) {
        return false;
    }
    return w >= 1 && h >= 1 && w <= 8192 && h <= 8192;
}

// Ends the run: no site reply may arrive into a released scene, and the open issue's work is
// saved before the director and everything it owns go.
void finish(Environment& environment, OpenGame& game, std::unique_ptr<Director>& director) {
    environment.http().shutdown();
    game.save();
    director.reset();
}

// What the command line asks for.
struct RunOptions {
    bool headless = false;
    std::string script, out, dataDir, resources, issueFile;
    long page = 0;
    std::string pageText;  // as typed, for the messages
    bool pageGiven = false;
    bool backButton = false;
    int width = 540, height = 960;
    float dpi = 160;
    IssueNotices notices;  // about the files of the issue given, shown once the screen is up
};

// Reads the arguments into `o`; an exit code when the run ends here (help, version, a bad
// argument). The site (of `library`), the request limit and the debug log take effect as they
// are read.
std::optional<int> parseOptions(int argc, char** argv, Environment& environment,
                                LibraryContext& library, RunOptions& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::printf(kUsage, build_settings::kSiteUrl);
            return 0;
        } else if (a == "--version") {
            std::printf("%s\n", program_version::line("kletka").c_str());
            return 0;
        } else if (a == "--verbose") {
            environment.log.debug = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--back-button") {
            o.backButton = true;
        } else if (a == "--script") {
            if (!value(o.script)) {
                return usage("--script needs a file");
            }
        } else if (a == "--out") {
            if (!value(o.out)) {
                return usage("--out needs a directory");
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) {
                return usage("--data-dir needs a directory");
            }
        } else if (a == "--resources") {
            if (!value(o.resources)) {
                return usage("--resources needs a directory");
            }
        } else if (a == "--site") {
            // The publisher's site for this run only, e.g. a demo site on another port.
            if (!value(v) || (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)) {
                return usage("--site needs an http:// or https:// address");
            }
            library.site.set(v);
        } else if (a == "--request-limit") {
            // How long a site request may take in all, in seconds (tests of slow replies).
            char* end = nullptr;
            long seconds = 0;
            if (!value(v) || (seconds = std::strtol(v.c_str(), &end, 10), *end != 0) || v.empty() ||
                seconds < 1 || seconds > 3600) {
                return usage("--request-limit needs a number of seconds from 1 to 3600");
            }
            HttpClient::Options options;
            options.totalSeconds = seconds;
            environment.httpOptions = options;
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, o.width, o.height)) {
                return usage("--size needs WIDTHxHEIGHT, e.g. 1080x1920");
            }
        } else if (a == "--dpi") {
            char* end = nullptr;
            if (!value(v) || (o.dpi = std::strtof(v.c_str(), &end), *end != 0) || !(o.dpi > 0) ||
                o.dpi > 2000) {
                return usage("--dpi needs a positive number");
            }
        } else if (a == "--page") {
            char* end = nullptr;
            if (!value(v) || (errno = 0, o.page = std::strtol(v.c_str(), &end, 10), *end != 0) ||
                v.empty()) {
                return usage("--page needs a page number");
            }
            // A number too large for a long is no page either; it is named as typed.
            if (errno == ERANGE) {
                o.page = -1;
            }
            o.pageText = v;
            o.pageGiven = true;
        } else if (a.rfind("--", 0) != 0 && o.issueFile.empty()) {
            o.issueFile = a;
        } else {
            return usage(("unknown argument " + a).c_str());
        }
    }
    return std::nullopt;
}

// Checks the options that go together, finds the resources, points the private files at the
// data directory, makes the output directory of a headless run and opens the issue file
// given; an exit code when the run cannot go on.
std::optional<int> prepareRun(RunOptions& o, Environment& environment, OpenGame& game) {
    if (o.pageGiven && o.issueFile.empty()) {
        return usage("--page goes with an issue file");
    }
    if (o.headless && (o.script.empty() || o.out.empty())) {
        return usage("--headless needs --script FILE and --out DIR");
    }
    if (!o.headless && (!o.script.empty() || !o.out.empty())) {
        return usage("--script and --out go with --headless");
    }
    if (o.resources.empty()) {
        o.resources = findResources();
    }
    if (!isDir(o.resources)) {
        std::fprintf(stderr, "kletka: no resource directory %s\n", o.resources.c_str());
        return 1;
    }
    FileUtils::setResourceDir(o.resources);
    // Before anything reads the settings: the store reads its file on first use.
    if (!o.dataDir.empty()) {
        environment.data.set(o.dataDir);
    }

    if (!o.issueFile.empty()) {
        std::string error;
        if (o.pageGiven && o.page < 1) {
            std::fprintf(stderr, "kletka: %s: no page %s\n", o.issueFile.c_str(),
                         o.pageText.c_str());
            return 1;
        }
        if (!openIssueFromCommandLine(game, o.issueFile, o.pageGiven ? o.page : 0, error,
                                      o.notices)) {
            std::fprintf(stderr, "kletka: %s\n", error.c_str());
            return 1;
        }
    }
    if (o.headless && !isDir(o.out) && ::mkdir(o.out.c_str(), 0755) != 0) {
        std::fprintf(stderr, "kletka: cannot create %s\n", o.out.c_str());
        return 1;
    }
    return std::nullopt;
}

// The puzzle screen of the page asked for, over the main screen of the start-up; then what
// the issue's files have to tell, as opening from the list shows it.
bool showPageAsked(const RunOptions& o) {
    if (o.pageGiven && !ScreenFactories::showPuzzleScreen(static_cast<int>(o.page - 1))) {
        std::fprintf(stderr, "kletka: page %ld cannot be shown\n", o.page);
        return false;
    }
    OpenGame::tell(o.notices);
    return true;
}

// Plays the script without a window; screenshots and dumps go into the output directory.
int runHeadless(const RunOptions& o, OpenGame& game, LibraryContext& library, ContestSender& sender,
                Director& director) {
    // Owned here; in the page it stays for the page to play the script.
    auto owned = std::make_unique<HeadlessRunner>(o.out);
    HeadlessRunner& runner = *owned;
    auto scene = createStartScene(game, library, sender);
    if (!scene) {
        std::fprintf(stderr, "kletka: the main screen cannot be set up\n");
        return 1;
    }
    director.runWithScene(std::move(scene));
    runner.frame(0);
    int rc = 0;
    std::string error;
#ifdef __EMSCRIPTEN__
    if (o.script == kWebPageScript) {
        if (!showPageAsked(o)) {
            return 1;
        }
        runner.frame(0);
        webHeadless(std::move(owned), [&game] { game.save(); });
        return 0;
    }
#endif
    if (!showPageAsked(o)) {
        rc = 1;
    } else if (runner.frame(0), !runner.runFile(o.script, error)) {
        std::fprintf(stderr, "kletka: %s: %s\n", o.script.c_str(), error.c_str());
        rc = 1;
    }
    for (const auto& f : runner.written()) {
        std::printf("wrote %s\n", f.c_str());
    }
    return rc;
}

// The app in a window until it is closed.
int runWindow(const RunOptions& o, OpenGame& game, LibraryContext& library, ContestSender& sender,
              Director& director) {
#ifdef __EMSCRIPTEN__
    // The page runs the frames after main() has returned: the window stays.
    static AppWindow window;
    window.setSave([&game] { webSave(game); });
#else
    AppWindow window;
#endif
    std::string error;
    if (!window.open("Клетка", error)) {
        std::fprintf(stderr, "kletka: %s\n", error.c_str());
        return kNoWindow;
    }
    auto scene = createStartScene(game, library, sender);
    if (!scene) {
        std::fprintf(stderr, "kletka: the main screen cannot be set up\n");
        return 1;
    }
    director.runWithScene(std::move(scene));
    if (!showPageAsked(o)) {
        return 1;
    }
    window.run();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The environment (files, clock, data directory) of the whole run, and the open game:
    // every screen that shows or opens an issue is handed it. The library's shared objects
    // (the issue register, the site, the download on its way) and the contest's sender outlive
    // every list they are handed to.
#ifdef __EMSCRIPTEN__
    // In the page they outlive main(), which returns to the browser.
    static Environment environment;
    static Environment::Scope installed(environment);
    webStart(environment);
    static OpenGame game(JCOptions::instance());
    static LibraryContext library(issueRegisterOf(game));
    static ContestSender sender(library.site);
#else
    Environment environment;
    Environment::Scope installed(environment);
    OpenGame game(JCOptions::instance());
    LibraryContext library(issueRegisterOf(game));
    ContestSender sender(library.site);
#endif
    RunOptions options;
    if (std::optional<int> rc = parseOptions(argc, argv, environment, library, options)) {
        return *rc;
    }
    AppDelegate::onLoad();
    installScreenFactories(game, library, sender);
    if (std::optional<int> rc = prepareRun(options, environment, game)) {
        return *rc;
    }
    // The engine's one context (scenes, display, message boxes, text and picture caches), made
    // once the run is set up and installed while it lives (getInstance() returns this one).
#ifdef __EMSCRIPTEN__
    // In the page it outlives main(), as the environment does.
    static std::unique_ptr<Director> director;
#else
    std::unique_ptr<Director> director;
#endif
    director = std::make_unique<Director>();
    director->setWinSizeInPixels(
        Size(static_cast<float>(options.width), static_cast<float>(options.height)));
    director->getDisplay().setDpi(options.dpi);
    // A window has no back key of its own; a headless run is a phone unless asked.
    director->setHardwareBackKey(options.headless && !options.backButton);

    const int rc = options.headless ? runHeadless(options, game, library, sender, *director)
                                    : runWindow(options, game, library, sender, *director);
#ifdef __EMSCRIPTEN__
    if (rc == 0 && (!options.headless || options.script == kWebPageScript)) {
        return 0;
    }
#endif
    finish(environment, game, director);
    return rc;
}
