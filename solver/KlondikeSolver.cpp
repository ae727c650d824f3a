#include "KlondikeSolver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <functional>

#include "Card.h"
#include "TranspositionTable.h"

// How the search stays small, and why each cut never loses a win:
//
// Stock. Stock and waste are one cycle of cards in drawing order with a cursor: the cards
// before it are drawn (the last `v` of them visible in pile 11), the others still in the
// stock. Draws touch nothing else on the table, so any winning line can be reordered to
// draw only right before it plays from the waste. The search therefore never stops on a
// bare draw: one move jumps straight to each waste card that taps of the stock (with
// turn-overs) can bring to the top of pile 11, and plays it. Of two ways to the same
// cursor, the one leaving more cards visible is kept: it can do all the other can.
//
// Safe foundation moves. A card goes up at once when no card could still need to lie on
// it: strictly, when the two cards of the other colour one lower and the card of the twin
// suit two lower are up; loosely, one step further down each (see isSafeToFoundation).
// In draw three a waste card is not sent up by itself, since taking it out of the cycle
// shifts which cards later taps bring up.
//
// Run tops (`runTopsUp`). Take a card X that fits its foundation and lies on a face-up
// card Y, at a table where no card is worth bringing onto X or onto a card under X in its
// foundation (the test that lets foundation cards come back down, below). Then X goes up
// and nothing else is tried there. A winning line L from the table stays winning with X
// sent up first: its moves of runs with X on top move the same runs without X (a move
// of X alone is dropped); right before L first puts a card onto X or brings down a card
// under it, X comes back down onto the card it lies on in L then (a top: in L only X
// lies on it); L's own move of X up is dropped. So the line from the new table is no
// longer, and it has one card less on the table. Count lines by length, then by cards on
// the table: every cut still leaves a move to a table won in fewer moves, or as few with
// fewer cards, and the search stays complete. X comes back down only once it is wanted,
// by the same rule as any foundation card.
//
// Every run top up, with parkings (`parkTops`, replacing the rule above). Every card that
// fits its foundation and lies on a face-up card goes up at once, with the safe ones. The
// tables before and after are one move apart both ways (the card can come back onto the
// card it lay on: a run holds only fitting cards), so either is won when the other is.
// Bringing a foundation card down onto a column would now only send it straight back up, so
// no move does that alone; instead a move may start with a parking: foundation cards
// brought down, each the top of its foundation then and onto a column's top card then (one
// there or one brought down before it), and end with a card of the table or the waste
// landing on the last of them. Every way to bring a card down is made, the cards above it
// in its foundation and the cards under it coming down first (addParkings). Complete: take
// a winning line L and call the cards that L has on the table and the search has up
// "parked"; they lie only on top cards of the search's columns or on each other. Follow L:
// a move that neither moves, lands on nor needs a parked card is made as it stands (a run
// takes the parked cards on it along); a move of parked cards alone (brought down, moved
// on, sent up) is dropped, they stay parked; a move landing on a parked card P becomes the
// parking of P, of the parked cards P lies on and of those above each in its foundation,
// each onto the card it lies on in L then, highest card first; run tops that the autoplay
// sends up are parked in turn (safe cards keep their own proof: the line is changed as
// above). So from every table the search comes to, a line of its own moves wins in no more
// moves than L makes besides bringing foundation cards down, and the search stays complete.
// The other cuts are tested on the table before the parking: the cards brought down change
// none of them but whether the card under a moving run still goes up (tested after) and
// whether a waste card is worth landing in draw one or a king worth waiting for, and those
// they can only make rarer. A move list cut short (more moves than a list holds, or more
// cards in one parking than a move holds) turns a lost verdict into an unknown one.
//
// Dead ends (`deadEnds`). Some tables are lost however the play goes, and the search
// stops at them. Facts about what may happen from the table on, which once true stay
// true: exposed(X), X has lain on top of its pile; moved(W), W has left the card under
// it (a bottom card: its place); there(X), a stock or waste card X has been on top of
// the waste; up(X), X has gone up. A fact holds only after its condition held:
// - exposed(X), X in a column and not on top: moved(W) for the card W lying on X. Until
//   W leaves, W stays directly on X (piles change at their tops, runs move whole).
// - moved(W): up(W), or W heads a run (a card lower down would carry W along, still on
//   its card). Heading a run needs W face up (now, or once exposed) and, on top of a
//   pile, a card P one higher of the other colour. If P is up now: P and every card
//   above it in its foundation come down first, each onto a card that is up now, there
//   or exposed, or a king into an empty column. If P is in the stock or waste: landed(P),
//   P has lain in a column; it needs there(P) (also to go up and come back down), and P
//   on a card by the same rules as W, or a king in an empty column.
//   If P is in a column: exposed(P), and P is not a card that stays under W until W
//   moves: the card directly under W, or one under W with no face-up card between
//   (nothing between them can leave first). A king needs an empty column: one empty
//   now, or the column of a bottom card that has moved.
// - there(X): always, in draw one. In draw three taking the top card of the waste shifts
//   the cards after it in the cycle one place down, and the taps of a pass then reach
//   the same cards as without it. So X gets there in this pass where the taps reach it
//   or under the visible cards; in a later pass when its place in the cycle (from 0, the
//   cards before it that have left taken out) is 3k + 2 or the last; else only once the
//   card after it has left from above it. A card leaves only from there, to its
//   foundation or onto a card.
// - up(X): up for the card below X in its suit, and exposed(X) or there(X).
// The facts that follow from the table by these rules include every fact that any line
// from it makes true (along the line, each fact's condition held before the fact did).
// A won line sends every card up, so a table from which some up(X) does not follow is
// lost. The search looks after each move that covers a card, not after foundation moves:
// these make a dead end only when the card sent up was the one place for another.
//
// Moves that only prepare. Some moves help only through a later move that uses them:
// emptying a column (only a king coming in uses it); moving a run off a face-up card onto
// that card's twin (the card going up, or the twin of the run's head coming onto it);
// taking a foundation card back down, or in draw one a waste card onto a column (a card
// one lower of the other colour coming onto it; the waste card itself could go anywhere
// else straight from the waste); sending up a card that is not safe to send (the next
// card of its suit following, a use of the card it uncovers or of the column it
// empties; unless it turns up a face-down card). Such a move commutes with everything
// between it and its use, so a winning line can be reordered to make it right before its
// use, and the search makes it only when a use is possible at once. Whether a card
// coming onto another is itself worth it is followed down the ladder: cards that wait
// anywhere (a foundation, at any depth, or the waste in draw one) count only as steps
// towards a tableau move that is worth it in itself. A foundation card is a step also
// when a card under it in its foundation is one: that card can only come down after it
// (so a waste card may come down to take a foundation card whose leaving frees another).
//
// Twin swaps. Moving a run off a card onto its twin, only for the twin of the run's head
// to come onto the card, ends with the two runs on the two twins the other way round
// from simply putting that head's twin onto the free twin. Tables that differ only so
// are alike: every move on one has its mirror on the other, until one of the two twins
// itself goes up, and one move then makes the tables equal. So such a run move is made
// only for the card under it to go up; and a card that could go onto either of two free
// twins goes onto the first only. (That extra move carries a run from a twin to its twin;
// counting lines without such moves, every cut still leaves a move to a table that is
// won in fewer, so the search stays complete.)
//
// Transpositions. Searched states are remembered by a fingerprint of the canonical
// table: columns as a multiset (a column is named by its deal slot only while it still
// holds face-down cards), the set of cards gone from the stock cycle, the cursor and the
// visible count (draw three only, see keyOf). Foundations follow from the rest.

namespace solver {

const char* verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Won:
            return "won";
        case Verdict::Lost:
            return "lost";
        case Verdict::Unknown:
            break;
    }
    return "unknown";
}

