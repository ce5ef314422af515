/*
 * Drives the app from a script without a window: each line is a command that feeds input to the
 * app, lets virtual time pass, writes a picture or dump, or checks what is shown. run reads the
 * lines, and execute finds the command in a table, parses its words as the table's row says and
 * calls the row's handler. Handlers that feed input have inputFrame run, so the next line meets
 * the result. Fingers, held modifiers, collected messages and written paths carry over from line
 * to line. A script stops at its first failing line or when the app ends.
 */
#include "platform/ui/backend/headless_runner.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/environment.h"
#include "platform/base/http_client.h"
#include "platform/base/main_queue.h"
#include "platform/ui/backend/key_names.h"
#include "platform/ui/core/director.h"
#include "platform/ui/core/scene_dump.h"
#include "platform/ui/core/scene_query.h"
#include "platform/ui/widgets/message_box_layer.h"

namespace {
// A virtual day to start from: 2024-01-01 00:00 UTC.
constexpr int64_t kStartMicros = 1704067200LL * 1000000;

// Takes the whole string or nothing: "12px" fails because strtod stops before the end. out is set
// only on success.
bool parseNumber(const std::string& s, float& out) {
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The bound of 1e7 also keeps the later casts to int, as in steps, within range.
    if (end != s.c_str() + s.size() || !std::isfinite(v) || std::fabs(v) > 1e7) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// Output names are plain file names: no directories, nothing hidden.
bool validName(const std::string& s) {
    // The first-character test refuses ".." too, and a "/" fails the loop below, so the path
    // doOutput builds stays directly in outDir_.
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

// messages.log holds one message a line with a tab between title and text, so neither may contain
// a real line feed or tab. A line feed becomes a backslash and an n; a tab or carriage return
// becomes a space.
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
    // The last condition looks at the number before the cast: 2.5 would be cut to 2 and pass the
    // range test.
    if (out < 1 || out > 1000 || (index < n.size() && n[index] != std::floor(n[index]))) {
        error = "'" + cmd + "': steps must be a whole number from 1 to 1000";
        return false;
    }
    return true;
}

// The words of a line: split at spaces, except inside "..." (where \" and \\ stand for " and
// \). Quotes stay in the words. False when a quote is not closed.
bool splitWords(const std::string& line, std::vector<std::string>& out) {
    std::string word;
    // any is set once the current word has a character, so a run of spaces makes no empty words.
    bool quoted = false, any = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Both characters of an escape are copied as they are, so an escaped quote does not end
        // the quoted part. Decoding is left to unquoteJson in the handlers.
        if (quoted && c == '\\' && i + 1 < line.size()) {
            word += c;
            word += line[++i];
            continue;
        }
        // A quote may also open inside a word, so name="a b" stays one word, quotes included.
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (any) {
                out.push_back(word);
            }
            word.clear();
            any = false;
            continue;
        }
        word += c;
        any = true;
    }
    if (any) {
        out.push_back(word);
    }
    return !quoted;
}

// Accepts "2.0" as 2 and negative numbers as well; callers that need a count test the sign
// themselves. out is left alone on failure.
bool wholeNumber(const std::string& s, int& out) {
    float v;
    if (!parseNumber(s, v) || v != std::floor(v) || std::fabs(v) > 100000) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const auto& w : words) {
        s += (s.empty() ? "" : " ") + w;
    }
    return s;
}

// How a command's words are read before its handler runs.
enum class Parse {
    None,     // no words
    Points,   // `points` points (X Y, a node or a cell), then from `min` to `max` numbers
    Numbers,  // from `min` to `max` numbers
    Name,     // one plain file name
    Text,     // the rest of the line, not empty
    Words,    // any words; the handler checks them
};

// A modifier key's name: ctrl, shift, alt.
unsigned modifierNamed(const std::string& name) {
    // Zero means "no modifier of that name"; parseModifiers and doHold both test for it.
    return name == "ctrl"    ? unsigned{kModCtrl}
           : name == "shift" ? unsigned{kModShift}
           : name == "alt"   ? unsigned{kModAlt}
                             : 0u;
}

// The modifiers of "ctrl+shift"; false for another word.
bool parseModifiers(const std::string& text, unsigned& mods) {
    mods = 0;
    std::istringstream in(text);
    // Two plus signs in a row, or one at the start, give an empty part, which modifierNamed does
    // not know, so the text is refused.
    for (std::string part; std::getline(in, part, '+');) {
        const unsigned m = modifierNamed(part);
        if (m == 0) {
            return false;
        }
        mods |= m;
    }
    // getline gives no empty part after a final '+', so "ctrl+" would otherwise pass as "ctrl". An
    // empty text has no parts at all and is refused here too.
    return !text.empty() && text.back() != '+';
}

