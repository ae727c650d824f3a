#pragma once

#include <string>
#include <vector>

// Runs the game program with arguments, feeding `input` on standard input; collects what
// it prints. Standard error goes to a file so a failing test can show it.
struct DriverRun {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::string> lines() const;
};

// The game runs with SDL's dummy drivers; the variables named in `unset` are taken out of
// its environment after that (e.g. SDL_VIDEODRIVER and DISPLAY, for a machine without one).
DriverRun runGame(const std::vector<std::string>& args, const std::string& input,
                  const std::vector<std::string>& unset = {});

// As runGame, but the process is killed (SIGKILL) as soon as it has printed `lines` lines:
// it is then somewhere in the commands after them, whatever it was doing.
DriverRun runGameKilledAfter(const std::vector<std::string>& args, const std::string& input,
                             std::size_t lines);
