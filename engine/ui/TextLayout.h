#pragma once

#include <string>
#include <vector>

#include "engine/core/Canvas.h"

namespace engine::ui {

// Breaks a text into the lines it is drawn in: at each '\n', and, when the style has a
// width, between words so that no line is wider (a word wider than the width alone is
// cut between characters). Sizes come from TextMeasure, so the lines are the ones the
// installed font gives.
class TextLayout {
  public:
    struct Line {
        std::string text;
        float width = 0;
    };

    TextLayout() = default;
    TextLayout(const std::string& utf8, const TextStyle& style);

    const std::vector<Line>& lines() const { return lines_; }
    float lineHeight() const { return lineHeight_; }
    // The block: the style's width when it wraps, else the widest line; one line high at
    // least, so an empty text keeps its place.
    Size size() const { return size_; }

  private:
    void wrapParagraph(const std::string& paragraph, const TextStyle& line);
    void addLine(std::string text, const TextStyle& line);
    void cutWord(const std::string& word, const TextStyle& line, std::string& current);

    std::vector<Line> lines_;
    float lineHeight_ = 0;
    float width_ = 0;
    Size size_;
};

}  // namespace engine::ui
