#include "platform/ui/backend/headless_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/clock.h"
#include "platform/base/http_client.h"
#include "platform/base/main_queue.h"
#include "platform/ui/core/director.h"
#include "platform/ui/core/scene_dump.h"

namespace {
// A virtual day to start from: 2024-01-01 00:00 UTC.
constexpr int64_t kStartMicros = 1704067200LL * 1000000;

bool parseNumber(const std::string& s, float& out) {
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v) || std::fabs(v) > 1e7) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// Output names are plain file names: no directories, nothing hidden.
bool validName(const std::string& s) {
    if (s.empty() || s.size() > 100 || s[0] == '.') {
        return false;
    }
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::string oneLine(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == '\n') {
            r += "\\n";
        } else if (c == '\t' || c == '\r') {
            r += ' ';
        } else {
            r += c;
        }
    }
    return r;
}

// The optional STEPS at `index` of a drag or pinch: a whole number from 1 to 1000, else 10.
bool steps(const std::vector<float>& n, size_t index, const std::string& cmd, int& out,
           std::string& error) {
    out = index < n.size() ? static_cast<int>(n[index]) : 10;
    if (out < 1 || out > 1000 || (index < n.size() && n[index] != std::floor(n[index]))) {
        error = "'" + cmd + "': steps must be a whole number from 1 to 1000";
        return false;
    }
    return true;
}

// How a command's words are read before its handler runs.
enum class Parse {
    None,     // no words
    Numbers,  // from `min` to `max` numbers
    Name,     // one plain file name
    Text,     // the rest of the line, not empty
    Words,    // any words; the handler checks them
};

// A modifier key's name: ctrl, shift, alt.
unsigned modifierNamed(const std::string& name) {
    return name == "ctrl"    ? unsigned{kModCtrl}
           : name == "shift" ? unsigned{kModShift}
           : name == "alt"   ? unsigned{kModAlt}
                             : 0u;
}

// The modifiers of "ctrl+shift"; false for another word.
bool parseModifiers(const std::string& text, unsigned& mods) {
    mods = 0;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, '+');) {
        const unsigned m = modifierNamed(part);
        if (m == 0) {
            return false;
        }
        mods |= m;
    }
    return !text.empty() && text.back() != '+';
}

// A key's name: a letter, a digit, or plus, minus, left, right, up, down, home, delete, space,
// enter.
bool keyNamed(const std::string& name, KeyEvent& e) {
    static const std::vector<std::pair<const char*, KeyCode>> named = {
        {"plus", KeyCode::Plus},   {"minus", KeyCode::Minus},   {"left", KeyCode::Left},
        {"right", KeyCode::Right}, {"up", KeyCode::Up},         {"down", KeyCode::Down},
        {"home", KeyCode::Home},   {"delete", KeyCode::Delete}, {"space", KeyCode::Space},
        {"enter", KeyCode::Enter},
    };
    if (name.size() == 1 &&
        ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) {
        e.code = KeyCode::Char;
        e.ch = name[0];
        return true;
    }
    for (const auto& [n, code] : named) {
        if (name == n) {
            e.code = code;
            return true;
        }
    }
    return false;
}

}  // namespace

struct HeadlessRunner::Args {
    std::string cmd;
    std::vector<std::string> words;
    std::vector<float> n;  // Parse::Numbers
    std::string text;      // Parse::Text and Parse::Name
};

struct HeadlessRunner::Command {
    const char* name;
    Parse parse;
    size_t min, max;  // numbers taken (Parse::Numbers)
    bool (HeadlessRunner::*handler)(const Args&, std::string& error);
};

const std::vector<HeadlessRunner::Command>& HeadlessRunner::commands() {
    static const std::vector<Command> table = {
        {"down", Parse::Numbers, 2, 2, &HeadlessRunner::doPointer},
        {"move", Parse::Numbers, 2, 2, &HeadlessRunner::doPointer},
        {"up", Parse::Numbers, 2, 2, &HeadlessRunner::doPointer},
        {"tap", Parse::Numbers, 2, 2, &HeadlessRunner::doTap},
        {"drag", Parse::Numbers, 4, 5, &HeadlessRunner::doDrag},
        {"pinch", Parse::Numbers, 4, 5, &HeadlessRunner::doPinch},
        {"key", Parse::Words, 0, 0, &HeadlessRunner::doKey},
        {"type", Parse::Text, 0, 0, &HeadlessRunner::doType},
        {"enter", Parse::None, 0, 0, &HeadlessRunner::doEnter},
        {"wait", Parse::Numbers, 1, 1, &HeadlessRunner::doWait},
        {"settle", Parse::None, 0, 0, &HeadlessRunner::doSettle},
        {"resize", Parse::Numbers, 2, 2, &HeadlessRunner::doResize},
        {"shot", Parse::Name, 0, 0, &HeadlessRunner::doOutput},
        {"dump", Parse::Name, 0, 0, &HeadlessRunner::doOutput},
        {"dismiss", Parse::None, 0, 0, &HeadlessRunner::doDismiss},
        {"rtap", Parse::Numbers, 2, 2, &HeadlessRunner::doButtonDrag},
        {"rdrag", Parse::Numbers, 4, 5, &HeadlessRunner::doButtonDrag},
        {"mdrag", Parse::Numbers, 4, 5, &HeadlessRunner::doButtonDrag},
        {"hover", Parse::Numbers, 2, 2, &HeadlessRunner::doHover},
        {"leave", Parse::None, 0, 0, &HeadlessRunner::doHover},
        {"wheel", Parse::Words, 0, 0, &HeadlessRunner::doWheel},
        {"press", Parse::Words, 0, 0, &HeadlessRunner::doHold},
        {"release", Parse::Words, 0, 0, &HeadlessRunner::doHold},
    };
    return table;
}

