/*
 * Plays a stored line on any ReplayTable, row by row, and stops at the first row that is
 * unreadable or refused. Actions taken before that stay on the table, and the outcome then counts
 * the foundation cards as they stand.
 */
#include "ReplayTable.h"

#include <sstream>

ReplayOutcome replayText(ReplayTable& table, std::string_view text) {
    ReplayOutcome outcome;
    std::istringstream in{std::string(text)};
    std::string row;
    int number = 0;
    while (std::getline(in, row)) {
        // Blank rows count too, so the number in an error matches the text's own numbering.
        ++number;
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (row.empty()) continue;
        std::istringstream words(row);
        std::string verb;
        words >> verb;
        bool ok = false;
        if (verb == "draw") {
            ok = table.draw();
        } else if (verb == "recycle") {
            ok = table.recycle();
        } else if (verb == "move") {
            int from = -1;
            int to = -1;
            int count = 0;
            ok = static_cast<bool>(words >> from >> to >> count) && table.move(from, to, count);
        }
        std::string extra;
        if (ok && (words >> extra)) ok = false;
        if (!ok) {
            outcome.error = "line " + std::to_string(number) + ": " + row;
            outcome.foundationCards = table.foundationCards();
            return outcome;
        }
    }
    outcome.accepted = true;
    outcome.foundationCards = table.foundationCards();
    return outcome;
}
