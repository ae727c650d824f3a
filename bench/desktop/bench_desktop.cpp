// The desktop game in a real window, beside a bare SDL window measured in the same run:
//
//   memory     resident memory of a Klondike table at rest, a Spider table at rest and
//              the settings dialog open, and its growth over --moves taps on the stock
//   rest       CPU share of one core over --seconds at rest: Klondike and Spider (their
//              clocks running), the main menu and the settings dialog; the music thread
//              apart (it decodes whenever music plays, and a bare window plays none)
//   frame      CPU during a 2 s drag of one card (xdotool), CPU of the first 8 s of a
//              Klondike start (the deal)
//   start      start of the program to its first frame on screen (the splash), the median
//              of eleven starts: a returning player's (the store an earlier start left)
//              and the first run's (an empty store)
//
// The bare window is measured twice, drawn by OpenGL and by SDL's software renderer on its
// own pixels (what the game draws with where there is no graphics card), and each build of
// the game is set beside the one with the renderer it was seen to load. A Klondike table is
// also drawn by OpenGL whatever the machine (SDL_RENDER_DRIVER=opengl, what a graphics card
// gets) and set beside the bare OpenGL window.
//
// The frames come from a probe preloaded into each program (present_probe.cpp), so the
// game and the bare window are measured alike. Also the synthetic idle table on the
// engine alone, as before. With --before BINARY a second build of the game is measured in
// the same run, column beside column.
//
//   bench_desktop [--seconds S] [--runs N] [--moves N] [--res DIR] [--game BINARY]
//                 [--before BINARY]
//
// Without a display it starts itself again under xvfb-run. It fails when the resource
// folder or xdotool is missing, or a game reports an image it cannot load: a game
// without its art would measure an empty felt.
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/desktop/PresentProbe.h"

extern char** environ;