std::vector<std::string> HeadlessRunner::commandNames() {
    std::vector<std::string> names;
    for (const Command& c : commands()) {
        names.emplace_back(c.name);
    }
    return names;
}

HeadlessRunner::HeadlessRunner(const std::string& outDir)
    : outDir_(outDir),
      renderer_(static_cast<int>(Director::getInstance()->getWinSizeInPixels().width),
                static_cast<int>(Director::getInstance()->getWinSizeInPixels().height)) {
    if (!PlatformClock::isVirtual()) {
        PlatformClock::setVirtual(kStartMicros);
    }
    std::string log = outDir_ + "/messages.log";
    Director::getInstance()->setMessageObserver(
        [log](const std::string& text, const std::string& title) {
            std::ofstream f(log, std::ios::app);
            f << oneLine(title) << '\t' << oneLine(text) << '\n';
        });
}

HeadlessRunner::~HeadlessRunner() {
    if (Director* d = Director::peek()) {
        d->setMessageObserver(nullptr);
    }
}

float HeadlessRunner::frameSeconds() const {
    return static_cast<float>(Director::getInstance()->getAnimationInterval());
}

void HeadlessRunner::frame(float seconds) {
    frameMicros(std::llround(static_cast<double>(seconds) * 1e6));
}

void HeadlessRunner::frameMicros(int64_t micros) {
    PlatformClock::advance(micros);
    Director::getInstance()->step(static_cast<float>(micros) / 1e6f);
}

bool HeadlessRunner::shot(const std::string& path) {
    renderer_.renderFrame(*Director::getInstance());
    return renderer_.writePng(path);
}

bool HeadlessRunner::execute(const std::string& rawLine, std::string& error) {
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    std::istringstream in(line);
    Args a;
    in >> a.cmd;
    if (a.cmd.empty() || a.cmd[0] == '#') {
        return true;
    }
    for (std::string w; in >> w;) {
        a.words.push_back(w);
    }
    const auto command = std::find_if(commands().begin(), commands().end(),
                                      [&](const Command& c) { return a.cmd == c.name; });
    if (command == commands().end()) {
        error = "unknown command '" + a.cmd + "'";
        return false;
    }
    const std::string quoted = "'" + a.cmd + "'";
    switch (command->parse) {
        case Parse::None:
            if (!a.words.empty()) {
                error = quoted + " takes no arguments";
                return false;
            }
            break;
        case Parse::Numbers:
            if (a.words.size() < command->min || a.words.size() > command->max) {
                error =
                    quoted + " takes " + std::to_string(command->min) +
                    (command->min == command->max ? "" : " to " + std::to_string(command->max)) +
                    " numbers";
                return false;
            }
            for (const auto& w : a.words) {
                float v;
                if (!parseNumber(w, v)) {
                    error = quoted + ": '" + w + "' is not a number";
                    return false;
                }
                a.n.push_back(v);
            }
            break;
        case Parse::Name:
            if (a.words.size() != 1 || !validName(a.words[0])) {
                error = quoted + " needs one plain file name (letters, digits, '_', '-', '.')";
                return false;
            }
            a.text = a.words[0];
            break;
        case Parse::Text: {
            // Everything after the command and one space, spaces inside kept.
            size_t p = line.find(a.cmd) + a.cmd.size();
            if (p < line.size() && line[p] == ' ') {
                ++p;
            }
            a.text = line.substr(p);
            if (a.text.empty()) {
                error = quoted + " needs the text to type";
                return false;
            }
            break;
        }
        case Parse::Words:
            break;
    }
    return (this->*command->handler)(a, error);
}

