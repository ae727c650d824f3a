#include "engine/backend/sdl/FontLibrary.h"

#include <SDL_ttf.h>
#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "engine/files/RegularFile.h"
#include "engine/log/Log.h"
#include "engine/storage/UserDefault.h"

namespace engine {

namespace {

// SDL_ttf keeps a count of its users, so every library that sets text can hold one.
void retainTtf() {
    if (TTF_Init() != 0) logError("text", "SDL_ttf: %s", TTF_GetError());
}

struct Faces {
    FontFiles files;
    bool boldIsSynthetic = false;
};

std::string& memoFile() {
    static std::string path;
    return path;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Asked of fontconfig once, and its answer kept for the next runs (rememberFontFilesIn).
const Faces& faces() {
    static const Faces found = [] {
        Faces f;
        if (!FontFiles::recall(memoFile(), f.files)) {
            f.files.regular = FontLibrary::findFontFile("DejaVu Sans");
            f.files.bold = FontLibrary::findFontFile("DejaVu Sans:bold");
            // Bold drawn by SDL_ttf from the regular outline still reads as bold.
            if (f.files.bold.empty()) f.files.bold = f.files.regular;
            f.files.keep(memoFile());
        }
        f.boldIsSynthetic = f.files.bold == f.files.regular;
        return f;
    }();
    return found;
}

}  // namespace

bool FontFiles::recall(const std::string& memo, FontFiles& files) {
    if (memo.empty()) return false;
    constexpr std::size_t kMostBytes = 8192;
    std::string text;
    if (!RegularFile::read(memo, kMostBytes, text).ok()) return false;
    std::istringstream lines(text);
    FontFiles read;
    if (!std::getline(lines, read.regular) || !std::getline(lines, read.bold)) return false;
    if (!isRegularFile(read.regular) || !isRegularFile(read.bold)) return false;
    files = read;
    return true;
}

void FontFiles::keep(const std::string& memo) const {
    // A file that is not on the disk (a phone's fonts are in its package) is looked up anew.
    if (memo.empty() || !isRegularFile(regular) || !isRegularFile(bold)) return;
    if (!UserDefault::writeFileDurably(memo, regular + "\n" + bold + "\n"))
        logInfo("text", "cannot keep the font files in %s: %s", memo.c_str(), std::strerror(errno));
}

void FontLibrary::rememberFontFilesIn(const std::string& file) {
    memoFile() = file;
}

FontLibrary::FontLibrary() {
    retainTtf();
}

const std::string& FontLibrary::fontFile(bool bold) const {
    return bold ? faces().files.bold : faces().files.regular;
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
