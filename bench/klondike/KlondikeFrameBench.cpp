// What one frame of the Klondike screen costs: the director's tick (scheduler, actions,
// callbacks) and the draw of the whole scene, at rest, during the deal and during the win
// orbit, each beside the engine's empty frame measured in the same run.
//
//   build/release/bench/klondike/bench_klondike [--reps N]
//
// Time is the median over N repetitions of the mean frame time. Instructions are counted
// with the CPU's counter when the kernel lets us (perf_event_open), otherwise under
// valgrind's callgrind when valgrind is installed (each scenario in a child process that
// collects only its measured frames), otherwise not at all. The draw goes through SDL's
// software renderer when the desktop backend is built in, else through a canvas that only
// counts the calls (the walk of the scene and every node's draw still run).

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/GameRandom.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/jni/HostMethods.h"
#include "engine/storage/UserDefault.h"
#include "host/AppActivityStandIn.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "klondike/SolitaireKlondikeViewModel.h"
#include "settings/GameData.h"

#if __has_include("engine/backend/sdl/SurfaceRenderer.h")
#include "engine/backend/sdl/SurfaceRenderer.h"
#define KLONDIKE_BENCH_SOFTWARE_RENDERER 1
#endif

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KLONDIKE_BENCH_CALLGRIND 1
#endif

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMeasuredFrames = 120;

// Counts what would be drawn; the scene walk and each node's draw run as they would.
class CountingCanvas : public engine::Canvas {
  public:
    void drawTexture(engine::Texture*, const engine::Rect&, const engine::Size&,
                     const engine::AffineTransform&, float, engine::Color3B) override {
        ++calls;
    }
    void fillRect(const engine::Rect&, const engine::AffineTransform&, engine::Color4B,
                  float) override {
        ++calls;
    }
    void drawText(const std::string&, const engine::TextStyle&, const engine::AffineTransform&,
                  engine::Color3B, float) override {
        ++calls;
    }
    unsigned long calls = 0;
};

// The canvas a frame is drawn through: the counting one always; SDL's software renderer
// too when the desktop backend is built in, so the cost of the game's own frame and the cost
// with real pixels can be told apart.
class Drawer {
  public:
    enum class Kind { Counting, Software };

    static std::vector<Kind> available() {
        std::vector<Kind> kinds{Kind::Counting};
#ifdef KLONDIKE_BENCH_SOFTWARE_RENDERER
        engine::SurfaceRenderer probe;
        if (probe.isValid()) kinds.push_back(Kind::Software);
#endif
        return kinds;
    }

    explicit Drawer(Kind k) : kind(k) {
#ifdef KLONDIKE_BENCH_SOFTWARE_RENDERER
        if (kind == Kind::Software) software = std::make_unique<engine::SurfaceRenderer>();
#endif
    }
    void draw() {
#ifdef KLONDIKE_BENCH_SOFTWARE_RENDERER
        if (software) {
            software->render();
            return;
        }
#endif
        engine::Director::getInstance()->draw(counting);
    }
    const char* name() const {
        return kind == Kind::Software ? "SDL software renderer" : "counting canvas, no pixels";
    }

  private:
    Kind kind;
    CountingCanvas counting;
#ifdef KLONDIKE_BENCH_SOFTWARE_RENDERER
    std::unique_ptr<engine::SurfaceRenderer> software;
#endif
};

class InstructionCounter {
  public:
    InstructionCounter() {
        perf_event_attr attr;
        std::memset(&attr, 0, sizeof attr);
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd = static_cast<int>(syscall(__NR_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (fd >= 0) close(fd);
    }
    bool available() const { return fd >= 0; }
    void start() {
        ioctl(fd, PERF_EVENT_IOC_RESET, 0);
        ioctl(fd, PERF_EVENT_IOC_ENABLE, 0);
    }
    long long stop() {
        ioctl(fd, PERF_EVENT_IOC_DISABLE, 0);
        long long count = 0;
        if (read(fd, &count, sizeof count) != sizeof count) return -1;
        return count;
    }

  private:
    int fd = -1;
};

void advance(double seconds) {
    for (double t = 0; t < seconds - 1e-6; t += kFrame)
        engine::Director::getInstance()->tick(kFrame);
}

// Scenes replace each other as in the game; the director is not reset, so textures stay
// cached as they do after the first game (a reset would make every deal decode the face
// sheet again at its first turn-over).
SolitaireKlondikeScene* showKlondike() {
    engine::AudioEngine::takeStartedFiles();
    engine::HostMethods::takeRecordedCalls();
    GameData::getInstance()->setGameType(GameData::GameType::Normal);
    GameData::getInstance()->setGamePause(false);
    GameRandom::setSeed(1);
    engine::RefPtr<engine::Scene> scene = SolitaireKlondikeScene::createScene();
    engine::Director::getInstance()->runWithScene(scene);
    return dynamic_cast<SolitaireKlondikeScene*>(scene->getChildren().front());
}

struct Scenario {
    const char* name;
    std::function<void()> prepare;
};

std::vector<Scenario> scenarios() {
    return {
        {"empty frame",
         [] {
             engine::Director::getInstance()->runWithScene(engine::Scene::create());
             advance(0.1);
         }},
        {"Klondike at rest",
         [] {
             showKlondike();
             advance(4);
         }},
        {"Klondike deal",
         [] {
             showKlondike();
             advance(1.5);  // the measured frames cover the flight of the 28 cards
         }},
        {"Klondike win orbit",
         [] {
             SolitaireKlondikeScene* screen = showKlondike();
             advance(4);
             SolitaireKlondikeViewModel* model = screen->getModel();
             std::vector<Trump*> cards(model->getAllCards().begin(), model->getAllCards().end());
             std::sort(cards.begin(), cards.end(), [](Trump* a, Trump* b) {
                 return a->getData()->getValue() < b->getData()->getValue();
             });
             for (Trump* card : cards) {
                 model->moveCardModel(card, 7 + card->getData()->getSuit());
                 card->getData()->setReverse(false);
                 card->refresh();
             }
             screen->updateScore();  // sees the win and starts the celebration
             advance(6.5);           // every card is on its orbit by 6.1 s
         }},
    };
}

void measuredFrames(Drawer& drawer) {
    for (int i = 0; i < kMeasuredFrames; ++i) {
        engine::Director::getInstance()->tick(kFrame);
        drawer.draw();
    }
}

void setUpGame() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char dir[] = "/tmp/klondike-bench-XXXXXX";
    if (mkdtemp(dir)) engine::UserDefault::setStoreDirectory(dir);
    engine::FileUtils::getInstance()->setSearchPaths({std::string(SOLITAIRE_SOURCE_DIR) + "/res"});
    AppActivityStandIn::install();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs one scenario in a child under callgrind, collecting only its measured frames.
long long callgrindInstructions(const char* self, int index, Drawer::Kind kind) {
    std::string out =
        "/tmp/klondike-bench-callgrind." + std::to_string(getpid()) + "." + std::to_string(index);
    std::string command =
        "valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=" + out + " '" + self +
        "' --child " + std::to_string(index) + " " + std::to_string(static_cast<int>(kind)) +
        " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return -1;
    std::ifstream in(out);
    long long total = -1;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) {
            total = std::atoll(line.c_str() + line.find(':') + 1);
        }
    }
    std::remove(out.c_str());
    return total;
}

