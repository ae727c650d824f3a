/*
 * Finds a deal number that the solver has shown to be winnable. start draws candidates and has
 * them tried, on the worker or at once in inline mode, and the first win is left in a shared
 * atomic. take then stops the search and returns that number, or one from the pool file when none
 * was found, so start comes before take.
 */
#include "klondike/WinnableDeal.h"

#include <sstream>

#include "cards/DealNumber.h"
#include "cards/GameRandom.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "klondike/KlondikeAdvisor.h"
#include "solver/KlondikeDeal.h"
#include "solver/KlondikeSolver.h"

namespace {

constexpr const char* kKey = "winnableOnly";

// Shared by all instances; start copies it, so a later setBudget does not touch a proof under way.
WinnableDeal::Budget proofBudget;

}  // namespace

void WinnableDeal::setBudget(const Budget& budget) {
    proofBudget = budget;
}

bool WinnableDeal::isWanted() {
    return engine::UserDefault::getInstance()->getBoolForKey(kKey, false);
}

void WinnableDeal::setWanted(bool wanted) {
    engine::UserDefault::getInstance()->setBoolForKey(kKey, wanted);
    engine::UserDefault::getInstance()->flush();
}

std::vector<long> WinnableDeal::pool(int drawCount) {
    // A draw count other than 3 reads the draw-one file. Lines that do not parse as a deal number
    // are skipped.
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(
        drawCount == 3 ? "winnable/draw3.txt" : "winnable/draw1.txt");
    std::vector<long> numbers;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const std::optional<long> number = DealNumber::parse(line)) numbers.push_back(*number);
    }
    return numbers;
}

void WinnableDeal::start(int drawCount) {
    drawCount_ = drawCount;
    const Budget budget = proofBudget;
    // Drawn here, before the worker starts, so the game's generator is not used from the solver's
    // thread.
    for (int i = 0; i < budget.candidates; ++i) candidates_.push_back(DealNumber::draw());
    solver::SolverOptions options;
    options.drawCount = drawCount;
    options.maxBytes = KlondikeAdvisor::kMemoryCap;
    // Captures copies and the shared result, not this, so the proof does not reach into the object
    // from its thread.
    auto prove = [candidates = candidates_, options, budget, found = found_](
                     const std::atomic<bool>& cancel, bool inlineBudget) {
        // A budget of nothing proves nothing (to the solver, 0 states would be no limit).
        double left = budget.seconds;
        for (long number : candidates) {
            if (cancel.load() || (inlineBudget ? budget.inlineStates == 0 : left <= 0)) break;
            // Fresh options for each candidate, as the time limit shrinks: if the first uses 0.3
            // of 1.0 seconds, the second gets 0.7. Inline, each gets the full number of states.
            solver::SolverOptions own = options;
            own.cancel = &cancel;
            if (inlineBudget) {
                own.maxStates = budget.inlineStates;
            } else {
                own.maxSeconds = left;
            }
            const solver::SolverResult result =
                solver::KlondikeSolver(own).solve(solver::KlondikeDeal::shuffled(number));
            left -= result.seconds;
            if (result.verdict == solver::Verdict::Won) {
                found->store(number);
                break;
            }
        }
        // The answer has already gone out through found, so the returned result carries nothing.
        return solver::SolverResult{};
    };
    if (KlondikeAdvisor::mode() == KlondikeAdvisor::Mode::Inline) {
        // Repeatable runs prove the first candidate that a budget of states wins.
        const std::atomic<bool> never{false};
        // Runs on the calling thread, so the outcome is settled when start returns.
        prove(never, true);
        return;
    }
    worker_.start([prove](const std::atomic<bool>& cancel) { return prove(cancel, false); });
}

long WinnableDeal::take() {
    worker_.cancel();
    // 0 means nothing was proved; a number stored before the cancel is still used.
    if (const long number = found_->load(); number > 0) return number;
    const std::vector<long> numbers = pool(drawCount_);
    if (numbers.empty()) return 0;
    return numbers[static_cast<size_t>(GameRandom::below(static_cast<int>(numbers.size())))];
}
