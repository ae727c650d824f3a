/*
 * Mirrors the undo history of the table in play as a list of solver positions, and fills in a
 * verdict and a winning line for them as searches end. follow takes in a finished result, brings
 * history_ into step with the model, appends the present table and calls searchNext. That picks a
 * table through nextToSearch and either solves it on the spot or hands it to worker_. searching_
 * and ticket_ tie a result to the table it was asked for; the queries at the end read history_
 * alone.
 */
#include "klondike/KlondikeAdvisor.h"

#include "cards/TrumpModel.h"
#include "klondike/SolitaireKlondikeViewModel.h"
#include "sprites/Trump.h"

namespace {

KlondikeAdvisor::Mode advisorMode = KlondikeAdvisor::Mode::Background;
uint64_t inlineBudget = KlondikeAdvisor::kInlineStates;
// Copied into each background job as it starts, so setting another hook leaves a running search
// with the one it had.
KlondikeAdvisor::SearchHook searchHook;

int indexOf(const Trump* card) {
    return TrumpModel::deckIndex(card->getData()->getSuit(), card->getData()->getValue());
}

}  // namespace

void KlondikeAdvisor::setMode(Mode mode, uint64_t inlineStates) {
    advisorMode = mode;
    inlineBudget = inlineStates;
}

KlondikeAdvisor::Mode KlondikeAdvisor::mode() {
    return advisorMode;
}

void KlondikeAdvisor::setSearchHook(SearchHook hook) {
    searchHook = std::move(hook);
}

solver::KlondikePosition KlondikeAdvisor::positionOf(SolitaireKlondikeViewModel& model) {
    SolitaireKlondikeViewModel& table = model;
    solver::KlondikePosition position;
    for (int column = 0; column < SolitaireKlondikeViewModel::kColumnCount; ++column) {
        for (Trump* card : table.getFieldRow(column)) {
            auto& pile =
                card->getData()->isReverse() ? position.faceDown[column] : position.faceUp[column];
            pile.push_back(indexOf(card));
        }
    }
    // A foundation is passed on as its size alone, 5 cards meaning ace to five, so the pile at
    // kFirstFoundation + suit must be the one for that suit.
    for (int suit = 0; suit < SolitaireKlondikeViewModel::kFoundationCount; ++suit) {
        position.foundation[suit] = static_cast<int>(
            table.getFieldRow(SolitaireKlondikeViewModel::kFirstFoundation + suit).size());
    }
    for (Trump* card : table.getFieldRow(SolitaireKlondikeViewModel::kWaste))
        position.waste.push_back(indexOf(card));
    for (Trump* card : table.getFieldRow(SolitaireKlondikeViewModel::kStock))
        position.stock.push_back(indexOf(card));
    for (Trump* card : table.getFieldRow(SolitaireKlondikeViewModel::kCoveredWaste))
        position.coveredWaste.push_back(indexOf(card));
    return position;
}

std::string KlondikeAdvisor::keyOf(SolitaireKlondikeViewModel& model) {
    SolitaireKlondikeViewModel& table = model;
    std::string key;
    for (int pile = 0; pile < SolitaireKlondikeViewModel::kPileCount; ++pile) {
        // Indexes of a 52-card deck stay below 64, which frees 64 to mark a face-down card: index
        // 10 gives 10 face up and 74 face down. The separator '|' is 124, above either range, so
        // cards cannot be mistaken for the end of a pile.
        for (Trump* card : table.getFieldRow(pile))
            key += static_cast<char>(indexOf(card) + (card->getData()->isReverse() ? 64 : 0));
        key += '|';
    }
    return key;
}

void KlondikeAdvisor::follow(SolitaireKlondikeViewModel& model) {
    // Comes before the early return below, so that a result is taken in even while the table stays
    // the same.
    takeResult();
    drawCount_ = model.getDropCount();
    std::string key = keyOf(model);
    if (!history_.empty() && history_.back().key == key) return;
    // Every recorded move is one undo; a table between two (the first deal) counts as one.
    const auto& cards = model.getAllCards();
    // history_ ends up with depth + 1 entries. With six moves recorded and six tables held,
    // nothing is cut and the present table becomes the seventh.
    const size_t depth = cards.empty() ? 0 : cards.front()->getStates().size();
    if (history_.size() > depth + 1) history_.resize(depth + 1);
    if (history_.size() == depth + 1) history_.pop_back();
    // A search of a table no longer in the history is of no use; the next start cancels it.
    if (searching_ >= static_cast<int>(history_.size())) searching_ = -1;
    while (history_.size() < depth) history_.push_back({});  // moves made before we looked
    const solver::KlondikePosition position = positionOf(model);
    history_.push_back({std::move(key), position, solver::Verdict::Unknown, false, {}});
    // Taken after the push, which may move the vector's storage; nothing below adds to history_,
    // so the reference holds.
    Table& table = history_.back();
    if (!position.isValid()) table.searched = true;
    // A player who makes the line's next move stays on that line: searching afresh could
    // find another one, and hint after hint might then lead round the stock for ever.
    if (history_.size() >= 2) {
        const Table& before = history_[history_.size() - 2];
        if (before.verdict == solver::Verdict::Won && !before.line.empty() &&
            before.position.after(before.line.front(), drawCount_) == position) {
            // The rest of a winning line wins from here: a line of 40 moves leaves 39, and marking
            // the table searched keeps searchNext from starting on it.
            table.verdict = solver::Verdict::Won;
            table.line.assign(before.line.begin() + 1, before.line.end());
            table.searched = true;
        }
    }
    searchNext();
}