bool haveValgrind() {
    return std::system("valgrind --version >/dev/null 2>&1") == 0;
}

int runChild(int index, Drawer::Kind kind) {
    setUpGame();
    Drawer drawer(kind);
    std::vector<Scenario> all = scenarios();
    // A first round warms the caches (textures, layouts) as the timed runs are warmed by
    // their earlier repetitions.
    all.at(static_cast<std::size_t>(index)).prepare();
    measuredFrames(drawer);
    all.at(static_cast<std::size_t>(index)).prepare();
#ifdef KLONDIKE_BENCH_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
    measuredFrames(drawer);
#ifdef KLONDIKE_BENCH_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
    return 0;
}

void report(Drawer::Kind kind, int reps, const char* self) {
    Drawer drawer(kind);
    InstructionCounter counter;
    std::vector<Scenario> all = scenarios();
    std::vector<std::vector<double>> times(all.size());
    std::vector<long long> instructions(all.size(), -1);

    // Interleaved, so that a change of machine load touches every scenario alike.
    for (int rep = 0; rep < reps; ++rep) {
        for (std::size_t s = 0; s < all.size(); ++s) {
            all[s].prepare();
            if (counter.available()) counter.start();
            auto begin = std::chrono::steady_clock::now();
            measuredFrames(drawer);
            auto end = std::chrono::steady_clock::now();
            if (counter.available()) instructions[s] = counter.stop() / kMeasuredFrames;
            times[s].push_back(std::chrono::duration<double, std::micro>(end - begin).count() /
                               kMeasuredFrames);
        }
    }
    const char* method = counter.available() ? "CPU counter" : "not counted";
#ifdef KLONDIKE_BENCH_CALLGRIND
    if (!counter.available() && haveValgrind()) {
        method = "callgrind";
        for (std::size_t s = 0; s < all.size(); ++s) {
            long long total = callgrindInstructions(self, static_cast<int>(s), kind);
            instructions[s] = total < 0 ? -1 : total / kMeasuredFrames;
        }
    }
#endif

    std::printf(
        "One frame (tick + draw through the %s), %d frames x %d repetitions;\n"
        "instructions: %s\n\n",
        drawer.name(), kMeasuredFrames, reps, method);
    std::printf("%-22s %12s %8s %16s %8s\n", "scenario", "us/frame", "x empty", "instr/frame",
                "x empty");
    double baseTime = median(times[0]);
    long long baseInstr = instructions[0];
    for (std::size_t s = 0; s < all.size(); ++s) {
        double t = median(times[s]);
        std::printf("%-22s %12.2f %8.1f", all[s].name, t, t / baseTime);
        if (instructions[s] >= 0 && baseInstr > 0) {
            std::printf(" %16lld %8.1f\n", instructions[s],
                        static_cast<double>(instructions[s]) / static_cast<double>(baseInstr));
        } else {
            std::printf(" %16s %8s\n", "-", "-");
        }
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    int reps = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0 && i + 2 < argc) {
            return runChild(std::atoi(argv[i + 1]),
                            static_cast<Drawer::Kind>(std::atoi(argv[i + 2])));
        }
        if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc) {
            reps = std::max(1, std::atoi(argv[++i]));
        }
    }
    setUpGame();
    for (Drawer::Kind kind : Drawer::available()) report(kind, reps, argv[0]);
    engine::Director::getInstance()->reset();
    return 0;
}
