/*
 * Converts single moves and lists of moves to text and back. formatLine joins what toString gives,
 * while parseLine cuts the text at newlines and hands each row to KlondikeMove::parse, which
 * checks the wording and the number ranges but not whether a table allows the move.
 */
#include "KlondikeMove.h"

#include <sstream>

namespace solver {

std::string KlondikeMove::toString() const {
    switch (kind) {
        case Kind::Draw:
            return "draw";
        case Kind::Recycle:
            return "recycle";
        case Kind::Move:
            break;
    }
    return "move " + std::to_string(from) + " " + std::to_string(to) + " " + std::to_string(count);
}

std::optional<KlondikeMove> KlondikeMove::parse(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line == "draw") return draw();
    if (line == "recycle") return recycle();
    std::istringstream in{std::string(line)};
    std::string word;
    int from = -1;
    int to = -1;
    int count = 0;
    std::string rest;
    // The final read has to fail: "move 1 2 3 x" has a word too many and is refused.
    if (!(in >> word >> from >> to >> count) || word != "move" || (in >> rest)) return {};
    if (from < 0 || from > 13 || to < 0 || to > 13 || count < 1 || count > 13) return {};
    return move(from, to, count);
}

std::string formatLine(const std::vector<KlondikeMove>& line) {
    std::string text;
    for (const KlondikeMove& move : line) text += move.toString() + "\n";
    return text;
}

std::optional<std::vector<KlondikeMove>> parseLine(std::string_view text, std::string* error) {
    std::vector<KlondikeMove> line;
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (row.empty() || row == "\r") continue;
        const auto move = KlondikeMove::parse(row);
        if (!move) {
            if (error) *error = "line " + std::to_string(number) + ": " + std::string(row);
            return {};
        }
        line.push_back(*move);
    }
    return line;
}

}  // namespace solver