void KlondikeAdvisor::stop() {
    worker_.cancel();
    // A cancelled search may still deliver a result; with searching_ at -1, takeResult drops it.
    searching_ = -1;
}

void KlondikeAdvisor::takeResult() {
    std::optional<solver::SolverWorker::Finished> finished = worker_.take();
    // A ticket other than the latest belongs to a search since replaced, and its verdict would
    // land on the wrong table.
    if (!finished || finished->ticket != ticket_ || searching_ < 0) return;
    if (searching_ < static_cast<int>(history_.size())) {
        Table& table = history_[static_cast<size_t>(searching_)];
        table.verdict = finished->result.verdict;
        table.line = std::move(finished->result.line);
        table.searched = true;
    }
    searching_ = -1;
    // A lost verdict sends the search on to the table before, so the next one may start at once.
    searchNext();
}

// The present table first; when it is lost, the tables before it, nearest first, until one
// is proven winnable.
int KlondikeAdvisor::nextToSearch() const {
    for (int i = static_cast<int>(history_.size()) - 1; i >= 0; --i) {
        const Table& table = history_[static_cast<size_t>(i)];
        if (table.key.empty()) return -1;  // a table we never saw
        if (!table.searched) return i;
        // A won table ends the walk because it is the nearest one. An unknown one ends it too:
        // with a gap in between, undosToWinnable could not promise the fewest undos.
        if (table.verdict != solver::Verdict::Lost) return -1;
    }
    return -1;
}

void KlondikeAdvisor::searchNext() {
    const int next = nextToSearch();
    // The search already running is left alone. This also covers -1 on both sides, with nothing to
    // do and nothing running.
    if (next == searching_) return;
    if (next < 0) {
        stop();
        return;
    }
    solver::SolverOptions options;
    options.drawCount = drawCount_;
    options.maxBytes = kMemoryCap;
    if (advisorMode == Mode::Inline) {
        options.maxStates = inlineBudget;
        Table& table = history_[static_cast<size_t>(next)];
        solver::SolverResult result = solver::KlondikeSolver(options).solve(table.position);
        table.verdict = result.verdict;
        table.line = std::move(result.line);
        table.searched = true;
        // Each round marks one more table as searched, so the recursion goes no deeper than the
        // history is long.
        searchNext();
        return;
    }
    options.maxSeconds = kSecondsPerTable;
    searching_ = next;
    // The position is captured by value, as history_ may grow or shrink on the frame loop while
    // the thread works.
    ticket_ = worker_.start([position = history_[static_cast<size_t>(next)].position, options,
                             hook = searchHook](const std::atomic<bool>& cancel) {
        if (hook) hook(cancel);
        // The cancel flag is known only inside the job, so it goes into a copy of the captured
        // options.
        solver::SolverOptions own = options;
        own.cancel = &cancel;
        return solver::KlondikeSolver(own).solve(position);
    });
}

std::optional<bool> KlondikeAdvisor::isWinnable() const {
    if (history_.empty() || !history_.back().searched) return std::nullopt;
    switch (history_.back().verdict) {
        case solver::Verdict::Won:
            return true;
        case solver::Verdict::Lost:
            return false;
        case solver::Verdict::Unknown:
            break;
    }
    return std::nullopt;
}

std::optional<solver::KlondikeMove> KlondikeAdvisor::nextMove() const {
    // An optional without a value also differs from true, so an unknown table gives no move. The
    // line is empty when no move is left to make.
    if (isWinnable() != true || history_.back().line.empty()) return std::nullopt;
    return history_.back().line.front();
}

std::optional<int> KlondikeAdvisor::undosToWinnable() const {
    if (isWinnable() != false) return std::nullopt;
    for (int i = static_cast<int>(history_.size()) - 2; i >= 0; --i) {
        const Table& table = history_[static_cast<size_t>(i)];
        if (!table.searched || table.verdict == solver::Verdict::Unknown) return std::nullopt;
        // With 8 tables held and the won one at index 5, 8 - 1 - 5 gives 2 undos. Tables made
        // before the advisor looked count as unsearched and end the loop above.
        if (table.verdict == solver::Verdict::Won) return static_cast<int>(history_.size()) - 1 - i;
    }
    return std::nullopt;
}