// A key's name: a lower-case letter, a digit, or a named key's script name (namedKeys).
bool keyNamed(const std::string& name, KeyEvent& e) {
    if (name.size() == 1) {
        // A capital letter is refused, not taken as the letter with shift; a script writes
        // shift+x.
        return !(name[0] >= 'A' && name[0] <= 'Z') && charKey(name[0], e);
    }
    e.code = scriptKey(name);
    return e.code != KeyCode::Other;
}

}  // namespace

// Where a touch goes: window coordinates, a node (its centre, or a place given in fractions
// of its size), the centre of a grid cell, or (a drag's end) a move from the drag's start.
struct HeadlessRunner::Point {
    enum class Kind { Window, Node, Cell, Offset } kind = Kind::Window;
    // Window: pixels; Node: fractions of the node's width and height; Offset: pixels from the
    // drag's first point
    float x = 0, y = 0;
    int column = 0, row = 0;  // Cell
    NodeSelector node;
};

// What execute has read from one line. The row's parse kind decides which fields are filled, and
// the others stay empty. Handlers that serve several commands tell them apart by cmd.
struct HeadlessRunner::Args {
    std::string cmd;
    std::vector<std::string> words;
    std::vector<Point> points;  // Parse::Points
    std::vector<float> n;       // Parse::Numbers, and the numbers after the points
    std::string text;           // Parse::Text and Parse::Name
};

// One row of the command table. Because execute checks the counts given here before it calls the
// handler, a handler may index points and the required numbers without testing their size.
struct HeadlessRunner::Command {
    const char* name;
    Parse parse;
    size_t min, max;  // numbers taken (Parse::Numbers, and after the points)
    size_t points;    // Parse::Points
    bool (HeadlessRunner::*handler)(const Args&, std::string& error);
};

