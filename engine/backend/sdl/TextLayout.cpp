/*
 * Turns a string into lines once, in the constructor, and then measures or paints those same lines
 * on request. The text is split at newlines, and each paragraph is wrapped at spaces only when a
 * wrap width is given. A wrapped block has its width from the start; an unwrapped one gets it from
 * whichever of width() and paint() runs first, and both then share the cached value.
 */
#include "engine/backend/sdl/TextLayout.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backend/sdl/TtfLibrary.h"

namespace engine {

namespace {

// Keeps empty parts: "a\n\nb" gives "a", "", "b", and an empty text gives one empty part, so blank
// lines still take up height.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// Byte length of the UTF-8 sequence that starts with this byte.
std::size_t sequenceLength(unsigned char lead) {
    // Tested from the highest down. A stray continuation byte (0x80 to 0xBF) counts as 1, so a
    // caller stepping by this length moves on even in malformed text.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

TextLayout::TextLayout(TTF_Font* font, const std::string& utf8, int wrapWidth)
    : font_(font), wrapWidth_(std::max(0, wrapWidth)) {
    // With no font there are no lines, so width() and height() give 0 and paint() gives null.
    if (!font_) return;
    lineSkip_ = TtfLibrary::opened().FontLineSkip(font_);
    for (const auto& paragraph : split(utf8, '\n')) {
        if (wrapWidth_ == 0) {
            lines_.push_back(paragraph);
        } else {
            breakParagraph(paragraph);
        }
    }
    if (wrapWidth_ > 0) width_ = wrapWidth_;
    height_ = lineSkip_ * static_cast<int>(lines_.size());
}

// Unwrapped lines are measured only when asked: painting takes the width from the lines
// it draws (each is as wide as it measures), so a new text is shaped once, not twice.
int TextLayout::width() const {
    if (!width_) {
        int widest = 0;
        for (const auto& line : lines_) widest = std::max(widest, lineWidth(line));
        width_ = widest;
    }
    return *width_;
}

int TextLayout::lineWidth(const std::string& line) const {
    if (line.empty()) return 0;
    int w = 0;
    int h = 0;
    TtfLibrary::opened().SizeUTF8(font_, line.c_str(), &w, &h);
    return w;
}

// Fills each line greedily. Splitting at single spaces turns a double space into an empty word,
// which keeps the gap inside a line but vanishes at the start of one.
void TextLayout::breakParagraph(const std::string& paragraph) {
    std::string line;
    for (const auto& word : split(paragraph, ' ')) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (lineWidth(candidate) <= wrapWidth_) {
            line = candidate;
            continue;
        }
        // A first word that is itself too wide finds the line empty; pushing it would put a blank
        // line above the word.
        if (!line.empty()) lines_.push_back(line);
        line.clear();
        if (lineWidth(word) <= wrapWidth_) {
            line = word;
        } else {
            // The tail of the cut word stays in line, so the next word can still join it.
            breakLongWord(word, line);
        }
    }
    lines_.push_back(line);
}

void TextLayout::breakLongWord(const std::string& word, std::string& line) {
    std::size_t i = 0;
    while (i < word.size()) {
        // Clamped to the bytes left, in case the text ends in the middle of a sequence.
        const std::size_t n =
            std::min(sequenceLength(static_cast<unsigned char>(word[i])), word.size() - i);
        const std::string next = line + word.substr(i, n);
        // An empty line takes its character even when that alone is too wide; otherwise this
        // branch would repeat forever, as it does not advance i. With a wrap width of 30 and
        // characters 12 wide, "abcde" pushes "ab" and "cd" and leaves "e".
        if (!line.empty() && lineWidth(next) > wrapWidth_) {
            lines_.push_back(line);
            line.clear();
            continue;
        }
        line = next;
        i += n;
    }
}

SDL_Surface* TextLayout::paint(TextAlign align) const {
    if (!font_ || lines_.empty() || height_ <= 0) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    std::vector<SDL_Surface*> drawn;
    int widest = 0;
    for (const auto& line : lines_) {
        SDL_Surface* glyphs =
            line.empty() ? nullptr
                         : TtfLibrary::opened().RenderUTF8_Blended(font_, line.c_str(), white);
        widest = std::max(widest, glyphs ? glyphs->w : lineWidth(line));
        // Null entries are kept too, so each later line still lands at its own height.
        drawn.push_back(glyphs);
    }
    if (!width_) width_ = widest;
    SDL_Surface* block = *width_ > 0 ? SDL_CreateRGBSurfaceWithFormat(0, *width_, height_, 32,
                                                                      SDL_PIXELFORMAT_ARGB8888)
                                     : nullptr;
    // Clear but white: blending half-covered glyph edges over black would darken their colour.
    if (block) SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    int y = 0;
    for (SDL_Surface* glyphs : drawn) {
        if (glyphs && block) {
            int x = 0;
            if (align == TextAlign::Center) x = (*width_ - glyphs->w) / 2;
            if (align == TextAlign::Right) x = *width_ - glyphs->w;
            SDL_Rect at{x, y, glyphs->w, glyphs->h};
            // All of it is white, so blending only merges the coverage where lines touch.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(glyphs, nullptr, block, &at);
        }
        if (glyphs) SDL_FreeSurface(glyphs);
        y += lineSkip_;
    }
    return block;
}

}  // namespace engine