namespace {

using Key = TranspositionTable::Key;
// Budgets and reported times are the solving thread's own CPU time, so that solves running
// side by side on a busy machine still get and report their full share.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

constexpr int kMaxColumn = 20;
constexpr int kMaxCycle = 24;
constexpr int kMaxMoves = 256;
constexpr uint64_t kKingsMask = uint64_t{0xf} << 48;
constexpr uint32_t kRootState = UINT32_MAX;
constexpr uint64_t kAllCards = (uint64_t{1} << kCardCount) - 1;

// kSuitUpTo[suit][v]: the cards of the suit from its ace to v.
struct SuitMasks {
    uint64_t upTo[kSuitCount][kKing + 1] = {};
    constexpr SuitMasks() {
        for (int suit = 0; suit < kSuitCount; ++suit) {
            for (int v = 1; v <= kKing; ++v)
                upTo[suit][v] = upTo[suit][v - 1] | uint64_t{1} << cardIndex(v, suit);
        }
    }
    constexpr const uint64_t* operator[](int suit) const { return upTo[suit]; }
};
constexpr SuitMasks kSuitUpTo;

struct Column {
    uint8_t down = 0;
    uint8_t up = 0;
    uint8_t cards[kMaxColumn] = {};

    int size() const { return down + up; }
    int top() const { return cards[down + up - 1]; }
};

struct State {
    Column column[kColumnCount];
    uint8_t foundation[kSuitCount] = {};
    // The stock cycle in drawing order: cycle[0..drawn) is the waste (pile 13, then pile
    // 11), cycle[drawn..size) the stock from its top down.
    uint8_t cycle[kMaxCycle] = {};
    uint8_t size = 0;
    uint8_t drawn = 0;
    uint8_t visible = 0;
    uint32_t gone = 0;  // one bit per place of the first cycle whose card has left it
    Key columnKey[kColumnCount];
};

enum class MoveKind : uint8_t {
    ColumnToColumn,
    ColumnToFoundation,
    WasteToColumn,
    WasteToFoundation,
    FoundationToColumn
};

// The foundation cards a move brings down first (see parkTops): for each, in order, the
// suit whose top card comes down and the column it goes onto, five bits, twelve a word.
struct ParkSteps {
    static constexpr int kPerWord = 12;
    uint64_t word[2] = {};

