/*
 * Plays the steps of a solution on a real play screen through simulated touches or keys, and
 * judges each one by the number of cards in the piles. `read` turns the file's text into steps;
 * `play` then records the pile sizes, performs one step, waits for the cards to rest and has
 * `check` compare the sizes. That order matters: touch points and ring places are worked out from
 * the table as it stands, so the cards must have landed before the next step is aimed. A refused
 * move is noticed only through pile sizes that differ from the expected ones.
 */
#include "SolutionPlayer.h"

#include <sstream>

#include "engine/core/KeyCode.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/Widget.h"
#include "klondike/SolitaireKlondikeViewModel.h"
#include "screens/AutoLayer.h"

namespace dailytest {

namespace {

using Model = SolitaireKlondikeViewModel;

// Cards slide for 0.3 s and turn for about as long; 20 s is far beyond any step.
constexpr int kMostSettleFrames = 1200;

bool isColumn(int pile) {
    return pile >= 0 && pile < Model::kColumnCount;
}
bool isFoundation(int pile) {
    return pile >= Model::kFirstFoundation &&
           pile < Model::kFirstFoundation + Model::kFoundationCount;
}
// The table's places, as a player sees them on the layout in use.
engine::Vec2 foundationPlace(const TableLayout& layout, int pile) {
    // The foundations share the columns' centres: pile 9 with a first foundation of 7 stands above
    // column 2.
    return {layout.columnCentreX(static_cast<float>(pile - Model::kFirstFoundation)),
            layout.topRowY};
}
engine::Vec2 stockPlace(const TableLayout& layout) {
    return layout.stockPlace;
}
engine::Vec2 wastePlace(const TableLayout& layout) {
    return {layout.wasteX, layout.topRowY};
}

}  // namespace

SolutionPlayer::SolutionPlayer(engine::HeadlessRunner& headless, SolitaireKlondikeScene* screen,
                               Input how)
    : runner(headless), game(screen), input(how) {}

// A file of blank lines alone gives no steps and leaves `problem` untouched, so an empty result
// does not prove a failure by itself. One unreadable line discards the steps already read.
std::vector<SolutionStep> SolutionPlayer::read(const std::string& fileName, std::string& problem) {
    std::vector<SolutionStep> steps;
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(fileName);
    if (text.empty()) {
        problem = fileName + " is missing or empty";
        return {};
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // `getline` removes only the '\n'. With Windows line ends a blank line would still hold
        // '\r' and be reported as unreadable.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        SolutionStep step;
        step.line = line;
        if (word == "draw") {
            step.kind = SolutionStep::Kind::Draw;
        } else if (word == "recycle") {
            step.kind = SolutionStep::Kind::Recycle;
        } else if (word == "move" && (words >> step.from >> step.to >> step.count)) {
            // The numbers are extracted only after the word "move"; "move 0 7" lacks its count and
            // falls to the error branch. Anything after the third number is ignored.
            step.kind = SolutionStep::Kind::Move;
        } else {
            problem = fileName + ": cannot read \"" + line + "\"";
            return {};
        }
        steps.push_back(step);
    }
    return steps;
}

bool SolutionPlayer::play(const std::vector<SolutionStep>& steps, std::string& problem) {
    settle();
    for (size_t i = 0; i < steps.size(); ++i) {
        // Taken before the input, since `check` works out the expected sizes from it.
        const std::vector<size_t> before = pileSizes();
        perform(steps[i]);
        settle();
        if (!check(steps[i], before, problem)) {
            // `check` names only the pile and the counts. The number put in front counts steps
            // from 1, not file lines, because `read` skips blank lines.
            problem = "step " + std::to_string(i + 1) + " \"" + steps[i].line + "\": " + problem;
            return false;
        }
        declineAutoComplete();
    }
    return true;
}

// Counts the cards on the foundations without looking at their suits or order.
bool SolutionPlayer::isWon() const {
    size_t cards = 0;
    for (int s = 0; s < Model::kFoundationCount; ++s)
        cards += pileSize(Model::kFirstFoundation + s);
    return cards == 52;
}

void SolutionPlayer::perform(const SolutionStep& step) {
    if (input == Input::Keys) {
        performByKeys(step);
        runner.frames(1);
        return;
    }
    switch (step.kind) {
        case SolutionStep::Kind::Draw:
        case SolutionStep::Kind::Recycle:
            // A tap on the stock draws; on the empty stock it turns the waste over.
            runner.tap(stockPlace(game->getTableLayout()));
            break;
        case SolutionStep::Kind::Move:
            moveCards(step);
            break;
    }
    runner.frames(1);
}

void SolutionPlayer::performByKeys(const SolutionStep& step) {
    if (step.kind != SolutionStep::Kind::Move) {
        focus(Model::kStock, 0);
        key(engine::kKeyEnter);
        return;
    }
    // The place is that of the group's lowest card, counted from 0 at the bottom: 2 cards out of a
    // column of 5 give 5 - 2 = 3. The target needs no place, hence -1.
    focus(step.from, static_cast<int>(pileSize(step.from)) - step.count);
    key(engine::kKeyEnter);
    focus(step.to, -1);
    key(engine::kKeyEnter);
}

// The frame after each press lets the screen act on it before `focus` reads the ring's position
// again.
void SolutionPlayer::key(int code) {
    runner.key(code);
    runner.frames(1);
}

// Each loop stops after 20 presses, so a ring that never arrives cannot hang the run. Nothing is
// reported here; the pile sizes in `check` decide whether the step worked.
void SolutionPlayer::focus(int pile, int place) {
    for (int i = 0; i < 20 && game->getFocusPile() != pile; ++i) key(engine::kKeyTab);
    if (!isColumn(pile) || place < 0) return;
    for (int i = 0; i < 20 && game->getFocusPlace() != place; ++i)
        key(game->getFocusPlace() > place ? engine::kKeyUp : engine::kKeyDown);
}

void SolutionPlayer::moveCards(const SolutionStep& step) {
    const engine::Vec2 grab = grabPoint(step.from, step.count);
    if (isFoundation(step.to)) {
        // A tap sends the top card of a column or of the waste to its foundation.
        runner.tap(grab);
        return;
    }
    // Index of the group's lowest card. The count must lie between 1 and the pile's size, because
    // the subtraction is unsigned and `at` needs an existing card.
    const size_t placeInPile = pileSize(step.from) - static_cast<size_t>(step.count);
    const engine::Vec2 cardAt =
        game->getModel()->getFieldRow(step.from).at(placeInPile)->getPosition();
    // The finger holds the card away from its position, so the release point is shifted by the
    // same amount. With the card at y 400, the finger at 445 and the landing point at 350, the
    // release is at 395.
    drag(grab, landingPoint(step.to) + (grab - cardAt));
}

// One long first move: the screen drags only after the finger has gone 50 points, and a
// single step past that carries the cards the whole way with it.
void SolutionPlayer::drag(engine::Vec2 from, engine::Vec2 to) {
    runner.touchDown(from);
    runner.frames(1);
    runner.touchMove(to);
    runner.frames(1);
    runner.touchUp(to);
}

engine::Vec2 SolutionPlayer::grabPoint(int pile, int fromTop) const {
    const TableLayout& layout = game->getTableLayout();
    if (pile == Model::kWaste) return wastePlace(layout);
    if (isFoundation(pile)) return foundationPlace(layout, pile);
    // `fromTop` counts from 1, places from 0: in a column of 6, the second card from the top is at
    // 6 - 2 = 4. The waste and the foundations returned above, as only their top card can be
    // taken.
    const int place = static_cast<int>(pileSize(pile)) - fromTop;
    engine::Vec2 at = game->cardPosition(pile, place);
    at.x = layout.columnCentreX(static_cast<float>(pile));
    if (fromTop > 1) {
        // A face-up card under others shows its top, down to the next card's top edge; a
        // finger takes it in the middle of that strip (45 points up on the portrait table).
        const float step = at.y - game->cardPosition(pile, place + 1).y;
        // y grows upwards and `at` is the card's centre. For a height of 120 and a step of 30, the
        // strip runs from 60 down to 30 above the centre, so its middle is (120 - 30) / 2 = 45
        // above.
        at.y += (Trump::kCellHeight * layout.cardScale - step) / 2;
    }
    return at;
}

// Aims at the pile's present top card rather than at the slot below it; an empty pile gives its
// place 0.
engine::Vec2 SolutionPlayer::landingPoint(int pile) const {
    const size_t size = pileSize(pile);
    engine::Vec2 at = game->cardPosition(pile, size == 0 ? 0 : static_cast<int>(size) - 1);
    if (isColumn(pile)) at.x = game->getTableLayout().columnCentreX(static_cast<float>(pile));
    return at;
}

bool SolutionPlayer::check(const SolutionStep& step, const std::vector<size_t>& before,
                           std::string& problem) const {
    const std::vector<size_t> after = pileSizes();
    auto expect = [&](int pile, size_t want) {
        if (after[static_cast<size_t>(pile)] == want) return true;
        problem = "pile " + std::to_string(pile) + " holds " +
                  std::to_string(after[static_cast<size_t>(pile)]) + " cards, " +
                  std::to_string(want) + " expected";
        return false;
    };
    switch (step.kind) {
        case SolutionStep::Kind::Draw:
            // One card per draw is expected. On an empty stock the unsigned 0 - 1 wraps to a huge
            // number that no pile can hold, so the step fails.
            return expect(Model::kStock, before[Model::kStock] - 1) &&
                   expect(Model::kWaste, before[Model::kWaste] + 1);
        case SolutionStep::Kind::Recycle:
            // The covered waste goes back to the stock too, so it counts in the expected size.
            return expect(Model::kWaste, 0) &&
                   expect(Model::kStock, before[Model::kWaste] + before[Model::kCoveredWaste]);
        case SolutionStep::Kind::Move: {
            const auto n = static_cast<size_t>(step.count);
            return expect(step.from, before[static_cast<size_t>(step.from)] - n) &&
                   expect(step.to, before[static_cast<size_t>(step.to)] + n);
        }
    }
    return false;
}

// A frame runs before the first question, so that input just given can set cards moving. Reaching
// the limit (1200 frames are 20 s at 60 a second) is no error here; `check` judges the result.
void SolutionPlayer::settle() {
    for (int i = 0; i < kMostSettleFrames && !isWon(); ++i) {
        runner.frames(1);
        if (!game->isCardMove()) break;
    }
    runner.frames(2);
}

// The offer to finish by itself covers the table; the solution is played to its end instead.
void SolutionPlayer::declineAutoComplete() {
    if (isWon()) return;
    // The cast gives null both for an absent child and for one of another type; either way there
    // is nothing to decline.
    auto* prompt = dynamic_cast<AutoLayer*>(game->getChildByName("winlayer"));
    if (!prompt || !prompt->isVisible()) return;
    if (input == Input::Keys) {
        key(engine::letterKey('n'));
        runner.frames(1);
        return;
    }
    auto* no = engine::ui::seekWidget<engine::ui::Widget>(prompt, "Button_No");
    if (!no) return;
    // The tap needs table-wide coordinates, while the button's own position is relative to its
    // parent.
    const engine::Rect box = no->getWorldBoundingBox();
    runner.tap({box.getMidX(), box.getMidY()});
    runner.frames(2);
}

// The index in the result is the pile number, which `check` relies on.
std::vector<size_t> SolutionPlayer::pileSizes() const {
    std::vector<size_t> sizes;
    for (int pile = 0; pile < Model::kPileCount; ++pile) sizes.push_back(pileSize(pile));
    return sizes;
}

size_t SolutionPlayer::pileSize(int pile) const {
    return game->getModel()->getFieldRow(pile).size();
}

}  // namespace dailytest