namespace {

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void sleepFor(double seconds) {
    if (seconds <= 0) return;
    timespec t{
        static_cast<time_t>(seconds),
        static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
    nanosleep(&t, nullptr);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? std::nan("") : v[v.size() / 2];
}

bool fileExists(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0;
}

// A program under measurement: its own store, the probe preloaded, output to a log file.
class Program {
  public:
    // `extraEnv` ("NAME=value") is added to this program's environment.
    Program(const std::string& binary, const std::vector<std::string>& args,
            const std::vector<std::string>& extraEnv = {}) {
        char dir[] = "/tmp/bench-desktop-XXXXXX";
        if (!mkdtemp(dir)) return;
        dir_ = dir;
        probeFile_ = dir_ + "/present";
        logFile_ = dir_ + "/log";
        const int fd = open(probeFile_.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ftruncate(fd, sizeof(PresentRecord)) != 0) return;
        void* p = mmap(nullptr, sizeof(PresentRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (p == MAP_FAILED) return;
        record_ = static_cast<PresentRecord*>(p);

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back("LD_PRELOAD=" PRESENT_PROBE);
        env.push_back("BENCH_PRESENT_FILE=" + probeFile_);
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<std::string> argv = {binary};
        argv.insert(argv.end(), args.begin(), args.end());
        for (std::string& a : argv)
            if (a == "STORE") a = dir_;
        std::vector<char*> cargv;
        for (std::string& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        std::vector<char*> cenv;
        for (std::string& e : env) cenv.push_back(e.data());
        cenv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        started_ = wallSeconds();
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, cargv.data(), cenv.data()) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (record_) munmap(record_, sizeof(PresentRecord));
        if (!dir_.empty()) {
            const std::string cleanup = "rm -rf " + dir_;
            if (std::system(cleanup.c_str()) != 0)
                std::fprintf(stderr, "cannot remove %s\n", dir_.c_str());
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool ok() const { return pid_ > 0 && record_ && alive(); }
    bool alive() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    pid_t pid() const { return pid_; }
    double started() const { return started_; }
    unsigned long frames() const {
        return record_ ? __atomic_load_n(&record_->frames, __ATOMIC_RELAXED) : 0;
    }
    // Seconds from the spawn to the first frame on screen; waits for it up to `limit`.
    double firstFrame(double limit = 10) const {
        while (record_ && frames() == 0 && wallSeconds() - started_ < limit && alive())
            sleepFor(0.002);
        return frames() ? record_->firstFrame - started_ : -1;
    }
    void waitUntil(double secondsAfterStart) const {
        sleepFor(started_ + secondsAfterStart - wallSeconds());
    }

    // CPU time of the whole process in seconds, its ended threads too (the art decoders of
    // a start), in the 10 ms clock ticks of /proc/PID/stat.
    double cpu() const { return cpuOf("/proc/" + std::to_string(pid_) + "/stat"); }
    // The run time of the threads alive now, to the nanosecond: for what is measured over
    // a few seconds (20 s at rest at 0.05 % of a core is one clock tick), in which no
    // thread ends.
    double runTime() const { return threadsCpu(false); }
    // The music decoder runs on SDL's sound thread whenever music plays, on a real device
    // or the dummy one alike; a bare window has none, so it is counted apart.
    double soundCpu() const { return threadsCpu(true); }
    // Resident memory in MB.
    double rss() const {
        std::istringstream status(readFile("/proc/" + std::to_string(pid_) + "/status"));
        std::string line;
        while (std::getline(status, line)) {
            long kb = 0;
            if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kb) == 1)
                return static_cast<double>(kb) / 1024;
        }
        return -1;
    }
    std::string log() const { return readFile(logFile_); }
    // Whether the program has OpenGL loaded (else it draws with SDL's software renderer).
    bool usesOpenGl() const {
        const std::string maps = readFile("/proc/" + std::to_string(pid_) + "/maps");
        return maps.find("/libGLX") != std::string::npos ||
               maps.find("/libGL.so") != std::string::npos;
    }

    // The program's window, and the mapping of the 960 x 1280 design area into it.
    bool findWindow() {
        const std::string id = output("xdotool search --sync --onlyvisible --pid " +
                                      std::to_string(pid_) + " 2>/dev/null | head -n 1");
        window_ = std::atol(id.c_str());
        if (window_ == 0) return false;
        const std::string geometry =
            output("xdotool getwindowgeometry --shell " + std::to_string(window_));
        int w = 0;
        int h = 0;
        std::istringstream lines(geometry);
        std::string line;
        while (std::getline(lines, line)) {
            std::sscanf(line.c_str(), "WIDTH=%d", &w);
            std::sscanf(line.c_str(), "HEIGHT=%d", &h);
        }
        if (w <= 0 || h <= 0) return false;
        scale_ = std::min(w / 960.0, h / 1280.0);
        offsetX_ = (w - 960 * scale_) / 2;
        offsetY_ = (h - 1280 * scale_) / 2;
        return true;
    }
    // An xdotool command with the pointer at a design point in the window.
    std::string at(double x, double y) const {
        char text[160];
        std::snprintf(text, sizeof text, "mousemove --window %ld %d %d ", window_,
                      static_cast<int>(std::lround(offsetX_ + x * scale_)),
                      static_cast<int>(std::lround(offsetY_ + (1280 - y) * scale_)));
        return text;
    }
    bool xdotool(const std::string& commands) const {
        return std::system(("xdotool " + commands + " >/dev/null 2>&1").c_str()) == 0;
    }
    // A touch moved from one design point to another over `seconds`, 30 steps a second.
    void drag(double x1, double y1, double x2, double y2, double seconds) const {
        std::string c = at(x1, y1) + "mousedown 1 ";
        const int steps = std::max(1, static_cast<int>(seconds * 30));
        for (int i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            c += "sleep 0.033 " + at(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        }
        xdotool(c + "mouseup 1");
    }

    static std::string output(const std::string& command) {
        std::string text;
        if (FILE* p = popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, p)) text += buffer;
            pclose(p);
        }
        return text;
    }

  private:
    double threadsCpu(bool soundOnly) const {
        double total = 0;
        const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            const std::string name = readFile(task.path().string() + "/comm");
            if (soundOnly && name.rfind("SDLAudio", 0) != 0) continue;
            unsigned long long ns = 0;
            if (std::sscanf(readFile(task.path().string() + "/schedstat").c_str(), "%llu", &ns) ==
                1)
                total += static_cast<double>(ns) / 1e9;
        }
        return total;
    }
    static double cpuOf(const std::string& statFile) {
        const std::string text = readFile(statFile);
        const std::size_t after = text.rfind(')');  // the name may hold spaces
        if (after == std::string::npos) return 0;
        unsigned long utime = 0;
        unsigned long stime = 0;
        if (std::sscanf(text.c_str() + after + 2,
                        "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                        &stime) != 2) {
            return 0;
        }
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir_;
    std::string probeFile_;
    std::string logFile_;
    PresentRecord* record_ = nullptr;
    pid_t pid_ = 0;
    double started_ = 0;
    long window_ = 0;
    double scale_ = 1;
    double offsetX_ = 0;
    double offsetY_ = 0;
};

// Figures by name, one value per run.
using Figures = std::map<std::string, std::vector<double>>;

struct Settings {
    double rest = 20;
    int moves = 1000;
    std::string res;
};

// CPU share of one core while nothing is done to the program for `seconds`, and the
// frames it put on screen meanwhile.
// (The music, on its own thread, is counted apart.)
void measureRest(const Program& p, double seconds, Figures& f, const std::string& name) {
    const double cpu0 = p.runTime();
    const double sound0 = p.soundCpu();
    const unsigned long frames0 = p.frames();
    const double wall0 = wallSeconds();
    sleepFor(seconds);
    const double wall = wallSeconds() - wall0;
    const double sound = p.soundCpu() - sound0;
    f[name + " rest cpu"].push_back(std::max(0.0, p.runTime() - cpu0 - sound) / wall);
    f[name + " rest sound"].push_back(sound / wall);
    f[name + " rest frames"].push_back(static_cast<double>(p.frames() - frames0));
}

std::string failureIn(const Program& p) {
    const std::string log = p.log();
    for (const char* bad : {"cannot load image", "no resources found", "cannot open a window"}) {
        const std::size_t at = log.find(bad);
        if (at != std::string::npos) return log.substr(at, log.find('\n', at) - at);
    }
    return p.alive() ? "" : "the program ended early";
}

// A start is over in a few hundredths of a second and moves with whatever else the machine
// does then: each run takes the median of eleven.
constexpr int kStarts = 11;
constexpr double kServerSettles = 0.5;

// One start of `binary`: the time to its first frame, negative (with a message) when it
// failed. The X server tears a client down after it has gone, and a start in the meantime
// waits on it (a bare window then takes 55 ms to its first frame rather than 35): each
// start leaves it half a second.
double timedStart(const std::string& binary, const std::vector<std::string>& args) {
    double first = -1;
    {
        Program start(binary, args);
        first = start.firstFrame();
        start.waitUntil(1);
        if (std::string why = failureIn(start); !why.empty() || !start.ok() || first < 0) {
            std::fprintf(stderr, "%s: %s\n", binary.c_str(), why.c_str());
            first = -1;
        }
    }
    sleepFor(kServerSettles);
    return first;
}

// One program's starts, taken in turns with the others' (measureStarts).
struct StartSeries {
    std::string binary;
    std::vector<std::string> args;
    Figures* figures = nullptr;
    std::vector<std::string> keys;  // where its median goes
    bool keptStore = false;         // a returning player's store, else an empty one each time
    std::vector<double> firsts;
};

// The starts of every program measured, in turns: one start of each, kStarts times over. A
// shared machine changes its pace from one minute to the next; in turns, every program
// starts in the same minutes. A kept store is filled by a start before the others, and the
// series share it: a returning player's start (fonts found, choices on record); an empty
// store is a first run's. False (with a message) when a start failed.
bool measureStarts(std::vector<StartSeries>& series) {
    std::vector<std::string> kept;
    bool ok = true;
    for (StartSeries& one : series) {
        if (!one.keptStore) continue;
        char dir[] = "/tmp/bench-desktop-store-XXXXXX";
        if (!mkdtemp(dir)) return false;
        kept.push_back(dir);
        std::replace(one.args.begin(), one.args.end(), std::string("STORE"), kept.back());
        ok = ok && timedStart(one.binary, one.args) >= 0;
    }
    for (int i = 0; i < kStarts && ok; ++i) {
        for (StartSeries& one : series) {
            const double first = timedStart(one.binary, one.args);
            ok = ok && first >= 0;
            one.firsts.push_back(first);
        }
    }
    for (const std::string& dir : kept) std::filesystem::remove_all(dir);
    if (!ok) return false;
    for (StartSeries& one : series) {
        for (const std::string& key : one.keys) (*one.figures)[key].push_back(median(one.firsts));
    }
    return true;
}

// The starts of one run: the bare window with each renderer, and each build of the game
// with a kept store and with an empty one.
bool measureAllStarts(const Settings& s, const std::string& game, const std::string& before,
                      Figures& bareGl, Figures& bareSoftware, Figures& now, Figures& old) {
    const std::vector<std::string> both = {"start first frame", "start first run"};
    std::vector<StartSeries> series;
    for (auto [renderer, f] : {std::pair{"opengl", &bareGl}, std::pair{"software", &bareSoftware}})
        series.push_back(
            {EMPTY_WINDOW, {"--seconds", "2", "--renderer", renderer}, f, both, false, {}});
    const std::vector<std::string> args = {"--res", s.res, "--store", "STORE", "--seed", "7"};
    for (auto [binary, f] : {std::pair{&game, &now}, std::pair{&before, &old}}) {
        if (binary->empty()) continue;
        series.push_back({*binary, args, f, {"start first frame"}, true, {}});
        series.push_back({*binary, args, f, {"start first run"}, false, {}});
    }
    return measureStarts(series);
}

// Everything measured on one build of the game; false (with a message) when it failed.
bool measureGame(const std::string& game, const Settings& s, Figures& f) {
    const std::vector<std::string> common = {"--res", s.res, "--store", "STORE", "--seed", "7"};
    auto args = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), common.begin(), common.end());
        return extra;
    };
    {
        Program k(game, args({"--start", "klondike"}));
        if (k.firstFrame() < 0 || !k.findWindow()) {
            std::fprintf(stderr, "%s: no Klondike window (%s)\n", game.c_str(),
                         failureIn(k).c_str());
            return false;
        }
        k.waitUntil(8);
        f["klondike first 8 s cpu"].push_back(k.cpu());
        f["uses opengl"].push_back(k.usesOpenGl() ? 1 : 0);
        k.waitUntil(10);
        measureRest(k, s.rest, f, "klondike");
        f["klondike rest memory"].push_back(k.rss());
        // The face-up card of the first column, dragged about for 2 s and let go over
        // nothing: it flies back.
        const double cpu0 = k.runTime();
        const unsigned long frames0 = k.frames();
        k.drag(180, 850, 600, 450, 2.0);
        f["drag 2 s cpu"].push_back(k.runTime() - cpu0);
        f["drag 2 s frames"].push_back(static_cast<double>(k.frames() - frames0));
        sleepFor(2);
        k.xdotool(k.at(480, 55) + "click 1");  // the settings button on the bottom bar
        sleepFor(3);
        f["settings memory"].push_back(k.rss());
        measureRest(k, s.rest, f, "settings");
        k.xdotool("key Escape");
        sleepFor(2);
        const double before = k.rss();
        k.xdotool(k.at(780, 1010) + "click --repeat " + std::to_string(s.moves) + " --delay 30 1");
        sleepFor(3);
        f["memory growth over moves"].push_back(k.rss() - before);
        if (std::string why = failureIn(k); !why.empty()) {
            std::fprintf(stderr, "%s: %s\n", game.c_str(), why.c_str());
            return false;
        }
    }
    {
        Program sp(game, args({"--start", "spider"}));
        sp.waitUntil(10);
        measureRest(sp, s.rest, f, "spider");
        f["spider rest memory"].push_back(sp.rss());
    }
    {
        Program gl(game, args({"--start", "klondike"}), {"SDL_RENDER_DRIVER=opengl"});
        gl.waitUntil(10);
        const bool drawnByGl = gl.usesOpenGl();
        measureRest(gl, s.rest, f, "klondike opengl");
        f["klondike opengl rest memory"].push_back(drawnByGl ? gl.rss() : std::nan(""));
        if (!drawnByGl) f["klondike opengl rest cpu"].back() = std::nan("");
    }
    {
        Program menu(game, args({"--start", "menu"}));
        menu.waitUntil(5);
        measureRest(menu, s.rest, f, "menu");
    }
    return true;
}

// The same figures of a bare window drawn by `renderer` ("opengl" or "software"), where it
// has them.
bool measureBare(const Settings& s, const std::string& renderer, Figures& f) {
    Program bare(EMPTY_WINDOW, {"--seconds", std::to_string(30 + s.rest), "--renderer", renderer});
    if (bare.firstFrame() < 0) return false;
    bare.waitUntil(8);
    f["klondike first 8 s cpu"].push_back(bare.cpu());
    bare.waitUntil(10);
    measureRest(bare, s.rest, f, "klondike");
    f["klondike rest memory"].push_back(bare.rss());
    f["klondike opengl rest memory"].push_back(f["klondike rest memory"].back());
    for (const char* same : {"spider rest", "settings rest", "menu rest", "klondike opengl rest"}) {
        for (const char* figure : {" cpu", " sound", " frames"})
            f[same + std::string(figure)].push_back(
                f["klondike rest" + std::string(figure)].back());
    }
    f["spider rest memory"].push_back(f["klondike rest memory"].back());
    f["settings memory"].push_back(f["klondike rest memory"].back());
    f["drag 2 s cpu"].push_back(0);  // it has nothing to drag
    f["drag 2 s frames"].push_back(0);
    f["memory growth over moves"].push_back(0);
    return true;
}

// The synthetic idle table on the engine alone (the figures this benchmark had first).
struct IdleFigures {
    double firstFrame = -1;
    double share = 0;
    bool ok = false;
};

IdleFigures measureIdleTable(const char* program, double seconds) {
    IdleFigures f;
    Program p(program, {"--seconds", std::to_string(seconds)});
    f.firstFrame = p.firstFrame();
    double cpu = 0;
    double wall = 0;
    while (p.alive()) sleepFor(0.05);
    const std::string log = p.log();
    const std::size_t at = log.find("idle-cpu");
    f.ok = at != std::string::npos &&
           std::sscanf(log.c_str() + at, "idle-cpu %lf %lf", &cpu, &wall) == 2 && f.firstFrame >= 0;
    f.share = wall > 0 ? cpu / wall : 0;
    return f;
}

void reexecUnderXvfb(int argc, char** argv) {
    if (std::getenv("DISPLAY") || std::getenv("BENCH_DESKTOP_XVFB")) return;
    setenv("BENCH_DESKTOP_XVFB", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1920x1080x24")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    std::fprintf(stderr, "no display: running under xvfb-run\n");
    execvp("xvfb-run", args.data());
    std::fprintf(stderr, "xvfb-run not found\n");
    std::exit(1);
}

struct Row {
    const char* key;
    const char* label;
    const char* unit;       // "MB", "%", "s", "ms", "n"
    bool byOpenGl = false;  // the game made to draw by OpenGL: beside the bare OpenGL window
};

const Row kRows[] = {
    {"klondike rest memory", "memory, Klondike at rest", "MB"},
    {"spider rest memory", "memory, Spider at rest", "MB"},
    {"settings memory", "memory, settings dialog open", "MB"},
    {"memory growth over moves", "memory growth over the moves", "MB"},
    {"klondike opengl rest memory", "memory, Klondike, by OpenGL", "MB", true},
    {"klondike opengl rest cpu", "CPU at rest, Klondike, by OpenGL", "%", true},
    {"klondike rest cpu", "CPU at rest, Klondike", "%"},
    {"klondike rest sound", "  and its music thread", "%"},
    {"klondike rest frames", "  frames drawn meanwhile", "n"},
    {"spider rest cpu", "CPU at rest, Spider", "%"},
    {"spider rest frames", "  frames drawn meanwhile", "n"},
    {"menu rest cpu", "CPU at rest, main menu", "%"},
    {"menu rest sound", "  and its music thread", "%"},
    {"menu rest frames", "  frames drawn meanwhile", "n"},
    {"settings rest cpu", "CPU at rest, settings dialog", "%"},
    {"settings rest frames", "  frames drawn meanwhile", "n"},
    {"drag 2 s cpu", "CPU during a 2 s drag", "s"},
    {"drag 2 s frames", "  frames drawn meanwhile", "n"},
    {"klondike first 8 s cpu", "CPU in the first 8 s (deal)", "s"},
    {"start first frame", "start to first frame", "ms"},
    {"start first run", "  the first run (empty store)", "ms"},
};

std::string cell(double v, const char* unit) {
    char text[32];
    if (std::isnan(v)) return "failed";
    if (!std::strcmp(unit, "MB")) std::snprintf(text, sizeof text, "%.1f MB", v);
    if (!std::strcmp(unit, "%")) std::snprintf(text, sizeof text, "%.3f%%", v * 100);
    if (!std::strcmp(unit, "s")) std::snprintf(text, sizeof text, "%.3f s", v);
    if (!std::strcmp(unit, "ms")) std::snprintf(text, sizeof text, "%.0f ms", v * 1000);
    if (!std::strcmp(unit, "n")) std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

// A ratio to the bare window; "-" where the bare window's figure is (near) zero.
std::string ratio(double v, double base, const char* unit) {
    if (!std::strcmp(unit, "n")) return "";
    const double floor = !std::strcmp(unit, "%") ? 0.0005 : !std::strcmp(unit, "s") ? 0.01 : 0.5e-3;
    if (base < floor || std::isnan(v)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", v / base);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    s.res = RES_DIR;
    int runs = 1;
    std::string game;
    std::string before;
#ifdef GAME_BINARY
    game = GAME_BINARY;
#endif
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--seconds" && more)
            s.rest = std::atof(argv[++i]);
        else if (a == "--runs" && more)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--moves" && more)
            s.moves = std::max(0, std::atoi(argv[++i]));
        else if (a == "--res" && more)
            s.res = argv[++i];
        else if (a == "--game" && more)
            game = argv[++i];
        else if (a == "--before" && more)
            before = argv[++i];
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (!fileExists(s.res + "/PlayScene.csb") || !fileExists(s.res + "/cards/skin1.png")) {
        std::fprintf(stderr, "no game resources in %s (give --res DIR)\n", s.res.c_str());
        return 1;
    }
    reexecUnderXvfb(argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (std::system("xdotool version >/dev/null 2>&1") != 0) {
        std::fprintf(stderr, "xdotool is needed to drive the window\n");
        return 1;
    }

    std::vector<double> idleShare, idleFirst, emptyShare, emptyFirst;
    Figures bareGl, bareSoftware, now, old;
    for (int run = 0; run < runs; ++run) {
        const IdleFigures base = measureIdleTable(EMPTY_WINDOW, std::min(s.rest, 10.0));
        const IdleFigures idle = measureIdleTable(IDLE_GAME, std::min(s.rest, 10.0));
        if (!base.ok || !idle.ok) {
            std::fprintf(stderr, "a program failed (baseline %s, idle table %s)\n",
                         base.ok ? "ok" : "failed", idle.ok ? "ok" : "failed");
            return 1;
        }
        emptyShare.push_back(base.share);
        idleShare.push_back(idle.share);
        emptyFirst.push_back(base.firstFrame);
        idleFirst.push_back(idle.firstFrame);
        if (!measureBare(s, "opengl", bareGl) || !measureBare(s, "software", bareSoftware)) {
            std::fprintf(stderr, "the bare window failed\n");
            return 1;
        }
        if (!measureAllStarts(s, game, before, bareGl, bareSoftware, now, old)) {
            std::fprintf(stderr, "a start failed\n");
            return 1;
        }
        if (!game.empty() && !measureGame(game, s, now)) return 1;
        if (!before.empty() && !measureGame(before, s, old)) return 1;
    }

    std::printf("desktop, %d run(s), medians; rest over %.0f s, %d taps on the stock\n", runs,
                s.rest, s.moves);
    std::printf("\nengine alone: a synthetic idle table beside an empty window\n");
    std::printf("  %-30s %14s %14s\n", "", "idle table", "empty window");
    std::printf("  %-30s %13.3f%% %13.3f%%\n", "CPU time / wall time", median(idleShare) * 100,
                median(emptyShare) * 100);
    std::printf("  %-30s %11.0f ms %11.0f ms\n", "start to first frame", median(idleFirst) * 1000,
                median(emptyFirst) * 1000);
    if (game.empty()) return 0;

    // Each build beside the bare window with its own renderer.
    auto bareFor = [&](Figures& f) -> Figures& {
        return median(f["uses opengl"]) > 0.5 ? bareGl : bareSoftware;
    };
    auto drawnBy = [&](Figures& f) { return &bareFor(f) == &bareGl ? "OpenGL" : "software"; };
    std::printf(
        "\nthe game beside a bare SDL window with the same renderer "
        "(ratio = game / bare window)\n");
    if (before.empty()) {
        std::printf("  %-32s %14s %8s %14s %14s\n", "", "game", "ratio", "bare OpenGL",
                    "bare software");
        std::printf("  %-32s %14s\n", "drawn by", drawnBy(now));
    } else {
        std::printf("  %-32s %14s %8s %14s %8s %14s %14s\n", "", "before", "ratio", "after",
                    "ratio", "bare OpenGL", "bare software");
        std::printf("  %-32s %14s %8s %14s\n", "drawn by", drawnBy(old), "", drawnBy(now));
    }
    for (const Row& row : kRows) {
        const double g = median(bareGl[row.key]);
        const double sw = median(bareSoftware[row.key]);
        const double n = median(now[row.key]);
        auto bareOf = [&](Figures& f) -> Figures& { return row.byOpenGl ? bareGl : bareFor(f); };
        const double nb = median(bareOf(now)[row.key]);
        if (before.empty()) {
            std::printf("  %-32s %14s %8s %14s %14s\n", row.label, cell(n, row.unit).c_str(),
                        ratio(n, nb, row.unit).c_str(), cell(g, row.unit).c_str(),
                        cell(sw, row.unit).c_str());
        } else {
            const double o = median(old[row.key]);
            const double ob = median(bareOf(old)[row.key]);
            std::printf("  %-32s %14s %8s %14s %8s %14s %14s\n", row.label,
                        cell(o, row.unit).c_str(), ratio(o, ob, row.unit).c_str(),
                        cell(n, row.unit).c_str(), ratio(n, nb, row.unit).c_str(),
                        cell(g, row.unit).c_str(), cell(sw, row.unit).c_str());
        }
    }
    return 0;
}
