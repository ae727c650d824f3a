#include "engine/files/JsonText.h"

#include <rapidjson/error/en.h>

namespace engine {

int JsonText::depth(const std::string& text, int limit) {
    int level = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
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

bool JsonText::parse(const std::string& text, rapidjson::Document& document, std::string& problem) {
    if (depth(text) > kMaxDepth) {
        problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        problem = std::string(rapidjson::GetParseError_En(document.GetParseError())) +
                  " at offset " + std::to_string(document.GetErrorOffset());
        return false;
    }
    return true;
}

}  // namespace engine
