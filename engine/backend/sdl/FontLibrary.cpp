#include "engine/backend/sdl/FontLibrary.h"

#include <SDL_ttf.h>
#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

namespace {

// SDL_ttf keeps a count of its users, so every library that sets text can hold one.
void retainTtf() {
    if (TTF_Init() != 0) logError("text", "SDL_ttf: %s", TTF_GetError());
}

struct Faces {
    std::string regular;
    std::string bold;
    bool boldIsSynthetic = false;
};

// Asked of fontconfig once: its first answer loads its whole configuration, a few
// milliseconds that a start-up should not pay twice, or before the first frame needs text.
const Faces& faces() {
    static const Faces found = [] {
        Faces f;
        f.regular = FontLibrary::findFontFile("DejaVu Sans");
        f.bold = FontLibrary::findFontFile("DejaVu Sans:bold");
        if (f.bold.empty() || f.bold == f.regular) {
            // Bold drawn by SDL_ttf from the regular outline still reads as bold.
            f.bold = f.regular;
            f.boldIsSynthetic = true;
        }
        return f;
    }();
    return found;
}

}  // namespace

FontLibrary::FontLibrary() {
    retainTtf();
}

const std::string& FontLibrary::fontFile(bool bold) const {
    return bold ? faces().bold : faces().regular;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    TTF_Quit();
}

TTF_Font* FontLibrary::font(bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 2048);
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& file = fontFile(bold);
    TTF_Font* opened = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!opened && !reportedFailure_) {
        reportedFailure_ = true;
        logError("text", "no usable DejaVu Sans font (%s): text will not be drawn",
                 file.empty() ? "fontconfig found none" : TTF_GetError());
    }
    if (opened && bold && faces().boldIsSynthetic) TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
    fonts_[key] = opened;
    return opened;
}

#ifdef __ANDROID__
// A phone has no fontconfig: the APK carries the two DejaVu Sans files among its assets
// (android/app/build.gradle puts them there).
std::string FontLibrary::findFontFile(const std::string& pattern) {
    return pattern.find(":bold") != std::string::npos ? "fonts/DejaVuSans-Bold.ttf"
                                                      : "fonts/DejaVuSans.ttf";
}
#else
std::string FontLibrary::findFontFile(const std::string& pattern) {
    if (!FcInit()) return "";
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!wanted) return "";
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, wanted, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        file = reinterpret_cast<const char*>(path);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(wanted);
    return file;
}
#endif

}  // namespace engine
