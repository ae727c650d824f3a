#pragma once

#include <string>

#include "app/Options.h"
#include "app/ScriptDriver.h"

// Everything main() does before the first frame: the store folder, the settings file,
// the resource folder, the seed, the rules chosen on the command line and the
// application object with its first scene.
bool prepareLaunch(const Options& options, const char* argv0, std::string& error);

// Gives the game its host activity: the Java VM's when one loaded the game, else the
// desktop stand-in, whose calls the driver's dump shows. Each backend calls it at start.
void installHost();

// Opens the window and runs the game until the player closes it. Returns the exit status.
int runDesktop(const Options& options);

// The headless backend for the scripted driver: a 960 x 1280 surface, a fixed 1/60 s
// clock stepped by the driver, recorded sound and host calls, PNG screenshots through
// the same renderer the window uses.
class HeadlessSession {
  public:
    explicit HeadlessSession(const Options& options);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    ScriptDriver::Screenshot screenshotFunction();
};

// Lets go of the network and writes the store before the process ends; never waits on
// a request that does not answer.
void finishLaunch();

// Where the store lives: --store, else $XDG_DATA_HOME/solitaire, else
// ~/.local/share/solitaire.
std::string storeFolder(const Options& options);
// The resource folder: --res, else the installed one next to the binary, else the
// source tree's res/ (for a build tree), else ./res.
std::string resourceFolder(const Options& options, const char* argv0);