    ParkSteps with(int i, int suit, int column) const {
        ParkSteps next = *this;
        next.word[i / kPerWord] |= static_cast<uint64_t>(suit | column << 2)
                                   << (5 * (i % kPerWord));
        return next;
    }
    int suit(int i) const {
        return static_cast<int>(word[i / kPerWord] >> (5 * (i % kPerWord)) & 3);
    }
    int column(int i) const {
        return static_cast<int>(word[i / kPerWord] >> (5 * (i % kPerWord) + 2) & 7);
    }
};

struct Move {
    MoveKind kind;
    uint8_t from;     // column, or suit for a foundation card
    uint8_t to;       // column (foundation moves go to the card's own suit)
    uint8_t count;    // cards of a column run
    uint8_t drawn;    // waste moves: the cursor that puts the card on top of pile 11
    uint8_t visible;  // waste moves: cards visible in pile 11 there
    int16_t score;    // move ordering, higher first
    // Foundation cards brought down first (see parkTops).
    uint8_t parks = 0;
    ParkSteps parkSteps = {};
};

constexpr int kMaxParks = 2 * ParkSteps::kPerWord;

// A card that may land on a foundation card brought down (see parkTops), and how: from
// the waste at a cursor, or from a column at a place (the run on it grows by the cards
// brought down onto it), leaving `under`, which must then still go up (-1: no such test).
struct Lander {
    MoveKind kind;
    uint8_t from;
    uint8_t place;
    uint8_t drawn;
    uint8_t visible;
    int8_t under;
    int16_t score;
};

struct Reach {
    int count = 0;
    uint8_t drawn[kMaxCycle + 1];
    uint8_t visible[kMaxCycle + 1];
    uint8_t taps[kMaxCycle + 1];
    uint64_t cards = 0;
};

struct Frame {
    uint32_t state;  // where its state is kept (see Search::stateAt)
    Key key;
    uint32_t begin;
    uint32_t end;
    uint32_t next;
};

uint64_t mixA(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

uint64_t mixB(uint64_t z) {
    z ^= z >> 33;
    z *= 0xff51afd7ed558ccdULL;
    z ^= z >> 33;
    z *= 0xc4ceb9fe1a85ec53ULL;
    return z ^ (z >> 33);
}

// Column keys start as sums of random words, one per (place, card) and one per (deal
// slot, face-down count), so a key costs one addition per face-up card.
struct ColumnWords {
    Key place[kMaxColumn][kCardCount];
    Key base[kColumnCount + 1][kMaxColumn + 1];

    ColumnWords() {
        uint64_t seed = 0x51ed270b27fd5f1dULL;
        auto next = [&] {
            seed += 0x9e3779b97f4a7c15ULL;
            return mixB(mixA(seed));
        };
        for (auto& row : place) {
            for (Key& key : row) key = {next(), next()};
        }
        for (auto& row : base) {
            for (Key& key : row) key = {next(), next()};
        }
    }
};

const ColumnWords& columnWords() {
    static const ColumnWords words;
    return words;
}

Key keyOfColumn(const Column& column, int slot) {
    // Face-down cards are known from the deal slot and their count; once none is left the
    // slot no longer matters, which makes mirrored tables one state.
    const ColumnWords& words = columnWords();
    Key key = words.base[column.down > 0 ? slot : kColumnCount][column.down];
    for (int j = column.down; j < column.size(); ++j) {
        const Key& word = words.place[j][column.cards[j]];
        key.a += word.a;
        key.b += word.b;
    }
    // The table's key adds the column keys up, so each must be a non-linear function of
    // its column: otherwise a card at the same height in another column would sum alike.
    return {mixA(key.a), mixB(key.b)};
}

bool fitsFoundation(const State& s, int card) {
    return s.foundation[cardSuit(card)] == cardValue(card) - 1;
}

void turnUp(Column& column) {
    if (column.up == 0 && column.down > 0) {
        --column.down;
        column.up = 1;
    }
}

// The table's share of the memory cap: the rest is for the stack of the depth-first
// search or the waiting states of the probe, which stay far smaller.
uint64_t tableBudget(const SolverOptions& options) {
    return options.maxBytes - options.maxBytes / 16;
}

class Search {
  public:
    Search(const SolverOptions& options, const KlondikePosition& position);
    SolverResult run();

  private:
    bool drawThree() const { return options_.drawCount == 3; }
    bool isSafeToFoundation(const State& s, int card) const;
    uint64_t memoryBytes() const { return table_.bytesOfNextInsert() + workBytes_; }
    Key keyOf(const State& s) const;
    void refresh(State& s, int column) const {
        s.columnKey[column] = keyOfColumn(s.column[column], column);
    }

    bool provedLost(const State& s) const;
    bool mayBeDeadEnd(const Move& move) const;
    void computeReach(const State& s, Reach& reach) const;
    void tapTo(State& s, int drawn, int visible, std::vector<KlondikeMove>* line) const;
    int takeWaste(State& s, int drawn, int visible, std::vector<KlondikeMove>* line) const;
    void putOnColumn(State& s, int column, int card) const;
    void apply(State& s, const Move& move, std::vector<KlondikeMove>* line) const;
    void autoplay(State& s, std::vector<KlondikeMove>* line) const;
    void finish(State& s, std::vector<KlondikeMove>* line) const;
    static bool isWon(const State& s);
    int generate(const State& s, Move* out) const;
    bool parking() const { return options_.parkTops && options_.dominance; }
    int addParkings(const State& s, const Lander* landers, uint64_t ready, Move* out,
                    int count) const;
    using Parked = std::function<void(const State&, ParkSteps steps, int parks, int column)>;
    void bringDown(const State& s, int card, ParkSteps steps, int parks, const Parked& done) const;
    void placeDown(const State& s, int card, ParkSteps steps, int parks, const Parked& done) const;
    void applyParks(State& s, const Move& move, std::vector<KlondikeMove>* line) const;
    bool onPath(const Key& key) const;
    std::vector<KlondikeMove> lineFor(const std::vector<Move>& path) const;
    std::vector<Move> depthFirstPath() const;
    void reserveMoves(size_t count) {
        moves_.resize(count);
        children_.resize(count);
        childKeys_.resize(count);
    }
    const State& stateAt(uint32_t at) const { return at == kRootState ? root_ : children_[at]; }
    void makeChild(const State& parent, uint32_t at);
    int expand(const State& parent, uint32_t begin);
    SolverResult runDepthFirst();
    SolverResult runBestFirst();
    SolverResult finishResult(Verdict verdict, SolverResult result);
    void encode(const State& s, std::vector<uint8_t>& out) const;
    void decode(const uint8_t* in, State& s) const;
    static int estimate(const State& s);
    bool outOfBudget();

    SolverOptions options_;
    State initial_;
    uint8_t cyclePlace_[kCardCount] = {};
    TranspositionTable table_;
    std::vector<Frame> frames_;
    std::vector<Move> moves_;      // the frames' move lists, one after the other
    std::vector<State> children_;  // beside each move, the table it leads to
    std::vector<Key> childKeys_;
    State root_;
    uint32_t moveTop_ = 0;  // end of the last frame's list
    uint64_t states_ = 0;
    uint64_t workBytes_ = 0;  // memory besides the table: stack and move lists, or waiting states
    uint64_t peakBytes_ = 0;
    double start_ = 0;
    // A move list was cut short (too many moves or cards brought down): a search that
    // finds no win then proves nothing.
    mutable bool truncated_ = false;
};

Search::Search(const SolverOptions& options, const KlondikePosition& position)
    : options_(options),
      table_(options.transpositions ? 18 : 1, options.compactTable, tableBudget(options)) {
    for (int c = 0; c < kColumnCount; ++c) {
        Column& column = initial_.column[c];
        for (int card : position.faceDown[c])
            column.cards[column.down++] = static_cast<uint8_t>(card);
        for (int card : position.faceUp[c])
            column.cards[column.down + column.up++] = static_cast<uint8_t>(card);
        refresh(initial_, c);
    }
    for (int suit = 0; suit < kSuitCount; ++suit)
        initial_.foundation[suit] = static_cast<uint8_t>(position.foundation[suit]);
    auto append = [&](int card) {
        cyclePlace_[card] = initial_.size;
        initial_.cycle[initial_.size++] = static_cast<uint8_t>(card);
    };
    for (int card : position.coveredWaste) append(card);
    for (int card : position.waste) append(card);
    initial_.drawn = initial_.size;
    initial_.visible = static_cast<uint8_t>(position.waste.size());
    for (auto it = position.stock.rbegin(); it != position.stock.rend(); ++it) append(*it);
}

Key Search::keyOf(const State& s) const {
    // In draw one, while every drawn card is visible, each card of the cycle can be
    // brought to the top from any cursor, and every such play leaves the same kind of
    // cursor again: the cursor does not matter. Either way, cursors that reach the same
    // waste cards with the same cards visible lead to the same moves.
    // In draw three a cursor on a multiple of three (or at the end of the stock, showing no
    // more cards than the last tap of a fresh pass would) reaches exactly the waste cards
    // that a turned-over stock reaches: it is the same as no cursor at all.
    const bool cursorMatters =
        drawThree() ? s.drawn % 3 != 0 && !(s.drawn == s.size && s.visible <= s.size % 3)
                    : s.visible != s.drawn;
    const uint64_t cursor = cursorMatters ? (s.drawn | static_cast<uint64_t>(s.visible) << 8) : 0;
    const uint64_t stock = s.gone | cursor << 24 | uint64_t{1} << 40;
    Key key{mixA(stock), mixB(stock ^ 0x9e3779b97f4a7c15ULL)};
    for (const Key& column : s.columnKey) {
        key.a += column.a;
        key.b += column.b;
    }
    if (key.a == 0 && key.b == 0) key.a = 1;
    return key;
}

// Taps from the present cursor on: through the rest of the stock, one turn-over, and once
// more through the whole stock, after which everything repeats.
// A card X whose foundation takes it goes up at once when no card still needs to lie on
// it. Strict: the cards of the other colour one lower, which alone fit on X, are up, and so
// is X's twin two lower, which alone fits on them. Loose: the other colour's foundations
// are at least two below X and the twin's three. A card C that fits on X and is not up is
// then the next card its foundation takes; of the cards that fit on C, X's own suit is past
// them and the twin's is at most one below, so such a card D is also next for its
// foundation, and every card that fits on D is up. A winning line that puts C on X or D on
// C can send C or D up instead, and nothing it does later needs them on the table: the
// line stays winning with X up.
bool Search::isSafeToFoundation(const State& s, int card) const {
    const int suit = cardSuit(card);
    const int value = cardValue(card);
    if (s.foundation[suit] != value - 1) return false;
    if (value <= 1) return true;
    const int slack = options_.looseSafety ? 1 : 0;
    const int twin = twinSuit(suit);
    for (int other = 0; other < kSuitCount; ++other) {
        if (other == suit) continue;
        const int needed = (other == twin ? value - 2 : value - 1) - slack;
        if (s.foundation[other] < needed) return false;
    }
    return true;
}

void Search::computeReach(const State& s, Reach& reach) const {
    uint8_t best[kMaxCycle + 1] = {};
    uint8_t taps[kMaxCycle + 1] = {};
    int drawn = s.drawn;
    int visible = s.visible;
    int tap = 0;
    auto note = [&] {
        if (visible > best[drawn]) {
            best[drawn] = static_cast<uint8_t>(visible);
            taps[drawn] = static_cast<uint8_t>(tap);
        }
    };
    note();
    bool turned = false;
    while (true) {
        if (drawn == s.size) {
            if (turned) break;
            turned = true;
            drawn = 0;
            visible = 0;
            ++tap;
            continue;
        }
        const int count = drawThree() ? std::min(3, s.size - drawn) : 1;
        drawn += count;
        visible = drawThree() ? count : visible + count;
        ++tap;
        note();
    }
    reach.count = 0;
    reach.cards = 0;
    for (int p = 1; p <= s.size; ++p) {
        if (best[p] == 0) continue;
        reach.drawn[reach.count] = static_cast<uint8_t>(p);
        reach.visible[reach.count] = best[p];
        reach.taps[reach.count] = taps[p];
        ++reach.count;
        reach.cards |= uint64_t{1} << s.cycle[p - 1];
    }
}

void Search::tapTo(State& s, int drawn, int visible, std::vector<KlondikeMove>* line) const {
    int guard = 2 * kMaxCycle + 4;
    while (!(s.drawn == drawn && s.visible == visible) && guard-- > 0) {
        if (s.drawn == s.size) {
            s.drawn = 0;
            s.visible = 0;
            if (line) line->push_back(KlondikeMove::recycle());
            continue;
        }
        const int count = drawThree() ? std::min(3, s.size - s.drawn) : 1;
        s.drawn = static_cast<uint8_t>(s.drawn + count);
        s.visible = static_cast<uint8_t>(drawThree() ? count : s.visible + count);
        if (line) line->push_back(KlondikeMove::draw());
    }
}

int Search::takeWaste(State& s, int drawn, int visible, std::vector<KlondikeMove>* line) const {
    tapTo(s, drawn, visible, line);
    const int place = s.drawn - 1;
    const int card = s.cycle[place];
    std::memmove(s.cycle + place, s.cycle + place + 1, static_cast<size_t>(s.size - place - 1));
    --s.size;
    --s.drawn;
    --s.visible;
    s.gone |= uint32_t{1} << cyclePlace_[card];
    return card;
}

void Search::putOnColumn(State& s, int column, int card) const {
    Column& target = s.column[column];
    target.cards[target.size()] = static_cast<uint8_t>(card);
    ++target.up;
    refresh(s, column);
}

void Search::apply(State& s, const Move& move, std::vector<KlondikeMove>* line) const {
    if (move.parks > 0) applyParks(s, move, line);
    switch (move.kind) {
        case MoveKind::ColumnToColumn: {
            Column& source = s.column[move.from];
            Column& target = s.column[move.to];
            std::memcpy(target.cards + target.size(), source.cards + source.size() - move.count,
                        move.count);
            target.up = static_cast<uint8_t>(target.up + move.count);
            source.up = static_cast<uint8_t>(source.up - move.count);
            turnUp(source);
            refresh(s, move.from);
            refresh(s, move.to);
            if (line) line->push_back(KlondikeMove::move(move.from, move.to, move.count));
            break;
        }
        case MoveKind::ColumnToFoundation: {
            Column& source = s.column[move.from];
            const int card = source.top();
            --source.up;
            turnUp(source);
            refresh(s, move.from);
            ++s.foundation[cardSuit(card)];
            if (line)
                line->push_back(
                    KlondikeMove::move(move.from, kFirstFoundationPile + cardSuit(card), 1));
            break;
        }
        case MoveKind::WasteToColumn: {
            const int card = takeWaste(s, move.drawn, move.visible, line);
            putOnColumn(s, move.to, card);
            if (line) line->push_back(KlondikeMove::move(kWastePile, move.to, 1));
            break;
        }
        case MoveKind::WasteToFoundation: {
            const int card = takeWaste(s, move.drawn, move.visible, line);
            ++s.foundation[cardSuit(card)];
            if (line)
                line->push_back(
                    KlondikeMove::move(kWastePile, kFirstFoundationPile + cardSuit(card), 1));
            break;
        }
        case MoveKind::FoundationToColumn: {
            const int card = cardIndex(s.foundation[move.from], move.from);
            --s.foundation[move.from];
            putOnColumn(s, move.to, card);
            if (line)
                line->push_back(KlondikeMove::move(kFirstFoundationPile + move.from, move.to, 1));
            break;
        }
    }
}

void Search::autoplay(State& s, std::vector<KlondikeMove>* line) const {
    bool changed = true;
    while (changed) {
        changed = false;
        for (int c = 0; c < kColumnCount; ++c) {
            const Column& column = s.column[c];
            if (column.size() == 0) continue;
            const int card = column.top();
            if (s.foundation[cardSuit(card)] + 1 == cardValue(card) &&
                (isSafeToFoundation(s, card) || (parking() && column.up >= 2))) {
                apply(s, Move{MoveKind::ColumnToFoundation, static_cast<uint8_t>(c), 0, 1, 0, 0, 0},
                      line);
                changed = true;
            }
        }
        if (!drawThree() && s.visible > 0 && isSafeToFoundation(s, s.cycle[s.drawn - 1])) {
            apply(s, Move{MoveKind::WasteToFoundation, 0, 0, 1, s.drawn, s.visible, 0}, line);
            changed = true;
        }
    }
}

// With the stock used up and every card face up the game is won: the lowest card left
// always lies on top of its column and is the next one its foundation takes.
void Search::finish(State& s, std::vector<KlondikeMove>* line) const {
    bool changed = true;
    while (changed) {
        changed = false;
        for (int c = 0; c < kColumnCount; ++c) {
            if (s.column[c].size() > 0 && fitsFoundation(s, s.column[c].top())) {
                apply(s, Move{MoveKind::ColumnToFoundation, static_cast<uint8_t>(c), 0, 1, 0, 0, 0},
                      line);
                changed = true;
            }
        }
    }
}

bool Search::isWon(const State& s) {
    if (s.size > 0) return false;
    for (const Column& column : s.column) {
        if (column.down > 0) return false;
    }
    return true;
}

// The facts of dead ends (see the top of the file), worked out with a list of the cards
// to look at again: a card's facts can only change after a fact of the card on it, of a
// card it could go onto, of the card below it in its suit, or (in the stock) of the
// cards before it in the cycle.
bool Search::provedLost(const State& s) const {
    auto bit = [](int card) { return uint64_t{1} << card; };
    uint64_t up = 0;
    for (int suit = 0; suit < kSuitCount; ++suit) up |= kSuitUpTo[suit][s.foundation[suit]];
    uint64_t inColumns = 0;
    uint64_t faceUp = 0;
    uint64_t exposed = 0;
    uint64_t moved = 0;
    uint64_t there = 0;   // stock and waste cards that can come to the top of the waste
    uint64_t landed = 0;  // of those, the ones that can then lie in a column
    uint8_t where[kCardCount];
    uint8_t place[kCardCount];
    bool empty = false;
    // Each card once, then each new fact adds at most three cards (and the kings, once).
    int pending[8 * kCardCount];
    int count = 0;
    for (int c = 0; c < kColumnCount; ++c) {
        const Column& column = s.column[c];
        if (column.size() == 0) empty = true;
        for (int j = 0; j < column.size(); ++j) {
            const int card = column.cards[j];
            where[card] = static_cast<uint8_t>(c);
            place[card] = static_cast<uint8_t>(j);
            inColumns |= bit(card);
            if (j >= column.down) {
                faceUp |= bit(card);
                pending[count++] = card;
            }
        }
        if (column.size() > 0) exposed |= bit(column.top());
    }
    auto addChildren = [&](int card) {
        if (cardValue(card) == 1) return;
        const int child = cardIndex(cardValue(card) - 1, cardIsRed(card) ? 0 : 1);
        pending[count++] = child;
        pending[count++] = cardTwin(child);
    };
    auto bringThere = [&](int card) {
        there |= bit(card);
        pending[count++] = card;
        addChildren(card);
    };
    // Every face-up card is on the list already, so the cards that could go onto these
    // need not be added.
    Reach reach;
    if (drawThree()) computeReach(s, reach);
    for (int i = 0; i < s.size; ++i) {
        if (!drawThree() || (reach.cards & bit(s.cycle[i])) ||
            (i >= s.drawn - s.visible && i < s.drawn)) {
            there |= bit(s.cycle[i]);
            pending[count++] = s.cycle[i];
        }
    }
    const uint64_t upNow = up;
    auto comesDown = [&](int card) {
        const int suit = cardSuit(card);
        for (int value = s.foundation[suit]; value >= cardValue(card); --value) {
            const int down = cardIndex(value, suit);
            if (value == kKing) {
                if (!empty) return false;
                continue;
            }
            const int parent = cardIndex(value + 1, cardIsRed(down) ? 0 : 1);
            auto lands = [&](int p) {
                return ((upNow | there) & bit(p)) || ((inColumns & exposed) & bit(p));
            };
            if (!lands(parent) && !lands(cardTwin(parent))) return false;
        }
        return true;
    };
    // P can be under `card` when it leaves its place (a run it heads, or the waste).
    auto usable = [&](int parent, int card) {
        if (there & bit(parent)) return (landed & bit(parent)) != 0;
        if (upNow & bit(parent)) return comesDown(parent);
        if (!(exposed & bit(parent))) return false;
        if (!(inColumns & bit(card))) return true;
        if (where[parent] != where[card] || place[parent] > place[card]) return true;
        return place[card] > s.column[where[card]].down && place[parent] + 1 < place[card];
    };
    auto fitsSomewhere = [&](int card) {
        if (cardValue(card) == kKing) return empty;
        const int parent = cardIndex(cardValue(card) + 1, cardIsRed(card) ? 0 : 1);
        return usable(parent, card) || usable(cardTwin(parent), card);
    };
    std::array<uint64_t, 6> lastLook{};
    while (true) {
        while (count > 0) {
            const int card = pending[--count];
            const bool lowerUp = cardValue(card) == 1 || (up & bit(card - 4)) != 0;
            if (!(inColumns & bit(card))) {
                if (!(there & bit(card))) continue;
                if (!(up & bit(card)) && lowerUp) {
                    up |= bit(card);
                    if (cardValue(card) < kKing) pending[count++] = card + 4;
                }
                if (!(landed & bit(card)) && fitsSomewhere(card)) {
                    landed |= bit(card);
                    addChildren(card);
                }
                continue;
            }
            const Column& column = s.column[where[card]];
            // Not on top, so some card lies on it.
            if (!(exposed & bit(card)) && (moved & bit(column.cards[place[card] + 1]))) {
                exposed |= bit(card);
                addChildren(card);
            }
            if (!((exposed | faceUp) & bit(card))) continue;
            if ((exposed & bit(card)) && !(up & bit(card)) && lowerUp) {
                up |= bit(card);
                if (cardValue(card) < kKing) pending[count++] = card + 4;
            }
            if ((moved & bit(card)) || !((up & bit(card)) || fitsSomewhere(card))) continue;
            moved |= bit(card);
            if (place[card] > 0) {
                pending[count++] = column.cards[place[card] - 1];
            } else if (!empty) {
                empty = true;
                for (int king = 4 * (kKing - 1); king < kCardCount; ++king) {
                    if (inColumns & bit(king) & ~moved) pending[count++] = king;
                }
            }
        }
        if (up == kAllCards) break;
        if (drawThree()) {
            // Draw three: the cards of the cycle that get there (see the top of the file).
            auto leaves = [&](int card) {
                return (there & bit(card)) && ((up & bit(card)) || fitsSomewhere(card) ||
                                               cardValue(card) == 1 || (up & bit(card - 4)));
            };
            bool allAfterLeave[kMaxCycle + 1];
            allAfterLeave[s.size] = true;
            for (int i = s.size - 1; i >= 0; --i)
                allAfterLeave[i] =
                    allAfterLeave[i + 1] && (i + 1 >= s.size || leaves(s.cycle[i + 1]));
            int leaving = 0;
            for (int i = 0; i < s.size; ++i) {
                const int card = s.cycle[i];
                if (!(there & bit(card))) {
                    const bool reached = i % 3 == 2 || (leaving >= 1 && i % 3 == 0 && i >= 3) ||
                                         (leaving >= 2 && i >= 2) || allAfterLeave[i] ||
                                         leaves(s.cycle[i + 1]);
                    if (reached) bringThere(card);
                }
                if (leaves(card)) ++leaving;
            }
        }
        if (count > 0) continue;
        // A card that could come down from a foundation depends on cards well above it,
        // which the list does not follow: once nothing is left in it, every card is
        // looked at again, until that changes nothing.
        const std::array<uint64_t, 6> facts{up, exposed, moved, there, landed, uint64_t{empty}};
        if (facts == lastLook) break;
        lastLook = facts;
        for (int c = 0; c < kColumnCount; ++c) {
            const Column& column = s.column[c];
            for (int j = 0; j < column.size(); ++j) {
                if (!(moved & bit(column.cards[j]))) pending[count++] = column.cards[j];
            }
        }
        for (int i = 0; i < s.size; ++i) {
            if (~(up & landed) & bit(s.cycle[i])) pending[count++] = s.cycle[i];
        }
    }
    return up != kAllCards;
}

// Foundation moves leave every fact as it was but one: the card sent up may no longer
// come down. Looking only after the other moves saves most of the looks.
bool Search::mayBeDeadEnd(const Move& move) const {
    return options_.dominance && options_.deadEnds && move.kind != MoveKind::ColumnToFoundation &&
           move.kind != MoveKind::WasteToFoundation;
}

int Search::generate(const State& s, Move* out) const {
    Reach reach;
    computeReach(s, reach);
    uint64_t faceUp = 0;
    uint8_t where[kCardCount];
    uint8_t place[kCardCount];
    int firstEmpty = -1;
    for (int c = 0; c < kColumnCount; ++c) {
        const Column& column = s.column[c];
        if (column.size() == 0 && firstEmpty < 0) firstEmpty = c;
        for (int j = column.down; j < column.size(); ++j) {
            faceUp |= uint64_t{1} << column.cards[j];
            where[column.cards[j]] = static_cast<uint8_t>(c);
            place[column.cards[j]] = static_cast<uint8_t>(j);
        }
    }
    const bool prune = options_.dominance;
    // The columns whose top card takes a given card: at most the two cards one higher of
    // the other colour, lowest column first.
    int8_t topOf[kCardCount];
    std::memset(topOf, -1, sizeof topOf);
    for (int c = kColumnCount - 1; c >= 0; --c) {
        if (s.column[c].size() > 0) topOf[s.column[c].top()] = static_cast<int8_t>(c);
    }
    // When both twins are free the search takes only the first: the two tables are alike
    // (see twin swaps above).
    auto homes = [&](int card) -> std::array<int, 2> {
        if (cardValue(card) == kKing) return {-1, -1};
        const int higher = cardIndex(cardValue(card) + 1, cardIsRed(card) ? 0 : 1);
        const int a = topOf[higher];
        const int b = topOf[cardTwin(higher)];
        const int first = a < 0 ? b : (b < 0 ? a : std::min(a, b));
        const int second = a < 0 || b < 0 ? -1 : std::max(a, b);
        return {first, prune ? -1 : second};
    };
    auto has = [](uint64_t mask, int card) { return (mask >> card & 1) != 0; };

    // Cards deep in a foundation count too: the cards above them may come down first.
    auto onFoundation = [&](int card) { return s.foundation[cardSuit(card)] >= cardValue(card); };
    auto available = [&](int card) {
        return has(faceUp | reach.cards, card) || onFoundation(card);
    };
    // A king that could come into an empty column: one off a card or off face-down cards,
    // from the waste, or off a foundation.
    bool anyKing = (reach.cards & kKingsMask) != 0;
    for (int king = 4 * (kKing - 1); king < kCardCount; ++king) {
        if ((has(faceUp, king) && place[king] > 0) || onFoundation(king)) anyKing = true;
    }
    // Whether moving this face-up tableau card (with the cards on it) is worth it in
    // itself: it turns up a card, empties a column for a king, or leaves a card under it
    // that can then go up or take the twin.
    auto worthMoving = [&](int card) {
        const Column& column = s.column[where[card]];
        const int j = place[card];
        if (j == column.down && column.down > 0) return true;
        if (j == 0) return anyKing;
        return fitsFoundation(s, column.cards[j - 1]) || available(cardTwin(card));
    };
    // landing[x]: some card one lower of the other colour could come onto x and be
    // worth it there. Cards that wait anywhere (a foundation top, the waste in draw one)
    // are worth bringing only as steps of such a ladder down to a tableau card that is
    // worth moving.
    // Worked out on demand, each card once: most states ask about a few cards only.
    int8_t landingMemo[kCardCount];
    std::memset(landingMemo, -1, sizeof landingMemo);
    auto landing = [&](auto& self, int card) -> bool {
        int8_t& memo = landingMemo[card];
        if (memo >= 0) return memo == 1;
        memo = 0;
        if (cardValue(card) == 1) return false;
        const int lower = cardIndex(cardValue(card) - 1, cardIsRed(card) ? 0 : 1);
        auto comes = [&](int other) {
            if (has(faceUp, other)) return worthMoving(other);
            if (has(reach.cards, other)) return drawThree() || self(self, other);
            // A foundation card that comes down also lets the cards under it follow.
            for (int below = cardValue(other); below >= 2 && onFoundation(other); --below) {
                if (self(self, cardIndex(below, cardSuit(other)))) return true;
            }
            return false;
        };
        memo = comes(lower) || comes(cardTwin(lower));
        return memo == 1;
    };
    auto worthComing = [&](int card) {
        if (has(faceUp, card)) return worthMoving(card);
        if (has(reach.cards, card)) return drawThree() || landing(landing, card);
        for (int below = cardValue(card); below >= 2 && onFoundation(card); --below) {
            if (landing(landing, cardIndex(below, cardSuit(card)))) return true;
        }
        return false;
    };
    bool kingWaiting = false;
    for (int king = 4 * (kKing - 1); king < kCardCount; ++king) {
        if (has(faceUp, king) ? place[king] > 0 : worthComing(king)) kingWaiting = true;
    }
    // The card after this one in its suit could follow it up: it is in reach or face up in
    // a column, even under other cards. Asking for a top card here would deadlock with the
    // run cut below: the cards on the next one move off it only once it fits its
    // foundation, that is once this card is up, and this card would wait for them. Safe:
    // take a winning line and the first time it sends up the card x + 1 after x. Nothing
    // between x going up and that depends on x being up but the moves that uncover x + 1,
    // so x can go up right before the first of them, when x + 1 is face up (a face-down
    // x + 1 is first turned up by a move that is never cut). Each run move off x + 1 then
    // finds x + 1 fitting its foundation, and x + 1 goes up at once after the last one.
    auto nextCanGoUp = [&](int card) {
        return cardValue(card) < kKing && has(faceUp | reach.cards, card + 4);
    };

    // Some card could land on a card of this suit from `value` down, if it came (back)
    // down: worth bringing the cards down to it.
    auto wantedDown = [&](int suit, int value) {
        for (int below = value; below >= 2; --below) {
            if (landing(landing, cardIndex(below, suit))) return true;
        }
        return false;
    };

    // Run tops (see the top of the file): one that fits and that no card wants on the
    // table goes up, and nothing else is tried here.
    if (prune && options_.runTopsUp) {
        for (int c = 0; c < kColumnCount; ++c) {
            const Column& column = s.column[c];
            if (column.up < 2 || !fitsFoundation(s, column.top())) continue;
            if (wantedDown(cardSuit(column.top()), cardValue(column.top()))) continue;
            out[0] = Move{MoveKind::ColumnToFoundation, static_cast<uint8_t>(c), 0, 1, 0, 0, 60};
            return 1;
        }
    }

    int count = 0;
    auto add = [&](MoveKind kind, int from, int to, int cards, int drawn, int visible, int score) {
        out[count++] = Move{kind,
                            static_cast<uint8_t>(from),
                            static_cast<uint8_t>(to),
                            static_cast<uint8_t>(cards),
                            static_cast<uint8_t>(drawn),
                            static_cast<uint8_t>(visible),
                            static_cast<int16_t>(score)};
    };

    for (int c = 0; c < kColumnCount; ++c) {
        const Column& column = s.column[c];
        if (column.size() == 0) continue;
        const int top = column.top();
        if (fitsFoundation(s, top)) {
            const bool reveals = column.up == 1 && column.down > 0;
            if (!prune || reveals || (column.size() == 1 && kingWaiting) || nextCanGoUp(top) ||
                (column.up >= 2 && (fitsFoundation(s, column.cards[column.size() - 2]) ||
                                    worthComing(cardTwin(top))))) {
                add(MoveKind::ColumnToFoundation, c, 0, 1, 0, 0, reveals ? 100 + column.down : 60);
            }
        }
        for (int j = column.down; j < column.size(); ++j) {
            const int head = column.cards[j];
            const int run = column.size() - j;
            if (cardValue(head) == kKing) {
                // A king run already at the bottom of its column gains nothing by moving.
                if (j > 0 && firstEmpty >= 0)
                    add(MoveKind::ColumnToColumn, c, firstEmpty, run, 0, 0, 80 + 2 * column.down);
                continue;
            }
            const std::array<int, 2> targets = homes(head);
            if ((targets[0] < 0 || targets[0] == c) && (targets[1] < 0 || targets[1] == c))
                continue;
            int score;
            if (j == column.down && column.down > 0) {
                score = 80 + 2 * column.down;
            } else if (j == 0) {
                if (prune && !kingWaiting) continue;
                score = 35;
            } else {
                const int under = column.cards[j - 1];
                const bool underGoesUp = fitsFoundation(s, under);
                if (prune && !underGoesUp) continue;
                score = 45;
            }
            for (int t : targets) {
                if (t >= 0 && t != c) add(MoveKind::ColumnToColumn, c, t, run, 0, 0, score);
            }
        }
    }

    for (int r = 0; r < reach.count; ++r) {
        const int card = s.cycle[reach.drawn[r] - 1];
        const int cost = std::min<int>(reach.taps[r], 20);
        // In draw one a card leaving the cycle frees nothing; it goes up only for the next
        // card of its suit, or when nothing could ever want it (the last kings).
        if (fitsFoundation(s, card) &&
            (!prune || drawThree() || nextCanGoUp(card) || isSafeToFoundation(s, card))) {
            add(MoveKind::WasteToFoundation, 0, 0, 1, reach.drawn[r], reach.visible[r], 58 - cost);
        }
        // In draw one a card in the cycle can be had at any time, so it comes down only
        // for a card that can land on it at once.
        const std::array<int, 2> targets =
            cardValue(card) == kKing ? std::array<int, 2>{firstEmpty, -1} : homes(card);
        if (targets[0] < 0 && targets[1] < 0) continue;
        if (prune && !drawThree() && !landing(landing, card)) continue;
        for (int t : targets) {
            if (t >= 0)
                add(MoveKind::WasteToColumn, 0, t, 1, reach.drawn[r], reach.visible[r], 50 - cost);
        }
    }

    for (int suit = 0; suit < kSuitCount; ++suit) {
        const int value = s.foundation[suit];
        if (value < 2) continue;
        // Brought down onto a card, it would go straight back up: parkings bring it down.
        if (parking() && value != kKing) continue;
        const int card = cardIndex(value, suit);
        const std::array<int, 2> targets =
            value == kKing ? std::array<int, 2>{firstEmpty, -1} : homes(card);
        if (targets[0] < 0 && targets[1] < 0) continue;
        if (prune) {
            // Worth it for a card to land on it, or on a card under it that it lets down.
            if (!wantedDown(suit, value)) continue;
        }
        for (int t : targets) {
            if (t >= 0) add(MoveKind::FoundationToColumn, suit, t, 1, 0, 0, 20);
        }
    }

    // Parkings: only cards one lower than a foundation card, of the other colour, may land.
    uint64_t lowers = 0;
    for (int suit = 0; parking() && suit < kSuitCount; ++suit) {
        for (int value = 2; value <= s.foundation[suit]; ++value) {
            const int lower = cardIndex(value - 1, cardIsRed(cardIndex(value, suit)) ? 0 : 1);
            lowers |= uint64_t{1} << lower | uint64_t{1} << cardTwin(lower);
        }
    }
    if ((lowers & (faceUp | reach.cards)) != 0) {
        // The same tests as for any move of these cards, made on this table: the cards
        // brought down change none of them but whether the card under a run still goes up
        // (checked once they are down), and can only make fewer cards worth bringing.
        Lander landers[kCardCount];
        uint64_t ready = 0;
        auto lander = [&](int card, MoveKind kind, int from, int at, int drawn, int visible,
                          int under, int score) {
            landers[card] = Lander{kind,
                                   static_cast<uint8_t>(from),
                                   static_cast<uint8_t>(at),
                                   static_cast<uint8_t>(drawn),
                                   static_cast<uint8_t>(visible),
                                   static_cast<int8_t>(under),
                                   static_cast<int16_t>(score)};
            ready |= uint64_t{1} << card;
        };
        for (int c = 0; c < kColumnCount; ++c) {
            const Column& column = s.column[c];
            for (int j = column.down; j < column.size(); ++j) {
                const int card = column.cards[j];
                if (!has(lowers, card)) continue;
                if (j == column.down && column.down > 0)
                    lander(card, MoveKind::ColumnToColumn, c, j, 0, 0, -1, 80 + 2 * column.down);
                else if (j == 0 && kingWaiting)
                    lander(card, MoveKind::ColumnToColumn, c, j, 0, 0, -1, 35);
                else if (j > 0 && fitsFoundation(s, column.cards[j - 1]))
                    lander(card, MoveKind::ColumnToColumn, c, j, 0, 0, column.cards[j - 1], 45);
            }
        }
        for (int r = 0; r < reach.count; ++r) {
            const int card = s.cycle[reach.drawn[r] - 1];
            // In draw one a waste card comes down only for a card to land on it.
            if (!has(lowers, card) || (!drawThree() && !landing(landing, card))) continue;
            const int cost = std::min<int>(reach.taps[r], 20);
            lander(card, MoveKind::WasteToColumn, 0, 0, reach.drawn[r], reach.visible[r], -1,
                   50 - cost);
        }
        if (ready != 0) count = addParkings(s, landers, ready, out, count);
    }

    // Insertion sort: the lists are short, and equal scores keep their order.
    for (int i = 1; i < count; ++i) {
        const Move move = out[i];
        int j = i;
        for (; j > 0 && out[j - 1].score < move.score; --j) out[j] = out[j - 1];
        out[j] = move;
    }
    return count;
}

// Parkings (see parkTops at the top of the file): every foundation card that a card of
// `landers` fits on is brought down in every way, and each such card lands on it.
int Search::addParkings(const State& s, const Lander* landers, uint64_t ready, Move* out,
                        int count) const {
    for (int suit = 0; suit < kSuitCount; ++suit) {
        for (int value = 2; value <= s.foundation[suit]; ++value) {
            const int card = cardIndex(value, suit);
            const int lower = cardIndex(value - 1, cardIsRed(card) ? 0 : 1);
            const int fits[2] = {lower, cardTwin(lower)};
            if ((ready >> fits[0] & 1) == 0 && (ready >> fits[1] & 1) == 0) continue;
            bringDown(s, card, {}, 0, [&](const State& t, ParkSteps steps, int parks, int column) {
                for (int landerCard : fits) {
                    if ((ready >> landerCard & 1) == 0) continue;
                    const Lander& lander = landers[landerCard];
                    if (lander.under >= 0 && !fitsFoundation(t, lander.under)) continue;
                    const bool fromColumn = lander.kind == MoveKind::ColumnToColumn;
                    if (fromColumn && lander.from == column) continue;
                    if (count == kMaxMoves) {
                        truncated_ = true;
                        return;
                    }
                    const int cards = fromColumn ? t.column[lander.from].size() - lander.place : 1;
                    out[count++] = Move{lander.kind,
                                        lander.from,
                                        static_cast<uint8_t>(column),
                                        static_cast<uint8_t>(cards),
                                        lander.drawn,
                                        lander.visible,
                                        static_cast<int16_t>(lander.score - 5),
                                        static_cast<uint8_t>(parks),
                                        steps};
                }
            });
        }
    }
    return count;
}

// Every way to bring `card` down from its foundation, after the cards above it there.
void Search::bringDown(const State& s, int card, ParkSteps steps, int parks,
                       const Parked& done) const {
    if (s.foundation[cardSuit(card)] == cardValue(card)) {
        placeDown(s, card, steps, parks, done);
        return;
    }
    bringDown(s, card + 4, steps, parks, [&](const State& t, ParkSteps tSteps, int tParks, int) {
        placeDown(t, card, tSteps, tParks, done);
    });
}

// Every way to put `card`, its foundation's top, onto a card one higher of the other
// colour: a column's top card, or a foundation card brought down first.
void Search::placeDown(const State& s, int card, ParkSteps steps, int parks,
                       const Parked& done) const {
    if (cardValue(card) == kKing) return;
    auto lay = [&](const State& t, ParkSteps tSteps, int tParks, int column) {
        if (tParks == kMaxParks) {
            truncated_ = true;
            return;
        }
        State laid = t;
        --laid.foundation[cardSuit(card)];
        putOnColumn(laid, column, card);
        done(laid, tSteps.with(tParks, cardSuit(card), column), tParks + 1, column);
    };
    const int higher = cardIndex(cardValue(card) + 1, cardIsRed(card) ? 0 : 1);
    for (int host : {higher, cardTwin(higher)}) {
        for (int c = 0; c < kColumnCount; ++c) {
            if (s.column[c].size() > 0 && s.column[c].top() == host) lay(s, steps, parks, c);
        }
        if (s.foundation[cardSuit(host)] >= cardValue(host)) bringDown(s, host, steps, parks, lay);
    }
}

void Search::applyParks(State& s, const Move& move, std::vector<KlondikeMove>* line) const {
    for (int i = 0; i < move.parks; ++i) {
        const int suit = move.parkSteps.suit(i);
        const int column = move.parkSteps.column(i);
        const int card = cardIndex(s.foundation[suit], suit);
        --s.foundation[suit];
        putOnColumn(s, column, card);
        if (line) line->push_back(KlondikeMove::move(kFirstFoundationPile + suit, column, 1));
    }
}

bool Search::onPath(const Key& key) const {
    for (const Frame& frame : frames_) {
        if (frame.key == key) return true;
    }
    return false;
}

bool Search::outOfBudget() {
    if (options_.maxStates > 0 && states_ >= options_.maxStates) return true;
    // Checked before the table grows past the cap, so the search never holds more.
    const uint64_t bytes = memoryBytes();
    if (options_.maxBytes > 0 && bytes > options_.maxBytes) return true;
    peakBytes_ = std::max(peakBytes_, bytes);
    if ((states_ & 1023) != 0) return false;
    if (options_.cancel && options_.cancel->load(std::memory_order_relaxed)) return true;
    if (options_.maxSeconds > 0) {
        if (threadSeconds() - start_ >= options_.maxSeconds) return true;
    }
    return false;
}

std::vector<KlondikeMove> Search::lineFor(const std::vector<Move>& path) const {
    std::vector<KlondikeMove> line;
    State s = initial_;
    autoplay(s, &line);
    for (const Move& move : path) {
        apply(s, move, &line);
        autoplay(s, &line);
    }
    finish(s, &line);
    return line;
}

std::vector<Move> Search::depthFirstPath() const {
    std::vector<Move> path;
    for (const Frame& frame : frames_) path.push_back(moves_[frame.next - 1]);
    return path;
}

SolverResult Search::finishResult(Verdict verdict, SolverResult result) {
    result.verdict = verdict;
    result.states = states_;
    result.seconds = threadSeconds() - start_;
    result.tableBytes = table_.bytes();
    result.peakBytes = peakBytes_;
    return result;
}

SolverResult Search::run() {
    start_ = threadSeconds();
    return options_.bestFirst && options_.transpositions ? runBestFirst() : runDepthFirst();
}

// Each move's table (its child) is kept beside the move. With `lookahead`, a state's
// children are all made when it is expanded and their table slots fetched into the cache
// at once, so the lookups that follow rarely wait for memory; without, each child is
// made when the search comes to it.
void Search::makeChild(const State& parent, uint32_t at) {
    State& child = children_[at];
    child = parent;
    apply(child, moves_[at], nullptr);
    autoplay(child, nullptr);
    childKeys_[at] = keyOf(child);
}

int Search::expand(const State& parent, uint32_t begin) {
    const int count = generate(parent, moves_.data() + begin);
    if (options_.lookahead) {
        for (uint32_t at = begin; at < begin + static_cast<uint32_t>(count); ++at) {
            makeChild(parent, at);
            if (options_.transpositions) table_.prefetch(childKeys_[at]);
        }
    }
    return count;
}

SolverResult Search::runDepthFirst() {
    SolverResult result;
    auto done = [&](Verdict verdict) { return finishResult(verdict, std::move(result)); };

    root_ = initial_;
    autoplay(root_, nullptr);
    states_ = 1;
    if (isWon(root_)) {
        result.line = lineFor({});
        return done(Verdict::Won);
    }
    if (options_.dominance && options_.deadEnds && provedLost(root_)) return done(Verdict::Lost);
    const Key rootKey = keyOf(root_);
    if (options_.transpositions) table_.insert(rootKey);
    reserveMoves(2 * kMaxMoves);
    const int rootMoves = expand(root_, 0);
    moveTop_ = static_cast<uint32_t>(rootMoves);
    frames_.push_back(Frame{kRootState, rootKey, 0, static_cast<uint32_t>(rootMoves), 0});

    while (!frames_.empty()) {
        Frame& frame = frames_.back();
        if (frame.next == frame.end) {
            moveTop_ = frame.begin;
            frames_.pop_back();
            continue;
        }
        const uint32_t at = frame.next++;
        if (!options_.lookahead) makeChild(stateAt(frame.state), at);
        if (isWon(children_[at])) {
            result.line = lineFor(depthFirstPath());
            return done(Verdict::Won);
        }
        const Key key = childKeys_[at];
        if (options_.transpositions ? !table_.insert(key) : onPath(key)) continue;
        ++states_;
        workBytes_ = frames_.capacity() * sizeof(Frame) +
                     moves_.capacity() * (sizeof(Move) + sizeof(State) + sizeof(Key));
        if (outOfBudget()) return done(Verdict::Unknown);
        if (mayBeDeadEnd(moves_[at]) && provedLost(children_[at])) continue;
        const uint32_t begin = moveTop_;
        // Growing first: the child's state moves with the lists.
        if (moves_.size() < begin + kMaxMoves) reserveMoves(2 * moves_.size());
        const int count = expand(children_[at], begin);
        moveTop_ = begin + static_cast<uint32_t>(count);
        if (count == 0) continue;
        frames_.push_back(Frame{at, key, begin, begin + static_cast<uint32_t>(count), begin});
    }
    return done(truncated_ ? Verdict::Unknown : Verdict::Lost);
}

// States waiting in the best-first search are kept packed: the face-down cards and the
// order of the stock cycle follow from the deal, so only counts, face-up cards and the
// cycle's gone mask are stored.
void Search::encode(const State& s, std::vector<uint8_t>& out) const {
    for (uint8_t height : s.foundation) out.push_back(height);
    out.push_back(s.drawn);
    out.push_back(s.visible);
    out.push_back(static_cast<uint8_t>(s.gone));
    out.push_back(static_cast<uint8_t>(s.gone >> 8));
    out.push_back(static_cast<uint8_t>(s.gone >> 16));
    for (const Column& column : s.column) {
        out.push_back(static_cast<uint8_t>(column.down << 5 | column.up));
        out.insert(out.end(), column.cards + column.down, column.cards + column.size());
    }
}

void Search::decode(const uint8_t* in, State& s) const {
    for (uint8_t& height : s.foundation) height = *in++;
    s.drawn = *in++;
    s.visible = *in++;
    s.gone = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
             static_cast<uint32_t>(in[2]) << 16;
    in += 3;
    s.size = 0;
    for (int place = 0; place < initial_.size; ++place) {
        if (!(s.gone >> place & 1)) s.cycle[s.size++] = initial_.cycle[place];
    }
    for (int c = 0; c < kColumnCount; ++c) {
        Column& column = s.column[c];
        column.down = static_cast<uint8_t>(*in >> 5);
        column.up = static_cast<uint8_t>(*in & 31);
        ++in;
        std::memcpy(column.cards, initial_.column[c].cards, column.down);
        std::memcpy(column.cards + column.down, in, column.up);
        in += column.up;
        refresh(s, c);
    }
}

// Lower is closer to a win: every face-down card weighs most, since only turning them
// up opens the table; then every card still to go up.
int Search::estimate(const State& s) {
    int down = 0;
    for (const Column& column : s.column) down += column.down;
    int up = 0;
    for (uint8_t height : s.foundation) up += height;
    return 4 * down + (kCardCount - up) + s.size / 2;
}

SolverResult Search::runBestFirst() {
    struct Node {
        uint64_t offset;
        uint32_t parent;
        Move move;
    };
    SolverResult result;
    std::vector<uint8_t> arena;
    std::vector<Node> nodes;
    std::vector<std::vector<uint32_t>> open(5 * kCardCount + kMaxCycle + 1);
    size_t best = open.size();

    auto pathTo = [&](uint32_t node, const Move* last) {
        std::vector<Move> path;
        if (last) path.push_back(*last);
        for (; node != 0; node = nodes[node].parent) path.push_back(nodes[node].move);
        std::reverse(path.begin(), path.end());
        return path;
    };

    State root = initial_;
    autoplay(root, nullptr);
    states_ = 1;
    if (isWon(root)) {
        result.line = lineFor({});
        return finishResult(Verdict::Won, std::move(result));
    }
    if (options_.dominance && options_.deadEnds && provedLost(root))
        return finishResult(Verdict::Lost, std::move(result));
    table_.insert(keyOf(root));
    auto push = [&](const State& s, uint32_t parent, const Move& move) {
        nodes.push_back(Node{arena.size(), parent, move});
        encode(s, arena);
        const size_t bucket = static_cast<size_t>(estimate(s));
        open[bucket].push_back(static_cast<uint32_t>(nodes.size() - 1));
        best = std::min(best, bucket);
    };
    push(root, 0, Move{});

    std::vector<Move> moves(kMaxMoves);
    State s;
    while (true) {
        while (best < open.size() && open[best].empty()) ++best;
        if (best == open.size()) break;
        const uint32_t node = open[best].back();
        open[best].pop_back();
        decode(arena.data() + nodes[node].offset, s);
        ++states_;
        // Each waiting state also has its place in one of the open lists.
        workBytes_ = arena.capacity() + nodes.capacity() * (sizeof(Node) + sizeof(uint32_t));
        if (outOfBudget()) return finishResult(Verdict::Unknown, std::move(result));
        // Looked at when taken rather than when kept: most kept states are never taken.
        if (node != 0 && mayBeDeadEnd(nodes[node].move) && provedLost(s)) continue;
        const int count = generate(s, moves.data());
        for (int i = 0; i < count; ++i) {
            State child = s;
            apply(child, moves[i], nullptr);
            autoplay(child, nullptr);
            if (isWon(child)) {
                result.line = lineFor(pathTo(node, &moves[i]));
                return finishResult(Verdict::Won, std::move(result));
            }
            if (!table_.insert(keyOf(child))) continue;
            push(child, node, moves[i]);
        }
    }
    return finishResult(truncated_ ? Verdict::Unknown : Verdict::Lost, std::move(result));
}

}  // namespace

SolverResult KlondikeSolver::solve(const KlondikeDeal& deal) const {
    return solve(KlondikePosition::fromDeal(deal));
}

SolverResult KlondikeSolver::solve(const KlondikePosition& position) const {
    const bool probe = options_.probeStates > 0 && options_.transpositions && !options_.bestFirst;
    if (!probe) return Search(options_, position).run();
    SolverOptions first = options_;
    first.bestFirst = true;
    if (first.maxStates == 0 || first.maxStates > options_.probeStates)
        first.maxStates = options_.probeStates;
    SolverResult probed = Search(first, position).run();
    const bool spent = (options_.maxStates > 0 && probed.states >= options_.maxStates) ||
                       (options_.cancel && options_.cancel->load());
    if (probed.verdict != Verdict::Unknown || spent) return probed;
    // The rest of the budgets go to the depth-first search.
    SolverOptions rest = options_;
    if (rest.maxStates > 0) rest.maxStates -= probed.states;
    if (rest.maxSeconds > 0) rest.maxSeconds = std::max(1e-6, rest.maxSeconds - probed.seconds);
    SolverResult result = Search(rest, position).run();
    result.states += probed.states;
    result.seconds += probed.seconds;
    result.peakBytes = std::max(result.peakBytes, probed.peakBytes);
    return result;
}

}  // namespace solver
