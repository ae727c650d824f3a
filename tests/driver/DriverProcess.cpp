#include "DriverProcess.h"

#include <fcntl.h>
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
    char inName[] = "/tmp/solitaire-in-XXXXXX";
    int inFd = mkstemp(inName);
    if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) return {};
    lseek(inFd, 0, SEEK_SET);
    int out[2];
    if (pipe(out) != 0) return {};
    DriverRun run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(inFd, 0);
        dup2(out[1], 1);
        int devNull = ::open("/dev/null", O_WRONLY);
        dup2(devNull, 2);
        close(out[0]);
        std::vector<char*> argv;
        std::string program = SOLITAIRE_PROGRAM;
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("LSAN_OPTIONS", "suppressions=" SOLITAIRE_SOURCE_DIR "/tests/lsan.supp", 0);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    std::size_t seen = 0;
    char c = 0;
    while (seen < lines && read(out[0], &c, 1) == 1) {
        run.out += c;
        if (c == '\n') ++seen;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(out[0]);
    close(inFd);
    unlink(inName);
    return run;
}
