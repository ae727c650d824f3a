/*
 * Decodes UTF-8 one sequence at a time: the lead byte gives the length, continuation bytes add six
 * bits each, and the finished code point is checked before it is written as one or two UTF-16
 * units. Malformed input does not stop the conversion.
 */
#include "engine/jni/Utf16.h"

namespace engine {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte begins and the bits it carries; 0 for a byte that
// cannot lead.
int sequenceLength(unsigned char lead, char32_t& bits) {
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        bits = lead & 0x1Fu;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        bits = lead & 0x0Fu;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        bits = lead & 0x07u;
        return 4;
    }
    return 0;
}

// The smallest code point each length may carry: longer forms of smaller ones are not
// well formed.
char32_t smallest(int length) {
    switch (length) {
        case 2:
            return 0x80;
        case 3:
            return 0x800;
        default:
            return 0x10000;
    }
}

}  // namespace

std::u16string utf16FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input: four bytes give at most two units, and a bad byte gives one.
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        char32_t code = 0;
        int length = sequenceLength(static_cast<unsigned char>(text[at]), code);
        int taken = 1;
        while (length > 1 && taken < length && at + static_cast<size_t>(taken) < text.size()) {
            auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(taken)]);
            // The offending byte is left for the next round: E2 82 41 gives one U+FFFD, then "A".
            if ((next & 0xC0u) != 0x80u) break;
            code = (code << 6) | (next & 0x3Fu);
            ++taken;
        }
        bool whole = length > 0 && taken == length;
        if (length > 1 && whole &&
            (code < smallest(length) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            whole = false;
        if (!whole) {
            out.push_back(kReplacement);
            at += static_cast<size_t>(taken);
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FFu)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        at += static_cast<size_t>(taken);
    }
    return out;
}

}  // namespace engine
