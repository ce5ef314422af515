/*
 * Turns script lines into touches, keys, text and window changes for the director, on a clock that
 * moves when a frame is run. run() feeds lines to execute(), which checks the arguments and, for
 * gestures, builds touches with makeTouch() and passes them to send(). down_ holds the last known
 * state of each pressed finger; makeTouch() reads it and send() updates it, so a touch has to be
 * built after the previous one was sent. Input commands end with a frame, so the scene has reacted
 * before the next line is read.
 */
#include "platform/ui/headless_runner.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/clock.h"
#include "platform/ui/director.h"
#include "platform/ui/scene_dump.h"

namespace {
// A virtual day to start from: 2024-01-01 00:00 UTC.
constexpr int64_t kStartMicros = 1704067200LL * 1000000;

// The whole token must be a number, so "12px" fails, as do infinities, NaN and magnitudes above
// 10,000,000. That limit also keeps the later cast to int in range. On failure out is left alone.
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
    // With slashes and a leading dot refused, a name such as "../a" fails and the file lands
    // directly in the output directory.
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

// Keeps a log record on one line: a newline becomes a backslash and an n. Tabs become spaces
// because a tab separates the title from the text.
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
}  // namespace

HeadlessRunner::HeadlessRunner(const std::string& outDir)
    : outDir_(outDir),
      renderer_(static_cast<int>(Director::getInstance()->getWinSizeInPixels().width),
                static_cast<int>(Director::getInstance()->getWinSizeInPixels().height)) {
    // A clock that is already virtual keeps its time, so a caller can choose another start.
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
    // peek() may give null, and then there is no observer to remove.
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

// The clock moves before the director steps, so code run by the step reads the new time. Whole
// microseconds keep the sum exact over many frames; frame() rounds to them, so 1/60 s becomes
// 16667.
void HeadlessRunner::frameMicros(int64_t micros) {
    PlatformClock::advance(micros);
    Director::getInstance()->step(static_cast<float>(micros) / 1e6f);
}

// Fills in both coordinate systems: view y counts down from the top, location y up from the
// bottom, so view y 100 in a window 600 high gives location y 500. A finger found in down_
// supplies the previous and start positions; for a new one they equal the current position.
Touch HeadlessRunner::makeTouch(int id, Vec2 view) {
    float h = Director::getInstance()->getWinSizeInPixels().height;
    Touch t;
    t.id = id;
    t.viewLocation = view;
    t.location = Vec2(view.x, h - view.y);
    for (const Touch& d : down_) {
        if (d.id == id) {
            t.previousViewLocation = d.viewLocation;
            t.previousLocation = d.location;
            t.startLocation = d.startLocation;
            return t;
        }
    }
    t.previousViewLocation = view;
    t.previousLocation = t.location;
    t.startLocation = t.location;
    return t;
}

// Phase 0 begins the touches, 1 moves them and any other value ends them. down_ is brought up to
// date before the director is told, and one frame then runs, so a tap takes two frames and a drag
// of k steps takes k + 2.
void HeadlessRunner::send(int phase, std::vector<Touch> touches) {
    Director* d = Director::getInstance();
    if (phase == 0) {
        for (const Touch& t : touches) {
            down_.push_back(t);
        }
        d->touchesBegan(touches);
    } else if (phase == 1) {
        for (const Touch& t : touches) {
            for (Touch& o : down_) {
                if (o.id == t.id) {
                    o = t;
                }
            }
        }
        d->touchesMoved(touches);
    } else {
        for (const Touch& t : touches) {
            std::erase_if(down_, [&](const Touch& o) { return o.id == t.id; });
        }
        d->touchesEnded(touches);
    }
    frame(frameSeconds());
}

bool HeadlessRunner::shot(const std::string& path) {
    renderer_.renderFrame(*Director::getInstance());
    return renderer_.writePng(path);
}

bool HeadlessRunner::execute(const std::string& rawLine, std::string& error) {
    std::string line = rawLine;
    // std::getline leaves the carriage return of a Windows line ending, which would otherwise
    // become part of typed text.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    if (cmd.empty() || cmd[0] == '#') {
        return true;
    }
    std::vector<std::string> args;
    std::string a;
    while (in >> a) {
        args.push_back(a);
    }
    std::vector<float> n;
    // Checks the argument count and converts the arguments into n. steps() and the commands read
    // n, so this has to succeed first.
    auto numbers = [&](size_t min, size_t max) {
        if (args.size() < min || args.size() > max) {
            error = "'" + cmd + "' takes " + std::to_string(min) +
                    (min == max ? "" : " to " + std::to_string(max)) + " numbers";
            return false;
        }
        for (const auto& s : args) {
            float v;
            if (!parseNumber(s, v)) {
                error = "'" + cmd + "': '" + s + "' is not a number";
                return false;
            }
            n.push_back(v);
        }
        return true;
    };
    auto steps = [&](size_t index, int& out) {
        // A missing step count means 10. Values such as 0 and 2.5 are refused, so the divisions by
        // the step count below never divide by zero.
        out = index < n.size() ? static_cast<int>(n[index]) : 10;
        if (out < 1 || out > 1000 || (index < n.size() && n[index] != std::floor(n[index]))) {
            error = "'" + cmd + "': steps must be a whole number from 1 to 1000";
            return false;
        }
        return true;
    };
    Director* d = Director::getInstance();

    if (cmd == "down" || cmd == "move" || cmd == "up") {
        if (!numbers(2, 2)) {
            return false;
        }
        int phase = cmd == "down" ? 0 : cmd == "move" ? 1 : 2;
        bool isDown = !down_.empty();
        if (phase == 0 && isDown) {
            error = "'down': a finger is already down";
            return false;
        }
        if (phase != 0 && !isDown) {
            error = "'" + cmd + "': no finger is down";
            return false;
        }
        send(phase, {makeTouch(0, Vec2(n[0], n[1]))});
        return true;
    }
    if (cmd == "tap") {
        if (!numbers(2, 2)) {
            return false;
        }
        if (!down_.empty()) {
            error = "'tap': a finger is already down";
            return false;
        }
        send(0, {makeTouch(0, Vec2(n[0], n[1]))});
        // Built after the first send() so that makeTouch() finds the finger in down_ and takes its
        // start position from there.
        send(2, {makeTouch(0, Vec2(n[0], n[1]))});
        return true;
    }
    if (cmd == "drag") {
        int k;
        if (!numbers(4, 5) || !steps(4, k)) {
            return false;
        }
        if (!down_.empty()) {
            error = "'drag': a finger is already down";
            return false;
        }
        Vec2 from(n[0], n[1]), to(n[2], n[3]);
        send(0, {makeTouch(0, from)});
        // Starts at 1 because the finger already went down at the start point, and i = k lands
        // exactly on the end. From x 100 to 200 in 4 steps the moves are 125, 150, 175 and 200.
        for (int i = 1; i <= k; ++i) {
            send(1, {makeTouch(0, from + (to - from) * (static_cast<float>(i) / k))});
        }
        send(2, {makeTouch(0, to)});
        return true;
    }
    if (cmd == "pinch") {
        int k;
        if (!numbers(4, 5) || !steps(4, k)) {
            return false;
        }
        if (!down_.empty()) {
            error = "'pinch': a finger is already down";
            return false;
        }
        if (n[2] < 0 || n[3] < 0) {
            error = "'pinch': distances must not be negative";
            return false;
        }
        Vec2 c(n[0], n[1]);
        // Puts two fingers level with the centre, dist apart: centre x 300 and distance 80 give
        // 260 and 340. It is called anew for each phase because makeTouch() needs the current
        // down_.
        auto pair = [&](float dist) {
            return std::vector<Touch>{makeTouch(0, c - Vec2(dist / 2, 0)),
                                      makeTouch(1, c + Vec2(dist / 2, 0))};
        };
        send(0, pair(n[2]));
        for (int i = 1; i <= k; ++i) {
            send(1, pair(n[2] + (n[3] - n[2]) * (static_cast<float>(i) / k)));
        }
        send(2, pair(n[3]));
        return true;
    }
    if (cmd == "key") {
        if (args.size() != 1 || args[0] != "back") {
            error = "'key' knows only 'key back'";
            return false;
        }
        d->keyReleased(KeyCode::Back);
        frame(frameSeconds());
        return true;
    }
    if (cmd == "type") {
        // The text is cut from the line, not joined from args, to keep its spacing. One space
        // after the command is dropped, so a second one belongs to the text. find() hits the
        // command itself, as just white space can precede it.
        size_t p = line.find("type") + 4;
        if (p < line.size() && line[p] == ' ') {
            ++p;
        }
        std::string text = line.substr(p);
        if (text.empty()) {
            error = "'type' needs the text to type";
            return false;
        }
        if (!d->insertText(text)) {
            error = "'type': no edit box has the focus";
            return false;
        }
        frame(frameSeconds());
        return true;
    }
    if (cmd == "enter") {
        if (!args.empty()) {
            error = "'enter' takes no arguments";
            return false;
        }
        if (!d->enterPressed()) {
            error = "'enter': no edit box has the focus";
            return false;
        }
        frame(frameSeconds());
        return true;
    }
    if (cmd == "wait") {
        if (!numbers(1, 1)) {
            return false;
        }
        if (n[0] < 0 || n[0] > 86400) {
            error = "'wait': seconds must be from 0 to 86400";
            return false;
        }
        // Time passes in frames, so timers run in the order they would in the window.
        int64_t left = std::llround(static_cast<double>(n[0]) * 1e6);
        // The floor of 1000 microseconds makes the loop advance even if the frame interval is
        // zero. At 1/60 s, "wait 0.05" runs frames of 16667, 16667 and 16666 microseconds; "wait
        // 0" runs none.
        int64_t step = std::max<int64_t>(1000, std::llround(frameSeconds() * 1e6));
        while (left > 0) {
            int64_t dt = std::min(step, left);
            frameMicros(dt);
            left -= dt;
        }
        return true;
    }
    if (cmd == "resize") {
        if (!numbers(2, 2)) {
            return false;
        }
        if (n[0] < 1 || n[1] < 1 || n[0] > 8192 || n[1] > 8192 || n[0] != std::floor(n[0]) ||
            n[1] != std::floor(n[1])) {
            error = "'resize': width and height must be whole numbers from 1 to 8192";
            return false;
        }
        d->setWinSizeInPixels(Size(n[0], n[1]));
        frame(frameSeconds());
        return true;
    }
    if (cmd == "shot" || cmd == "dump") {
        if (args.size() != 1 || !validName(args[0])) {
            error = "'" + cmd + "' needs one plain file name (letters, digits, '_', '-', '.')";
            return false;
        }
        std::string path = outDir_ + "/" + args[0] + (cmd == "shot" ? ".png" : ".json");
        bool ok;
        if (cmd == "shot") {
            ok = shot(path);
        } else {
            std::ofstream f(path, std::ios::binary | std::ios::trunc);
            f << dumpScene(*d);
            ok = static_cast<bool>(f);
        }
        if (!ok) {
            error = "cannot write " + path;
            return false;
        }
        // Reached after a successful write, so failed outputs are not listed.
        written_.push_back(path);
        return true;
    }
    if (cmd == "dismiss") {
        if (!args.empty()) {
            error = "'dismiss' takes no arguments";
            return false;
        }
        if (!d->dismissMessage()) {
            error = "'dismiss': no message box is shown";
            return false;
        }
        frame(frameSeconds());
        return true;
    }
    error = "unknown command '" + cmd + "'";
    return false;
}

bool HeadlessRunner::run(std::istream& script, std::string& error) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Blank lines and comments count too, so the reported number matches the script.
        ++number;
        std::string e;
        if (!execute(line, e)) {
            error = "line " + std::to_string(number) + ": " + e;
            return false;
        }
        // Lines after the app's end are not run, and the script still counts as successful.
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