bool HeadlessRunner::doPointer(const Args& a, std::string& error) {
    const TouchPhase phase = a.cmd == "down"   ? TouchPhase::Began
                             : a.cmd == "move" ? TouchPhase::Moved
                                               : TouchPhase::Ended;
    if (phase == TouchPhase::Began && touches_.anyDown()) {
        error = "'down': a finger is already down";
        return false;
    }
    if (phase != TouchPhase::Began && !touches_.isDown(TouchTracker::kFirstFinger)) {
        error = "'" + a.cmd + "': no finger is down";
        return false;
    }
    touches_.feed({TouchTracker::kFirstFinger, phase, Vec2(a.n[0], a.n[1])});
    inputFrame();
    return true;
}

bool HeadlessRunner::doTap(const Args& a, std::string& error) {
    if (touches_.anyDown()) {
        error = "'tap': a finger is already down";
        return false;
    }
    touches_.tap(Vec2(a.n[0], a.n[1]), [this] { inputFrame(); });
    return true;
}

bool HeadlessRunner::doDrag(const Args& a, std::string& error) {
    int k;
    if (!steps(a.n, 4, a.cmd, k, error)) {
        return false;
    }
    if (touches_.anyDown()) {
        error = "'drag': a finger is already down";
        return false;
    }
    touches_.drag(Vec2(a.n[0], a.n[1]), Vec2(a.n[2], a.n[3]), k, [this] { inputFrame(); });
    return true;
}

bool HeadlessRunner::doPinch(const Args& a, std::string& error) {
    int k;
    if (!steps(a.n, 4, a.cmd, k, error)) {
        return false;
    }
    if (touches_.anyDown()) {
        error = "'pinch': a finger is already down";
        return false;
    }
    if (a.n[2] < 0 || a.n[3] < 0) {
        error = "'pinch': distances must not be negative";
        return false;
    }
    touches_.pinch(Vec2(a.n[0], a.n[1]), a.n[2], a.n[3], k, [this] { inputFrame(); });
    return true;
}

bool HeadlessRunner::doKey(const Args& a, std::string& error) {
    if (a.words.size() != 1) {
        error = "'key' takes one key name, e.g. 'key back', 'key x', 'key ctrl+z'";
        return false;
    }
    if (a.words[0] == "back") {
        Director::getInstance()->keyReleased(KeyCode::Back);
        inputFrame();
        return true;
    }
    if (!pressChord(a.words[0], error)) {
        return false;
    }
    inputFrame();
    return true;
}

bool HeadlessRunner::pressChord(const std::string& chord, std::string& error) {
    const size_t plus = chord.rfind('+', chord.size() >= 2 ? chord.size() - 2 : 0);
    const bool withMods = plus != std::string::npos && plus + 1 < chord.size();
    const std::string name = withMods ? chord.substr(plus + 1) : chord;
    unsigned mods = 0;
    KeyEvent e;
    if ((withMods && !parseModifiers(chord.substr(0, plus), mods)) || !keyNamed(name, e)) {
        error = "'key': '" + chord +
                "' is not a key (a letter, a digit, plus, minus, left, right, up, down, home, "
                "delete, space, enter or back, after ctrl+, shift+, alt+)";
        return false;
    }
    e.mods = held_ | mods;
    touches_.keyDown(e);
    touches_.keyUp(e);
    KeyEvent released;
    released.mods = held_;
    touches_.keyUp(released);
    return true;
}

bool HeadlessRunner::doButtonDrag(const Args& a, std::string& error) {
    if (touches_.anyDown()) {
        error = "'" + a.cmd + "': a finger is already down";
        return false;
    }
    const PointerButton button = a.cmd == "mdrag" ? PointerButton::Middle : PointerButton::Right;
    if (a.cmd == "rtap") {
        // A click: the button goes down and up at one place, one move between.
        touches_.drag(Vec2(a.n[0], a.n[1]), Vec2(a.n[0], a.n[1]), 1, button,
                      [this] { inputFrame(); });
        return true;
    }
    int k;
    if (!steps(a.n, 4, a.cmd, k, error)) {
        return false;
    }
    touches_.drag(Vec2(a.n[0], a.n[1]), Vec2(a.n[2], a.n[3]), k, button, [this] { inputFrame(); });
    return true;
}

bool HeadlessRunner::doHover(const Args& a, std::string& error) {
    const bool ok = a.cmd == "leave" ? touches_.leave() : touches_.hover(Vec2(a.n[0], a.n[1]));
    if (!ok) {
        error = "'" + a.cmd + "': a finger is down";
        return false;
    }
    inputFrame();
    return true;
}