// The numbers in a row are min, max and points: "pinch" takes one point and two or three numbers,
// "drag" two points and at most one number. A command with Parse::Words has zeros there, which
// nobody reads, since its handler checks the words. A new command needs its row here and a
// handler; execute and commandNames both work from this table.
const std::vector<HeadlessRunner::Command>& HeadlessRunner::commands() {
    static const std::vector<Command> table = {
        {"down", Parse::Points, 0, 0, 1, &HeadlessRunner::doPointer},
        {"move", Parse::Points, 0, 0, 1, &HeadlessRunner::doPointer},
        {"up", Parse::Points, 0, 0, 1, &HeadlessRunner::doPointer},
        {"tap", Parse::Points, 0, 0, 1, &HeadlessRunner::doTap},
        {"drag", Parse::Points, 0, 1, 2, &HeadlessRunner::doDrag},
        {"pinch", Parse::Points, 2, 3, 1, &HeadlessRunner::doPinch},
        {"key", Parse::Words, 0, 0, 0, &HeadlessRunner::doKey},
        {"type", Parse::Text, 0, 0, 0, &HeadlessRunner::doType},
        {"enter", Parse::None, 0, 0, 0, &HeadlessRunner::doEnter},
        {"wait", Parse::Numbers, 1, 1, 0, &HeadlessRunner::doWait},
        {"focus", Parse::Words, 0, 0, 0, &HeadlessRunner::doFocus},
        {"settle", Parse::None, 0, 0, 0, &HeadlessRunner::doSettle},
        {"resize", Parse::Numbers, 2, 2, 0, &HeadlessRunner::doResize},
        {"shot", Parse::Name, 0, 0, 0, &HeadlessRunner::doOutput},
        {"dump", Parse::Name, 0, 0, 0, &HeadlessRunner::doOutput},
        {"dismiss", Parse::None, 0, 0, 0, &HeadlessRunner::doDismiss},
        {"expect", Parse::Words, 0, 0, 0, &HeadlessRunner::doExpect},
        {"ltap", Parse::Points, 0, 0, 1, &HeadlessRunner::doButtonDrag},
        {"ldrag", Parse::Points, 0, 1, 2, &HeadlessRunner::doButtonDrag},
        {"rtap", Parse::Points, 0, 0, 1, &HeadlessRunner::doButtonDrag},
        {"rdrag", Parse::Points, 0, 1, 2, &HeadlessRunner::doButtonDrag},
        {"mdrag", Parse::Points, 0, 1, 2, &HeadlessRunner::doButtonDrag},
        {"hover", Parse::Points, 0, 0, 1, &HeadlessRunner::doHover},
        {"leave", Parse::None, 0, 0, 0, &HeadlessRunner::doHover},
        {"wheel", Parse::Words, 0, 0, 0, &HeadlessRunner::doWheel},
        {"press", Parse::Words, 0, 0, 0, &HeadlessRunner::doHold},
        {"release", Parse::Words, 0, 0, 0, &HeadlessRunner::doHold},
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
                static_cast<int>(Director::getInstance()->getWinSizeInPixels().height)),
      clock_(Environment::current().clock) {
    // A clock that is virtual already keeps its time, so a start time set before the runner is
    // built stands.
    if (!clock_.isVirtual()) {
        clock_.setVirtual(kStartMicros);
    }
    std::string log = outDir_ + "/messages.log";
    Director::getInstance()->getMessageOverlay().setBoxFactory(MessageBoxLayer::factory());
    // The observer keeps this, which is why the destructor takes it out again. Messages are stored
    // title first, and the message check in doExpect relies on that order.
    Director::getInstance()->getMessageOverlay().setObserver(
        [this, log](const std::string& text, const std::string& title) {
            // The file is opened for appending and closed again with each message, so lines from
            // an earlier run in the same directory are kept.
            std::ofstream f(log, std::ios::app);
            f << oneLine(title) << '\t' << oneLine(text) << '\n';
            messages_.emplace_back(title, text);
        });
}

HeadlessRunner::~HeadlessRunner() {
    // The Director may be gone by now, so peek's result is tested before use. Otherwise the
    // overlay would keep calling into a destroyed runner.
    if (Director* d = Director::peek()) {
        d->getMessageOverlay().setObserver(nullptr);
    }
}

float HeadlessRunner::frameSeconds() const {
    return static_cast<float>(Director::getInstance()->getAnimationInterval());
}

void HeadlessRunner::frame(float seconds) {
    frameMicros(std::llround(static_cast<double>(seconds) * 1e6));
}

void HeadlessRunner::frameMicros(int64_t micros) {
    // The clock moves before the step, so code that asks for the time during the step gets the
    // time at the end of the frame. Both use the same micros and stay in agreement.
    clock_.advance(micros);
    Director::getInstance()->step(static_cast<float>(micros) / 1e6f);
}

bool HeadlessRunner::shot(const std::string& path) {
    // No time passes here: the picture shows the scene as the last command left it, drawn anew for
    // each shot.
    renderer_.renderFrame(*Director::getInstance());
    return renderer_.writePng(path);
}

// Runs one line of a script. Blank lines and lines whose first word begins with '#' succeed
// without doing anything. All words are parsed before the handler is called, so a badly written
// line fails with error set and no input fed.
bool HeadlessRunner::execute(const std::string& rawLine, std::string& error) {
    std::string line = rawLine;
    // getline leaves the carriage return of a script with CRLF line ends; it would otherwise
    // become part of a typed text.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    std::istringstream in(line);
    Args a;
    in >> a.cmd;
    if (a.cmd.empty() || a.cmd[0] == '#') {
        return true;
    }
    const auto command = std::find_if(commands().begin(), commands().end(),
                                      [&](const Command& c) { return a.cmd == c.name; });
    if (command == commands().end()) {
        error = "unknown command '" + a.cmd + "'";
        return false;
    }
    if (command->parse == Parse::Text) {
        // The text is taken from the line as it is, quotes and all.
        for (std::string w; in >> w;) {
            a.words.push_back(w);
        }
    } else if (!splitWords(line, a.words)) {
        error = "a '\"' is not closed";
        return false;
    } else {
        // The command equals a table name, so it contains no quote and is exactly the first word
        // of the split.
        a.words.erase(a.words.begin());  // the command
    }
    const std::string quoted = "'" + a.cmd + "'";
    switch (command->parse) {
        case Parse::None:
            if (!a.words.empty()) {
                error = quoted + " takes no arguments";
                return false;
            }
            break;
        case Parse::Points: {
            // i walks over the words, and each parsePoint moves it past the words its point took:
            // two for X Y, one for a node, four for a node with "at", three for a cell or "by".
            size_t i = 0;
            for (size_t k = 0; k < command->points; ++k) {
                Point p;
                if (!parsePoint(a.words, i, p, error)) {
                    error = quoted + ": " + error;
                    return false;
                }
                a.points.push_back(p);
            }
            // What the points left over must be the numbers. In "drag 10 10 by 50 0 20" the points
            // take five of the six words and one number remains, the steps. A point that parsed
            // never leaves i past the end, so the subtraction cannot wrap.
            const size_t rest = a.words.size() - i;
            if (rest < command->min || rest > command->max) {
                error = quoted + (command->points == 1 ? " takes a point" : " takes two points");
                if (command->max > 0) {
                    error += " and " + std::to_string(command->min);
                    if (command->max != command->min) {
                        error += " to " + std::to_string(command->max);
                    }
                    error += " numbers";
                }
                error += " (a point is X Y, a node or cell COLUMN ROW)";
                return false;
            }
            for (; i < a.words.size(); ++i) {
                float v;
                if (!parseNumber(a.words[i], v)) {
                    error = quoted + ": '" + a.words[i] + "' is not a number";
                    return false;
                }
                a.n.push_back(v);
            }
            break;
        }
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

// Reads one point starting at words[i]. The forms with a leading word are tried first and plain X
// Y last. Nothing is looked up on screen yet; resolve does that when the handler asks for a
// position. i and out are meant to be used only after success.
bool HeadlessRunner::parsePoint(const std::vector<std::string>& words, size_t& i, Point& out,
                                std::string& error) {
    if (i >= words.size()) {
        error = "a point is missing (X Y, a node or cell COLUMN ROW)";
        return false;
    }
    const std::string& w = words[i];
    if (w == "by") {
        // The length is tested first, so the words after "by" are read only when they are there.
        // The same order holds in the other forms.
        if (i + 2 >= words.size() || !parseNumber(words[i + 1], out.x) ||
            !parseNumber(words[i + 2], out.y)) {
            error = "'by' needs the pixels to move across and down";
            return false;
        }
        // An offset is accepted in any place here; resolve refuses it later unless it is the end
        // of a drag.
        out.kind = Point::Kind::Offset;
        i += 3;
        return true;
    }
    if (w == "cell") {
        if (i + 2 >= words.size() || !wholeNumber(words[i + 1], out.column) ||
            !wholeNumber(words[i + 2], out.row)) {
            error = "'cell' needs a column and a row, whole numbers";
            return false;
        }
        out.kind = Point::Kind::Cell;
        i += 3;
        return true;
    }
    if (looksLikeSelector(w)) {
        if (!out.node.parse(w, error)) {
            return false;
        }
        out.kind = Point::Kind::Node;
        // The centre is the default, and "at" overwrites it. "at 0 0" is the corner at the node's
        // own x and y, "at 1 1" the opposite one.
        out.x = out.y = 0.5f;
        ++i;
        if (i < words.size() && words[i] == "at") {
            if (i + 2 >= words.size() || !parseNumber(words[i + 1], out.x) ||
                !parseNumber(words[i + 2], out.y) || out.x < 0 || out.x > 1 || out.y < 0 ||
                out.y > 1) {
                error = "'at' needs two fractions of the node's size, from 0 to 1";
                return false;
            }
            i += 3;
        }
        return true;
    }
    if (i + 1 >= words.size() || !parseNumber(w, out.x) || !parseNumber(words[i + 1], out.y)) {
        error = "'" + w + "' is not a point (X Y, a node or cell COLUMN ROW)";
        return false;
    }
    i += 2;
    return true;
}

// Turns a parsed point into window pixels from the scene as it is at this moment, so the same node
// may give another place on a later line. Plain X Y is passed on without a check against the
// window.
bool HeadlessRunner::resolve(const Point& p, Vec2& out, std::string& error) const {
    if (p.kind == Point::Kind::Offset) {
        error = "'by DX DY' is only the end of a drag";
        return false;
    }
    if (p.kind == Point::Kind::Window) {
        out = Vec2(p.x, p.y);
        return true;
    }
    // Points found on screen are whole pixels, from the values a dump shows.
    const std::vector<DumpedNode> nodes = dumpedNodes(*Director::getInstance());
    if (p.kind == Point::Kind::Cell) {
        for (const DumpedNode& n : nodes) {
            // The first node that has all three fields serves as the grid; nodes lacking one are
            // passed over.
            auto gx = n.number("gridX"), gy = n.number("gridY"), cs = n.number("cellSize");
            if (gx && gy && cs) {
                // Half a cell is added to reach the centre: with gridX 100 and cellSize 32, column
                // 2 gives 100 + 2.5 * 32 = 180.
                out = Vec2(static_cast<float>(std::nearbyint(*gx + (p.column + 0.5) * *cs)),
                           static_cast<float>(std::nearbyint(*gy + (p.row + 0.5) * *cs)));
                return true;
            }
        }
        error = "no grid on screen for cell ";
        error += std::to_string(p.column) + " " + std::to_string(p.row);
        return false;
    }
    const Size win = Director::getInstance()->getWinSizeInPixels();
    int found = 0;
    for (const DumpedNode& n : nodes) {
        if (!p.node.matches(n)) {
            continue;
        }
        // Counted before the place is checked, so that the error can tell a node that does not
        // exist from one that lies outside the window.
        ++found;
        auto x = n.number("x"), y = n.number("y"), w = n.number("w"), h = n.number("h");
        if (!x || !y || !w || !h) {
            continue;
        }
        // In the default rounding mode a half goes to the even pixel: x 10 and width 101 give 60.5
        // at the centre, which becomes 60.
        const double px = std::nearbyint(*x + p.x * *w), py = std::nearbyint(*y + p.y * *h);
        // The first match whose point is inside wins. The upper bounds are exclusive: in a window
        // 800 wide the last column is 799.
        if (px >= 0 && py >= 0 && px < win.width && py < win.height) {
            out = Vec2(static_cast<float>(px), static_cast<float>(py));
            return true;
        }
    }
    error = p.node.written() + (found == 0 ? ": no visible node matches"
                                           : ": every node that matches lies outside the window");
    return false;
}

// Only this method understands "by DX DY", and it needs the start already resolved. The moved end
// is not checked against the window, so a drag can run out of it.
bool HeadlessRunner::resolveEnd(const Point& end, Vec2 from, Vec2& out, std::string& error) const {
    if (end.kind == Point::Kind::Offset) {
        out = from + Vec2(end.x, end.y);
        return true;
    }
    return resolve(end, out, error);
}

bool HeadlessRunner::doPointer(const Args& a, std::string& error) {
    const TouchPhase phase = a.cmd == "down"   ? TouchPhase::Began
                             : a.cmd == "move" ? TouchPhase::Moved
                                               : TouchPhase::Ended;
    // A finger put down stays down across lines until "up", so each phase is checked against what
    // earlier commands left.
    if (phase == TouchPhase::Began && touches_.anyDown()) {
        error = "'down': a finger is already down";
        return false;
    }
    if (phase != TouchPhase::Began && !touches_.isDown(TouchTracker::kFirstFinger)) {
        error = "'" + a.cmd + "': no finger is down";
        return false;
    }
    Vec2 p;
    // The point is resolved before the tracker is fed, so a line that fails here leaves the finger
    // as it was.
    if (!resolve(a.points[0], p, error)) {
        error = "'" + a.cmd + "': " + error;
        return false;
    }
    touches_.feed({TouchTracker::kFirstFinger, phase, p});
    inputFrame();
    return true;
}

bool HeadlessRunner::doTap(const Args& a, std::string& error) {
    if (touches_.anyDown()) {
        error = "'tap': a finger is already down";
        return false;
    }
    Vec2 p;
    if (!resolve(a.points[0], p, error)) {
        error = "'tap': " + error;
        return false;
    }
    // inputFrame goes along as a callback, so the tracker decides when frames run during the
    // gesture; that is why none is run after the call.
    touches_.tap(p, [this] { inputFrame(); });
    return true;
}

bool HeadlessRunner::doDrag(const Args& a, std::string& error) {
    int k;
    if (!steps(a.n, 0, a.cmd, k, error)) {
        return false;
    }
    if (touches_.anyDown()) {
        error = "'drag': a finger is already down";
        return false;
    }
    Vec2 from, to;
    // The order matters: the end may be an offset from the start, and || makes sure that from is
    // set before resolveEnd reads it.
    if (!resolve(a.points[0], from, error) || !resolveEnd(a.points[1], from, to, error)) {
        error = "'drag': " + error;
        return false;
    }
    touches_.drag(from, to, k, [this] { inputFrame(); });
    return true;
}

bool HeadlessRunner::doPinch(const Args& a, std::string& error) {
    int k;
    // The first two numbers are the distances, so the optional steps stand at index 2. The table's
    // minimum of two guarantees that n[0] and n[1] exist.
    if (!steps(a.n, 2, a.cmd, k, error)) {
        return false;
    }
    if (touches_.anyDown()) {
        error = "'pinch': a finger is already down";
        return false;
    }
    if (a.n[0] < 0 || a.n[1] < 0) {
        error = "'pinch': distances must not be negative";
        return false;
    }
    Vec2 centre;
    if (!resolve(a.points[0], centre, error)) {
        error = "'pinch': " + error;
        return false;
    }
    touches_.pinch(centre, a.n[0], a.n[1], k, [this] { inputFrame(); });
    return true;
}

bool HeadlessRunner::doKey(const Args& a, std::string& error) {
    if (a.words.size() != 1) {
        error = "'key' takes one key name, e.g. 'key back', 'key x', 'key ctrl+z'";
        return false;
    }
    // "back" goes straight to the Director as a released key, past the tracker and the held
    // modifiers.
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

// Presses and releases one key with its modifiers, such as "ctrl+z". No frame is run here; doKey
// runs one after both events have been fed. Nothing is fed when the chord cannot be read.
bool HeadlessRunner::pressChord(const std::string& chord, std::string& error) {
    // The search starts at the last character but one, so a '+' at the very end belongs to the
    // key's name and does not separate: "ctrl++" splits into "ctrl" and "+", and a lone "+" is a
    // name without modifiers.
    const size_t plus = chord.rfind('+', chord.size() >= 2 ? chord.size() - 2 : 0);
    const bool withMods = plus != std::string::npos && plus + 1 < chord.size();
    const std::string name = withMods ? chord.substr(plus + 1) : chord;
    unsigned mods = 0;
    KeyEvent e;
    if ((withMods && !parseModifiers(chord.substr(0, plus), mods)) || !keyNamed(name, e)) {
        error = "'key': '" + chord +
                "' is not a key (a letter, a digit, plus, minus, left, right, up, down, home, "
                "delete, space, enter, escape, backspace or back, after ctrl+, shift+, alt+)";
        return false;
    }
    // Modifiers held down by an earlier "press" count as well as those written in the chord.
    e.mods = held_ | mods;
    touches_.keyDown(e);
    touches_.keyUp(e);
    // A last key-up that names no key reports the modifiers left after the chord: its own are let
    // go, those in held_ stay down.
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
    // The two commands not named here, "rtap" and "rdrag", give the right button.
    const PointerButton button = a.cmd == "mdrag"                      ? PointerButton::Middle
                                 : a.cmd == "ltap" || a.cmd == "ldrag" ? PointerButton::Left
                                                                       : PointerButton::Right;
    Vec2 from, to;
    if (!resolve(a.points[0], from, error)) {
        error = "'" + a.cmd + "': " + error;
        return false;
    }
    // The tap commands have just one point, so they must return before points[1] is read below.
    if (a.cmd == "rtap" || a.cmd == "ltap") {
        // A click: the button goes down and up at one place, one move between.
        touches_.drag(from, from, 1, button, [this] { inputFrame(); });
        return true;
    }
    int k;
    if (!steps(a.n, 0, a.cmd, k, error)) {
        return false;
    }
    if (!resolveEnd(a.points[1], from, to, error)) {
        error = "'" + a.cmd + "': " + error;
        return false;
    }
    touches_.drag(from, to, k, button, [this] { inputFrame(); });
    return true;
}

bool HeadlessRunner::doHover(const Args& a, std::string& error) {
    bool ok = true;
    // "leave" comes without a point, so it has to branch off before points[0] is read.
    if (a.cmd == "leave") {
        ok = touches_.leave();
    } else {
        Vec2 at;
        if (!resolve(a.points[0], at, error)) {
            error = "'hover': " + error;
            return false;
        }
        ok = touches_.hover(at);
    }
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
    // The word count is tested first, so each index that follows exists. The place is plain X Y
    // only, not a node or cell, and the steps may be a fraction or negative.
    if (a.words.size() < 3 || a.words.size() > 4 || !parseNumber(a.words[0], x) ||
        !parseNumber(a.words[1], y) || !parseNumber(a.words[2], n) || n == 0 ||
        std::fabs(n) > 100 || (a.words.size() == 4 && !parseModifiers(a.words[3], mods))) {
        error =
            "'wheel' takes X Y STEPS (not 0, at most 100 either way) and optional "
            "modifiers (ctrl, shift, alt joined by '+')";
        return false;
    }
    if (!touches_.wheel(Vec2(x, y), n, mods)) {
        error = "'wheel': a finger is down";
        return false;
    }
    inputFrame();
    return true;
}

bool HeadlessRunner::doHold(const Args& a, std::string& error) {
    const bool down = a.cmd == "press";
    // A wrong number of words becomes an empty name, which matches nothing and ends in the same
    // error as an unknown key.
    const std::string name = a.words.size() == 1 ? a.words[0] : "";
    const unsigned m = modifierNamed(name);
    if (m == 0 && name != "space") {
        error = "'" + a.cmd + "' takes one of space, ctrl, shift, alt";
        return false;
    }
    KeyEvent e;
    if (m != 0) {
        // Held modifiers last until "release" and are added to the chords of later "key" lines.
        // Pressing one twice changes nothing, and one release lets it go. Space is not kept in
        // held_.
        held_ = down ? held_ | m : held_ & ~m;
    } else {
        e.code = KeyCode::Space;
    }
    // Taken after held_ has changed: the event for "press ctrl" already carries ctrl, and the one
    // for "release ctrl" no longer does.
    e.mods = held_;
    if (down) {
        touches_.keyDown(e);
    } else {
        touches_.keyUp(e);
    }
    inputFrame();
    return true;
}

bool HeadlessRunner::doFocus(const Args& a, std::string& error) {
    if (a.words.size() != 1 || (a.words[0] != "on" && a.words[0] != "off")) {
        error = "'focus' takes 'on' or 'off'";
        return false;
    }
    Director::getInstance()->setWindowFocused(a.words[0] == "on");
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
    // At least a millisecond, so that a tiny or zero frame interval cannot keep the loop from
    // ending.
    int64_t step = std::max<int64_t>(1000, std::llround(frameSeconds() * 1e6));
    while (left > 0) {
        // The last frame is cut to what is left, so the total is exact: at 60 frames a second,
        // 0.05 s runs as 16667, 16667 and 16666 microseconds. Waiting 0 runs no frame.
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
    HttpClient& http = Environment::current().http();
    for (;;) {
        inputFrame();
        // An empty queue is one whose drain runs nothing.
        if (http.inFlight() == 0 && MainQueue::drain() == 0) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // A limit of whole seconds is reported in seconds: 10000 gives "10 s", 1500 gives
            // "1500 ms".
            const int64_t ms = settleLimit_.count();
            const int left = http.inFlight();
            error =
                "'settle': not settled after " +
                (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms") +
                " of real time: " + std::to_string(left) +
                (left == 1 ? " site request is" : " site requests are") + " still on the way";
            return false;
        }
        // With nothing on its way there is no reason to wait, and the next frame follows at once.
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
    // Both commands share the plain name and differ in the ending, so "shot a" and "dump a" do not
    // overwrite each other. Using a name again with the same command replaces the file.
    const bool isShot = a.cmd == "shot";
    std::string path = outDir_ + "/" + a.text + (isShot ? ".png" : ".json");
    bool ok;
    if (isShot) {
        ok = shot(path);
    } else {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << dumpScene(*Director::getInstance());
        // A file that could not be opened is noticed here too, as its stream has failed already.
        ok = static_cast<bool>(f);
    }
    if (!ok) {
        error = "cannot write " + path;
        return false;
    }
    // Listed once per successful write, so a name used twice appears twice.
    written_.push_back(path);
    return true;
}

bool HeadlessRunner::doDismiss(const Args& /*a*/, std::string& error) {
    // Only the box goes away; its text stays in messages_, where later checks still find it.
    if (!Director::getInstance()->getMessageOverlay().dismiss()) {
        error = "'dismiss': no message box is shown";
        return false;
    }
    inputFrame();
    return true;
}

namespace {
// A dump value against a script's: a quoted text against a string, numbers by value, else the
// words as written.
bool sameValue(const std::string& raw, const std::string& written) {
    if (!written.empty() && written[0] == '"') {
        // Both sides are decoded before comparing, so the same text matches however its characters
        // were escaped. If either cannot be decoded, the values differ.
        std::optional<std::string> a = unquoteJson(raw), b = unquoteJson(written);
        return a && b && *a == *b;
    }
    float a, b;
    // By value, "1.50" and "1.5" are the same. Words such as true fail to parse and fall through
    // to the plain comparison.
    if (parseNumber(raw, a) && parseNumber(written, b)) {
        return a == b;
    }
    return raw == written;
}

// "N shown: "TITLE" "TEXT", ...": the message boxes of the run, for a failed check.
std::string shown(const std::vector<std::pair<std::string, std::string>>& messages) {
    std::string s = std::to_string(messages.size());
    s += " shown";
    for (size_t i = 0; i < messages.size(); ++i) {
        s += i == 0 ? ": \"" : ", \"";
        s += oneLine(messages[i].first);
        s += "\" \"";
        s += oneLine(messages[i].second);
        s += '"';
    }
    return s;
}
}  // namespace

// Picks the form of the check by its first word and the number of words; a line that fits no form
// falls through to the usage text at the end. It feeds no input and runs no frame, so it judges
// the scene the previous command left.
bool HeadlessRunner::doExpect(const Args& a, std::string& error) {
    std::vector<std::string> w = a.words;
    // Made before "no" is taken off, so errors quote the check as it was written.
    const std::string what = "'expect " + joined(w) + "'";
    const bool no = !w.empty() && w[0] == "no";
    if (no) {
        w.erase(w.begin());
    }
    const std::string kind = w.empty() ? "" : w[0];
    // One dump serves the whole check. The lists filled by matching point into it, so it has to
    // outlive them and stay unchanged.
    const std::vector<DumpedNode> nodes = dumpedNodes(*Director::getInstance());
    NodeSelector sel;
    auto matching = [&](std::vector<const DumpedNode*>& out) {
        for (const DumpedNode& n : nodes) {
            if (sel.matches(n)) {
                out.push_back(&n);
            }
        }
    };
    if ((kind == "node" && w.size() == 2) || (kind == "nodes" && !no && w.size() == 3)) {
        if (!sel.parse(w[1], error)) {
            error = what + ": " + error;
            return false;
        }
        std::vector<const DumpedNode*> found;
        matching(found);
        int want = 0;
        if (kind == "nodes" && (!wholeNumber(w[2], want) || want < 0)) {
            error = what + ": the count must be a whole number";
            return false;
        }
        // For "node", empty == no covers both senses: with "no" nothing may match, without it
        // something must. "nodes" wants the exact count and does not allow "no", as a count of 0
        // says the same.
        const bool ok =
            kind == "nodes" ? static_cast<int>(found.size()) == want : found.empty() == no;
        if (!ok) {
            error = what + ": " + std::to_string(found.size()) +
                    (found.size() == 1 ? " visible node matches" : " visible nodes match") +
                    (found.empty() ? "" : ", the first " + found[0]->json);
        }
        return ok;
    }
    if (kind == "field" && !no &&
        (w.size() == 4 || (w.size() == 5 && (w[3] == "<" || w[3] == ">")))) {
        if (!sel.parse(w[1], error)) {
            error = what + ": " + error;
            return false;
        }
        std::vector<const DumpedNode*> found;
        matching(found);
        // Only the first matching node is looked at, even when several match.
        if (found.empty()) {
            error = what + ": no visible node matches";
            return false;
        }
        const std::string* raw = found[0]->raw(w[2]);
        if (raw == nullptr) {
            error = what + ": the node has no field " + w[2] + ": " + found[0]->json;
            return false;
        }
        bool ok;
        if (w.size() == 5) {
            float have, bound;
            if (!parseNumber(w[4], bound)) {
                error = what + ": '" + w[4] + "' is not a number";
                return false;
            }
            // A field that is not a number fails either comparison, and the error then shows its
            // value. Both bounds are strict: 5 is not "< 5".
            ok = parseNumber(*raw, have) && (w[3] == "<" ? have < bound : have > bound);
        } else {
            ok = sameValue(*raw, w[3]);
        }
        if (!ok) {
            error = what + ": it is " + *raw;
        }
        return ok;
    }
    if (kind == "messages" && !no && w.size() == 2) {
        int want = 0;
        if (!wholeNumber(w[1], want) || want < 0) {
            error = what + ": the count must be a whole number";
            return false;
        }
        // The count covers the messages since the runner was built, dismissed ones included.
        if (static_cast<int>(messages_.size()) != want) {
            error = what + ": " + shown(messages_);
            return false;
        }
        return true;
    }
    if (kind == "message" && (w.size() == 2 || w.size() == 3)) {
        // The text is the last word in both forms. title stays empty when none was written, and
        // then a message with any title matches.
        std::optional<std::string> title, text = unquoteJson(w.back());
        if (w.size() == 3) {
            title = unquoteJson(w[1]);
        }
        if (!text || (w.size() == 3 && !title)) {
            error = what + ": the text (and the title before it) are written in \"...\"";
            return false;
        }
        int found = 0;
        for (const auto& m : messages_) {
            if (m.second == *text && (!title || m.first == *title)) {
                ++found;
            }
        }
        // Fails when the message was found although "no" was written, or not found although it was
        // wanted.
        if ((found > 0) == no) {
            error = what + ": " + shown(messages_);
            return false;
        }
        return true;
    }
    error = what +
            ": write expect [no] node NODE, expect nodes NODE COUNT, expect field NODE "
            "NAME VALUE (or < NUMBER, > NUMBER), expect [no] message [\"TITLE\"] "
            "\"TEXT\" or expect messages COUNT";
    return false;
}

// Lines are counted from 1, blank and comment lines included, so the number in an error is the
// line's place in the script.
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
        // Checked after each line that succeeded. The lines after the end of the app are not run,
        // and the script still counts as passed.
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
