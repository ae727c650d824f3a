/*
 * Looks up one deal in a tab-separated manifest and turns its rating into the word shown to a
 * player. The manifest is read afresh on every call: the header line yields the column for the
 * draw count, then the rows are scanned for the file number. An unknown rating ends the search
 * with an empty string.
 */
#include "daily/DailyDifficulty.h"

#include <sstream>
#include <vector>

#include "engine/files/FileUtils.h"

namespace {

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) {
        // With "\r\n" line ends the last field keeps a '\r', and neither a column name nor a
        // rating would match.
        if (!field.empty() && field.back() == '\r') field.pop_back();
        out.push_back(field);
    }
    return out;
}

}  // namespace

std::string DailyDifficulty::of(int fileNumber, int drawCount) {
    const std::string text =
        engine::FileUtils::getInstance()->getStringFromFile("winablegames/manifest.tsv");
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line)) return "";
    // Columns are found by name, so rows may gain columns without breaking this.
    const std::vector<std::string> header = fields(line);
    const std::string wanted = drawCount == 3 ? "draw3_difficulty" : "draw1_difficulty";
    size_t column = header.size();
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == wanted) column = i;
    }
    if (column == header.size()) return "";
    const std::string number = std::to_string(fileNumber);
    while (std::getline(in, line)) {
        const std::vector<std::string> row = fields(line);
        // A matching row too short to hold the column is passed over.
        if (row.empty() || row[0] != number || row.size() <= column) continue;
        const std::string& rating = row[column];
        if (rating == "easy") return "Easy";
        if (rating == "medium") return "Medium";
        if (rating == "hard") return "Hard";
        return "";
    }
    return "";
}
