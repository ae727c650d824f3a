#pragma once

#include <filesystem>

// A picture of a Klondike table just after the deal, drawn from the same pieces as the
// resources and placed where the play screen places them: for judging the art together
// (contrast of cards on felt, legibility of overlapped cards) before the game draws it.
class TablePreview {
  public:
    static void write(const std::filesystem::path& file);
};
