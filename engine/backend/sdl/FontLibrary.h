#pragma once

#include <map>
#include <string>
#include <utility>

struct _TTF_Font;

namespace engine {

// The game's one typeface, DejaVu Sans, regular and bold, found through fontconfig once per
// process, when text is first set or measured, and opened with SDL_ttf once per pixel
// size. Text is set at the drawable's resolution, so the sizes asked for depend on the
// window; the few the game uses stay open.
class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null when no font file could be found or opened (logged once).
    _TTF_Font* font(bool bold, int pixelSize);
    const std::string& fontFile(bool bold) const;

    // The file fontconfig picks for a pattern such as "DejaVu Sans:bold"; "" if none.
    static std::string findFontFile(const std::string& pattern);

  private:
    bool reportedFailure_ = false;
    std::map<std::pair<bool, int>, _TTF_Font*> fonts_;
};

}  // namespace engine
