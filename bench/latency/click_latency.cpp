// click_latency: the time from an input to the first changed pixel, measured from outside the
// program under test. It starts the program on the X display in $DISPLAY, finds its window by
// the program's process id, sends clicks, a drag and Ctrl+Z through XTest at random moments,
// and polls a few pixels of the window with XShm until they change. Prints the median and the
// 90th percentile per action, and the program's CPU use while idle. See
// docs/latency-benchmark.md.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

int64_t nowMicros() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

void sleepMicros(int64_t us) {
    if (us > 0) {
        usleep(static_cast<useconds_t>(us));
    }
}

struct Point {
    int x = -1, y = -1;
};

struct Options {
    int width = 0, height = 0;  // 0: the window keeps its own size
    Point cell, next;           // window pixels: a cell and the cell the drag moves on to
    int trials = 30;
    int patch = 6;  // the side of the square of pixels watched round a point
    unsigned seed = 1;
    int startSeconds = 20;
    std::string label;
    std::string firstKey;  // a key sent once before the trials (a tool to choose)
    std::string shot;      // a PPM picture of the window after the start, to check the points
    // With a grid: the cells are found on screen as the box of the pixels of one colour, and
    // --cell and --next give cells (column, row) of it instead of pixels.
    bool grid = false;
    unsigned long gridColour = 0;
    int gridCols = 0, gridRows = 0;
    std::vector<std::string> command;
};

int usage(const char* why) {
    std::fprintf(stderr,
                 "click_latency: %s\n"
                 "usage: click_latency --cell X Y --next X Y [--size WxH] [--trials N] "
                 "[--patch N] [--seed N] [--first-key KEYSYM] [--grid RRGGBB COLS ROWS] [--shot "
                 "FILE.ppm] [--label TEXT] -- COMMAND [ARGS...]\n",
                 why);
    return 2;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](int& into) {
            if (i + 1 >= argc) {
                return false;
            }
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || v < 0 || v > 100000) {
                return false;
            }
            into = static_cast<int>(v);
            return true;
        };
        if (a == "--") {
            o.command.assign(argv + i + 1, argv + argc);
            break;
        } else if (a == "--cell" || a == "--next") {
            Point& p = a == "--cell" ? o.cell : o.next;
            if (!number(p.x) || !number(p.y)) {
                return false;
            }
        } else if (a == "--size") {
            if (i + 1 >= argc || std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 ||
                o.width <= 0 || o.height <= 0) {
                return false;
            }
        } else if (a == "--trials") {
            if (!number(o.trials) || o.trials < 1) {
                return false;
            }
        } else if (a == "--patch") {
            if (!number(o.patch) || o.patch < 1 || o.patch > 64) {
                return false;
            }
        } else if (a == "--seed") {
            int s = 0;
            if (!number(s)) {
                return false;
            }
            o.seed = static_cast<unsigned>(s);
        } else if (a == "--first-key") {
            if (i + 1 >= argc || XStringToKeysym(argv[i + 1]) == NoSymbol) {
                return false;
            }
            o.firstKey = argv[++i];
        } else if (a == "--grid") {
            char* end = nullptr;
            if (i + 1 >= argc) {
                return false;
            }
            o.gridColour = std::strtoul(argv[++i], &end, 16);
            if (*end != '\0' || !number(o.gridCols) || !number(o.gridRows) || o.gridCols < 1 ||
                o.gridRows < 1) {
                return false;
            }
            o.grid = true;
        } else if (a == "--shot") {
            if (i + 1 >= argc) {
                return false;
            }
            o.shot = argv[++i];
        } else if (a == "--label") {
            if (i + 1 >= argc) {
                return false;
            }
            o.label = argv[++i];
        } else {
            return false;
        }
    }
    return !o.command.empty() && o.cell.x >= 0 && o.next.x >= 0;
}

// The top-level window whose _NET_WM_PID is `pid`.
Window findWindow(Display* d, Window w, Atom pidAtom, pid_t pid) {
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                           &data) == Success &&
        data) {
        const bool match =
            n == 1 && format == 32 &&
            *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
        XFree(data);
        XWindowAttributes attr;
        if (match && XGetWindowAttributes(d, w, &attr) && attr.map_state == IsViewable) {
            return w;
        }
    }
    Window root, parent, *kids = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &kids, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            found = findWindow(d, kids[i], pidAtom, pid);
        }
        if (kids) {
            XFree(kids);
        }
    }
    return found;
}

// A square of the window's pixels read through shared memory.
class Patch {
  public:
    Patch(Display* d, Window w, Point centre, int side) : d_(d), w_(w) {
        x_ = centre.x - side / 2;
        y_ = centre.y - side / 2;
        const int screen = DefaultScreen(d);
        image_ = XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap,
                                 nullptr, &shm_, side, side);
        shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * side,
                            IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(d, &shm_);
        XSync(d, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        size_ = static_cast<size_t>(image_->bytes_per_line) * side;
    }
    ~Patch() {
        XShmDetach(d_, &shm_);
        XDestroyImage(image_);
        shmdt(shm_.shmaddr);
    }
    Patch(const Patch&) = delete;
    Patch& operator=(const Patch&) = delete;