bool HeadlessRunner::doWheel(const Args& a, std::string& error) {
    float x, y, n;
    unsigned mods = 0;
    if (a.words.size() < 3 || a.words.size() > 4 || !parseNumber(a.words[0], x) ||
        !parseNumber(a.words[1], y) || !parseNumber(a.words[2], n) || n == 0 ||
        std::fabs(n) > 100 || (a.words.size() == 4 && !parseModifiers(a.words[3], mods))) {
        error =
            "'wheel' takes X Y STEPS (not 0, at most 100 either way) and optional "
            "modifiers (ctrl, shift, alt joined by '+')";
        return false;
    }
    if (touches_.anyDown()) {
        error = "'wheel': a finger is down";
        return false;
    }
    touches_.wheel(Vec2(x, y), n, mods);
    inputFrame();
    return true;
}

bool HeadlessRunner::doHold(const Args& a, std::string& error) {
    const bool down = a.cmd == "press";
    const std::string name = a.words.size() == 1 ? a.words[0] : "";
    const unsigned m = modifierNamed(name);
    if (m == 0 && name != "space") {
        error = "'" + a.cmd + "' takes one of space, ctrl, shift, alt";
        return false;
    }
    KeyEvent e;
    if (m != 0) {
        held_ = down ? held_ | m : held_ & ~m;
    } else {
        e.code = KeyCode::Space;
    }
    e.mods = held_;
    if (down) {
        touches_.keyDown(e);
    } else {
        touches_.keyUp(e);
    }
    inputFrame();
    return true;
}

bool HeadlessRunner::doType(const Args& a, std::string& error) {
    if (!Director::getInstance()->insertText(a.text)) {
        error = "'type': no edit box has the focus";
        return false;
    }
    inputFrame();
    return true;
}

bool HeadlessRunner::doEnter(const Args& /*a*/, std::string& error) {
    if (!Director::getInstance()->enterPressed()) {
        error = "'enter': no edit box has the focus";
        return false;
    }
    inputFrame();
    return true;
}

bool HeadlessRunner::doWait(const Args& a, std::string& error) {
    if (a.n[0] < 0 || a.n[0] > 86400) {
        error = "'wait': seconds must be from 0 to 86400";
        return false;
    }
    // Time passes in frames, so timers run in the order they would in the window.
    int64_t left = std::llround(static_cast<double>(a.n[0]) * 1e6);
    int64_t step = std::max<int64_t>(1000, std::llround(frameSeconds() * 1e6));
    while (left > 0) {
        int64_t dt = std::min(step, left);
        frameMicros(dt);
        left -= dt;
    }
    return true;
}

bool HeadlessRunner::doSettle(const Args& /*a*/, std::string& error) {
    // Virtual time goes on frame by frame, but site replies take real time: between frames
    // the runner sleeps a little while a request is on its way.
    const auto deadline = std::chrono::steady_clock::now() + settleLimit_;
    HttpClient& http = HttpClient::instance();
    for (;;) {
        inputFrame();
        // An empty queue is one whose drain runs nothing.
        if (http.inFlight() == 0 && MainQueue::drain() == 0) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            const int64_t ms = settleLimit_.count();
            const int left = http.inFlight();
            error =
                "'settle': not settled after " +
                (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms") +
                " of real time: " + std::to_string(left) +
                (left == 1 ? " site request is" : " site requests are") + " still on the way";
            return false;
        }
        if (http.inFlight() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

bool HeadlessRunner::doResize(const Args& a, std::string& error) {
    const float w = a.n[0], h = a.n[1];
    if (w < 1 || h < 1 || w > 8192 || h > 8192 || w != std::floor(w) || h != std::floor(h)) {
        error = "'resize': width and height must be whole numbers from 1 to 8192";
        return false;
    }
    Director::getInstance()->setWinSizeInPixels(Size(w, h));
    inputFrame();
    return true;
}

bool HeadlessRunner::doOutput(const Args& a, std::string& error) {
    const bool isShot = a.cmd == "shot";
    std::string path = outDir_ + "/" + a.text + (isShot ? ".png" : ".json");
    bool ok;
    if (isShot) {
        ok = shot(path);
    } else {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << dumpScene(*Director::getInstance());
        ok = static_cast<bool>(f);
    }
    if (!ok) {
        error = "cannot write " + path;
        return false;
    }
    written_.push_back(path);
    return true;
}

bool HeadlessRunner::doDismiss(const Args& /*a*/, std::string& error) {
    if (!Director::getInstance()->dismissMessage()) {
        error = "'dismiss': no message box is shown";
        return false;
    }
    inputFrame();
    return true;
}

bool HeadlessRunner::run(std::istream& script, std::string& error) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        std::string e;
        if (!execute(line, e)) {
            error = "line " + std::to_string(number) + ": " + e;
            return false;
        }
        if (Director::getInstance()->isEnding()) {
            break;  // the app ended (back key on the main screen)
        }
    }
    return true;
}

bool HeadlessRunner::runFile(const std::string& path, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = "cannot read the script " + path;
        return false;
    }
    return run(f, error);
}
