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
    static bool parse(const std::string& text, rapidjson::Document& document, std::string& problem);
    // How deep arrays and objects nest (0 for a bare value), counting outside strings only;
    // stops counting at limit + 1.
    static int depth(const std::string& text, int limit = kMaxDepth);
};

}  // namespace engine
