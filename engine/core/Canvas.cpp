/*
 * Measures text through a replaceable function, falling back to arithmetic on character counts
 * while none is installed. The installed function is shared state behind a mutex, and both it and
 * the mutex are function-local statics, so they exist by the time of the first call, even one made
 * during static initialization.
 */
#include "engine/core/Canvas.h"

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

std::size_t countCodePoints(const std::string& utf8, std::size_t begin, std::size_t end) {
    std::size_t n = 0;
    // UTF-8 continuation bytes have 10 as their top bits; skipping them counts each character
    // once, however many bytes it takes.
    for (std::size_t i = begin; i < end; ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++n;
    return n;
}

std::mutex& measureMutex() {
    static std::mutex m;
    return m;
}

TextMeasure::Function& installed() {
    static TextMeasure::Function f;
    return f;
}

}  // namespace

void TextMeasure::install(Function f) {
    std::lock_guard lock(measureMutex());
    installed() = std::move(f);
}

// About what DejaVu Sans gives: an average advance of 0.6 em and a line of 1.2 em.
// Wrapping is by whole characters, which is close enough for layouts in tests.
Size TextMeasure::estimate(const std::string& utf8, const TextStyle& style) {
    float advance = style.fontSize * (style.bold ? 0.65f : 0.6f);
    float lineHeight = style.fontSize * 1.2f;
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        float width = static_cast<float>(countCodePoints(utf8, start, end)) * advance;
        if (style.width > 0 && width > style.width) {
            // At least one character goes on a line, so a width narrower than one advance cannot
            // lead to a division by zero.
            int perLine = std::max(1, static_cast<int>(style.width / advance));
            // The added half rounds to the nearest whole, undoing float error from the
            // multiplication by advance.
            int chars = static_cast<int>(width / advance + 0.5f);
            // Rounds up: at font size 20 the advance is 12, so a width of 100 holds 8 characters
            // and 20 of them take (20 + 7) / 8 = 3 lines.
            lines += (chars + perLine - 1) / perLine;
            widest = std::max(widest, style.width);
        } else {
            lines += 1;
            widest = std::max(widest, width);
        }
        // A text ending in a newline goes round once more with an empty piece, which counts as a
        // line.
        if (end == utf8.size()) break;
        start = end + 1;
    }
    if (style.width > 0) widest = style.width;
    return {widest, lines * lineHeight};
}

Size TextMeasure::measure(const std::string& utf8, const TextStyle& style) {
    Function f;
    {
        // Only the copy is made under the lock; the measure runs after it is released, so a slow
        // one blocks nobody and may itself call install or measure.
        std::lock_guard lock(measureMutex());
        f = installed();
    }
    return f ? f(utf8, style) : estimate(utf8, style);
}

}  // namespace engine