    std::string read() {
        XShmGetImage(d_, w_, image_, x_, y_, AllPlanes);
        return std::string(image_->data, size_);
    }
    // Reads until the pixels differ from `before`; the time of the first read that differs,
    // or 0 after `timeoutUs`.
    int64_t waitChange(const std::string& before, int64_t timeoutUs) {
        const int64_t end = nowMicros() + timeoutUs;
        while (true) {
            XShmGetImage(d_, w_, image_, x_, y_, AllPlanes);
            const int64_t t = nowMicros();
            if (std::memcmp(image_->data, before.data(), size_) != 0) {
                return t;
            }
            if (t > end) {
                return 0;
            }
        }
    }
    // Waits until two reads 40 ms apart agree (at most a second); returns the pixels.
    std::string settle() {
        std::string last = read();
        for (int i = 0; i < 25; ++i) {
            sleepMicros(40000);
            std::string now = read();
            if (now == last) {
                return now;
            }
            last = std::move(now);
        }
        return last;
    }

  private:
    Display* d_;
    Window w_;
    int x_, y_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    size_t size_ = 0;
};

// User and system CPU time of a process in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream in(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14) {
            utime = std::atol(field.c_str());
        } else if (i == 15) {
            stime = std::atol(field.c_str());
        }
    }
    return utime + stime;
}

class Input {
  public:
    Input(Display* d, Window w) : d_(d), w_(w) {}
    void moveTo(Point p) {
        int rx = 0, ry = 0;
        Window child;
        XTranslateCoordinates(d_, w_, DefaultRootWindow(d_), p.x, p.y, &rx, &ry, &child);
        XTestFakeMotionEvent(d_, DefaultScreen(d_), rx, ry, CurrentTime);
        XFlush(d_);
    }
    void button(bool down) {
        XTestFakeButtonEvent(d_, 1, down ? True : False, CurrentTime);
        XFlush(d_);
    }
    void key(const std::string& name) {
        const KeyCode k = XKeysymToKeycode(d_, XStringToKeysym(name.c_str()));
        XTestFakeKeyEvent(d_, k, True, CurrentTime);
        XTestFakeKeyEvent(d_, k, False, CurrentTime);
        XFlush(d_);
    }
    void ctrlZ() {
        const KeyCode ctrl = XKeysymToKeycode(d_, XK_Control_L), z = XKeysymToKeycode(d_, XK_z);
        XTestFakeKeyEvent(d_, ctrl, True, CurrentTime);
        XTestFakeKeyEvent(d_, z, True, CurrentTime);
        XTestFakeKeyEvent(d_, z, False, CurrentTime);
        XTestFakeKeyEvent(d_, ctrl, False, CurrentTime);
        XFlush(d_);
    }

  private:
    Display* d_;
    Window w_;
};

// The whole window's pixels (XDestroyImage it), or null.
XImage* windowImage(Display* d, Window w) {
    XWindowAttributes attr;
    if (!XGetWindowAttributes(d, w, &attr)) {
        return nullptr;
    }
    return XGetImage(d, w, 0, 0, static_cast<unsigned>(attr.width),
                     static_cast<unsigned>(attr.height), AllPlanes, ZPixmap);
}

// The window as a binary PPM.
bool writeShot(Display* d, Window w, const std::string& path) {
    XImage* img = windowImage(d, w);
    if (!img) {
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << img->width << " " << img->height << "\n255\n";
    for (int y = 0; y < img->height; ++y) {
        for (int x = 0; x < img->width; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            const char rgb[3] = {static_cast<char>((p >> 16) & 0xFF),
                                 static_cast<char>((p >> 8) & 0xFF), static_cast<char>(p & 0xFF)};
            out.write(rgb, 3);
        }
    }
    XDestroyImage(img);
    return static_cast<bool>(out);
}

// The centres of two cells of a grid found on screen as the box of the pixels of one colour.
bool findCells(Display* d, Window w, Options& o) {
    XImage* img = windowImage(d, w);
    if (!img) {
        return false;
    }
    const int width = img->width, height = img->height;
    // Rows and columns holding many pixels of the colour: a few stray ones (the edges of
    // smoothed text) are not the grid.
    std::vector<int> rows(static_cast<size_t>(height)), cols(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((XGetPixel(img, x, y) & 0xFFFFFF) == o.gridColour) {
                ++rows[static_cast<size_t>(y)];
                ++cols[static_cast<size_t>(x)];
            }
        }
    }
    XDestroyImage(img);
    const int many = 16;
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        if (rows[static_cast<size_t>(y)] >= many) {
            y0 = std::min(y0, y);
            y1 = y;
        }
    }
    for (int x = 0; x < width; ++x) {
        if (cols[static_cast<size_t>(x)] >= many) {
            x0 = std::min(x0, x);
            x1 = x;
        }
    }
    if (x1 < 0) {
        return false;
    }
    const double cw = (x1 - x0 + 1.0) / o.gridCols, ch = (y1 - y0 + 1.0) / o.gridRows;
    for (Point* p : {&o.cell, &o.next}) {
        p->x = static_cast<int>(x0 + (p->x + 0.5) * cw);
        p->y = static_cast<int>(y0 + (p->y + 0.5) * ch);
    }
    return true;
}

