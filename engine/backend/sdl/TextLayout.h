#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Canvas.h"

struct _TTF_Font;
struct SDL_Surface;

namespace engine {

// Text broken into lines at a pixel width, measured and painted with one font. Measuring
// and painting share the line breaks, so a label's measured block is the block drawn.
class TextLayout {
  public:
    // wrapWidth 0: one line per '\n'. Otherwise words move to the next line when they
    // would pass wrapWidth, and a word wider than the width is cut between characters.
    TextLayout(_TTF_Font* font, const std::string& utf8, int wrapWidth);

    const std::vector<std::string>& lines() const { return lines_; }
    // The block: wrapWidth wide when wrapping (alignment works within it), else the widest
    // line; one line height per line.
    int width() const;
    int height() const { return height_; }

    // White text on transparent pixels (ARGB8888), so one picture serves every colour
    // through the vertex tint. Null when the font is missing or the block is empty.
    SDL_Surface* paint(TextAlign align) const;

  private:
    void breakParagraph(const std::string& paragraph);
    void breakLongWord(const std::string& word, std::string& line);
    int lineWidth(const std::string& line) const;

    _TTF_Font* font_;
    int wrapWidth_;
    int lineSkip_ = 0;
    mutable std::optional<int> width_;  // unwrapped: known once measured or painted
    int height_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace engine
