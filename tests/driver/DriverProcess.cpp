#include "DriverProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// In the forked child: become the game, headless and silent, with `args`.
[[noreturn]] void execGame(const std::vector<std::string>& args,
                           const std::vector<std::string>& unset = {}) {
    std::vector<char*> argv;
    std::string program = SOLITAIRE_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Same leak rules as the test runner, also when a test program is run by hand.
    setenv("LSAN_OPTIONS", "suppressions=" SOLITAIRE_SOURCE_DIR "/tests/lsan.supp", 0);
    for (const std::string& name : unset) unsetenv(name.c_str());
    execv(program.c_str(), argv.data());
    _exit(127);
}

}  // namespace

std::vector<std::string> DriverRun::lines() const {
    std::vector<std::string> result;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

DriverRun runGame(const std::vector<std::string>& args, const std::string& input,
                  const std::vector<std::string>& unset) {
    char inName[] = "/tmp/solitaire-in-XXXXXX";
    char outName[] = "/tmp/solitaire-out-XXXXXX";
    char errName[] = "/tmp/solitaire-err-XXXXXX";
    int inFd = mkstemp(inName), outFd = mkstemp(outName), errFd = mkstemp(errName);
    if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        return {};
    }
    lseek(inFd, 0, SEEK_SET);
    DriverRun run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(inFd, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        execGame(args, unset);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readAll(outName);
    run.err = readAll(errName);
    close(inFd);
    close(outFd);
    close(errFd);
    unlink(inName);
    unlink(outName);
    unlink(errName);
    return run;
}

DriverRun runGameKilledAfter(const std::vector<std::string>& args, const std::string& input,
                             std::size_t lines) {
    // The script comes through a pipe held open until the kill: a run that has done every
    // command waits for more instead of ending by itself before the kill arrives.
    int in[2];
    if (pipe(in) != 0) return {};
    if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) return {};
    int out[2];
    if (pipe(out) != 0) return {};
    DriverRun run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        close(in[1]);
        dup2(out[1], 1);
        int devNull = ::open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        close(out[0]);
        execGame(args);
    }
    close(in[0]);
    close(out[1]);
    std::size_t seen = 0;
    char c = 0;
    // A run that prints fewer lines would wait for input for ever: a long silence ends the
    // reading (a guard against a stuck test, not a clock the test depends on).
    pollfd ready{out[0], POLLIN, 0};
    while (seen < lines && poll(&ready, 1, 30'000) == 1 && read(out[0], &c, 1) == 1) {
        run.out += c;
        if (c == '\n') ++seen;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(out[0]);
    close(in[1]);
    return run;
}
