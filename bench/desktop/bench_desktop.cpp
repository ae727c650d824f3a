// The desktop game at rest: CPU time over 10 s of wall time as a share of the wall time
// (goal: under 2%), and the time from starting the program to its first frame on screen,
// each beside an empty SDL window program measured in the same run. The idle game is a
// table of cards with a ticking clock on the real desktop backend; when the game itself
// is built, its Klondike screen left alone is measured too (CPU only, read from /proc).
//
//   bench_desktop [--seconds S] [--runs N]
//
// Without a display it starts itself again under xvfb-run.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Figures {
    double firstFrame = -1;  // seconds from start to the first frame
    double cpu = 0;          // seconds of CPU while idle
    double wall = 0;         // seconds of wall time while idle
    bool ok = false;
};

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

Figures measure(const char* program, double seconds) {
    Figures f;
    int out[2];
    if (pipe(out) != 0) return f;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string secondsText = std::to_string(seconds);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>("--seconds"),
                    const_cast<char*>(secondsText.c_str()), nullptr};
    pid_t pid = 0;
    const double start = wallSeconds();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return f;
    }
    FILE* lines = fdopen(out[0], "r");
    char line[256];
    while (std::fgets(line, sizeof line, lines)) {
        if (!std::strncmp(line, "first-frame", 11)) f.firstFrame = wallSeconds() - start;
        if (std::sscanf(line, "idle-cpu %lf %lf", &f.cpu, &f.wall) == 2) f.ok = true;
    }
    std::fclose(lines);
    int status = 0;
    waitpid(pid, &status, 0);
    f.ok = f.ok && f.firstFrame >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
}

#ifdef GAME_BINARY
// utime + stime of a running process, in seconds.
double processCpu(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return -1;
    char text[1024] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = 0;
    const char* after = std::strrchr(text, ')');  // the name may hold spaces
    if (!after) return -1;
    unsigned long utime = 0;
    unsigned long stime = 0;
    // Fields after the name: state is field 3; utime and stime are fields 14 and 15.
    if (std::sscanf(after + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                    &stime) != 2) {
        return -1;
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void sleepFor(double seconds) {
    timespec t{
        static_cast<time_t>(seconds),
        static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
    nanosleep(&t, nullptr);
}

// The game's own Klondike screen, dealt and left alone: CPU share over `seconds` after
// five seconds for start-up and the deal.
double measureGame(const char* game, double seconds) {
    char store[] = "/tmp/bench-desktop-store-XXXXXX";
    if (!mkdtemp(store)) return -1;
    char* argv[] = {const_cast<char*>(game),
                    const_cast<char*>("--start"),
                    const_cast<char*>("klondike"),
                    const_cast<char*>("--store"),
                    store,
                    nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    sleepFor(5);
    const double cpuStart = processCpu(pid);
    const double wallStart = wallSeconds();
    sleepFor(seconds);
    const double share = (processCpu(pid) - cpuStart) / (wallSeconds() - wallStart);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    const std::string cleanup = std::string("rm -rf ") + store;
    if (std::system(cleanup.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", store);
    return cpuStart < 0 ? -1 : share;
}
#endif

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void reexecUnderXvfb(int argc, char** argv) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
        std::getenv("SDL_VIDEODRIVER") || std::getenv("BENCH_DESKTOP_XVFB")) {
        return;
    }
    setenv("BENCH_DESKTOP_XVFB", "1", 1);
    std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                               const_cast<char*>("-s"),
                               const_cast<char*>("-screen 0 1920x1080x24")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    std::fprintf(stderr, "no display: running under xvfb-run\n");
    execvp("xvfb-run", args.data());
    std::fprintf(stderr, "xvfb-run not found: using SDL's offscreen driver\n");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10;
    int runs = 1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    reexecUnderXvfb(argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    std::vector<double> gameShare, baseShare, gameFirst, baseFirst;
    for (int run = 0; run < runs; ++run) {
        const Figures base = measure(EMPTY_WINDOW, seconds);
        const Figures game = measure(IDLE_GAME, seconds);
        if (!base.ok || !game.ok) {
            std::fprintf(stderr, "a program failed (baseline %s, game %s)\n",
                         base.ok ? "ok" : "failed", game.ok ? "ok" : "failed");
            return 1;
        }
        baseShare.push_back(base.cpu / base.wall);
        gameShare.push_back(game.cpu / game.wall);
        baseFirst.push_back(base.firstFrame);
        gameFirst.push_back(game.firstFrame);
    }
    const double gs = median(gameShare);
    const double bs = median(baseShare);
    const double gf = median(gameFirst);
    const double bf = median(baseFirst);
    std::printf("desktop, %d run(s), idle over %.0f s of wall time (median)\n", runs, seconds);
    std::printf("%-28s %12s %14s %8s\n", "", "idle game", "empty window", "ratio");
    // A baseline that sleeps all the time is near 0: the ratio then says nothing.
    if (bs >= 0.0005) {
        std::printf("%-28s %11.2f%% %13.2f%% %7.1fx\n", "CPU time / wall time", gs * 100, bs * 100,
                    gs / bs);
    } else {
        std::printf("%-28s %11.2f%% %13.2f%% %8s\n", "CPU time / wall time", gs * 100, bs * 100,
                    "-");
    }
    std::printf("%-28s %10.0f ms %11.0f ms %7.1fx\n", "start to first frame", gf * 1000, bf * 1000,
                bf > 0 ? gf / bf : 0.0);
#ifdef GAME_BINARY
    const double real = measureGame(GAME_BINARY, seconds);
    if (real >= 0) {
        std::printf("%-28s %11.2f%% %13.2f%% %8s\n", "the game's Klondike at rest", real * 100,
                    bs * 100, "-");
    }
#endif
    std::printf("goal: idle CPU under 2%% of wall time: %s\n", gs < 0.02 ? "met" : "NOT met");
    return 0;
}