struct Result {
    std::vector<double> ms;
    int missed = 0;
};

double quantile(std::vector<double> v, double q) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(at);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        return usage("bad arguments");
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        return usage("cannot open the display in $DISPLAY");
    }
    int ev = 0, err = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &ev, &err, &major, &minor) || !XShmQueryExtension(d)) {
        return usage("the display has no XTest or no MIT-SHM");
    }
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> args;
        for (std::string& s : o.command) {
            args.push_back(s.data());
        }
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Window w = 0;
    for (int64_t end = nowMicros() + o.startSeconds * 1000000LL; !w && nowMicros() < end;) {
        sleepMicros(50000);
        w = findWindow(d, DefaultRootWindow(d), pidAtom, child);
    }
    int rc = 0;
    if (!w) {
        std::fprintf(stderr, "click_latency: no window of %s appeared\n", o.command[0].c_str());
        rc = 1;
    } else {
        if (o.width > 0) {
            XResizeWindow(d, w, static_cast<unsigned>(o.width), static_cast<unsigned>(o.height));
            XSync(d, False);
        }
        sleepMicros(1500000);  // the program's start and first frames
        if (o.grid && !findCells(d, w, o)) {
            std::fprintf(stderr, "click_latency: no pixel of the grid's colour %06lx\n",
                         o.gridColour);
            rc = 1;
        }
        if (!o.shot.empty() && !writeShot(d, w, o.shot)) {
            std::fprintf(stderr, "click_latency: cannot write %s\n", o.shot.c_str());
        }
        if (rc != 0) {
            o.trials = 0;
        }
        std::mt19937 rng(o.seed);
        std::uniform_int_distribution<int> moment(0, 60000);
        Input input(d, w);
        Patch cell(d, w, o.cell, o.patch), next(d, w, o.next, o.patch);
        input.moveTo(o.cell);
        sleepMicros(200000);
        if (!o.firstKey.empty()) {
            input.key(o.firstKey);
            sleepMicros(300000);
        }
        Result tap, drag, undo;
        auto measure = [&](Patch& p, Result& r, auto&& act) {
            const std::string before = p.settle();
            sleepMicros(moment(rng));
            const int64_t t0 = nowMicros();
            act();
            const int64_t t1 = p.waitChange(before, 1000000);
            if (t1 == 0) {
                ++r.missed;
            } else {
                r.ms.push_back(static_cast<double>(t1 - t0) / 1000.0);
            }
        };
        for (int i = 0; i < o.trials; ++i) {
            // A tap, then Ctrl+Z takes it back.
            measure(cell, tap, [&] {
                input.button(true);
                input.button(false);
            });
            measure(cell, undo, [&] { input.ctrlZ(); });
            // A drag from the cell on to the next one; let go and taken back.
            cell.settle();
            input.button(true);
            cell.settle();
            measure(next, drag, [&] { input.moveTo(o.next); });
            input.button(false);
            next.settle();
            input.ctrlZ();
            input.moveTo(o.cell);
            next.settle();
        }
        // Idle: nothing happens for three seconds.
        sleepMicros(500000);
        const long ticks0 = cpuTicks(child);
        const int64_t idle0 = nowMicros();
        sleepMicros(3000000);
        const double idleSeconds = static_cast<double>(nowMicros() - idle0) / 1e6;
        const double cpu = static_cast<double>(cpuTicks(child) - ticks0) /
                           static_cast<double>(sysconf(_SC_CLK_TCK)) / idleSeconds * 100;
        std::printf("%-28s", o.label.c_str());
        for (const auto& [name, r] : {std::pair<const char*, Result*>{"tap", &tap},
                                      {"drag step", &drag},
                                      {"ctrl+z", &undo}}) {
            std::printf("  %s %.2f/%.2f", name, quantile(r->ms, 0.5), quantile(r->ms, 0.9));
            if (r->missed > 0) {
                std::printf(" (%d missed)", r->missed);
            }
        }
        std::printf("  idle %.1f%% cpu\n", cpu);
        std::fflush(stdout);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(d);
    return rc;
}
