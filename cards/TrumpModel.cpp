/*
 * Produces the 52 card records of a deal by picking them, by index, from a freshly built ordered
 * deck. dealFull() chooses the route by game type: a normal game takes its indices from a deal
 * number, the others from a text file whose lines are read, checked and only then turned into
 * cards. An unusable file ends in fail(), which keeps the reason in error and returns an empty
 * list. checkDealFile() runs the same reading and checking without dealing.
 */
#include "cards/TrumpModel.h"

#include <array>
#include <cstdio>

#include "cards/DealNumber.h"
#include "cards/GameRandom.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "settings/GameData.h"

namespace {

constexpr const char* kTag = "TrumpModel";
// Within one value the deck runs suits 1, 0, 2, 3; kSuitPlace[s] is where suit s stands.
constexpr std::array<int, 4> kSuitOrder = {1, 0, 2, 3};
// This is the inverse of kSuitOrder. The two look alike only because swapping 0 and 1 undoes
// itself; another order would need its inverse worked out.
constexpr std::array<int, 4> kSuitPlace = {1, 0, 2, 3};
// A card index has at most two digits; reading stops well before a long run could overflow.
constexpr int kMaxIndexDigits = 6;

// A card line for a message: without the carriage return of a CR-LF line end.
std::string printable(const std::string& line) {
    const size_t end = line.find_last_not_of("\r\n");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

}  // namespace

engine::RefVector<TrumpData> TrumpModel::orderedDeck() {
    engine::RefVector<TrumpData> deck;
    for (int value = 1; value <= 13; ++value) {
        for (int suit : kSuitOrder) deck.pushBack(TrumpData::create(suit, value, true));
    }
    return deck;
}

int TrumpModel::deckIndex(int suit, int value) {
    // The 7 of suit 0 gives 4 * 6 + 1 = 25. A suit outside 0 to 3 makes at() throw.
    return 4 * (value - 1) + kSuitPlace.at(static_cast<size_t>(suit));
}

std::string TrumpModel::dealFileName(int number) {
    char name[64];
    std::snprintf(name, sizeof name, "winablegames/solitaire%d.txt", number);
    return name;
}

int TrumpModel::getRandom(int n) {
    return GameRandom::below(n);
}

engine::RefVector<TrumpData> TrumpModel::dealFull() {
    error.clear();
    number = 0;
    auto deck = orderedDeck();
    if (GameData::getInstance()->getGameType() == GameData::GameType::Normal) {
        return dealNumbered(deck);
    }
    return dealFromFile(deck);
}

// A fresh random deal is the deal of a number: the one asked for, else one drawn from the
// run's generator.
engine::RefVector<TrumpData> TrumpModel::dealNumbered(const engine::RefVector<TrumpData>& deck) {
    // A reference, so that the reset to 0 below uses the request up: the next normal deal is
    // random again unless a number is asked for anew. 0 is outside the valid range and so stands
    // for no request.
    long& asked = GameData::getInstance()->nextDealNumber;
    number = DealNumber::isValid(asked) ? asked : DealNumber::draw();
    asked = 0;
    engine::RefVector<TrumpData> deal;
    for (int index : DealNumber::cards(number)) deal.pushBack(deck.at(static_cast<size_t>(index)));
    return deal;
}

int TrumpModel::dailyFileNumber() {
    return GameData::getInstance()->getDayOfYear() - 91;
}

bool TrumpModel::checkDealFile(const std::string& fileName, std::string& problem) {
    if (!engine::FileUtils::getInstance()->isFileExist(fileName)) {
        problem = fileName + ": missing";
        return false;
    }
    // pickCards() writes its reason into a member, so this static check needs a model of its own
    // to hold it.
    TrumpModel probe;
    std::vector<std::string> lines;
    probe.readFile(fileName, lines);
    std::vector<int> indices;
    if (probe.pickCards(lines, indices)) return true;
    problem = fileName + ": " + probe.error;
    return false;
}

// The date formula must stay the same as in dailyFileNumber(), or the calendar would check one
// file and the game deal another.
int TrumpModel::fileNumber() {
    GameData* data = GameData::getInstance();
    if (data->getGameType() == GameData::GameType::Online) return data->getMap();
    return data->getDayOfYear() - 91;
}

engine::RefVector<TrumpData> TrumpModel::dealFromFile(const engine::RefVector<TrumpData>& deck) {
    const std::string fileName = dealFileName(fileNumber());
    // Asked before reading, so that the reason says the file is missing rather than that it has 0
    // card lines.
    if (!engine::FileUtils::getInstance()->isFileExist(fileName)) return fail(fileName, "missing");
    std::vector<std::string> lines;
    readFile(fileName, lines);
    std::vector<int> indices;
    if (!pickCards(lines, indices)) return fail(fileName, error);
    engine::RefVector<TrumpData> deal;
    // pickCards() has already held every index to 0 to 51, so at() stays within the deck.
    for (int index : indices) deal.pushBack(deck.at(index));
    return deal;
}

// A deal must name every card exactly once; anything else would lay out a table with
// missing or doubled cards.
bool TrumpModel::pickCards(const std::vector<std::string>& lines, std::vector<int>& indices) {
    // Lines beyond the first 52 are allowed and ignored.
    if (lines.size() < kDeckSize) {
        error =
            std::to_string(lines.size()) + " card lines, " + std::to_string(kDeckSize) + " needed";
        return false;
    }
    // 52 indices, all in range and none repeated, must cover the whole deck, so no separate search
    // for missing cards is needed.
    std::array<bool, kDeckSize> seen{};
    for (int j = 0; j < kDeckSize; ++j) {
        const int index = leadingIndex(lines[j]);
        const std::string where = "card line " + std::to_string(j + 1) + ": ";
        if (index < 0 || index >= kDeckSize) {
            error = where + "no card index 0 to 51 in \"" + printable(lines[j]) + "\"";
            return false;
        }
        if (seen[index]) {
            error = where + "card " + std::to_string(index) + " is dealt twice";
            return false;
        }
        seen[index] = true;
        indices.push_back(index);
    }
    return true;
}

engine::RefVector<TrumpData> TrumpModel::fail(const std::string& fileName,
                                              const std::string& reason) {
    // reason may be the member error itself, passed by reference from dealFromFile(). The right
    // side is built in full before the assignment, so the old text is still there to be read.
    error = fileName + ": " + reason;
    engine::logError(kTag, "unusable deal file %s", error.c_str());
    return {};
}

int TrumpModel::leadingIndex(const std::string& line) {
    size_t pos = line.find_first_not_of(" \t");
    // A sign or a letter in first place counts as no number; text after the digits is ignored, so
    // "12 x" gives 12.
    if (pos == std::string::npos || line[pos] < '0' || line[pos] > '9') return -1;
    int value = 0;
    for (int digits = 0; pos < line.size() && line[pos] >= '0' && line[pos] <= '9'; ++pos) {
        // A seventh digit gives 52, which pickCards() refuses like any other index out of range.
        // Leading zeros count as digits too.
        if (++digits > kMaxIndexDigits) return kDeckSize;  // far out of range
        value = value * 10 + (line[pos] - '0');
    }
    return value;
}

void TrumpModel::readFile(const std::string& fileName, std::vector<std::string>& lines) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(fileName);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // A carriage return counts towards the two characters: a one-digit line with a CR-LF end
        // is kept, the same line with a bare line feed is dropped.
        if (end - start >= 2) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}
