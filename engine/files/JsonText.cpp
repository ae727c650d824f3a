/*
 * Measures JSON nesting with one flat scan and words RapidJSON's parse errors; parse() calls
 * depth() first, so overly nested text never reaches the parser.
 */
#include "engine/files/JsonText.h"

#include <rapidjson/error/en.h>

namespace engine {

int JsonText::depth(const std::string& text, int limit) {
    int level = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++level);
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && level > 0) {
            --level;
        }
    }
    return deepest;
}

std::string JsonText::parseError(const rapidjson::Document& document) {
    return std::string(rapidjson::GetParseError_En(document.GetParseError())) + " at offset " +
           std::to_string(document.GetErrorOffset());
}

}  // namespace engine
