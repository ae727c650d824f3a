#pragma once

#include <optional>
#include <string>

// The command line of the game, the same for the window and the headless driver.
struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool help = false;
    bool version = false;
    std::string script;       // --script FILE, "-" for standard input
    std::string storeDir;     // --store DIR
    std::string resDir = "";  // --res DIR; empty: next to the binary, then ./res
    std::string configFile;   // --config FILE
    std::optional<long> seed;
    std::optional<long> deal;      // --deal N: the first Klondike deal's number
    std::string start = "splash";  // splash | menu | klondike | spider
    // Given on the command line, they replace the player's kept choices for this run only;
    // absent, the kept choices stand (draw 1, standard scoring, 1 suit on a fresh store).
    std::optional<int> suits;
    std::optional<int> draw;
    std::optional<int> scoring;  // GameData::ScoringType: 0 none, 1 standard, 2 vegas
    // --size W H: the headless screen in pixels; its shape picks the layout.
    int screenWidth = 960;
    int screenHeight = 1280;
};

// Parses argv. On a bad option returns false and fills error with a line for the player.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);

const char* usageText();
