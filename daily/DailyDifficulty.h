#pragma once

#include <string>

// The difficulty of a daily deal for a player, as the deal manifest
// (winablegames/manifest.tsv) rates it under each draw count: "Easy", "Medium", "Hard", or
// nothing when the manifest does not say (a missing file, an older manifest, no row).
class DailyDifficulty {
  public:
    static std::string of(int fileNumber, int drawCount);
};
