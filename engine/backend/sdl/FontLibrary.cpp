#include "engine/backend/sdl/FontLibrary.h"

#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "engine/backend/sdl/TtfLibrary.h"
#include "engine/core/SharedLibrary.h"
#include "engine/files/RegularFile.h"
#include "engine/log/Log.h"
#include "engine/storage/UserDefault.h"

namespace engine {

namespace {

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

FontLibrary::FontLibrary() = default;

void FontLibrary::prepare() {
    std::string error;
    TtfLibrary::get(error);
    faces();
}

const std::string& FontLibrary::fontFile(bool bold) const {
    return bold ? faces().files.bold : faces().files.regular;
}

FontLibrary::~FontLibrary() {
    if (!ttf_) return;
    for (auto& [key, font] : fonts_) {
        if (font) ttf_->CloseFont(font);
    }
    ttf_->Quit();
}

// SDL_ttf is opened by the first font asked for. It keeps a count of its users, so every
// library that sets text holds one.
bool FontLibrary::openTtf(std::string& error) {
    if (ttf_) return true;
    const TtfLibrary* ttf = TtfLibrary::get(error);
    if (!ttf) return false;
    if (ttf->Init() != 0) {
        error = std::string("SDL_ttf: ") + SDL_GetError();
        return false;
    }
    ttf_ = ttf;
    return true;
}

TTF_Font* FontLibrary::font(bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 2048);
    const auto key = std::make_pair(bold, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string error;
    TTF_Font* opened = nullptr;
    if (openTtf(error)) {
        const std::string& file = fontFile(bold);
        if (!file.empty()) opened = ttf_->OpenFont(file.c_str(), pixelSize);
        if (!opened) error = file.empty() ? "fontconfig found none" : SDL_GetError();
    }
    if (!opened && !reportedFailure_) {
        reportedFailure_ = true;
        logError("text", "no usable DejaVu Sans font (%s): text will not be drawn", error.c_str());
    }
    if (opened && bold && faces().boldIsSynthetic) ttf_->SetFontStyle(opened, TTF_STYLE_BOLD);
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
namespace {

// The fontconfig calls the lookup makes, each named without its Fc prefix.
#define SOLITAIRE_FONTCONFIG_CALLS(X)                                                      \
    X(Init)                                                                                \
    X(NameParse) X(ConfigSubstitute) X(DefaultSubstitute) X(FontMatch) X(PatternGetString) \
        X(PatternDestroy)

// Opened by the first lookup, which a start whose font files are remembered never makes:
// fontconfig and its libraries are not linked.
struct Fontconfig {
#define SOLITAIRE_FONTCONFIG_MEMBER(name) decltype(&Fc##name) name = nullptr;
    SOLITAIRE_FONTCONFIG_CALLS(SOLITAIRE_FONTCONFIG_MEMBER)
#undef SOLITAIRE_FONTCONFIG_MEMBER
};

// Once: a library that cannot be opened is said so the first time.
bool openFontconfig(Fontconfig& fc, std::string& error) {
    SharedLibrary library;
    bool opened = library.open("libfontconfig.so.1", error);
    if (opened) {
#define SOLITAIRE_FONTCONFIG_BIND(name) library.bind("Fc" #name, fc.name);
        SOLITAIRE_FONTCONFIG_CALLS(SOLITAIRE_FONTCONFIG_BIND)
#undef SOLITAIRE_FONTCONFIG_BIND
        opened = library.allBound(error);
    }
    if (!opened) logError("text", "no fontconfig to find the fonts with: %s", error.c_str());
    return opened;
}

}  // namespace

std::string FontLibrary::findFontFile(const std::string& pattern) {
    std::string error;
    const Fontconfig* fc = SharedLibrary::openOnce<Fontconfig>(&openFontconfig, error);
    if (!fc || !fc->Init()) return "";
    FcPattern* wanted = fc->NameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!wanted) return "";
    fc->ConfigSubstitute(nullptr, wanted, FcMatchPattern);
    fc->DefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc->FontMatch(nullptr, wanted, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && fc->PatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
        file = reinterpret_cast<const char*>(path);
    }
    if (match) fc->PatternDestroy(match);
    fc->PatternDestroy(wanted);
    return file;
}
#endif

}  // namespace engine
