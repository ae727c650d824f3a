/*
 * Plays Spider on the table that SolitaireKlondikeScene provides: it lays out the cards, turns
 * touches and keyboard input into moves, and handles score, hints, undo and the win. A picked card
 * becomes selectedCard, getDraggingGroup() derives the run that goes with it, and moveGroupOnto()
 * takes a snapshot before moveCardScene() changes the model and starts the flight. The model is
 * therefore ahead of the screen while cards fly. The card flagged as last calls endTween() on
 * landing, which takes off finished runs, counts the score and tests for the win.
 */
#include "spider/SolitaireSpiderScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cards/GameRandom.h"
#include "cards/TrumpHint.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/core/TransitionFade.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "host/AdMob.h"
#include "screens/HelpLayer.h"
#include "screens/MenuLayerSpider.h"
#include "screens/SelectSuitLayer.h"
#include "screens/SettingLayerSpider.h"
#include "settings/GameData.h"
#include "sprites/BlankCard.h"

using engine::Node;
using engine::RefPtr;
using engine::RefVector;
using engine::Vec2;
using Model = SolitaireSpiderViewModel;

namespace {

constexpr const char* kTag = "SolitaireSpiderScene";

// Timings of the table, in seconds.
constexpr float kMatchDisplayWait = 2.8f;
constexpr float kDealStep = 0.05f;
constexpr float kDealFlight = 0.3f;
constexpr float kGroupStep = 0.05f;
constexpr float kWinCardStep = 0.05f;
constexpr float kSceneFade = 1.5f;
constexpr float kMatchSeconds = 600;

// Above kDealZ and above the pile-plus-place orders of resting cards, so a card dealt from the
// stock flies over the whole table.
constexpr int kDragZ = 999;
constexpr int kMarkerZ = -1;
// A flying deal card stays above the stock and above the cards that land before it.
constexpr int kDealZ = 104;
// Starting value for the search in pickSpiderCard(). Cards are laid out at z 0 or higher, so the
// first one hit beats it.
constexpr int kNoCardZ = -1;

// Packet s (18 to 22) stands where column s - 6 would be on a half-spaced row.
constexpr int kStockColumnOffset = 6;

constexpr int kScoreColumnCard = 5;
constexpr int kScoreRunCard = 10;
constexpr int kHintCost = 2;
constexpr int kKing = 13;
constexpr int kDeckSize = 104;

constexpr const char* kDealSound = "Sounds/chiabai.mp3";
constexpr const char* kTurnSound = "Sounds/latbai.mp3";

bool isColumn(int pile) {
    return pile >= 0 && pile < Model::kColumnCount;
}
bool isRunPile(int pile) {
    return pile >= Model::kFirstRunPile && pile <= Model::kLastRunPile;
}

GameData* data() {
    return GameData::getInstance();
}

// A null next scene, such as a failed createScene(), leaves the current scene running.
void replaceWithFade(RefPtr<engine::Scene> next) {
    if (!next) return;
    if (RefPtr<engine::TransitionFade> fade = engine::TransitionFade::create(kSceneFade, next)) {
        engine::Director::getInstance()->replaceScene(fade);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and layout

RefPtr<engine::Scene> SolitaireSpiderScene::createScene() {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<SolitaireSpiderScene> layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

RefPtr<engine::Scene> SolitaireSpiderScene::createResumedScene(SavedGame game) {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<SolitaireSpiderScene> layer(new SolitaireSpiderScene());
    // The kept game goes to the keeper before init(), so it is already in place while the layer is
    // being built.
    layer->keeper.resumeWith(std::move(game));
    if (!scene || !layer->init()) return nullptr;
    scene->addChild(layer);
    return scene;
}

RefPtr<SolitaireSpiderScene> SolitaireSpiderScene::create() {
    RefPtr<SolitaireSpiderScene> layer(new SolitaireSpiderScene());
    if (!layer->init()) return nullptr;
    return layer;
}

bool SolitaireSpiderScene::init() {
    if (!SolitaireKlondikeScene::init()) return false;
    // The card undo and the win dialog tell the two screens apart by this name.
    setName(kName);
    return true;
}

void SolitaireSpiderScene::initUI() {
    Node* bar = findInLayout("bottom");
    // Yields null when the widget is absent or is not a Button; the ifs below then leave that
    // button without a handler instead of failing.
    auto button = [bar](const char* name) {
        return dynamic_cast<engine::ui::Button*>(engine::ui::seekWidgetByName(bar, name));
    };
    if (auto* show = button("Button_Show")) {
        show->addClickEventListener([this](engine::Ref*) { toggleBar(); });
    }
    if (auto* hintButton = button("Button_Hint")) {
        hintButton->addClickEventListener([this](engine::Ref* sender) { hint(sender); });
    }
    if (auto* undo = button("Button_Undo")) {
        undo->addClickEventListener([this](engine::Ref* sender) { undoCards(sender); });
    }
    if (auto* setting = button("Button_Setting")) {
        setting->addClickEventListener([this](engine::Ref*) {
            openSettings([this] { return RefPtr<Node>(SettingLayerSpider::create(this)); });
        });
    }
    if (auto* menu = button("Button_Menu")) {
        menu->addClickEventListener([this](engine::Ref*) {
            openMenu([] { return RefPtr<Node>(MenuLayerSpider::create()); });
        });
    }
    if (auto* help = button("Button_Help")) {
        help->addClickEventListener([this](engine::Ref*) { openHelp(); });
    }
}

const char* SolitaireSpiderScene::helpPage() const {
    return HelpLayer::kSpiderPage;
}

void SolitaireSpiderScene::replayGame() {
    // Only a Normal game turns into a Replay; other types keep their own. The type is set before
    // createScene(), because that call initialises the new scene at once.
    if (data()->getGameType() == GameData::GameType::Normal) {
        data()->setGameType(GameData::GameType::Replay);
    }
    replaceWithFade(createScene());
}

void SolitaireSpiderScene::newGame() {
    showDialog("selectsuit", [] { return RefPtr<Node>(SelectSuitLayer::create()); });
}

void SolitaireSpiderScene::refreshCard() {
    if (!spiderModel) return;
    for (Trump* card : spiderModel->getAllCards()) card->refresh();
}

// Gives the resting position of a card from its pile and place. In a column the height comes from
// the fan of the cards now in it, so the answer changes as the column grows or shrinks. Run piles
// and stock packets ignore place, so their cards lie exactly on top of one another. Packet 18
// stands 18 - 6 = 12 stock steps to the right of columnX, packet 22 stands 16.
Vec2 SolitaireSpiderScene::tablePosition(int pile, int place) const {
    if (isColumn(pile)) {
        return {layout.columnCentreX(static_cast<float>(pile)),
                fanY(layout.fan(), spiderModel ? &spiderModel->getFieldRow(pile) : nullptr, place)};
    }
    if (isRunPile(pile)) {
        return {
            layout.runPileX + layout.runPileStepX * static_cast<float>(pile - Model::kFirstRunPile),
            layout.topRowY};
    }
    return {layout.columnX + layout.stockStepX * static_cast<float>(pile - kStockColumnOffset),
            layout.topRowY};
}

// ---------------------------------------------------------------------------------------------
// The deal

void SolitaireSpiderScene::startGame() {
    // The model comes first: dealing, scaling and the clock's win test all read their cards from
    // it.
    spiderModel = SolitaireSpiderViewModel::create();
    if (!spiderModel) {
        engine::logError(kTag, "the table was not made");
        return;
    }
    playEffect(kDealSound);
    // Runs beside the deal, not before it: the cards start flying at once while this wait holds
    // back the match panels. The tag lets the wait be found again on this node.
    runAction(engine::Sequence::create(
                  {engine::DelayTime::create(kMatchDisplayWait), engine::CallFunc::create([this] {
                       showMatchPanels();
                       if (isOnline()) setProgressMe(0);
                       playEffect(kTurnSound);
                   })}))
        ->setTag(kDealWaitTag);
    dealTableau();
    layOutStock();
    scaleCards(spiderModel->getAllCards(), fieldMarkers());
    listenForTouches();
    startClock();
}

void SolitaireSpiderScene::startClock() {
    // The clock shows whole seconds: between them (and while it stands still) nothing
    // here changes, so the loop may sleep.
    schedule([this](float dt) { updateTime(dt); }, "updateTime",
             [this] {
                 // Infinity means there is no next change to wake for. Otherwise this is the time
                 // left to the next whole second: at 12.3 seconds it is 13.0 - 12.3 = 0.7, and at
                 // exactly 12 it is a full second, never zero.
                 if (data()->isGamePause() || won) return std::numeric_limits<double>::infinity();
                 return std::floor(timePlay.seconds()) + 1.0 - timePlay.seconds();
             });
}

// Puts an existing table straight into its resting places, with no deal flight. Unlike startGame()
// it makes no model, so spiderModel must already be set.
void SolitaireSpiderScene::layOutAtRest() {
    for (int column = 0; column < Model::kColumnCount; ++column) {
        BlankCard* marker = spiderModel->getFieldBlank(column);
        marker->setPosition(tablePosition(column, 0));
        addChild(marker, kMarkerZ);
    }
    for (Trump* card : spiderModel->getAllCards()) {
        card->setPosition(tablePosition(pileOf(card), placeOf(card)));
        // Within a pile the order rises with the place, so upper cards cover lower ones: place 5
        // of column 3 gets 8, place 6 gets 9.
        addChild(card, pileOf(card) + placeOf(card));
    }
    scaleCards(spiderModel->getAllCards(), fieldMarkers());
    // A kept game's history may hold the places of another layout: undone cards land on
    // this one's.
    keepCardsPlaced(
        spiderModel->getAllCards(),
        [this](int pile, int place) { return tablePosition(pile, place); },
        [this] { return isDragging() ? getDraggingGroup() : RefVector<Trump>(); });
    listenForTouches();
    afterDealWait([this] { startClock(); });
}

// Sends the cards out column by column from one starting point. The model already holds the full
// columns, so each target is worked out for the final number of cards and nothing has to be
// refitted after landing.
void SolitaireSpiderScene::dealTableau() {
    int dealt = 0;
    for (int column = 0; column < Model::kColumnCount; ++column) {
        BlankCard* marker = spiderModel->getFieldBlank(column);
        marker->setPosition(tablePosition(column, 0));
        addChild(marker, kMarkerZ);
        const RefVector<Trump>& cards = spiderModel->getFieldRow(column);
        for (std::size_t place = 0; place < cards.size(); ++place) {
            Trump* card = cards[place];
            card->setPosition(layout.dealStart);
            addChild(card, kDealZ - static_cast<int>(place));
            std::function<void()> done;
            // Only the last card of the last column carries the callback, so the top cards are
            // turned once, at the end of the deal, and not after every landing.
            if (column == Model::kColumnCount - 1 && place + 1 == cards.size()) {
                done = [this] { flipFieldCardOnStart(); };
            }
            const Vec2 target(
                layout.columnCentreX(static_cast<float>(column)),
                layout.columnPlaceY(static_cast<int>(place), static_cast<int>(cards.size()),
                                    static_cast<int>(cards.size())));
            // dealt runs on across columns, so starts are evenly spaced: the first card leaves at
            // 0 s, the tenth at 9 * 0.05 = 0.45 s.
            card->tweenOnDeal(static_cast<float>(dealt) * kDealStep, kDealFlight, target, done);
            ++dealt;
        }
    }
}

std::vector<BlankCard*> SolitaireSpiderScene::fieldMarkers() const {
    std::vector<BlankCard*> markers;
    for (int column = 0; column < Model::kColumnCount; ++column)
        markers.push_back(spiderModel->getFieldBlank(column));
    return markers;
}

// Moves the cards and markers to a new layout, with before describing the old one. The group under
// the finger is handed over as well, so that held cards can be told from resting ones.
void SolitaireSpiderScene::relayTable(const TableLayout& before) {
    if (!spiderModel) return;
    relayCards(
        before, spiderModel->getAllCards(), fieldMarkers(),
        [this](int pile, int place) { return tablePosition(pile, place); },
        [this] { return isDragging() ? getDraggingGroup() : RefVector<Trump>(); });
}

void SolitaireSpiderScene::layOutStock() {
    for (int packet = Model::kFirstStock; packet <= Model::kLastStock; ++packet) {
        for (Trump* card : spiderModel->getFieldRow(packet)) {
            card->setPosition(tablePosition(packet, placeOf(card)));
            // The place is the z-order, so the back card of a packet lies on top; pickSpiderCard()
            // and the stock deal both take that card first.
            addChild(card, placeOf(card));
        }
    }
}

void SolitaireSpiderScene::flipFieldCardOnStart() {
    for (int column = 0; column < Model::kColumnCount; ++column) {
        turnUp(spiderModel->getFieldRowBack(column), false);
    }
}

// ---------------------------------------------------------------------------------------------
// Touches

Trump* SolitaireSpiderScene::pickSpiderCard(Vec2 p) {
    Trump* best = nullptr;
    int bestZ = kNoCardZ;
    for (Trump* card : spiderModel->getFieldCards()) {
        if (card->getData()->isReverse() || !card->getBoundingBox().containsPoint(p)) continue;
        if (card->getLocalZOrder() > bestZ) {
            best = card;
            bestZ = card->getLocalZOrder();
        }
    }
    if (best) return best;
    const RefVector<Trump>& stock = spiderModel->getCloseStockCards();
    if (stock.empty()) return nullptr;
    Trump* top = stock.back();
    // A stock card that is still moving is not offered, so a tap cannot deal from a packet before
    // it is at rest.
    if (top->getNumberOfRunningActions() == 0 && top->getBoundingBox().containsPoint(p)) {
        return top;
    }
    return nullptr;
}

bool SolitaireSpiderScene::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    bool pick = false;
    if (!claimTouch(touch, pick)) return false;
    // True is returned even when no card is picked, so the touch stays claimed and its end still
    // reaches onTouchEnded().
    if (!pick || !spiderModel) return true;
    Trump* card = pickSpiderCard(convertToNodeSpace(touch->getLocation()));
    if (!card) return true;
    pickUp(card);
    // Must follow pickUp(), because the group is derived from selectedCard. For a stock card, or a
    // card with a broken run on top of it, the group is empty and nothing is lifted.
    liftGroup(getDraggingGroup());
    return true;
}

void SolitaireSpiderScene::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    // The group that follows the finger is Spider's own (one suit, falling by one).
    const std::optional<Vec2> delta = dragDelta(touch);
    if (!delta) return;
    for (Trump* card : getDraggingGroup()) card->setPosition(card->getPosition() + *delta);
}

void SolitaireSpiderScene::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (!releaseTouch(touch)) return;
    // A copy taken once, so tap, drop and return all work on the same cards even after the model
    // has moved some of them.
    RefVector<Trump> group = getDraggingGroup();
    if (!canPlayRelease([this, &group] { settleGroup(group); })) return;
    if (!selectedCard) return;
    // A touch that did not move is a tap and picks its own target; one that moved must be dropped
    // on a column that accepts it, or the cards go home.
    if (!moved) {
        tapGroup(group);
        return;
    }
    if (dropOnColumn(group)) return;
    returnHome(group, [this](int p, int q) { return tablePosition(p, q); });
}

void SolitaireSpiderScene::onTouchCancelled(engine::Touch* touch, engine::Event* /*event*/) {
    cancelTouch(touch, [this] { settleGroup(getDraggingGroup()); });
}

void SolitaireSpiderScene::settleGroup(const RefVector<Trump>& group) {
    // Unlike Klondike, cards that moved before the finger let go are not settled again when
    // the held group lands.
    settleHeld(group, [this, &group] {
        cardsInMotion.clear();
        slideBack(group, [this](int p, int q) { return tablePosition(p, q); });
    });
}

// Returns the held card and everything above it in its column, or nothing at all if those cards do
// not form one falling run of a single suit. It needs touchActive and selectedCard, and never
// returns a part of a run. Face-down cards are not tested here; callers rule them out when they
// choose the card.
RefVector<Trump> SolitaireSpiderScene::getDraggingGroup() {
    RefVector<Trump> group;
    if (!touchActive || !selectedCard || !spiderModel) return group;
    const int column = pileOf(selectedCard);
    if (!isColumn(column)) return group;
    const RefVector<Trump>& row = spiderModel->getFieldRow(column);
    const int place = placeOf(selectedCard);
    const int suit = selectedCard->getData()->getSuit();
    const int value = selectedCard->getData()->getValue();
    group.pushBack(selectedCard);
    for (int above = place + 1; above < static_cast<int>(row.size()); ++above) {
        const TrumpData* card = row[static_cast<std::size_t>(above)]->getData();
        // The expected value drops by one per place: with a 9 held at place 4, place 5 must be 9 -
        // 1 = 8 and place 6 must be 9 - 2 = 7. Any mismatch empties the whole group.
        if (card->getSuit() != suit || card->getValue() != value - (above - place)) {
            return RefVector<Trump>();
        }
        group.pushBack(row[static_cast<std::size_t>(above)]);
    }
    return group;
}

// Tries the columns' last cards before the empty columns, and the first one that overlaps and
// accepts the group wins, not the one with the largest overlap. The overlap is measured with the
// held card alone. The group's own column cannot match, as its last card is part of the group.
bool SolitaireSpiderScene::dropOnColumn(const RefVector<Trump>& group) {
    if (group.empty()) return false;
    const engine::Rect box = selectedCard->getBoundingBox();
    for (Trump* card : spiderModel->getFieldCards()) {
        if (group.contains(card) || !box.intersectsRect(card->getBoundingBox())) continue;
        if (!spiderModel->isLast(pileOf(card), placeOf(card))) continue;
        if (!Model::isSpiderSequence(card, group.front())) continue;
        moveGroupOnto(group, pileOf(card));
        return true;
    }
    for (BlankCard* marker : spiderModel->getFieldBlanks()) {
        if (!box.intersectsRect(marker->getBoundingBox())) continue;
        // Markers lie under filled columns too, so overlap alone is not enough; the column must
        // really be empty. It then takes a group of any value.
        if (!spiderModel->getFieldRow(marker->getX()).empty()) continue;
        moveGroupOnto(group, marker->getX());
        return true;
    }
    return false;
}

void SolitaireSpiderScene::tapGroup(const RefVector<Trump>& group) {
    // This test comes before the empty-group test, because a stock card never forms a group and
    // its tap would otherwise be lost.
    if (pileOf(selectedCard) >= Model::kFirstStock) {
        onSingleTapClosedStockCard();
        return;
    }
    if (group.empty()) return;
    // No overlap is needed: the first column from the left that takes the group wins.
    for (Trump* card : spiderModel->getFieldCards()) {
        if (group.contains(card) || !spiderModel->isLast(pileOf(card), placeOf(card))) continue;
        if (!Model::isSpiderSequence(card, group.front())) continue;
        moveGroupOnto(group, pileOf(card));
        return;
    }
    // An empty column is the second choice, used when no last card accepts the group, so a tap
    // does not fill a free column needlessly.
    for (BlankCard* marker : spiderModel->getFieldBlanks()) {
        if (!spiderModel->getFieldRow(marker->getX()).empty()) continue;
        moveGroupOnto(group, marker->getX());
        return;
    }
    shake(group);
}

// Common end of a drag, a tap and a keyboard drop. The group must not be empty. The snapshot has
// to be taken before the first moveCardScene(), which changes the model at once; taken later, undo
// would bring back a half-moved table.
void SolitaireSpiderScene::moveGroupOnto(const RefVector<Trump>& group, int column) {
    snapshotAtRest(group, [this](int pile, int place) { return tablePosition(pile, place); });
    // The back card leaves last, so it is the one that closes the move. In a group of four the
    // cards start at 0, 0.05, 0.10 and 0.15 s, and endTween() runs once, after the fourth has
    // landed.
    group.back()->setLastCard(true);
    for (std::size_t k = 0; k < group.size(); ++k) {
        moveCardScene(group[k], column, kGroupStep * static_cast<float>(k));
    }
}

// ---------------------------------------------------------------------------------------------
// Keyboard play: the ten columns, then the stock (the packet dealt next)

std::vector<int> SolitaireSpiderScene::focusOrder() const {
    std::vector<int> order;
    for (int column = 0; column < Model::kColumnCount; ++column) order.push_back(column);
    // One entry stands for the whole stock. pileCards() and restPlace() translate it to the packet
    // that is dealt next, whichever number that has.
    order.push_back(Model::kFirstStock);
    return order;
}

bool SolitaireSpiderScene::isTopRowPile(int pile) const {
    return !isColumn(pile);
}

int SolitaireSpiderScene::stockPile() const {
    return Model::kFirstStock;
}

const RefVector<Trump>* SolitaireSpiderScene::pileCards(int pile) const {
    if (!spiderModel) return nullptr;
    if (pile == Model::kFirstStock) return &spiderModel->getCloseStockCards();
    return &spiderModel->getFieldRow(pile);
}

Vec2 SolitaireSpiderScene::restPlace(int pile, int place) const {
    if (pile == Model::kFirstStock && spiderModel) {
        const RefVector<Trump>& packet = spiderModel->getCloseStockCards();
        // The packet dealt next may be another than kFirstStock, so its own pile number gives the
        // position. With no stock left, the place of kFirstStock is used.
        if (!packet.empty()) return tablePosition(pileOf(packet.back()), place);
    }
    return tablePosition(pile, place);
}

// Answers which cards would go along with this one, without picking it up. getDraggingGroup()
// reads the touch state, so that state is set for the call and put back afterwards; leaving it
// changed would make the scene believe a finger holds cards.
RefVector<Trump> SolitaireSpiderScene::focusGroup(Trump* card) {
    if (card->getData()->isReverse() || !isColumn(pileOf(card))) return {};
    RefPtr<Trump> wasSelected = selectedCard;
    const bool wasActive = touchActive;
    selectedCard = card;
    touchActive = true;
    RefVector<Trump> group = getDraggingGroup();
    selectedCard = wasSelected;
    touchActive = wasActive;
    return group;
}

bool SolitaireSpiderScene::dropOnPile(const RefVector<Trump>& group, int pile) {
    if (!isColumn(pile) || group.empty()) return false;
    // Null here means the column is empty, and an empty column takes any group.
    Trump* top = spiderModel->getFieldRowBack(pile);
    if (top && !Model::isSpiderSequence(top, group.front())) return false;
    moveGroupOnto(group, pile);
    return true;
}

void SolitaireSpiderScene::tapStock() {
    if (!spiderModel || spiderModel->getCloseStockCards().empty()) return;
    // Starts a fresh list, because onCompleteDragTween() resets the z-order of everything in it.
    cardsInMotion.clear();
    onSingleTapClosedStockCard();
}

// ---------------------------------------------------------------------------------------------
// Moves

bool SolitaireSpiderScene::isCardMove() {
    return spiderModel && anyCardMoving(spiderModel->getAllCards());
}

// Moves one card in the model at once and lets it fly there after delay. Whoever reads the model
// right after the call already sees the card in its new pile. On landing the z-orders are reset
// and uncovered cards turned before endTween() may run, since the score counts face-up cards.
void SolitaireSpiderScene::moveCardScene(Trump* card, int pile, float delay) {
    // Holds the card while the model takes it out of one pile and puts it into another.
    RefPtr<Trump> keep(card);
    // Drops an earlier flight together with the callbacks still waiting in it, so two flights
    // never pull at the same card.
    card->stopAllActions();
    hintsPending = false;
    // Read before the model moves the card; afterwards the column it left, which has to be
    // refitted below, would no longer be known.
    const int from = pileOf(card);
    spiderModel->moveCardModel(card, pile);
    auto restPlace = [this](int p, int q) { return tablePosition(p, q); };
    // Counted after the model move, so this card is included: the thirteenth card of the first run
    // reports 13.
    if (isRunPile(pile)) setProgressMe(runPileCards());
    std::vector<RefPtr<engine::Action>> steps = {
        engine::DelayTime::create(delay),
        engine::EaseSineOut::create(flightTo(card, restPlace)),
        engine::CallFunc::create([this] { onCompleteDragTween(); }),
        engine::CallFunc::create([this] { flipFieldCard(); }),
    };
    // Only the card that ends a group move finishes it; the others just land.
    if (card->isLastCard()) {
        // Cleared as soon as it is used, so the flag cannot end a later move in which this card is
        // not the last.
        card->setLastCard(false);
        steps.push_back(engine::CallFunc::create([this] { endTween(); }));
    }
    card->runAction(engine::Sequence::create(steps));
    cardsInMotion.pushBack(card);
    // After the flight starts, so that the card itself counts as moving.
    if (isColumn(from)) refitColumn(spiderModel->getFieldRow(from), restPlace);
    if (isColumn(pile)) refitColumn(spiderModel->getFieldRow(pile), restPlace);
}

// Runs at every landing and goes through the whole list, not just the card that landed.
void SolitaireSpiderScene::onCompleteDragTween() {
    for (Trump* card : cardsInMotion) restZOrder(card);
}

void SolitaireSpiderScene::flipFieldCard() {
    for (int column = 0; column < Model::kColumnCount; ++column) {
        turnUp(spiderModel->getFieldRowBack(column), true);
    }
}

void SolitaireSpiderScene::endTween() {
    // Runs leave before the score is counted, and the model moves at once, so the new score
    // already has them: thirteen cards worth 5 each, 65 in all, become 13 * 10 = 130.
    moveCardToDrop();
    updateScore();
    touchActive = false;
    placeFocusRing();
}

void SolitaireSpiderScene::onSingleTapClosedStockCard() {
    moveEvent();
    playEffect(kTurnSound);
    // A reference to the live packet: each moveCardScene() below takes a card out of it, which is
    // why the loop tests it for empty on every pass and always takes the back card.
    RefVector<Trump>& packet = spiderModel->getCloseStockCards();
    if (packet.empty()) return;
    // The packet is dealt from its top, so its bottom card lands last and ends the move.
    packet.front()->setLastCard(true);
    for (int column = 0; column < Model::kColumnCount && !packet.empty(); ++column) {
        // Owns the card, because the slot that back() refers to is gone once the model has moved
        // it.
        RefPtr<Trump> card(packet.back());
        // Turned before the move, so the card flies face up and already counts as such when runs
        // and score are worked out.
        card->getData()->setReverse(false);
        card->refresh();
        card->setLocalZOrder(kDragZ);
        // In a packet of ten, column 0 gets the back card at once and column 9 gets the front card
        // after 9 * 0.05 = 0.45 s.
        moveCardScene(card, column, kGroupStep * static_cast<float>(column));
    }
}

// Finds a finished run, ace to king of one suit at the open end of a column, searching from the
// left. The cards come back ace first; an empty result means there is none.
RefVector<Trump> SolitaireSpiderScene::getSpiderGroup() {
    RefVector<Trump> run;
    if (!spiderModel) return run;
    for (int column = 0; column < Model::kColumnCount; ++column) {
        const RefVector<Trump>& row = spiderModel->getFieldRow(column);
        if (row.size() < static_cast<std::size_t>(kKing)) continue;
        const int suit = row.back()->getData()->getSuit();
        run.clear();
        for (int value = 1; value <= kKing; ++value) {
            // Counts back from the end: in a row of 15 cards value 1 is looked for at index 14 and
            // value 13 at index 2. Whatever lies below the king does not matter.
            Trump* card = row[row.size() - static_cast<std::size_t>(value)];
            // Only a face-up run is finished: a face-down card never leaves the table unseen.
            if (card->getData()->getValue() != value || card->getData()->getSuit() != suit ||
                card->getData()->isReverse())
                break;
            run.pushBack(card);
        }
        // A break leaves a shorter list behind, so the full size is what proves the run.
        if (run.size() == static_cast<std::size_t>(kKing)) return run;
    }
    return RefVector<Trump>();
}

void SolitaireSpiderScene::moveCardToDrop() {
    // One move can finish two runs at once (a row dealt from the stock); each leaves.
    while (moveOneRunToDrop()) {
    }
}

bool SolitaireSpiderScene::moveOneRunToDrop() {
    engine::logDebug(kTag, "kiem tra bo bai");
    // The search reads the model, which an earlier pass has already changed, so the same run is
    // not found twice and the loop in moveCardToDrop() comes to an end.
    RefVector<Trump> run = getSpiderGroup();
    if (run.empty()) return false;
    int target = -1;
    for (int pile = Model::kFirstRunPile; pile <= Model::kLastRunPile; ++pile) {
        const std::size_t size = spiderModel->getFieldRow(pile).size();
        engine::logDebug(kTag, "so phan tu:%d", static_cast<int>(size));
        if (size == 0) {
            target = pile;
            break;
        }
    }
    // Without a free run pile the run stays in its column.
    if (target < 0) return false;
    // Taking a run off is part of the move that finished it: no move of its own, and one
    // undo takes back both.
    for (std::size_t k = 0; k < run.size(); ++k) {
        // No card is flagged as last here, so these flights do not call endTween() again; the call
        // that started them counts the score. The ace leaves first and the king ends on top.
        moveCardScene(run[k], target, kGroupStep * static_cast<float>(k));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Score and time

int SolitaireSpiderScene::faceUpCards(int firstPile, int lastPile) const {
    int n = 0;
    for (int pile = firstPile; pile <= lastPile; ++pile) {
        for (Trump* card : spiderModel->getFieldRow(pile)) {
            n += card->getData()->isReverse() ? 0 : 1;
        }
    }
    return n;
}

int SolitaireSpiderScene::runPileCards() const {
    int n = 0;
    for (int pile = Model::kFirstRunPile; pile <= Model::kLastRunPile; ++pile) {
        n += static_cast<int>(spiderModel->getFieldRow(pile).size());
    }
    return n;
}

bool SolitaireSpiderScene::columnsEmpty() const {
    for (int column = 0; column < Model::kColumnCount; ++column) {
        if (!spiderModel->getFieldRow(column).empty()) return false;
    }
    return true;
}

void SolitaireSpiderScene::showScore() {
    setLabel("Text_Score", std::to_string(score));
}

void SolitaireSpiderScene::updateTime(float dt) {
    // A dialog closed after the win clears the pause, but the time of a won game is kept.
    if (data()->isGamePause() || won) return;
    timePlay.advance(dt);
    int whole = timePlay.wholeSeconds();
    // A match counts its whole seconds down from ten minutes, so it opens at 10:00.
    if (isOnline()) whole = std::max(0, static_cast<int>(kMatchSeconds) - whole);
    setLabel("Text_Time", formatClock(whole / 60, whole % 60));
    // The label is set first, so a match that runs out shows zero before it ends as a draw.
    if (isOnline() && timePlay.seconds() >= kMatchSeconds) {
        youDraw();
        return;
    }
    // The last run may have left while a dialog held the game still, when the win test
    // does not look; the win must not be lost because of that.
    if (spiderModel && columnsEmpty()) checkWinGame();
}

void SolitaireSpiderScene::updateScore() {
    if (!spiderModel) return;
    // A won table does not change any more; its score holds the time bonus.
    if (!won) {
        // With 40 face-up cards in the columns, 13 in a run pile and a penalty of -4 this gives
        // 200 + 130 - 4 = 326. Hints can push the sum below zero, so it is cut off there.
        score =
            std::max(0, kScoreColumnCard * faceUpCards(0, Model::kColumnCount - 1) +
                            kScoreRunCard * faceUpCards(Model::kFirstRunPile, Model::kLastRunPile) +
                            penalty);
        checkWinGame();
    }
    // Comes after checkWinGame(), which may have changed the score.
    showScore();
}

// ---------------------------------------------------------------------------------------------
// Hint and undo

void SolitaireSpiderScene::hint(engine::Ref* /*sender*/) {
    // A press while a finger holds cards would select candidates under the finger's feet.
    if (!spiderModel || isDragging()) return;
    beginInput();
    // While cards fly, the model and the screen disagree, so no hint is looked for until they
    // rest.
    if (isCardMove()) return;
    showNextHint([this] { searchSpiderHints(); }, spiderModel->getCloseStockCards());
}

// Tries each face-up resting card as if it were held and notes every column that would take its
// group. Setting selectedCard and touchActive lets it use the same run rule as a real drag. Cards
// inside a run are tried too: 9, 8, 7 of one suit gives groups starting at the 9, at the 8 and at
// the 7.
void SolitaireSpiderScene::searchSpiderHints() {
    hints.clear();
    for (Trump* candidate : spiderModel->getFieldCards()) {
        if (candidate->getData()->isReverse() || candidate->getNumberOfRunningActions() > 0) {
            continue;
        }
        selectedCard = candidate;
        touchActive = true;
        RefVector<Trump> group = getDraggingGroup();
        if (group.empty()) continue;
        for (BlankCard* marker : spiderModel->getFieldBlanks()) {
            if (spiderModel->getFieldRow(marker->getX()).empty()) addHint(group, nullptr, marker);
        }
        for (Trump* card : spiderModel->getFieldCards()) {
            if (group.contains(card) || !spiderModel->isLast(pileOf(card), placeOf(card))) {
                continue;
            }
            if (Model::isSpiderSequence(card, group.front())) addHint(group, card, nullptr);
        }
    }
    if (!hints.empty()) hintsPending = true;
}

// Records one possible move, with either a target card or an empty column's marker; the other is
// null.
void SolitaireSpiderScene::addHint(const RefVector<Trump>& group, Trump* target,
                                   BlankCard* marker) {
    RefPtr<TrumpHint> found = TrumpHint::create();
    hints.pushBack(found);
    for (Trump* card : group) {
        // Charged per card and per move found: a group of three costs 6 points, and 12 if two
        // columns would take it.
        penalty -= kHintCost;
        updateScore();
        found->cards.pushBack(card);
        // Added once for every card of the group, so cards and target alternate in the list.
        if (target) found->cards.pushBack(target);
        if (marker) found->blanks.pushBack(marker);
    }
}

void SolitaireSpiderScene::undoCards(engine::Ref* /*sender*/) {
    if (!spiderModel || isDragging()) return;
    beginInput();
    if (isCardMove()) return;
    const RefVector<Trump>& cards = spiderModel->getAllCards();
    // Every card records every move; one without a snapshot means nothing to take back.
    for (Trump* card : cards) {
        if (card->getStates().empty()) return;
    }
    // The lambda returns the model's own rows by reference, so cards are put back into the real
    // piles and not into copies.
    takeBackMove(cards,
                 [this](int pile) -> RefVector<Trump>& { return spiderModel->getFieldRow(pile); });
    // The cards that go back bring a column's old spacing with them; the others follow.
    for (int column = 0; column < Model::kColumnCount; ++column) {
        refitColumn(spiderModel->getFieldRow(column),
                    [this](int p, int q) { return tablePosition(p, q); });
    }
}

// Puts back the move undone last, which is at the end of redoSteps. Nothing happens while cards
// are held or moving, after a win, or when no step is left.
void SolitaireSpiderScene::redoCards(engine::Ref* /*sender*/) {
    if (!spiderModel || isDragging()) return;
    beginInput();
    if (isCardMove() || won || redoSteps.empty()) return;
    // The step is moved out before the entry is removed, so it outlives the list it came from.
    std::vector<RedoCard> step = std::move(redoSteps.back());
    redoSteps.pop_back();
    putBack(step, [this](int pile) -> RefVector<Trump>& { return spiderModel->getFieldRow(pile); });
}

// Goes over run piles and stock as well as columns, because the rest of the code takes a card's
// index in its row for its place.
void SolitaireSpiderScene::sortCards() {
    if (!spiderModel) return;
    for (int pile = 0; pile < Model::kPileCount; ++pile)
        sortByPlace(spiderModel->getFieldRow(pile));
}

// ---------------------------------------------------------------------------------------------
// The win

void SolitaireSpiderScene::checkWinGame() {
    // Updating the score and the clock both call this, so won keeps a win from being taken twice.
    // A paused game is turned away here, and updateTime() asks again once the pause is over.
    if (!spiderModel || won || !columnsEmpty() || data()->isGamePause()) return;
    // Goes before showScore() and the best score, so that both use the final score with its bonus.
    takeWin();
    showScore();
    data()->setBestScoreSpider(score);
    // Only the daily deal solves its day, and Spider is never one; a Spider win must not
    // mark the date picked in the calendar.
    if (data()->getGameType() == GameData::GameType::Daily) data()->setStatusDaySelect();
    celebrateWin();
}

void SolitaireSpiderScene::WinEffect() {
    gatherForWin(spiderModel->getAllCards(), kWinCardStep);
}

// ---------------------------------------------------------------------------------------------
// Head-to-head match display

void SolitaireSpiderScene::setProgressMe(int cards) {
    // Measured against the full deck: two finished runs are 26 of 104 cards, a quarter of the way.
    showProgress(panelMe, cards, kDeckSize);
}

void SolitaireSpiderScene::setProgressOpponent(int cards) {
    showProgress(panelOpponent, cards, kDeckSize);
}
