/*
 * Breaks UTF-8 text into measured lines and works out the size of the block. Newlines always
 * separate paragraphs; with a positive width each paragraph is also wrapped at spaces, and a word
 * too wide for a line is cut between characters. Every finished line passes through addLine, which
 * stores it with its width for later alignment.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine::ui {
namespace {

float widthOf(const std::string& s, const TextStyle& line) {
    return s.empty() ? 0 : TextMeasure::measure(s, line).width;
}

// Gives one part more than there are separators, so empty text yields one empty part and a
// trailing newline yields an empty last line.
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(separator, start);
        parts.push_back(
            s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Bytes of the form 10xxxxxx continue a UTF-8 character, so stepping over them keeps a cut from
// splitting one: é counts as 2 bytes.
size_t codePointLength(const std::string& s, size_t at) {
    size_t n = 1;
    while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

TextLayout::TextLayout(const std::string& utf8, const TextStyle& style) : width_(style.width) {
    TextStyle line = style;
    line.width = 0;
    line.align = TextAlign::Left;
    // An empty line is the font's line height, found without shaping any text.
    lineHeight_ = TextMeasure::measure("", line).height;
    for (const std::string& paragraph : split(utf8, '\n')) {
        if (width_ > 0)
            wrapParagraph(paragraph, line);
        else
            addLine(paragraph, line);
    }
    float widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    // When wrapping, the block is as wide as the given width even if its lines are shorter, which
    // leaves room to align them.
    size_ = {width_ > 0 ? width_ : widest, lineHeight_ * static_cast<float>(lines_.size())};
}

void TextLayout::addLine(std::string text, const TextStyle& line) {
    float w = widthOf(text, line);
    lines_.push_back({std::move(text), w});
}

void TextLayout::wrapParagraph(const std::string& paragraph, const TextStyle& line) {
    std::string current;
    for (const std::string& word : split(paragraph, ' ')) {
        // Runs of spaces collapse to one when wrapping, whereas unwrapped lines keep their text as
        // it is.
        if (word.empty()) continue;
        std::string candidate = current.empty() ? word : current + " " + word;
        if (widthOf(candidate, line) <= width_) {
            current = std::move(candidate);
            continue;
        }
        if (!current.empty()) addLine(std::move(current), line);
        current.clear();
        if (widthOf(word, line) <= width_)
            current = word;
        else
            cutWord(word, line, current);
    }
    // Runs even when nothing is left over, so a blank paragraph still takes up one line.
    addLine(std::move(current), line);
}

// Lines of as many characters as fit (at least one each); the rest stays in current.
void TextLayout::cutWord(const std::string& word, const TextStyle& line, std::string& current) {
    size_t at = 0;
    while (at < word.size()) {
        size_t n = codePointLength(word, at);
        std::string candidate = current + word.substr(at, n);
        // An empty line accepts its first character however wide it is, otherwise a very narrow
        // width would loop for ever. When a line is full, the same character is tried again on the
        // next one, as at has not moved.
        if (!current.empty() && widthOf(candidate, line) > width_) {
            addLine(std::move(current), line);
            current.clear();
            continue;
        }
        current = std::move(candidate);
        at += n;
    }
}

}  // namespace engine::ui
