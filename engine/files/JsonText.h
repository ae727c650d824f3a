#pragma once

#include <rapidjson/document.h>

#include <string>

namespace engine {

// Parses JSON that comes from outside the game (the store, a server's reply) without
// recursion and with a cap on nesting, so that a hostile document is an error and never a
// crash of the stack.
class JsonText {
  public:
    // Deeper than this is refused; nothing the game reads nests more than a few levels.
    static constexpr int kMaxDepth = 64;

    // False, with the reason in problem, on a parse error or nesting deeper than kMaxDepth.
    // Flags adds RapidJSON parse flags (full precision, ...) to the iterative one.
    template <unsigned Flags = rapidjson::kParseDefaultFlags>
    static bool parse(const std::string& text, rapidjson::Document& document,
                      std::string& problem) {
        if (depth(text) > kMaxDepth) {
            problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        document.Parse<rapidjson::kParseIterativeFlag | Flags>(text.c_str(), text.size());
        if (!document.HasParseError()) return true;
        problem = parseError(document);
        return false;
    }
    // How deep arrays and objects nest (0 for a bare value), counting outside strings only;
    // stops counting at limit + 1.
    static int depth(const std::string& text, int limit = kMaxDepth);

  private:
    static std::string parseError(const rapidjson::Document& document);
};

}  // namespace engine
