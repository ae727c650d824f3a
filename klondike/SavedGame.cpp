/*
 * Turns a kept game into JSON text and back, and moves that text to and from one file per kind.
 * fromJson parses the text twice, once for types and structure and once for the exact digits of
 * coordinates, then settles the version and kind before the settings, counters, deal and cards are
 * read. The first reader to fail puts its reason in error and ends the reading. Types and ranges
 * are checked here, not whether the cards make a playable table. load sets a refused file aside,
 * so the next start does not meet it again.
 */
#include "klondike/SavedGame.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cards/DealNumber.h"
#include "engine/files/JsonText.h"
#include "engine/files/RegularFile.h"
#include "engine/log/Log.h"
#include "engine/storage/UserDefault.h"

namespace {

constexpr const char* kTag = "savedgame";
constexpr int kKlondikeCards = 52;
constexpr int kSpiderCards = 104;
// A pile number read from the file later picks a row of the table, so these must not exceed the
// pile counts of the two view models.
constexpr int kKlondikePiles = 16;
constexpr int kSpiderPiles = 23;
// Far beyond any place on the table, yet small enough that no card can be lost to infinity.
constexpr double kFarestPoint = 10000;
// A whole year of play; a longer clock is not one the game can have written.
constexpr double kLongestClock = 366.0 * 24 * 3600;

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;
using Value = rapidjson::Value;

// The keys are repeated as plain text in the readers, so one changed on this side alone makes new
// files unreadable.
void writeInt(Writer& w, const char* key, int value) {
    w.Key(key);
    w.Int(value);
}

bool readInt(const Value& object, const char* key, int low, int high, int& out,
             std::string& error) {
    auto found = object.FindMember(key);
    // IsInt refuses fractions, numbers written as 5.0 and values that do not fit an int, so the
    // range test below works on the number as written.
    if (found == object.MemberEnd() || !found->value.IsInt()) {
        error = std::string("no whole number '") + key + "'";
        return false;
    }
    out = found->value.GetInt();
    // Both bounds are allowed values. `out` has been overwritten by now even when the test fails,
    // so a caller must drop what it was filling.
    if (out < low || out > high) {
        error = std::string("'") + key + "' is " + std::to_string(out) + ", outside " +
                std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    return true;
}

bool isOneOf(int value, std::initializer_list<int> allowed) {
    for (int a : allowed)
        if (value == a) return true;
    return false;
}

bool readPlace(const Value& v, int piles, SavedGame::Place& out) {
    // Indexes the array unchecked: callers first make sure of its size, 3 for a card's present
    // place and 5 for an undo step.
    if (!v[0].IsInt() || !v[1].IsInt() || !v[2].IsBool()) return false;
    out.pile = v[0].GetInt();
    out.place = v[1].GetInt();
    out.down = v[2].GetBool();
    // The place is held to the larger deck for both kinds; the pile has its kind's own limit.
    return out.pile >= 0 && out.pile < piles && out.place >= 0 && out.place < kSpiderCards;
}

// A number from a string of its digits, read exactly: the JSON reader's quick mode can land a
// step away from the double written, and its exact mode can be led astray by hostile digits.
// The clock is kept as such a string; the coordinates are numbers, whose digits come from the
// document parsed a second time with numbers kept as text.
bool readExact(const Value& digits, double& out) {
    if (!digits.IsString()) return false;
    const char* begin = digits.GetString();
    const char* end = begin + digits.GetStringLength();
    // from_chars ignores the locale and skips no leading spaces. Asking that it stop at the end
    // refuses text with a tail, such as "12.5x", and an empty string fails as no number.
    auto [stop, failure] = std::from_chars(begin, end, out);
    return failure == std::errc() && stop == end;
}

// `v` is the step as parsed, `digits` the same step with its numbers as text.
bool readStep(const Value& v, const Value& digits, int piles, SavedGame::Step& out) {
    // The size is tested before readPlace touches the elements, and the test must stay in front.
    if (!v.IsArray() || v.Size() != 5 || !readPlace(v, piles, out.at)) return false;
    // In `digits` a number and a quoted string look alike, so only the first document can tell
    // that the file holds real numbers here.
    if (!v[3].IsNumber() || !v[4].IsNumber()) return false;
    if (!readExact(digits[3], out.x) || !readExact(digits[4], out.y)) return false;
    return std::isfinite(out.x) && std::isfinite(out.y) && std::fabs(out.x) < kFarestPoint &&
           std::fabs(out.y) < kFarestPoint;
}

bool readCard(const Value& v, const Value& digits, int piles, SavedGame::Card& out,
              std::string& error) {
    if (!v.IsObject()) {
        error = "a card is not an object";
        return false;
    }
    auto now = v.FindMember("now");
    auto history = v.FindMember("history");
    if (!readInt(v, "suit", 0, 3, out.suit, error) ||
        !readInt(v, "value", 1, 13, out.value, error)) {
        return false;
    }
    // The same three values open each undo step, but there the position on screen follows them in
    // one flat array.
    if (now == v.MemberEnd() || !now->value.IsArray() || now->value.Size() != 3 ||
        !readPlace(now->value, piles, out.now)) {
        error = "a card has no place on the table";
        return false;
    }
    if (history == v.MemberEnd() || !history->value.IsArray()) {
        error = "a card has no undo history";
        return false;
    }
    // Not tested for absence: the same text was parsed both times, and the first document has just
    // shown the member to be there. Were the key given twice, both lookups would find the first.
    const Value& stepDigits = digits.FindMember("history")->value;
    for (rapidjson::SizeType i = 0; i < history->value.Size(); ++i) {
        SavedGame::Step read;
        if (!readStep(history->value[i], stepDigits[i], piles, read)) {
            error = "a card's undo history holds a step that is not a place on the table";
            return false;
        }
        out.history.push_back(read);
    }
    return true;
}

bool readSettings(const Value& d, SavedGame& game, std::string& error) {
    if (!readInt(d, "gameType", 0, 2, game.gameType, error) ||
        !readInt(d, "dropCount", 1, 3, game.dropCount, error) ||
        !readInt(d, "scoringType", 0, 2, game.scoringType, error) ||
        !readInt(d, "suits", 1, 4, game.suits, error)) {
        return false;
    }
    // The ranges above still let through a draw count of 2 and a suit count of 3.
    if (!isOneOf(game.dropCount, {1, 3}) || !isOneOf(game.suits, {1, 2, 4})) {
        error = "a draw count or suit count the game does not offer";
        return false;
    }
    const bool daily = game.gameType == 2;
    // For game type 2 each part of the date must lie in its range; for the others the range
    // shrinks to 0 to 0, so a date left on such a game is refused.
    if (!readInt(d, "dailyYear", daily ? 1 : 0, daily ? 9999 : 0, game.dailyYear, error) ||
        !readInt(d, "dailyMonth", daily ? 1 : 0, daily ? 12 : 0, game.dailyMonth, error) ||
        !readInt(d, "dailyDay", daily ? 1 : 0, daily ? 31 : 0, game.dailyDay, error)) {
        return false;
    }
    return true;
}

bool readCounters(const Value& d, SavedGame& game, std::string& error) {
    // 2^30 is about half of what an int holds, which leaves counters read from a file ample room
    // to grow before they overflow.
    constexpr int kMost = 1 << 30;
    if (!readInt(d, "score", -kMost, kMost, game.score, error) ||
        !readInt(d, "moves", 1, kMost, game.moves, error) ||
        !readInt(d, "penalty", -kMost, 0, game.penalty, error)) {
        return false;
    }
    // The clock is written as text in its shortest exact form, so that it reads back to the
    // very value written without the JSON reader's exact-number mode, which hostile digits
    // can lead astray.
    auto clock = d.FindMember("timePlay");
    if (clock == d.MemberEnd() || !clock->value.IsString()) {
        error = "no clock";
        return false;
    }
    if (!readExact(clock->value, game.timePlay)) {
        error = "a clock that is not a number";
        return false;
    }
    // from_chars also accepts "nan" and "inf". A NaN is neither below 0 nor above the limit and
    // would pass both comparisons, hence the separate test for a finite value.
    if (!std::isfinite(game.timePlay) || game.timePlay < 0 || game.timePlay > kLongestClock) {
        error = "a clock the game cannot have";
        return false;
    }
    return true;
}

// Files written before deal numbers have none: the game then resumes without one.
bool readDeal(const Value& d, SavedGame& game, std::string& error) {
    auto winnable = d.FindMember("winnable");
    if (winnable != d.MemberEnd()) {
        if (!winnable->value.IsBool()) {
            error = "a winnable mark that is neither true nor false";
            return false;
        }
        game.winnable = winnable->value.GetBool();
    }
    if (!d.HasMember("dealNumber")) {
        // Without a number the game is accepted only if the mark is absent or false, since the
        // mark speaks of a numbered deal.
        if (!game.winnable) return true;
        error = "a winnable mark without a deal number";
        return false;
    }
    // Needs game.kind, which fromJson sets before it calls the readers.
    if (game.kind != SavedGame::Kind::Klondike) {
        error = "a deal number on a Spider game";
        return false;
    }
    // Read through an int, so DealNumber::kLast has to fit one.
    int number = 0;
    if (!readInt(d, "dealNumber", static_cast<int>(DealNumber::kFirst),
                 static_cast<int>(DealNumber::kLast), number, error)) {
        return false;
    }
    game.dealNumber = number;
    return true;
}

bool readCards(const Value& d, const Value& digits, SavedGame& game, std::string& error) {
    auto cards = d.FindMember("cards");
    const int count = game.kind == SavedGame::Kind::Klondike ? kKlondikeCards : kSpiderCards;
    const int piles = game.kind == SavedGame::Kind::Klondike ? kKlondikePiles : kSpiderPiles;
    // The count must be exact: layOut pairs the model's cards with these by index, and one too few
    // would send it past the end.
    if (cards == d.MemberEnd() || !cards->value.IsArray() ||
        cards->value.Size() != static_cast<rapidjson::SizeType>(count)) {
        error = "not " + std::to_string(count) + " cards";
        return false;
    }
    // Both card arrays have the same length and order, so one index serves for the two documents.
    const Value& cardDigits = digits.FindMember("cards")->value;
    for (rapidjson::SizeType i = 0; i < cards->value.Size(); ++i) {
        SavedGame::Card card;
        if (!readCard(cards->value[i], cardDigits[i], piles, card, error)) return false;
        game.cards.push_back(std::move(card));
    }
    // Every card records every move, so the histories are as long as one another.
    for (const SavedGame::Card& card : game.cards) {
        // KlondikeAdvisor takes the first card's history as the number of moves for the whole
        // table, which holds only while they are equal.
        if (card.history.size() != game.cards.front().history.size()) {
            error = "the cards' undo histories differ in length";
            return false;
        }
    }
    return true;
}

// Writes bare values into an array the caller has opened, in the order readPlace expects. A step
// at place 2 of pile 3, face up, starts 3, 2, false and then gets its x and y.
void writePlace(Writer& w, const SavedGame::Place& p) {
    w.Int(p.pile);
    w.Int(p.place);
    w.Bool(p.down);
}

}  // namespace

// The word serves both as the "game" value and as the start of the file name, so changing it cuts
// off games already kept.
const char* SavedGame::kindName(Kind kind) {
    return kind == Kind::Klondike ? "klondike" : "spider";
}

std::string SavedGame::path(Kind kind) {
    return engine::UserDefault::getStoreDirectory() + "/" + kindName(kind) + "-game.json";
}

std::string SavedGame::toJson() const {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    writeInt(w, "version", kVersion);
    w.Key("game");
    w.String(kindName(kind));
    writeInt(w, "gameType", gameType);
    writeInt(w, "dropCount", dropCount);
    writeInt(w, "scoringType", scoringType);
    writeInt(w, "suits", suits);
    writeInt(w, "dailyYear", dailyYear);
    writeInt(w, "dailyMonth", dailyMonth);
    writeInt(w, "dailyDay", dailyDay);
    writeInt(w, "score", score);
    writeInt(w, "moves", moves);
    writeInt(w, "penalty", penalty);
    w.Key("timePlay");
    // The shortest exact form of a double takes at most 24 characters, so 32 are enough. to_chars
    // adds no terminating zero, which is why the length is passed along.
    char clockText[32];
    auto written = std::to_chars(clockText, clockText + sizeof clockText, timePlay);
    w.String(clockText, static_cast<rapidjson::SizeType>(written.ptr - clockText));
    // A deal number of 0 means none, and both keys are then left out: readDeal refuses a number
    // below its range, and a true mark without a number.
    if (dealNumber > 0) {
        w.Key("dealNumber");
        w.Int64(dealNumber);
        w.Key("winnable");
        w.Bool(winnable);
    }
    w.Key("cards");
    w.StartArray();
    for (const Card& card : cards) {
        w.StartObject();
        writeInt(w, "suit", card.suit);
        writeInt(w, "value", card.value);
        w.Key("now");
        w.StartArray();
        writePlace(w, card.now);
        w.EndArray();
        w.Key("history");
        w.StartArray();
        for (const Step& step : card.history) {
            w.StartArray();
            writePlace(w, step.at);
            w.Double(step.x);
            w.Double(step.y);
            w.EndArray();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::optional<SavedGame> SavedGame::fromJson(const std::string& text, std::string& error) {
    rapidjson::Document d;
    std::string problem;
    if (!engine::JsonText::parse(text, d, problem) || !d.IsObject()) {
        error = "not a JSON object";
        if (!problem.empty()) error += " (" + problem + ")";
        return std::nullopt;
    }
    // The same text with every number kept as its digits, for the coordinates; it parses
    // alike, so its arrays and members stand where the first document's do.
    rapidjson::Document digits;
    if (!engine::JsonText::parse<rapidjson::kParseNumbersAsStringsFlag>(text, digits, problem)) {
        error = "not a JSON object (" + problem + ")";
        return std::nullopt;
    }
    int version = 0;
    // Low and high are the same, so one version alone is accepted. Being tested first, a file in
    // another format is refused for its version rather than for some field it lacks.
    if (!readInt(d, "version", kVersion, kVersion, version, error)) return std::nullopt;
    SavedGame game;
    // Through a const view, as the readers above: clang finds comparing the document's
    // own member iterators ambiguous in C++20.
    const rapidjson::Value& root = d;
    auto kind = root.FindMember("game");
    if (kind == root.MemberEnd() || !kind->value.IsString()) {
        error = "no kind of game";
        return std::nullopt;
    }
    const std::string name = kind->value.GetString();
    if (name == kindName(Kind::Klondike)) {
        game.kind = Kind::Klondike;
    } else if (name == kindName(Kind::Spider)) {
        game.kind = Kind::Spider;
    } else {
        error = "a game of an unknown kind '" + name + "'";
        return std::nullopt;
    }
    // The kind has to be known by now: readDeal allows a number for Klondike only, and readCards
    // takes its card and pile counts from it. The chain ends at the first failure, so error keeps
    // that reader's reason.
    if (!readSettings(d, game, error) || !readCounters(d, game, error) ||
        !readDeal(d, game, error) || !readCards(d, digits, game, error)) {
        return std::nullopt;
    }
    return game;
}

// GameKeeper does not look at the result: after a failure play goes on, and the next rest writes
// the game again.
bool SavedGame::write() const {
    if (engine::UserDefault::writeFileDurably(path(kind), toJson())) return true;
    engine::logError(kTag, "could not keep the game in %s: %s", path(kind).c_str(),
                     std::strerror(errno));
    return false;
}

std::optional<SavedGame> SavedGame::load(Kind kind) {
    // A kept game is a few kilobytes; a file far larger is no kept game.
    constexpr std::size_t kMaxBytes = 16 << 20;
    std::string text;
    engine::RegularFile::Result read = engine::RegularFile::read(path(kind), kMaxBytes, text);
    // The usual case of no game kept, so it passes without a word in the log.
    if (read.status == engine::RegularFile::Status::Missing) return std::nullopt;
    if (read.status == engine::RegularFile::Status::TooLarge) {
        // Set aside without being parsed.
        setAside(kind, read.reason(kMaxBytes));
        return std::nullopt;
    }
    if (!read.ok()) {
        // Not damaged, only not readable now (or not a file at all): left as it is.
        engine::logWarning(kTag, "could not read the kept game %s: %s", path(kind).c_str(),
                           read.reason(kMaxBytes).c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<SavedGame> game = fromJson(text, error);
    // The text may be sound and still lie under the wrong name, as when one kind's file was copied
    // over the other's. Resuming it would put its cards on the wrong table.
    if (game && game->kind != kind) {
        error =
            std::string("a ") + kindName(game->kind) + " game in the " + kindName(kind) + " file";
        game.reset();
    }
    // A parse error and a wrong kind both arrive here with their reason in error, and the caller
    // just gets no game.
    if (!game) setAside(kind, error);
    return game;
}

void SavedGame::setAside(Kind kind, const std::string& reason) {
    const std::string file = path(kind);
    const std::string aside = engine::UserDefault::setFileAside(file);
    // An empty name means the file could not be moved. It is deleted then, as it would otherwise
    // be refused again at each load.
    if (aside.empty()) {
        engine::logWarning(kTag, "the kept game %s cannot be played (%s) nor set aside; removed it",
                           file.c_str(), reason.c_str());
        std::remove(file.c_str());
        return;
    }
    engine::logWarning(kTag, "the kept game %s cannot be played (%s); kept it as %s and dealt anew",
                       file.c_str(), reason.c_str(), aside.c_str());
}

void SavedGame::remove(Kind kind) {
    // The result is ignored because a missing file is no trouble: takeOverSlot calls this whether
    // or not a game was kept.
    std::remove(path(kind).c_str());
}
