#pragma once

#include <map>
#include <string>
#include <utility>

struct _TTF_Font;

namespace engine {

struct TtfLibrary;

// The two files of the typeface as fontconfig named them, kept in a small file from one run
// to the next: fontconfig's first answer reads its whole configuration, 5 ms of a start.
struct FontFiles {
    std::string regular;
    std::string bold;

    // What `memo` holds, when both files it names are still there.
    static bool recall(const std::string& memo, FontFiles& files);
    // Writes both names to `memo` (a failure is logged: they are looked up next run).
    void keep(const std::string& memo) const;
};

// The game's one typeface, DejaVu Sans, regular and bold, found through fontconfig once (and
// remembered, see rememberFontFilesIn) when text is first set or measured, and opened with
// SDL_ttf once per pixel size; SDL_ttf itself is opened by the first font asked for. Text is
// set at the drawable's resolution, so the sizes asked for depend on the window; the few the
// game uses stay open.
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
    // Where the files fontconfig named are kept for the next run (set before the first
    // text); unset, it is asked in every run.
    static void rememberFontFilesIn(const std::string& file);
    // Opens SDL_ttf and finds the font files ahead of the first text, from any thread, so
    // that the frame which first sets text does not wait for them.
    static void prepare();

  private:
    bool openTtf(std::string& error);

    const TtfLibrary* ttf_ = nullptr;
    bool reportedFailure_ = false;
    std::map<std::pair<bool, int>, _TTF_Font*> fonts_;
};

}  // namespace engine
