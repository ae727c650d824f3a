// Kills a writer of the store mid-write, again and again, and checks the store after each
// kill: it must always read back whole (no torn file) and hold at least the last round the
// writer was told was durable (no record lost).
//
//   store_kill [KILLS] [FOLDER]     default 1000 kills in a fresh folder under /tmp
//
// Prints the kills, the torn stores and the records lost; exits non-zero unless both are 0.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <variant>

#include "engine/log/Log.h"
#include "engine/storage/UserDefault.h"

using engine::UserDefault;

namespace {

// Large enough that a write takes a while, so kills land inside it.
std::string payload(int round) {
    return std::string(64 * 1024, static_cast<char>('a' + round % 26));
}

[[noreturn]] void writeForever(int progress) {
    UserDefault* store = UserDefault::getInstance();
    for (int round = store->getIntegerForKey("round", 0) + 1;; ++round) {
        store->setIntegerForKey("round", round);
        store->setStringForKey("payload", payload(round));
        store->setBoolForKey("odd", round % 2 == 1);
        if (!store->flush()) _exit(3);
        // Told only once flush() has returned: from here on the round must survive.
        if (::write(progress, &round, sizeof round) != sizeof round) _exit(4);
    }
}

// The round the store on disk holds, or -1 when it is torn (unreadable or mixed).
int storedRound() {
    UserDefault::destroyInstance();
    std::FILE* file = std::fopen(UserDefault::getStorePath().c_str(), "rb");
    if (!file) return 0;
    std::string text;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    std::map<std::string, UserDefault::Value> values;
    if (!UserDefault::parse(text, values)) return -1;
    const int* round = std::get_if<int>(&values["round"]);
    const std::string* stored = std::get_if<std::string>(&values["payload"]);
    const bool* odd = std::get_if<bool>(&values["odd"]);
    if (!round || !stored || !odd || *stored != payload(*round) || *odd != (*round % 2 == 1))
        return -1;
    return *round;
}

}  // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 1000;
    std::string folder;
    if (argc > 2) {
        folder = argv[2];
    } else {
        char pattern[] = "/tmp/store-kill-XXXXXX";
        folder = ::mkdtemp(pattern);
    }
    UserDefault::setStoreDirectory(folder);
    engine::Log::setLevel(engine::Log::Level::Error);
    std::mt19937 random(20261225);
    int torn = 0, lost = 0, midWrite = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return 2;
        pid_t child = ::fork();
        if (child < 0) return 2;
        if (child == 0) {
            ::close(pipeFds[0]);
            writeForever(pipeFds[1]);
        }
        ::close(pipeFds[1]);
        int acknowledged = 0;
        // One whole round first, so that the writer is running; then a random moment.
        if (::read(pipeFds[0], &acknowledged, sizeof acknowledged) != sizeof acknowledged) return 2;
        ::usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        for (int round; ::read(pipeFds[0], &round, sizeof round) == sizeof round;)
            acknowledged = round;
        ::close(pipeFds[0]);
        if (::access((UserDefault::getStorePath() + ".tmp").c_str(), F_OK) == 0) ++midWrite;
        int round = storedRound();
        if (round < 0) {
            ++torn;
            std::fprintf(stderr, "kill %d: torn store\n", kill);
        } else if (round < acknowledged) {
            ++lost;
            std::fprintf(stderr, "kill %d: round %d on disk, %d was durable\n", kill, round,
                         acknowledged);
        }
    }
    std::error_code ignored;
    if (argc <= 2) std::filesystem::remove_all(folder, ignored);  // our own scratch folder
    std::printf("kills %d, killed mid-write %d, torn stores %d, records lost %d\n", kills, midWrite,
                torn, lost);
    return torn == 0 && lost == 0 ? 0 : 1;
}
