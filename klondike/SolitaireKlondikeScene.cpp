/*
 * Runs a Klondike table on the screen: deals or restores it, turns touches, keys and the mouse
 * into moves, and keeps the score, clock, hints, undo, redo and win. A played card goes through
 * moveCardScene, which changes the model first and then flies the card to the place cardPosition
 * gives; the landing calls endTween, which brings the score up to date and so finds a win. Pile
 * and place in the model are the truth and positions follow from them. Moves in flight are landed
 * with beginInput before new input acts, and moveEvent must run before the model changes, because
 * undo returns to that moment.
 */
#include "klondike/SolitaireKlondikeScene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "cards/GameRandom.h"
#include "cards/TrumpHint.h"
#include "daily/Calendar.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCode.h"
#include "engine/core/TextureCache.h"
#include "engine/core/Touch.h"
#include "engine/core/TransitionFade.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "host/AdMob.h"
#include "klondike/KlondikeAdvisor.h"
#include "klondike/SolitaireKlondikeViewModel.h"
#include "klondike/TableLayout.h"
#include "klondike/WinnableDeal.h"
#include "screens/AutoLayer.h"
#include "screens/EndGameLayerOnline.h"
#include "screens/HelpLayer.h"
#include "screens/MenuLayer.h"
#include "screens/PortraitFit.h"
#include "screens/SettingLayer.h"
#include "screens/WinLayer.h"
#include "settings/GameData.h"
#include "settings/SoundGame.h"
#include "sprites/BlankCard.h"
#include "sprites/Highlight.h"
#include "sprites/Trump.h"

using engine::Node;
using engine::RefPtr;
using engine::RefVector;
using engine::Vec2;

namespace {

// Every timing and place of the table in one spot, so a change of feel is one edit.
constexpr float kDealWait = 1.5f;
constexpr float kMatchDisplayWait = 1.8f;
constexpr float kDealStep = 0.05f;
constexpr float kDealFlight = 0.3f;
constexpr float kMoveTime = 0.3f;
constexpr float kGroupStep = 0.05f;
constexpr float kSuitStep = 0.05f;
constexpr float kHideWasteWait = 0.3f;
constexpr float kBarSlideTime = 0.25f;
constexpr float kShakeStep = 0.03f;
constexpr float kShakeDistance = 10;
constexpr float kClockInterval = 1.0f;
constexpr float kWinDialogWait = 10;
constexpr float kWinCardStep = 0.1f;
constexpr int kWinCardFirstStep = 5;
constexpr float kWinGatherTime = 0.5f;
constexpr float kSceneFade = 1.5f;
// A touch that has not travelled farther than this from its start leaves `moved` false and counts
// as a tap when it ends.
constexpr float kDragThreshold = 50;
constexpr float kMatchSeconds = 300;
constexpr float kHintMessageTime = 4;
constexpr Vec2 kDealNumberPlace{480, 1118};
constexpr float kDealNumberSize = 20;
constexpr Vec2 kHintMessagePlace{480, 560};
constexpr float kHintMessageWidth = 760;
constexpr float kHintMessageSize = 34;

// Added to a card's resting height of pile plus place. A card at pile 6, place 12 rests at 18 and
// is held at 1017, above the resting cards, while a held group keeps its own order.
constexpr int kDragZ = 999;
constexpr int kDialogZ = 9999;
constexpr int kBackgroundZ = -10;
constexpr int kLayoutZ = 10;
// Below zero because a card at pile 0, place 0 rests at height 0 and must still cover the marker
// of its column.
constexpr int kMarkerZ = -1;
constexpr int kParticleZ = 9999;
// The keyboard's ring lies above every card, moving or not, and below the dialogs.
constexpr int kFocusZ = 5000;
constexpr Vec2 kKeyLift{0, 24};
constexpr float kParticleScale = 0.5f;

// One numbering serves the model and the screen. A foundation's pile is kFirstFoundation plus the
// suit, so suit 2 goes up to pile 9; code that picks a foundation relies on that sum.
constexpr int kColumns = 7;
constexpr int kFirstFoundation = 7;
constexpr int kLastFoundation = 10;
constexpr int kWaste = 11;
constexpr int kStock = 12;
constexpr int kCoveredWaste = 13;
constexpr int kPiles = 16;
constexpr int kDeckSize = 52;
constexpr int kAce = 1;
constexpr int kKing = 13;

// Where cards of the covered waste are put out of sight. The negative x is also a sign: putBack
// takes a kept position with x below zero as a card put away and places it without a slide.
constexpr Vec2 kOffTable{-200, -200};
constexpr float kOnlineClockX = 480;
// The score line and the match panels, which the layout keeps at the top.
constexpr const char* kTopLineNodes[] = {"icScore",    "icTime",    "icMoves", "Text_Score",
                                         "Text_Moves", "Text_Time", "Me",      "Opponent"};

constexpr const char* kClick = "Sounds/click.mp3";
constexpr const char* kDealSound = "Sounds/chiabai.mp3";
constexpr const char* kTurnSound = "Sounds/latbai.mp3";
constexpr const char* kRecycleSound = "Sounds/latlaibai.mp3";
constexpr const char* kFoundationSound = "Sounds/true.mp3";
constexpr const char* kWinSound = "Sounds/win.mp3";

// A column's face-down cards and all its cards.
std::pair<int, int> shapeOf(const RefVector<Trump>* column) {
    // No column counts as an empty one, so fanY can be asked for a place before the table exists.
    if (!column) return {0, 0};
    int down = 0;
    for (Trump* card : *column) down += card->getData()->isReverse() ? 1 : 0;
    return {down, static_cast<int>(column->size())};
}

bool isColumn(int pile) {
    return pile >= 0 && pile < kColumns;
}
bool isFoundation(int pile) {
    return pile >= kFirstFoundation && pile <= kLastFoundation;
}

std::string formatInt(const char* fmt, int a) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, fmt, a);
    return buffer;
}

GameData* data() {
    return GameData::getInstance();
}

bool gamePaused() {
    return data()->isGamePause();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and layout

int SolitaireKlondikeScene::pileOf(const Trump* card) {
    // The model keeps the pile in the card's field X and the place within the pile, from 0 at the
    // bottom, in its field Y. Both change as soon as the model moves the card, before the sprite
    // has flown anywhere.
    return card->getData()->getFieldX();
}

int SolitaireKlondikeScene::placeOf(const Trump* card) {
    return card->getData()->getFieldY();
}

SolitaireKlondikeScene::SolitaireKlondikeScene() = default;
SolitaireKlondikeScene::SolitaireKlondikeScene(TableLayout (*layoutOf)(engine::Size, bool))
    : layoutFor(layoutOf) {}
// Both listeners hold `this` and were added in followDesign, during init. onExit removes them for
// a screen that was shown; here they go for one that was not, so that the dispatcher has no
// callback into a destroyed screen.
SolitaireKlondikeScene::~SolitaireKlondikeScene() {
    // A screen made but never shown still follows the design.
    for (engine::EventListenerCustom* listener : {designListener.get(), pauseListener.get()}) {
        if (listener)
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    }
    // Nothing reads the running game back, but a stale pointer must not outlive the screen.
    if (data()->getTheGame() == this) data()->setTheGame(nullptr);
}

RefPtr<engine::Scene> SolitaireKlondikeScene::createScene() {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<SolitaireKlondikeScene> layer = create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

// Does by hand what create() does, because the keeper must have the game before init asks it to
// restore one. It also leaves out the search for a provable deal, which a resumed table does not
// need. A failed init gives null here, where createScene gives a scene without a table.
RefPtr<engine::Scene> SolitaireKlondikeScene::createResumedScene(SavedGame game) {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<SolitaireKlondikeScene> layer(new SolitaireKlondikeScene());
    layer->keeper.resumeWith(std::move(game));
    if (!scene || !layer->init()) return nullptr;
    scene->addChild(layer);
    return scene;
}

// The proof is started after init, yet in time: startGame runs only once the wait set up in init
// is over, and looks for winnableDeal then.
RefPtr<SolitaireKlondikeScene> SolitaireKlondikeScene::create() {
    RefPtr<SolitaireKlondikeScene> layer(new SolitaireKlondikeScene());
    if (!layer->init()) return nullptr;
    layer->proveWinnableDeal();
    return layer;
}

// A Klondike screen is made as the one before it starts to fade: the proof of its deal
// has the fade and the wait before the deal to run in.
void SolitaireKlondikeScene::proveWinnableDeal() {
    // A proof is wanted only for a fresh normal deal. A number already in nextDealNumber was
    // chosen before this screen was made, and startGame would overwrite it with whatever the proof
    // found.
    if (data()->getGameType() != GameData::GameType::Normal || data()->nextDealNumber != 0 ||
        !WinnableDeal::isWanted())
        return;
    winnableDeal = std::make_unique<WinnableDeal>();
    winnableDeal->start(data()->getDropCount());
}

bool SolitaireKlondikeScene::init() {
    if (!Layer::init()) return false;
    setName(kName);
    data()->setTheGame(this);
    data()->setGamePause(false);
    AdMob::showBanner();
    // The faces are first drawn late in the deal: loaded now, that frame does not wait.
    auto* textures = engine::Director::getInstance()->getTextureCache();
    textures->preloadImage(data()->getCardFace());
    textures->preloadImage(data()->getCardBack());

    RefPtr<engine::Sprite> bg = engine::Sprite::create(data()->getBgTexture());
    if (bg) {
        addChild(bg, kBackgroundZ);
        background = bg;
    }

    RefPtr<Node> root = engine::ui::LayoutLoader::createNode("PlayScene.csb");
    if (root) {
        addChild(root, kLayoutZ);
        layoutRoot = root;
        if (Node* layoutBg = root->getChildByName("bg")) layoutBg->setVisible(false);
    }

    if (isOnline()) {
        if (Node* time = findInLayout("Text_Time")) time->setPositionX(kOnlineClockX);
        for (const char* name : {"icScore", "icTime", "icMoves", "Text_Score", "Text_Moves"}) {
            if (Node* node = findInLayout(name)) node->setVisible(false);
        }
    } else if (Node* online = findInLayout("UIonline")) {
        online->setVisible(false);
    }
    if (Node* online = findInLayout("UIonline")) {
        panelMe = online->getChildByName("Me");
        panelOpponent = online->getChildByName("Opponent");
    }

    initUI();
    // Sets `layout`, from which card positions, marker scales and the bar's places are all taken.
    // It has to come before the restore or the deal below, and after initUI so that the whole
    // frame is placed once.
    followDesign();
    // The keeper acts only on what moves, animations and inputs change, and those come in
    // frames of their own: it never needs one, so a table at rest may sleep.
    schedule([this](float) { keeper.tick(); }, "keepGame",
             [] { return std::numeric_limits<double>::infinity(); });
    // restore says whether a kept game has taken the table. Only when it has not is a deal
    // started, so one screen does not get two sets of cards.
    if (!keeper.restore()) afterDealWait([this] { startGame(); });
    return true;
}

// The game is kept first, while the table and its cards still stand. After that the search is
// stopped and the listeners go; several of them may be null, since touch, key and mouse listeners
// are made with the table and the skip listener only after a win.
void SolitaireKlondikeScene::onExit() {
    keeper.keepNow();
    Layer::onExit();
    // Leaving the table (a new deal, the menu, quitting) gives up its search at once.
    if (advisor) advisor->stop();
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListener* listener :
         {static_cast<engine::EventListener*>(touchListener.get()),
          static_cast<engine::EventListener*>(keyListener.get()),
          static_cast<engine::EventListener*>(mouseListener.get()),
          static_cast<engine::EventListener*>(skipListener.get()),
          static_cast<engine::EventListener*>(designListener.get()),
          static_cast<engine::EventListener*>(pauseListener.get())}) {
        if (listener) events->removeEventListener(listener);
    }
}

// The seconds are written as two separate digits to keep the leading zero: 3 minutes and 5 seconds
// give 3:05, not 3:5.
std::string SolitaireKlondikeScene::formatClock(int minutes, int seconds) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%d:%d%d", minutes, seconds / 10, seconds % 10);
    return buffer;
}

Node* SolitaireKlondikeScene::findInLayout(const std::string& name) const {
    return engine::ui::seekWidgetByName(layoutRoot, name);
}

// A name the layout lacks, or one that is not a text, is passed over silently, so callers can set
// labels without asking whether this layout has them.
void SolitaireKlondikeScene::setLabel(const std::string& name, const std::string& text) const {
    if (auto* label = dynamic_cast<engine::ui::Text*>(findInLayout(name))) label->setString(text);
}

void SolitaireKlondikeScene::playEffect(const std::string& file) const {
    SoundGame::getInstance()->playEffect(file, false);
}

bool SolitaireKlondikeScene::isOnline() const {
    return data()->getGameType() == GameData::GameType::Online;
}

// Each button is looked up by name and skipped when the layout does not have it. The callbacks
// hold `this`; they run for buttons that are themselves children of this screen's layout.
void SolitaireKlondikeScene::initUI() {
    Node* bar = findInLayout("bottom");
    auto bind = [bar](const char* name, std::function<void(engine::Ref*)> onClick) {
        if (auto* button =
                dynamic_cast<engine::ui::Button*>(engine::ui::seekWidgetByName(bar, name))) {
            button->addClickEventListener(std::move(onClick));
        }
    };
    bind("Button_Show", [this](engine::Ref*) { toggleBar(); });
    bind("Button_Hint", [this](engine::Ref* sender) { hint(sender); });
    bind("Button_Undo", [this](engine::Ref* sender) { undoCards(sender); });
    bind("Button_Setting", [this](engine::Ref*) {
        openSettings([this] { return RefPtr<Node>(SettingLayer::create(this)); });
    });
    bind("Button_Menu",
         [this](engine::Ref*) { openMenu([] { return RefPtr<Node>(MenuLayer::create()); }); });
    bind("Button_Help", [this](engine::Ref*) { openHelp(); });
    showDailyDate();
}

// The pause is set before the page is made. It stops updateTime and makes updateScore put its work
// off, so neither the clock nor a win moves on under the page.
void SolitaireKlondikeScene::openHelp() {
    data()->setGamePause(true);
    AdMob::hideBanner();
    playEffect(kClick);
    showDialog("helplayer", [this] { return RefPtr<Node>(HelpLayer::create(helpPage())); });
}

const char* SolitaireKlondikeScene::helpPage() const {
    return HelpLayer::kKlondikePage;
}

void SolitaireKlondikeScene::showDailyDate() {
    if (data()->getGameType() != GameData::GameType::Daily) return;
    auto* label = dynamic_cast<engine::ui::Text*>(findInLayout("Text_Daily"));
    if (!label) return;
    label->setString("Daily challenge, " + std::to_string(data()->getDaySelect()) + " " +
                     Calendar::getStringMonth(data()->getMonthSelect()));
    label->setVisible(true);
}

void SolitaireKlondikeScene::openSettings(const std::function<RefPtr<Node>()>& make) {
    data()->setGamePause(true);
    AdMob::hideBanner();
    playEffect(kClick);
    // The draw count and scoring type are noted as they are when the dialog opens. getDropCount
    // and getScoreType return these notes, not the live settings and not the table's own draw
    // count.
    dropCount = data()->getDropCount();
    scoreType = static_cast<int>(data()->getScoringType());
    showDialog("settinglayer", make);
}

void SolitaireKlondikeScene::openMenu(const std::function<RefPtr<Node>()>& make) {
    data()->setGamePause(true);
    playEffect(kClick);
    showDialog("menulayer", make);
}

// Takes a function instead of a dialog so that nothing is built when one of that name already
// exists: the old one is shown again with whatever state it had. Names must therefore differ
// between dialogs that should not stand in for each other.
void SolitaireKlondikeScene::showDialog(const std::string& name,
                                        const std::function<RefPtr<Node>()>& make) {
    if (Node* existing = getChildByName(name)) {
        existing->setVisible(true);
        return;
    }
    if (RefPtr<Node> dialog = make()) addDialog(dialog, name);
}

void SolitaireKlondikeScene::addDialog(const RefPtr<Node>& dialog, const std::string& name) {
    PortraitFit::fit(dialog.get());
    addChild(dialog, kDialogZ, name);
}

bool SolitaireKlondikeScene::isDialog(const Node* node) const {
    // The particles of a card reaching a foundation share the dialogs' height.
    return node->getLocalZOrder() == kDialogZ &&
           !dynamic_cast<const engine::ui::ParticleSystem*>(node);
}

// barShown is turned over before anything moves, and the picture and the target both follow from
// it. placeFrame reads it as well, so a layout change in the middle of a slide puts the bar where
// the slide was going.
void SolitaireKlondikeScene::toggleBar() {
    Node* bar = findInLayout("bottom");
    if (!bar) return;
    barShown = !barShown;
    auto* show =
        dynamic_cast<engine::ui::Button*>(engine::ui::seekWidgetByName(bar, "Button_Show"));
    if (show) show->loadTextureNormal(barShown ? "play/btnShow.png" : "play/btnHidden.png");
    // Stopping in both directions keeps a quick second tap from racing the first slide.
    bar->stopAllActions();
    bar->runAction(
        engine::MoveTo::create(kBarSlideTime, barShown ? layout.barShown : layout.barHidden));
}

// A normal game becomes a replay, which makes the next screen deal the saved deal and keeps it
// from starting a new proof. Daily, online and replayed games keep their type.
void SolitaireKlondikeScene::replayGame() {
    if (data()->getGameType() == GameData::GameType::Normal) {
        data()->setGameType(GameData::GameType::Replay);
    }
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kSceneFade, createScene()));
}

// The type must be set before createScene, because making the screen reads it at once to decide
// whether to start proving a deal.
void SolitaireKlondikeScene::newGame() {
    data()->setGameType(GameData::GameType::Normal);
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kSceneFade, createScene()));
}

void SolitaireKlondikeScene::changeBg() {
    if (background) background->setTexture(data()->getBgTexture());
}

void SolitaireKlondikeScene::refreshCard() {
    if (!model) return;
    for (Trump* card : model->getAllCards()) card->refresh();
}

// ---------------------------------------------------------------------------------------------
// The layout

void SolitaireKlondikeScene::followDesign() {
    // Where the layout file puts the score line and the bar's buttons, as the portrait
    // table has them; a wider layout spreads them from there.
    for (const char* name : kTopLineNodes) {
        if (Node* node = findInLayout(name)) portraitPlaces.emplace_back(node, node->getPosition());
    }
    if (Node* bar = findInLayout("bottom")) {
        for (Node* child : bar->getChildren()) {
            barPlaces.emplace_back(child, child->getPosition());
            if (child->getName() == "bottomBar") barArtScaleX = child->getScaleX();
        }
    }
    auto* director = engine::Director::getInstance();
    // Comes after the loops above have noted the portrait places. placeFrame moves those same
    // nodes, and works from the notes each time, so repeated changes of the window do not add up.
    layout = layoutFor(director->getDesignResolutionSize(), director->isLandscape());
    placeFrame();
    designListener = director->getEventDispatcher()->addCustomEventListener(
        engine::Director::kDesignChangedEvent, [this](engine::EventCustom*) { relayOut(); });
    pauseListener = director->getEventDispatcher()->addCustomEventListener(
        GameData::kPauseEndedEvent, [this](engine::EventCustom*) {
            // The pause has ended: the score is reckoned only if updateScore was asked for it
            // meanwhile. This is also how a win that came under a dialog is noticed at once.
            if (scoreHeld) updateScore();
        });
}

void SolitaireKlondikeScene::placeFrame() {
    if (background) {
        background->setPosition(layout.centre());
        background->setScale(layout.landscape ? layout.coverScale(background->getContentSize())
                                              : 1.0f);
    }
    for (const auto& [node, place] : portraitPlaces) {
        Node* parent = node->getParent();
        // The match panels lie inside a group at the origin; their own places count.
        node->setPosition(layout.landscape && parent ? layout.topLine(place) : place);
    }
    if (Node* bar = findInLayout("bottom")) {
        // A slide still under way would carry the bar on to its place in the former layout, so it
        // is stopped before the bar is set down.
        bar->stopAllActions();
        bar->setPosition(barShown ? layout.barShown : layout.barHidden);
        for (const auto& [node, place] : barPlaces) {
            // The bar's art stretches across; the buttons keep their size and spread out.
            if (node->getName() == "bottomBar") {
                node->setScaleX(barArtScaleX * layout.barScaleX);
            } else {
                // The distance from the bar's left edge is stretched, not the button. With a
                // barScaleX of 1.5 a button noted at x 200 stands at 300.
                node->setPosition({place.x * layout.barScaleX, place.y});
            }
        }
    }
    if (Node* dealNumber = getChildByName("Text_DealNumber"))
        dealNumber->setPosition(dealNumberPlace());
    for (Node* child : getChildren()) {
        if (isDialog(child)) PortraitFit::fit(child);
    }
}

void SolitaireKlondikeScene::relayOut() {
    auto* director = engine::Director::getInstance();
    // The old layout is copied before it is replaced. Resting cards are placed afresh, but undo
    // positions, redo positions and held cards have to be carried from the old layout to the new.
    const TableLayout before = layout;
    layout = layoutFor(director->getDesignResolutionSize(), director->isLandscape());
    placeFrame();
    if (recycleMark) {
        recycleMark->setPosition(layout.stockPlace);
        recycleMark->setScale(layout.cardScale);
    }
    relayTable(before);
    placeFocusRing();
}

void SolitaireKlondikeScene::relayTable(const TableLayout& before) {
    if (!model) return;
    std::vector<BlankCard*> markers = {model->getStockBlank()};
    for (int i = 0; i < 4; ++i) markers.push_back(model->getDropBlank(i));
    for (int i = 0; i < kColumns; ++i) markers.push_back(model->getFieldBlank(i));
    relayCards(
        before, model->getAllCards(), markers,
        [this](int pile, int place) { return cardPosition(pile, place); },
        [this] { return isDragging() ? getDraggingGroup() : RefVector<Trump>(); });
}

// Cards and markers have scales of their own in the layout. Null markers are skipped, and either
// list may be empty, which placeTopRow and dealColumns use to scale markers alone.
void SolitaireKlondikeScene::scaleCards(const RefVector<Trump>& cards,
                                        const std::vector<BlankCard*>& markers) const {
    for (Trump* card : cards) card->setScale(layout.cardScale);
    for (BlankCard* marker : markers) {
        if (marker) marker->setScale(layout.markerScale);
    }
}

// Moves a table to the new layout in a fixed order: markers, then the stored undo and redo
// positions, then a held group, then the cards at rest. Stored positions are carried even after a
// win, but the cards themselves are then left to the celebration. Cards in flight are not touched
// here; settleOnceLanded sees to them.
void SolitaireKlondikeScene::relayCards(const TableLayout& before, const RefVector<Trump>& cards,
                                        const std::vector<BlankCard*>& markers,
                                        const std::function<Vec2(int, int)>& restPlace,
                                        const std::function<RefVector<Trump>()>& heldGroup) {
    scaleCards(cards, markers);
    for (BlankCard* marker : markers) {
        // The marker's X is its pile number, not a screen coordinate, and a marker lies where
        // place 0 of its pile would.
        if (marker) marker->setPosition(restPlace(marker->getX(), 0));
    }
    // The undo history keeps where each card lay; those places move with the table.
    for (Trump* card : cards) card->carryPositions([&](Vec2 p) { return layout.carry(p, before); });
    for (std::vector<RedoCard>& step : redoSteps) {
        for (RedoCard& kept : step) kept.position = layout.carry(kept.position, before);
    }
    if (won) return;  // the celebration keeps its paths
    const RefVector<Trump> held = heldGroup();
    if (!held.empty()) {
        // The held cards stay under the finger, which keeps its place on the screen.
        Trump* first = held.front();
        // The picked card follows the finger, and the others keep the offset their rest places
        // have from it. With the first carried to (300, 400), its home at (100, 500) and the next
        // card's home at (100, 460), the next card goes to (300, 360).
        const Vec2 picked = layout.follow(first->getPosition(), before);
        const Vec2 home = restPlace(pileOf(first), placeOf(first));
        for (Trump* card : held)
            card->setPosition(picked + restPlace(pileOf(card), placeOf(card)) - home);
    }
    for (Trump* card : cards) {
        if (held.contains(card) || card->getNumberOfRunningActions() > 0) continue;
        card->setPosition(restPlace(pileOf(card), placeOf(card)));
    }
    keepCardsPlaced(cards, restPlace, heldGroup);
    settleOnceLanded();
}

// Remembers how to find a rest place and which cards are held, for settleOnceLanded, which does
// nothing until this has been called. After one change of layout or one resumed game, later undos
// and redos are settled in the same way.
void SolitaireKlondikeScene::keepCardsPlaced(const RefVector<Trump>& cards,
                                             const std::function<Vec2(int, int)>& restPlace,
                                             const std::function<RefVector<Trump>()>& heldGroup) {
    relaidCards = cards;
    relaidPlace = restPlace;
    relaidHeld = heldGroup;
}

void SolitaireKlondikeScene::settleOnceLanded() {
    // A card in flight lands where it was headed and is then put in its place; so is a card
    // that an undo sends back to where it lay on the layout before.
    if (relaidCards.empty() || isScheduled("settleOnceLanded")) return;
    schedule(
        [this](float) {
            // The held cards are asked for anew on each look, because the player may pick some up
            // while others are still flying; those must stay under the finger.
            const RefVector<Trump> held = relaidHeld();
            bool flying = false;
            for (Trump* card : relaidCards) {
                if (held.contains(card)) continue;
                if (card->getNumberOfRunningActions() > 0) {
                    flying = true;
                } else if (!won) {
                    card->setPosition(relaidPlace(pileOf(card), placeOf(card)));
                }
            }
            if (!flying) unschedule("settleOnceLanded");
        },
        "settleOnceLanded");
}

// ---------------------------------------------------------------------------------------------
// The deal

void SolitaireKlondikeScene::startGame() {
    // Zero from take means that no proven deal is to be had; the table is then dealt without the
    // winnable mark. The number is put in nextDealNumber before the table is created below.
    if (winnableDeal) {
        data()->nextDealNumber = winnableDeal->take();
        provenWinnable = data()->nextDealNumber != 0;
        winnableDeal.reset();
    }
    RefPtr<SolitaireKlondikeViewModel> table = SolitaireKlondikeViewModel::create();
    if (!table || !table->isDealValid()) {
        // An unusable deal file must not leave half a table: no cards, no clock, but the bar
        // and its buttons keep working so the player can leave.
        engine::logError("Klondike", "no deal to play: %s",
                         table ? table->getDealError().c_str() : "the table was not made");
        listenForTouches();
        return;
    }
    model = table;
    // A replay deals the saved deal again, a proved one still proved.
    if (data()->getGameType() == GameData::GameType::Replay) {
        provenWinnable = data()->savedDealWinnable;
    } else {
        data()->savedDealWinnable = provenWinnable;
    }
    playEffect(kDealSound);
    // The tag lets finishCardMoves end this wait when the player acts during the deal, so the
    // panels and the turn sound come at once instead of after the cards have already been played.
    runAction(engine::Sequence::create(
                  {engine::DelayTime::create(kMatchDisplayWait), engine::CallFunc::create([this] {
                       showMatchPanels();
                       playEffect(kTurnSound);
                   })}))
        ->setTag(kDealWaitTag);
    dealColumns();
    placeTopRow();
    for (Trump* card : model->getCloseStockCards()) {
        // Stock cards are stacked on one spot with their place as height, so the last card of the
        // pile, which is the one drawn next, lies on top.
        card->setPosition(layout.stockPlace);
        addChild(card, placeOf(card));
    }
    scaleCards(model->getAllCards(), {});
    listenForTouches();
    startClock();
    showDealNumber();
    startAdvisor();
}

void SolitaireKlondikeScene::afterDealWait(std::function<void()> start) {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kDealWait), engine::CallFunc::create(std::move(start))}));
}

// Used by a fresh deal and by a resumed table alike; the model must exist. The recycle mark shares
// the stock's place with its marker but lies above it, and comes into view when the stock is
// empty.
void SolitaireKlondikeScene::placeTopRow() {
    for (int i = 0; i < 4; ++i) {
        BlankCard* marker = model->getDropBlank(i);
        marker->setPosition(cardPosition(kFirstFoundation + i, 0));
        addChild(marker, kMarkerZ);
    }
    BlankCard* stockMarker = model->getStockBlank();
    stockMarker->setPosition(layout.stockPlace);
    addChild(stockMarker, kMarkerZ);
    if (RefPtr<engine::Sprite> recycle = engine::Sprite::create("play/icRefresh.png")) {
        recycle->setPosition(layout.stockPlace);
        recycle->setScale(layout.cardScale);
        addChild(recycle, 0);
        recycleMark = recycle;
    }
    std::vector<BlankCard*> markers = {stockMarker};
    for (int i = 0; i < 4; ++i) markers.push_back(model->getDropBlank(i));
    scaleCards({}, markers);
}

// Lays out a table that already has its piles: everything is set straight in its place with no
// flight, at the height restZOrder would give. The model must be set before this is called. The
// clock waits as long as a deal would before it starts.
void SolitaireKlondikeScene::layOutAtRest() {
    for (int column = 0; column < kColumns; ++column) {
        BlankCard* marker = model->getFieldBlank(column);
        marker->setPosition(cardPosition(column, 0));
        addChild(marker, kMarkerZ);
    }
    placeTopRow();
    for (Trump* card : model->getAllCards()) {
        card->setPosition(cardPosition(pileOf(card), placeOf(card)));
        addChild(card, pileOf(card) + placeOf(card));
    }
    std::vector<BlankCard*> markers;
    for (int column = 0; column < kColumns; ++column)
        markers.push_back(model->getFieldBlank(column));
    scaleCards(model->getAllCards(), markers);
    // A kept game's history may hold the places of another layout: undone cards land on
    // this one's.
    keepCardsPlaced(
        model->getAllCards(), [this](int pile, int place) { return cardPosition(pile, place); },
        [this] { return isDragging() ? getDraggingGroup() : RefVector<Trump>(); });
    listenForTouches();
    afterDealWait([this] { startClock(); });
    showDealNumber();
    startAdvisor();
}

// The solver follows a dealt or resumed table alike.
void SolitaireKlondikeScene::startAdvisor() {
    // Without an advisor paceAdvisor returns at once. With one, the table is treated as busy to
    // begin with, so it is looked at each frame until the cards have landed and the first search
    // is done.
    if (KlondikeAdvisor::mode() != KlondikeAdvisor::Mode::Off)
        advisor = std::make_unique<KlondikeAdvisor>();
    paceAdvisor(true);
}

// In small type above the top row, so a player can name the deal and play it again.
void SolitaireKlondikeScene::showDealNumber() {
    // A table that was not dealt from a number has none to show, and no label is made; placeFrame
    // finds the label by name and copes without it.
    if (model->getDealNumber() <= 0) return;
    const std::string text =
        "Deal " + std::to_string(model->getDealNumber()) + (provenWinnable ? "  ·  winnable" : "");
    RefPtr<engine::ui::Text> label = engine::ui::Text::create(text, "", kDealNumberSize);
    if (!label) return;
    label->setPosition(dealNumberPlace());
    label->setOpacity(200);
    addChild(label, kLayoutZ + 1, "Text_DealNumber");
}

Vec2 SolitaireKlondikeScene::dealNumberPlace() const {
    Node* scoreLabel = findInLayout("Text_Score");
    Node* movesIcon = findInLayout("icMoves");
    if (!layout.landscape || !scoreLabel || !movesIcon) return kDealNumberPlace;
    // The wide table has no room above its top row: the number goes on the score line, in
    // the gap between the score and the moves.
    auto at = [this](Node* node) {
        // The two nodes may have different parents, so both positions go through world space into
        // this screen's space before they are compared. A score at x 200 and a moves icon at x 600
        // put the number at x 400.
        return convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
    };
    const Vec2 left = at(scoreLabel);
    const Vec2 right = at(movesIcon);
    return {(left.x + right.x) / 2, left.y};
}

void SolitaireKlondikeScene::showMatchPanels() {
    if (!isOnline()) return;
    setFlagMe();
    setFlagOpponent();
    setNameOpponent();
}

// Cards start at the stock and leave one kDealStep apart, column by column. `dealt` counts across
// the columns, so the delay grows over the whole deal and the last card of the last column is the
// last to land.
void SolitaireKlondikeScene::dealColumns() {
    int dealt = 0;
    for (int column = 0; column < kColumns; ++column) {
        BlankCard* marker = model->getFieldBlank(column);
        marker->setPosition(cardPosition(column, 0));
        addChild(marker, kMarkerZ);
        scaleCards({}, {marker});
        const RefVector<Trump>& cards = model->getFieldRow(column);
        for (std::size_t n = 0; n < cards.size(); ++n) {
            Trump* card = cards[n];
            card->setPosition(layout.stockPlace);
            addChild(card, static_cast<int>(n));
            std::function<void()> done;
            // Only the final card carries the callback that turns the columns up. In a Klondike
            // deal it is the 28th: it leaves after 27 * 0.05 = 1.35 seconds and lands 0.3 seconds
            // later, when no other card is still on its way.
            if (column == kColumns - 1 && n + 1 == cards.size()) {
                done = [this] { flipFieldCardOnStart(); };
            }
            Vec2 target(layout.columnCentreX(static_cast<float>(column)),
                        layout.columnPlaceY(static_cast<int>(n), static_cast<int>(cards.size()),
                                            static_cast<int>(cards.size())));
            card->tweenOnDeal(dealt * kDealStep, kDealFlight, target, done);
            ++dealt;
        }
    }
}

// Called once the table stands, and also when there was no deal to play: the release of a touch on
// nothing is what opens and closes the bar, so it must work without cards.
void SolitaireKlondikeScene::listenForTouches() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onTouchBegan(t, e);
    };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        onTouchMoved(t, e);
    };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        onTouchEnded(t, e);
    };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        onTouchCancelled(t, e);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener, this);
    listenForKeysAndMouse();
}

// Silent, because startGame plays one turn sound for the whole deal shortly after the last card
// has landed.
void SolitaireKlondikeScene::flipFieldCardOnStart() {
    for (int column = 0; column < kColumns; ++column) turnUp(model->getFieldRowBack(column), false);
}

// An empty column gives null and a card already up needs nothing, so callers can pass whatever
// lies on top. The data is turned before the animation starts: rules and score count the card as
// face up at once, and endTween runs again when the flip is done.
void SolitaireKlondikeScene::turnUp(Trump* top, bool withSound) {
    if (!top || !top->getData()->isReverse()) return;
    top->getData()->setReverse(false);
    top->flip([this] { endTween(); });
    if (withSound) playEffect(kTurnSound);
}

// Where a card belongs, from its pile and place alone. In a column the answer also depends on how
// many cards lie there and how many are face down, so one move can shift its neighbours;
// refitColumn is there for that.
Vec2 SolitaireKlondikeScene::cardPosition(int pile, int place) const {
    if (isColumn(pile)) {
        return {layout.columnCentreX(static_cast<float>(pile)),
                fanY(layout.fan(), model ? &model->getFieldRow(pile) : nullptr, place)};
    }
    if (isFoundation(pile)) {
        return {layout.columnCentreX(static_cast<float>(pile - kFirstFoundation)), layout.topRowY};
    }
    if (pile == kWaste) {
        // Drawing one card, the whole waste lies on one spot. Otherwise the place fans it out: the
        // card at place 2 lies two fan steps from the first. hideOpenStockCard empties the waste
        // before each such draw, so the places begin at 0 again.
        if (getTableDropCount() == 1) return {layout.wasteX, layout.topRowY};
        return {layout.fannedWasteX + layout.fanStepX * static_cast<float>(place), layout.topRowY};
    }
    if (pile == kStock) return layout.stockPlace;
    return kOffTable;
}

// ---------------------------------------------------------------------------------------------
// Touches

bool SolitaireKlondikeScene::isDragging() const {
    // Needs both a finger that is down and a picked card. touchActive alone can be true for a
    // touch on the empty stock, and cards held by the keyboard do not count here.
    return touchId != -1 && touchActive && selectedCard;
}

// Boxes in a column overlap, so among the face-up cards under the point the one drawn highest
// wins. The waste comes next and the stock last. Any stock card will do, as a tap there acts on
// the pile and not on the card found. Null means bare table.
Trump* SolitaireKlondikeScene::pickCard(Vec2 p) const {
    Trump* best = nullptr;
    for (Trump* card : model->getTouchCards()) {
        if (card->getData()->isReverse() || !card->getBoundingBox().containsPoint(p)) continue;
        if (!best || card->getLocalZOrder() > best->getLocalZOrder()) best = card;
    }
    if (best) return best;
    Trump* waste = model->getDraggableStockRow();
    if (waste && waste->getBoundingBox().containsPoint(p)) return waste;
    for (Trump* card : model->getCloseStockCards()) {
        if (card->getBoundingBox().containsPoint(p)) return card;
    }
    return nullptr;
}

// One finger at a time: touchId is -1 when none is down, and a second finger is refused. `pick`
// comes back false when cards still move after beginInput; the touch is then claimed but takes up
// nothing, and the former selection is left alone.
bool SolitaireKlondikeScene::claimTouch(engine::Touch* touch, bool& pick) {
    if (touchId != -1) return false;
    beginInput();
    // A finger or the mouse takes over from the keys: the ring goes until a key brings it.
    hideFocus();
    touchId = touch->getId();
    touchActive = false;
    pick = !isCardMove();
    if (pick) {
        moved = false;
        selectedCard = nullptr;
    }
    return true;
}

void SolitaireKlondikeScene::pickUp(Trump* card) {
    touchActive = true;
    selectedCard = card;
}

void SolitaireKlondikeScene::liftGroup(const RefVector<Trump>& group) {
    for (Trump* member : group) member->setLocalZOrder(pileOf(member) + placeOf(member) + kDragZ);
}

bool SolitaireKlondikeScene::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    bool pick = false;
    if (!claimTouch(touch, pick)) return false;
    if (!pick || !model) return true;
    Vec2 p = convertToNodeSpace(touch->getLocation());
    Trump* card = pickCard(p);
    if (!card) {
        // On the bare stock marker the touch is active with no card selected. onTouchEnded
        // recognises a request to turn the waste over by just that combination.
        touchActive = model->getStockBlank()->getBoundingBox().containsPoint(p);
        return true;
    }
    pickUp(card);
    liftGroup(getDraggingGroup());
    return true;
}

// Gives how far the held cards should move for this event, or nothing. With the threshold at 50, a
// finger 30 points from its start moves nothing; at 60 the answer is the whole 60, and from then
// on it is the step of each event.
std::optional<Vec2> SolitaireKlondikeScene::dragDelta(engine::Touch* touch) {
    if (touch->getId() != touchId || !touchActive || !selectedCard || isCardMove()) {
        return std::nullopt;
    }
    if (moved) return touch->getDelta();
    if (touch->getStartLocation().distance(touch->getLocation()) <= kDragThreshold) {
        return std::nullopt;
    }
    // The cards stayed put while the finger cleared the threshold; they catch up at once so
    // that they stay under the finger instead of trailing it by 50 points.
    moved = true;
    return touch->getLocation() - touch->getStartLocation();
}

void SolitaireKlondikeScene::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    std::optional<Vec2> delta = dragDelta(touch);
    if (!delta) return;
    for (Trump* card : getDraggingGroup()) card->setPosition(card->getPosition() + *delta);
}

// True when there is a touch on a card or on the empty stock to be played. touchActive is left
// set, because getDraggingGroup still needs it. A touch that began on nothing ends here, turning
// the bar over if it was let go within the bar's band.
bool SolitaireKlondikeScene::releaseTouch(engine::Touch* touch) {
    if (touch->getId() != touchId) return false;
    touchId = -1;
    if (touchActive) return true;
    float y = touch->getLocation().y;
    if (y >= layout.barToggleMinY && y <= layout.barToggleMaxY) toggleBar();
    return false;
}

bool SolitaireKlondikeScene::canPlayRelease(const std::function<void()>& settle) {
    if (isCardMove()) {
        // Something else started moving cards while the finger was down (the automatic
        // finish, a run leaving): the held cards go back to rest rather than stay where the
        // finger left them.
        settle();
        return false;
    }
    // The list is emptied before the coming move fills it, so that landings put only the cards of
    // that move back to their resting height.
    cardsInMotion.clear();
    return true;
}

void SolitaireKlondikeScene::returnHome(const RefVector<Trump>& group,
                                        const std::function<Vec2(int, int)>& restPlace) {
    // A stock card is selected without forming a group, so it has not been moved and only its
    // drawing order needs putting back.
    if (group.empty()) {
        touchActive = false;
        restZOrder(selectedCard);
        return;
    }
    slideBack(group, restPlace);
}

// The group is fetched first, while the selection still stands. Then the cases are tried in order:
// an empty stock is turned over, a card overlapping a fitting target is dropped there, an unmoved
// card is treated as a tap, and anything else slides home. Dropping is tried before tapping, so a
// card moved less than the threshold can still land on what it overlaps.
void SolitaireKlondikeScene::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (!releaseTouch(touch)) return;
    RefVector<Trump> group = getDraggingGroup();
    if (!canPlayRelease([this, &group] { settleHeldGroup(group); })) return;
    if (!moved && !selectedCard && model && model->getCloseStockCards().empty()) {
        onSingleTapBlankStockCard();
        touchActive = false;
        return;
    }
    if (!selectedCard) return;
    if (dropOnTarget(group)) return;
    if (!moved) {
        tapCard(group);
        return;
    }
    returnHome(group, [this](int p, int q) { return cardPosition(p, q); });
}

void SolitaireKlondikeScene::onTouchCancelled(engine::Touch* touch, engine::Event* /*event*/) {
    cancelTouch(touch, [this] { settleHeldGroup(getDraggingGroup()); });
}

void SolitaireKlondikeScene::cancelTouch(engine::Touch* touch,
                                         const std::function<void()>& settle) {
    if (touch->getId() != touchId) return;
    // The system took the finger away: nothing is dropped or tapped, held cards go home.
    touchId = -1;
    if (!touchActive || !selectedCard) {
        touchActive = false;
        return;
    }
    settle();
    // If the cards slide home, endTween clears touchActive when they land. If nothing was set
    // moving, no landing will come and it is cleared here.
    if (selectedCard->getNumberOfRunningActions() == 0) touchActive = false;
}

void SolitaireKlondikeScene::settleHeldGroup(const RefVector<Trump>& group) {
    settleHeld(group, [this, &group] {
        slideBack(group, [this](int p, int q) { return cardPosition(p, q); });
    });
}

// Three cases: a card without a group gets its height back, a group that was dragged slides home,
// and one that was merely pressed has not left its place and needs only its heights restored.
void SolitaireKlondikeScene::settleHeld(const RefVector<Trump>& group,
                                        const std::function<void()>& slideHome) {
    if (group.empty()) {
        if (selectedCard) restZOrder(selectedCard);
        return;
    }
    if (moved) {
        slideHome();
        return;
    }
    for (Trump* card : group) restZOrder(card);
}

// What moves with the selected card: from the waste the card alone, from a column or foundation
// the card and everything above it, from elsewhere nothing. It reads touchActive and selectedCard,
// so searchHints and focusGroup set those two to ask about a card nobody holds.
RefVector<Trump> SolitaireKlondikeScene::getDraggingGroup() {
    RefVector<Trump> group;
    if (!touchActive || !selectedCard || !model) return group;
    int pile = pileOf(selectedCard);
    if (pile == kWaste) {
        group.pushBack(selectedCard);
    } else if (pile >= 0 && pile <= kLastFoundation) {
        int place = placeOf(selectedCard);
        for (Trump* card : model->getFieldRow(pile)) {
            if (placeOf(card) >= place) group.pushBack(card);
        }
    }
    return group;
}

bool SolitaireKlondikeScene::dropOnTarget(const RefVector<Trump>& group) {
    if (group.empty()) return false;
    Trump* first = group.front();
    // The picked card's own box decides what it is over, not the finger. Targets are tried as
    // column tops, empty foundations, foundation cards and then empty columns, and the first that
    // fits takes the group even if the box overlaps another more.
    const engine::Rect box = selectedCard->getBoundingBox();
    auto overlaps = [&box](const Node* target) {
        return box.intersectsRect(target->getBoundingBox());
    };

    for (int column = 0; column < kColumns; ++column) {
        for (Trump* card : model->getFieldRow(column)) {
            if (group.contains(card) || !overlaps(card)) continue;
            if (!model->isLast(column, placeOf(card))) continue;
            if (!SolitaireKlondikeViewModel::isKlondikeSequence(card, first)) continue;
            moveGroup(group, column);
            return true;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (!model->getDropRow(kFirstFoundation + i).empty()) continue;
        // An ace may be let go over any empty foundation. moveGroupToFoundations then sends it to
        // the one of its suit, which need not be the one under it.
        if (!overlaps(model->getDropBlank(i)) || first->getData()->getValue() != kAce) continue;
        moveGroupToFoundations(group);
        return true;
    }
    for (Trump* card : model->getDropCards()) {
        if (group.contains(card) || !overlaps(card) || group.size() != 1) continue;
        if (!SolitaireKlondikeViewModel::isKlondikeDrop(card, first)) continue;
        moveGroupToFoundations(group);
        return true;
    }
    for (int column = 0; column < kColumns; ++column) {
        if (!model->getFieldRow(column).empty()) continue;
        if (!overlaps(model->getFieldBlank(column)) || first->getData()->getValue() != kKing) {
            continue;
        }
        moveGroup(group, column);
        return true;
    }
    return false;
}

// A tap looks for the best place by itself: the foundation first, if the card is the last of its
// pile, then for a king the first empty column, then the first column whose top takes it. A card
// of the stock draws instead. If nothing fits, the group shakes.
void SolitaireKlondikeScene::tapCard(const RefVector<Trump>& group) {
    int pile = pileOf(selectedCard);
    if ((isColumn(pile) || pile == kWaste) && model->isLast(pile, placeOf(selectedCard)) &&
        onSingleTapOpenCard(true)) {
        return;
    }
    if (pile == kStock) {
        onSingleTapClosedStockCard();
        return;
    }
    if (group.empty()) return;
    Trump* first = group.front();
    if (first->getData()->getValue() == kKing) {
        for (int column = 0; column < kColumns; ++column) {
            if (!model->getFieldRow(column).empty()) continue;
            moveGroup(group, column);
            return;
        }
    }
    for (int column = 0; column < kColumns; ++column) {
        Trump* top = model->getFieldRowBack(column);
        // The group's own column ends in a card of the group and is passed over; its cards are not
        // yet taken off the pile at this point.
        if (!top || group.contains(top)) continue;
        if (!SolitaireKlondikeViewModel::isKlondikeSequence(top, first)) continue;
        moveGroup(group, column);
        return;
    }
    shake(group);
}

// The snapshot comes before the first card leaves, so the whole group is one move to undo. Cards
// go in order from the lowest, which gives them their order on the new pile, and leave 0, 0.05 and
// 0.10 seconds after the call.
void SolitaireKlondikeScene::moveGroup(const RefVector<Trump>& group, int pile) {
    recordMoveAtRest(group);
    for (std::size_t k = 0; k < group.size(); ++k) {
        moveCardScene(group[k], pile, kGroupStep * static_cast<float>(k));
    }
}

void SolitaireKlondikeScene::moveGroupToFoundations(const RefVector<Trump>& group) {
    recordMoveAtRest(group);
    for (std::size_t k = 0; k < group.size(); ++k) {
        Trump* card = group[k];
        // The pile follows from the card's suit alone, whatever foundation it was dropped on: a
        // card of suit 3 goes to pile 10.
        moveCardScene(card, kFirstFoundation + card->getData()->getSuit(),
                      kGroupStep * static_cast<float>(k));
    }
}

void SolitaireKlondikeScene::recordMoveAtRest(const RefVector<Trump>& group) {
    snapshotAtRest(group, [this](int pile, int place) { return cardPosition(pile, place); });
}

void SolitaireKlondikeScene::snapshotAtRest(const RefVector<Trump>& group,
                                            const std::function<Vec2(int, int)>& restPlace) {
    // Each card snapshots its position for undo; a dragged group is wherever the finger let
    // it go, and undo must bring it back to its pile, not there. The group is put at rest
    // for the snapshot only; no frame is drawn before it goes back under the finger.
    std::vector<Vec2> held;
    for (Trump* card : group) {
        held.push_back(card->getPosition());
        card->setPosition(restPlace(pileOf(card), placeOf(card)));
    }
    moveEvent();
    for (std::size_t k = 0; k < group.size(); ++k) group[k]->setPosition(held[k]);
}

void SolitaireKlondikeScene::shake(const RefVector<Trump>& group) {
    const float offsets[] = {kShakeDistance, -kShakeDistance, -kShakeDistance,
                             kShakeDistance, kShakeDistance,  -kShakeDistance};
    for (Trump* card : group) {
        // The shake is about the card's place: a card held by a finger or a key, or carried
        // by a window that changed its shape meanwhile, goes back there first.
        card->setPosition(restPlace(pileOf(card), placeOf(card)));
        std::vector<RefPtr<engine::Action>> steps;
        // The six steps add up to nothing: +10, -10, -10, +10, +10, -10 takes the card to 10, 0,
        // -10, 0, 10 and back to 0. A new set of offsets must also sum to zero, or the card ends
        // beside its pile.
        for (float dx : offsets) steps.push_back(engine::MoveBy::create(kShakeStep, Vec2(dx, 0)));
        card->runAction(engine::Sequence::create(steps));
        restZOrder(card);
    }
}

// The model is not touched, since the cards never left their pile there. Each card ends with the
// same landing calls as a move, which is what restores its height and clears touchActive.
void SolitaireKlondikeScene::slideBack(const RefVector<Trump>& group,
                                       const std::function<Vec2(int, int)>& restPlace) {
    for (std::size_t k = 0; k < group.size(); ++k) {
        Trump* card = group[k];
        // Every card goes back to its place as the table lays it out when it lands: where
        // the picked card was lifted can differ from it (a column that closed up or opened
        // out while the card was held, a card picked up while it was still landing, a
        // window turned while it slides).
        card->runAction(
            engine::Sequence::create({engine::EaseSineOut::create(flightTo(card, restPlace)),
                                      engine::CallFunc::create([this] { onCompleteDragTween(); }),
                                      engine::CallFunc::create([this] { endTween(); })}));
        cardsInMotion.pushBack(card);
    }
}

float SolitaireKlondikeScene::fanY(const ColumnFan& fan, const RefVector<Trump>* column,
                                   int place) {
    const auto [down, count] = shapeOf(column);
    return fan.placeY(place, down, count);
}

// Closes up or opens out a column after cards have come or gone. Its spacing depends on its
// contents, so the cards that stayed behind may now belong elsewhere. Cards in flight and held
// ones are left alone.
void SolitaireKlondikeScene::refitColumn(const RefVector<Trump>& column,
                                         const std::function<Vec2(int, int)>& restPlace) {
    // A finger holds the picked card and everything on it, on either screen.
    auto held = [this](const Trump* card) {
        if (keyHeld.contains(const_cast<Trump*>(card))) return true;
        return isDragging() && pileOf(card) == pileOf(selectedCard) &&
               placeOf(card) >= placeOf(selectedCard);
    };
    for (Trump* card : column) {
        if (card->getNumberOfRunningActions() > 0 || held(card)) continue;
        // A card already in its place gets no action. Even a flight of no distance would count as
        // a moving card in isCardMove and hold up the next input.
        if (card->getPosition() == restPlace(pileOf(card), placeOf(card))) continue;
        card->runAction(engine::EaseSineOut::create(flightTo(card, restPlace)));
    }
}

// The target is given as a function of the card's pile and place, not as a fixed point, so the
// flight can follow a column whose spacing changes on the way. restPlace is captured by value
// because the flight outlives the caller's function object.
RefPtr<engine::Action> SolitaireKlondikeScene::flightTo(
    Trump* card, const std::function<Vec2(int, int)>& restPlace) {
    return engine::MoveToward::create(
        kMoveTime, [card, restPlace] { return restPlace(pileOf(card), placeOf(card)); });
}

// Pile plus place grows along a pile, so a card lies above the one it rests on. It also undoes the
// kDragZ added for a hold or a flight.
void SolitaireKlondikeScene::restZOrder(Trump* card) const {
    card->setLocalZOrder(pileOf(card) + placeOf(card));
}

// ---------------------------------------------------------------------------------------------
// Moves

bool SolitaireKlondikeScene::isCardMove() {
    return model && anyCardMoving(model->getAllCards());
}

// Clears the way for new input. sendingUp goes false before the moves are landed, because each
// landing calls endTween, which would otherwise send up the next card in the middle of the
// player's action. Keys that walk the ring or drop cards pass true to keep what the keyboard
// holds.
void SolitaireKlondikeScene::beginInput(bool keepKeyHold) {
    hideHintGlows();
    sendingUp = false;
    if (!keepKeyHold) cancelKeyHold();
    finishCardMoves();
}

void SolitaireKlondikeScene::hideHintGlows() {
    for (Node* child : getChildren()) {
        if (auto* card = dynamic_cast<Trump*>(child)) Highlight::hide(card->getHighlight());
        if (auto* marker = dynamic_cast<BlankCard*>(child)) Highlight::hide(marker->getHighlight());
    }
}

void SolitaireKlondikeScene::finishCardMoves() {
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    if (engine::Action* wait = getActionByTag(kDealWaitTag)) actions->finishAction(wait);
    // A landing may start other moves (a card turned up, a run taken off): rounds until
    // nothing moves. The win's celebration is left to play; it is no move of the player's.
    constexpr int kRounds = 64;
    for (int round = 0; round < kRounds && !won; ++round) {
        bool finished = false;
        // The list of children is copied, since a landing runs callbacks that can add or remove
        // children while the loop is still going through them.
        RefVector<Node> children = getChildren();
        for (Node* child : children) {
            auto* card = dynamic_cast<Trump*>(child);
            if (!card || won) continue;
            // finishActionsOfTarget stands first in the expression so that it runs for each card;
            // the other way round, the first finished card would short-circuit the rest and leave
            // them flying for another round.
            finished = actions->finishActionsOfTarget(card, 1) > 0 || finished;
        }
        if (!finished) return;
    }
}

bool SolitaireKlondikeScene::anyCardMoving(const RefVector<Trump>& cards) {
    for (Trump* card : cards) {
        if (card->getNumberOfRunningActions() > 0) return true;
    }
    return false;
}

// For moves of the player. putBack calls recordMove directly instead, because a redo must keep the
// steps still waiting to be redone.
void SolitaireKlondikeScene::moveEvent() {
    // A new move leaves the undone ones behind for good.
    redoSteps.clear();
    recordMove();
}

// Must run before any card changes pile, place or facing: the event makes the cards take their
// undo snapshots of the table as it is now. One call is one step of undo, however many cards then
// move.
void SolitaireKlondikeScene::recordMove() {
    updateMoves(1);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(Trump::kMoveEvent);
}

int SolitaireKlondikeScene::foundationCardCount() const {
    return model ? static_cast<int>(model->getDropCards().size()) : 0;
}

// Plays one card to a pile. The caller has already recorded the move, once for the whole group.
// Hints found earlier are dropped, as they describe the table before it.
void SolitaireKlondikeScene::moveCardScene(Trump* card, int pile, float delay) {
    RefPtr<Trump> keep(card);
    card->stopAllActions();
    hintsPending = false;
    int from = pileOf(card);
    // The model moves first and gives the card its new place; the target, the flight and the
    // refitting of both columns below all read pile and place from it.
    model->moveCardModel(card, pile);
    if (isFoundation(from)) setProgressMe(foundationCardCount());
    auto restPlace = [this](int p, int q) { return cardPosition(p, q); };
    Vec2 target = cardPosition(pile, placeOf(card));
    if (isFoundation(pile) && from != pile) celebrateFoundation(card, target);
    // The order of the landing matters: heights are put back, then a card left face down on top of
    // a column is turned, and endTween comes last so that the score counts the turned card.
    card->runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::EaseSineOut::create(flightTo(card, restPlace)),
         engine::CallFunc::create([this] { onCompleteDragTween(); }),
         engine::CallFunc::create([this] { flipFieldCard(); }),
         engine::CallFunc::create([this] { endTween(); })}));
    cardsInMotion.pushBack(card);
    // After the flight starts, so that the card itself counts as moving.
    if (isColumn(from)) refitColumn(model->getFieldRow(from), restPlace);
    if (isColumn(pile)) refitColumn(model->getFieldRow(pile), restPlace);
}

// The effect plays at the target while the card is still on its way. The suit chooses the file, so
// suit 2 reads particle/2_effect.plist. The model has already taken the card in, so the progress
// counts it.
void SolitaireKlondikeScene::celebrateFoundation(Trump* card, Vec2 target) {
    char file[48];
    std::snprintf(file, sizeof file, "particle/%d_effect.plist", card->getData()->getSuit());
    if (RefPtr<engine::ui::ParticleSystem> effect = engine::ui::ParticleSystem::create(file)) {
        effect->setPosition(target);
        effect->setScale(kParticleScale * (layout.landscape ? layout.cardScale : 1.0f));
        addChild(effect, kParticleZ);
        particle = effect.get();
    }
    setProgressMe(foundationCardCount());
    playEffect(kFoundationSound);
}

// One landing restores the height of all the cards in the list, those still flying included; the
// call is repeated as each of the others lands.
void SolitaireKlondikeScene::onCompleteDragTween() {
    for (Trump* card : cardsInMotion) restZOrder(card);
}

// Looks at all the columns, since a landing does not know which one the card came from. turnUp
// passes over those already showing a face.
void SolitaireKlondikeScene::flipFieldCard() {
    for (int column = 0; column < kColumns; ++column) turnUp(model->getFieldRowBack(column), true);
}

// Runs after each landing, flip and slide home. updateScore comes first because it may find the
// win, and a won table must not go on sending cards up. The sweep continues only when no card is
// moving any more, as the card it waits for may just have been turned.
void SolitaireKlondikeScene::endTween() {
    updateScore();
    touchActive = false;
    if (sendingUp && !won && !isCardMove()) sendUpSafeCards();
    placeFocusRing();
}

// Acts on selectedCard, not on an argument, so callers must set that first. With `move` false it
// only answers whether the card fits its foundation, which is how the hints use it. An empty
// foundation takes an ace, any other the card that follows its top.
bool SolitaireKlondikeScene::onSingleTapOpenCard(bool move) {
    Trump* card = selectedCard;
    if (!card || !model) return false;
    int suit = card->getData()->getSuit();
    int foundation = kFirstFoundation + suit;
    const RefVector<Trump>& row = model->getDropRow(foundation);
    bool fits = row.empty() ? card->getData()->getValue() == kAce
                            : SolitaireKlondikeViewModel::isKlondikeDrop(row.back(), card);
    if (!fits) return false;
    if (move) {
        card->setLocalZOrder(kDragZ);
        moveEvent();
        moveCardScene(card, foundation, kSuitStep * static_cast<float>(suit));
    }
    return true;
}

// The move is recorded before the old waste is covered, so one undo brings both back. With fewer
// cards left than the draw count the loop takes what there is: two left in a draw of three gives
// two.
void SolitaireKlondikeScene::onSingleTapClosedStockCard() {
    moveEvent();
    if (model->getDropCount() > 1) hideOpenStockCard();
    playEffect(kTurnSound);
    RefVector<Trump>& stock = model->getCloseStockCards();
    for (int k = 0; k < model->getDropCount() && !stock.empty(); ++k) {
        // The reference keeps hold of the card while the model takes it out of the pile it was
        // just read from. The card is turned as it leaves the stock, not when it lands, and each
        // later card gets a greater height so that the last drawn lies on top.
        RefPtr<Trump> card(stock.back());
        moveCardScene(card, kWaste, kGroupStep * static_cast<float>(k));
        card->getData()->setReverse(false);
        card->refresh();
        card->setLocalZOrder(kDragZ + k);
    }
}

// The model covers the old waste at once, which frees its places for the new cards, while the
// sprites stay in view for kHideWasteWait so the new cards can fly in over them. Taking from the
// front keeps the order. The loop ends because each pass moves a card out of the waste.
void SolitaireKlondikeScene::hideOpenStockCard() {
    RefVector<Trump>& waste = model->getFieldRow(kWaste);
    while (!waste.empty()) {
        RefPtr<Trump> card(waste.front());
        model->moveCardModel(card, kCoveredWaste);
        Trump* raw = card.get();
        card->runAction(
            engine::Sequence::create({engine::DelayTime::create(kHideWasteWait),
                                      engine::CallFunc::create([this, raw] { hideCard(raw); })}));
    }
}

void SolitaireKlondikeScene::hideCard(Trump* card) {
    card->setPosition(kOffTable);
}

// Turns the waste back into the stock as one recorded move. The visible waste joins the covered
// cards first, then the last one covered goes in first. Cards drawn as A, B, C are stacked C, B,
// A, with A on top to be drawn first again.
void SolitaireKlondikeScene::onSingleTapBlankStockCard() {
    playEffect(kRecycleSound);
    moveEvent();
    // A turn-over changes the waste without moveCardScene; hints found before it are stale.
    hintsPending = false;
    hideOpenStockCard();
    RefVector<Trump>& covered = model->getFieldRow(kCoveredWaste);
    while (!covered.empty()) {
        RefPtr<Trump> card(covered.back());
        model->moveCardModel(card, kStock);
        // Needed for cards that hideOpenStockCard has just covered: their waiting action would
        // otherwise put them off the table a moment after they were set on the stock.
        card->stopAllActions();
        card->setPosition(layout.stockPlace);
        card->getData()->setReverse(true);
        card->refresh();
        restZOrder(card);
    }
}

// ---------------------------------------------------------------------------------------------
// Score, time and moves

void SolitaireKlondikeScene::startClock() {
    // Under a dialog (and once won) the clock stands still: its calls change nothing, and
    // an idle window need not wake for them.
    schedule(
        [this](float dt) { updateTime(dt); }, kClockInterval, "updateTime",
        [this] { return gamePaused() || won ? std::numeric_limits<double>::infinity() : 0.0; });
}

// Counts play time and shows it. An online game shows what is left of kMatchSeconds, held at zero:
// after 61.5 seconds 238.5 remain, shown as 3:58. Other games count upwards.
void SolitaireKlondikeScene::updateTime(float dt) {
    if (gamePaused() || won) return;
    timePlay.advance(dt);
    int minutes = 0;
    int seconds = 0;
    if (isOnline()) {
        int left = std::max(0, static_cast<int>(kMatchSeconds - timePlay.seconds()));
        minutes = left / 60;
        seconds = left % 60;
    } else {
        int whole = timePlay.wholeSeconds();
        minutes = whole / 60;
        seconds = whole % 60;
    }
    setLabel("Text_Time", formatClock(minutes, seconds));
    // At the limit the match ends in a draw. showMatchResult pauses the game, so the next tick
    // returns at the top and the result is not shown twice.
    if (isOnline() && timePlay.seconds() >= kMatchSeconds) {
        youDraw();
        return;
    }
    // The last card may have landed while a dialog held the score still; the win must not be
    // lost because of that, so the clock looks once a second.
    if (foundationCardCount() == kDeckSize) updateScore();
    if (!advisorBusy && !won) adviseAtRest();
}

// Reckons the score afresh from the table, so an undo needs no subtraction of its own. Under a
// pause it only notes that it was asked. It also looks for the win and the offer to finish, which
// makes it the step after any change to the table.
void SolitaireKlondikeScene::updateScore() {
    if (!model) return;
    if (gamePaused()) {
        // The score stands still under a dialog and catches up when the dialog closes.
        scoreHeld = true;
        return;
    }
    scoreHeld = false;
    auto faceUp = [](const RefVector<Trump>& cards) {
        int n = 0;
        for (Trump* card : cards) n += card->getData()->isReverse() ? 0 : 1;
        return n;
    };
    switch (data()->getScoringType()) {
        case GameData::ScoringType::None:
            if (Node* label = findInLayout("Text_Score")) label->setVisible(false);
            if (Node* icon = findInLayout("icScore")) icon->setVisible(false);
            break;
        case GameData::ScoringType::Standard:
            // A fresh deal shows seven faces, so it starts at -35 + 5 * 7 = 0. A face-up card
            // going from a column to a foundation gains 5. The penalty is zero or less, and the
            // score does not fall below zero, though the penalty goes on adding up beneath it.
            score = std::max(0, -35 + 5 * faceUp(model->getFieldCards()) +
                                    10 * faceUp(model->getDropCards()) + penalty);
            break;
        case GameData::ScoringType::Vegas:
            // The deck costs 52 and each card home earns 5: ten home give -2 and eleven give 3.
            // Hints and undos do not count here, as the penalty is left out.
            score = -52 + 5 * faceUp(model->getDropCards());
            break;
    }
    // Comes before the label is set, so the label shows the bonus that takeWin adds. The pause
    // takeWin sets keeps later calls from reckoning the score again and losing that bonus.
    checkWinGame();
    checkAutoComplete();
    setLabel("Text_Score", formatInt("%d", score));
}

void SolitaireKlondikeScene::updateMoves(int n) {
    moves += n;
    setLabel("Text_Moves", formatInt("%d", moves));
    // Every move, undo and redo counts here: the table changes, the solver looks again.
    paceAdvisor(true);
}

int SolitaireKlondikeScene::getScore() const {
    return score;
}
double SolitaireKlondikeScene::getTimePlay() const {
    return timePlay.seconds();
}
int SolitaireKlondikeScene::getMoves() const {
    return moves;
}
int SolitaireKlondikeScene::getTableDropCount() const {
    // The draw count the table was dealt with, as the setting may be changed while a game is on.
    // Before there is a table the setting is used.
    return model ? model->getDropCount() : data()->getDropCount();
}

int SolitaireKlondikeScene::getDropCount() const {
    return dropCount;
}
int SolitaireKlondikeScene::getScoreType() const {
    return scoreType;
}

// ---------------------------------------------------------------------------------------------
// Hint and undo

void SolitaireKlondikeScene::hint(engine::Ref* /*sender*/) {
    // A press while a finger holds cards would select candidates under the finger's feet.
    if (isDragging() || !model) return;
    // Moves in flight are landed so that the hint speaks of a table at rest; if something still
    // moves, the press does nothing. The solver is asked first, and the search of the table
    // follows only when it has no answer to give.
    beginInput();
    if (isCardMove()) return;
    if (hintFromSolver()) return;
    showNextHint([this] { searchHints(); }, model->getCloseStockCards());
}

void SolitaireKlondikeScene::adviseAtRest() {
    if (!advisor || !model || won) {
        unschedule("advise");
        return;
    }
    const bool moving = isDragging() || anyCardMoving(model->getAllCards());
    // The solver is shown the table only when it is at rest. While cards move or a search runs the
    // table counts as busy and this is called each frame; afterwards updateTime calls it.
    if (!moving) advisor->follow(*model);
    paceAdvisor(moving || advisor->isSearching());
}

// Every frame while cards move or a search runs, so that its verdict is there as soon as it
// is found; at rest on the clock's tick (updateTime), so that an idle window still sleeps and
// wakes once a second, not once for the clock and again for the solver.
void SolitaireKlondikeScene::paceAdvisor(bool busy) {
    if (!advisor) return;
    advisorBusy = busy;
    if (!busy) {
        unschedule("advise");
        return;
    }
    if (!isScheduled("advise")) schedule([this](float) { adviseAtRest(); }, 0, "advise");
}

// Three answers: winnable, not winnable, and none yet. The proof made before the deal fills in for
// a missing verdict only until the first move is counted, since it speaks of the deal as it was
// dealt.
std::optional<bool> SolitaireKlondikeScene::isWinnable() const {
    const std::optional<bool> verdict = advisor ? advisor->isWinnable() : std::nullopt;
    // A proven deal stays proven until the solver says otherwise of the table.
    if (!verdict && provenWinnable && getMoves() == 0) return true;
    return verdict;
}

bool SolitaireKlondikeScene::isSolverSearching() const {
    return advisor && advisor->isSearching();
}

std::optional<solver::KlondikeMove> SolitaireKlondikeScene::getAdvisedMove() const {
    if (!advisor) return std::nullopt;
    return advisor->nextMove();
}

bool SolitaireKlondikeScene::hintFromSolver() {
    if (!advisor) return false;
    advisor->follow(*model);
    if (const std::optional<solver::KlondikeMove> move = advisor->nextMove())
        return hintLineMove(*move);
    // No verdict at all also differs from false, so this returns and leaves the press to the table
    // search. Only a proven loss goes on to the message, which counts 1 undo as a move and 3 as
    // moves.
    if (advisor->isWinnable() != false) return false;
    std::string text = "No winning line from here.";
    if (const std::optional<int> undos = advisor->undosToWinnable()) {
        text += " Undo " + std::to_string(*undos) + (*undos == 1 ? " move" : " moves") +
                " to get back to one.";
    }
    showHintMessage(text);
    return true;
}

// The line's next move in the table search's own highlight and at its own charge.
bool SolitaireKlondikeScene::hintLineMove(const solver::KlondikeMove& move) {
    // Returns false when the move does not match the piles, and the press then goes on to the
    // table search. A step that is not a card move points at the stock, at its top card or at the
    // bare marker if it is empty, and costs nothing.
    RefPtr<TrumpHint> found = TrumpHint::create();
    if (move.kind != solver::KlondikeMove::Kind::Move) {
        RefVector<Trump>& stock = model->getCloseStockCards();
        if (!stock.empty()) {
            stock.back()->runActionHint();
        } else {
            found->blanks.pushBack(model->getStockBlank());
            found->hint();
        }
        return true;
    }
    // Like the table search's hints, a press pays once for the table in front of it; the
    // same hint again on the same table is free.
    auto charge = [this](std::size_t cards) {
        // The move count stands for the table: moves, undos and redos all raise it, so an equal
        // count means the same table and the hint has been paid for.
        if (lineHintPaidAt == moves) return;
        lineHintPaidAt = moves;
        chargeHint(cards);
    };
    RefVector<Trump>& from = model->getFieldRow(move.from);
    if (move.count < 1 || static_cast<int>(from.size()) < move.count) return false;
    RefVector<Trump> group;
    // The last `count` cards of the pile: with seven cards and a count of 3, those at 4, 5 and 6.
    // The test above keeps the subtraction from going below zero.
    for (std::size_t i = from.size() - static_cast<std::size_t>(move.count); i < from.size(); ++i)
        group.pushBack(from.at(i));
    if (isFoundation(move.to)) {
        found->cards.pushBack(group.front());
        charge(1);
    } else if (Trump* top = model->getFieldRowBack(move.to)) {
        // Card and target are added in turn, one target for each card of the group, as hintColumns
        // does. The charge is by card, so a group of three costs 6 points.
        for (Trump* card : group) {
            found->cards.pushBack(card);
            found->cards.pushBack(top);
        }
        charge(group.size());
    } else {
        for (Trump* card : group) {
            found->cards.pushBack(card);
            found->blanks.pushBack(model->getFieldBlank(move.to));
        }
        charge(group.size());
    }
    found->hint();
    touchActive = false;
    selectedCard = nullptr;
    return true;
}

// One label is made and used again. Stopping its actions matters: the Hide left over from an
// earlier message would otherwise cut the new one short. It lies just beneath the dialogs.
void SolitaireKlondikeScene::showHintMessage(const std::string& text) {
    auto* label = dynamic_cast<engine::ui::Text*>(getChildByName("Text_HintMessage"));
    if (!label) {
        RefPtr<engine::ui::Text> made = engine::ui::Text::create(text, "", kHintMessageSize);
        if (!made) return;
        made->setTextAreaWidth(kHintMessageWidth);
        made->setTextHorizontalAlignment(engine::TextAlign::Center);
        made->setPosition(kHintMessagePlace);
        addChild(made, kDialogZ - 1, "Text_HintMessage");
        label = made.get();
    }
    label->setString(text);
    label->setVisible(true);
    label->stopAllActions();
    label->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kHintMessageTime), engine::Hide::create()}));
}

// Each press shows one hint and takes it off the list. While hintsPending holds, presses go on
// through the list without a new search or a new charge; after the last one the next press
// searches again. If the search finds nothing, the top of the stock is pointed out instead.
void SolitaireKlondikeScene::showNextHint(const std::function<void()>& search,
                                          const RefVector<Trump>& closedStock) {
    if (!hintsPending) search();
    if (!hints.empty()) {
        hints.front()->hint();
        hints.erase(0);
        touchActive = false;
        selectedCard = nullptr;
        if (hints.empty()) {
            hintsPending = false;
            return;
        }
    }
    if (!hintsPending && !closedStock.empty()) closedStock.back()->runActionHint();
    // The search selected every candidate in turn; none of them is held.
    touchActive = false;
    selectedCard = nullptr;
}

void SolitaireKlondikeScene::chargeHint(std::size_t cards) {
    // Two points for each card in the hint, taken from the penalty and not from the score, because
    // updateScore reckons the score anew. A hint for a group of three lowers the penalty by 6.
    for (std::size_t i = 0; i < cards; ++i) {
        penalty -= 2;
        updateScore();
    }
}

// Tries each card as if it were held: getDraggingGroup and onSingleTapOpenCard read the selection,
// so it is set here and cleared by showNextHint afterwards. One card may yield several hints, and
// all are charged as they are found, not as they are shown.
void SolitaireKlondikeScene::searchHints() {
    hints.clear();
    for (Trump* candidate : model->getHintCards()) {
        if (candidate->getData()->isReverse() || candidate->getNumberOfRunningActions() > 0)
            continue;
        selectedCard = candidate;
        touchActive = true;
        RefVector<Trump> group = getDraggingGroup();
        if (group.empty()) continue;
        hintEmptyColumns(group);
        hintFoundationCards(candidate, group);
        hintOwnFoundation(candidate);
        hintColumns(group);
    }
    if (!hints.empty()) hintsPending = true;
}

// A king's group fits any empty column, so each one becomes a hint of its own and is charged
// again: a group of two with two empty columns costs 8 points. Cards and markers are added in
// pairs.
void SolitaireKlondikeScene::hintEmptyColumns(const RefVector<Trump>& group) {
    if (group.front()->getData()->getValue() != kKing) return;
    for (int column = 0; column < kColumns; ++column) {
        if (!model->getFieldRow(column).empty()) continue;
        RefPtr<TrumpHint> found = TrumpHint::create();
        for (Trump* card : group) {
            found->cards.pushBack(card);
            found->blanks.pushBack(model->getFieldBlank(column));
        }
        hints.pushBack(found);
        chargeHint(group.size());
    }
}

// Considers foundation cards whose box meets the candidate's where it lies, so it depends on the
// screen positions. hintOwnFoundation finds the same kind of move from the piles alone.
void SolitaireKlondikeScene::hintFoundationCards(Trump* candidate, const RefVector<Trump>& group) {
    for (Trump* card : model->getDropCards()) {
        if (group.contains(card) || group.size() != 1) continue;
        if (!candidate->getBoundingBox().intersectsRect(card->getBoundingBox())) continue;
        if (!SolitaireKlondikeViewModel::isKlondikeDrop(card, group.front())) continue;
        RefPtr<TrumpHint> found = TrumpHint::create();
        found->cards.pushBack(group.front());
        hints.pushBack(found);
        chargeHint(1);
    }
}

// Asks the same question as a tap would, without moving anything. It relies on searchHints having
// made the candidate the selected card. Only the last card of a column or the waste can go up.
void SolitaireKlondikeScene::hintOwnFoundation(Trump* candidate) {
    int pile = pileOf(candidate);
    if (!(isColumn(pile) || pile == kWaste) || !model->isLast(pile, placeOf(candidate))) return;
    if (!onSingleTapOpenCard(false)) return;
    RefPtr<TrumpHint> found = TrumpHint::create();
    found->cards.pushBack(candidate);
    hints.pushBack(found);
    chargeHint(1);
}

void SolitaireKlondikeScene::hintColumns(const RefVector<Trump>& group) {
    for (int column = 0; column < kColumns; ++column) {
        Trump* top = model->getFieldRowBack(column);
        if (!top || group.contains(top)) continue;
        if (!SolitaireKlondikeViewModel::isKlondikeSequence(top, group.front())) continue;
        RefPtr<TrumpHint> found = TrumpHint::create();
        for (Trump* card : group) {
            found->cards.pushBack(card);
            found->cards.pushBack(top);
        }
        hints.pushBack(found);
        chargeHint(group.size());
    }
}

void SolitaireKlondikeScene::undoCards(engine::Ref* /*sender*/) {
    if (isDragging() || !model) return;
    // Cards are landed before the undo because keepForRedo stores their positions as they stand; a
    // card caught halfway would be sent back to that point by a redo.
    beginInput();
    if (isCardMove()) return;
    const RefVector<Trump>& cards = model->getAllCards();
    // Every card records every move, so the first card's history stands for all of them.
    if (cards.empty() || cards.front()->getStates().empty()) return;
    takeBackMove(cards, [this](int pile) -> RefVector<Trump>& { return model->getFieldRow(pile); });
    // The cards that go back bring a column's old spacing with them; the others follow.
    for (int column = 0; column < kColumns; ++column) {
        refitColumn(model->getFieldRow(column),
                    [this](int p, int q) { return cardPosition(p, q); });
    }
}

// The piles are put right by hand here, while the undo event makes the cards themselves go back to
// their last snapshot. The piles must be changed first, since that snapshot tells where a card was
// and its data still tells where it is. An undo counts as a move and costs two points.
void SolitaireKlondikeScene::takeBackMove(const RefVector<Trump>& cards,
                                          const std::function<RefVector<Trump>&(int)>& row) {
    keepForRedo(cards);
    for (Trump* card : cards) {
        if (card->getStates().empty()) continue;
        int was = card->getStates().back()->getFieldX();
        int is = pileOf(card);
        if (was == is) continue;
        // Added to the old pile before it is taken from the present one, so that a pile holds the
        // card throughout. It goes to the end whatever its place; sortCards puts the pile in order
        // once the places are restored.
        row(was).pushBack(card);
        row(is).eraseObject(card);
    }
    // Hints describe the position being left; they would point at moves that are gone.
    hintsPending = false;
    updateMoves(1);
    penalty -= 2;
    updateScore();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(Trump::kUndoEvent);
    updateScore();
    sortCards();
    settleOnceLanded();
    placeFocusRing();
}

void SolitaireKlondikeScene::sortCards() {
    if (!model) return;
    // Goes over all the piles, the covered waste included, because undo and redo add cards at the
    // end of a pile without regard to their place.
    for (int pile = 0; pile < kPiles; ++pile) sortByPlace(model->getFieldRow(pile));
}

void SolitaireKlondikeScene::sortByPlace(RefVector<Trump>& row) {
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
        for (std::size_t j = i + 1; j < row.size(); ++j) {
            if (placeOf(row[j]) < placeOf(row[i])) row.swap(i, j);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Redo

void SolitaireKlondikeScene::keepForRedo(const RefVector<Trump>& cards) {
    // The table as the move left it, taken before the undo changes anything.
    std::vector<RedoCard> step;
    // The data is copied, since the undo that follows changes the card's own. All cards are kept,
    // also those the move left alone, because a column's spacing may have shifted them.
    for (Trump* card : cards) step.push_back({card, card->getData()->copy(), card->getPosition()});
    redoSteps.push_back(std::move(step));
}

void SolitaireKlondikeScene::redoCards(engine::Ref* /*sender*/) {
    if (isDragging() || !model) return;
    beginInput();
    // After a win there is nothing to redo, though steps may remain. The step is moved out of the
    // list before it is removed, and the others stay for further redos.
    if (isCardMove() || won || redoSteps.empty()) return;
    std::vector<RedoCard> step = std::move(redoSteps.back());
    redoSteps.pop_back();
    putBack(step, [this](int pile) -> RefVector<Trump>& { return model->getFieldRow(pile); });
}

void SolitaireKlondikeScene::putBack(const std::vector<RedoCard>& step,
                                     const std::function<RefVector<Trump>&(int)>& row) {
    hintsPending = false;
    // Counted and recorded like the move itself, so undo takes it back again.
    recordMove();
    // All cards change piles before any data is rewritten: pileOf still has to say where a card is
    // now, and the next loop overwrites that.
    for (const RedoCard& kept : step) {
        int was = pileOf(kept.card);
        int is = kept.state->getFieldX();
        if (was == is) continue;
        row(is).pushBack(kept.card);
        row(was).eraseObject(kept.card);
    }
    for (const RedoCard& kept : step) {
        Trump* card = kept.card;
        // A card the move left alone may still have to shift: a column closes up or opens
        // out with the cards that come and go.
        const bool changed = !kept.state->equal(card->getData());
        if (!changed && card->getPosition() == kept.position) continue;
        card->stopAllActions();
        card->getData()->setFieldX(kept.state->getFieldX());
        card->getData()->setFieldY(kept.state->getFieldY());
        card->getData()->setReverse(kept.state->isReverse());
        card->refresh();
        // Cards put away off the table go there at once; the others slide.
        if (kept.position.x < 0) {
            card->setPosition(kept.position);
            restZOrder(card);
            continue;
        }
        // Raised while it slides so that it passes over the resting cards, then given its normal
        // height when it arrives. The slide goes to the stored position; settleOnceLanded corrects
        // it afterwards when the layout calls for another.
        card->setLocalZOrder(placeOf(card) + kDragZ);
        card->runAction(engine::Sequence::create(
            {engine::EaseSineOut::create(engine::MoveTo::create(kMoveTime, kept.position)),
             engine::CallFunc::create([this, card] { restZOrder(card); })}));
    }
    sortCards();
    updateScore();
    settleOnceLanded();
    placeFocusRing();
}

// ---------------------------------------------------------------------------------------------
// Keys and buttons

void SolitaireKlondikeScene::listenForKeysAndMouse() {
    // Each listener is made once, so calling this again does not handle a key twice. Presses and
    // releases share one handler, which tells them apart by isPressed.
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    if (!keyListener) {
        keyListener = engine::EventListenerKeyboard::create();
        auto onKey = [this](int, engine::Event* event) {
            onKeyboard(static_cast<engine::EventKeyboard*>(event));
        };
        keyListener->onKeyPressed = onKey;
        keyListener->onKeyReleased = onKey;
        events->addEventListenerWithSceneGraphPriority(keyListener, this);
    }
    if (!mouseListener) {
        mouseListener = engine::EventListenerMouse::create();
        mouseListener->onMouseUp = [this](engine::EventMouse* event) { onMouse(event); };
        events->addEventListenerWithSceneGraphPriority(mouseListener, this);
    }
}

// Dialogs stay children of the screen when hidden, so visibility is tested too. Asking for a Layer
// leaves out the particles, which share the height of the dialogs.
bool SolitaireKlondikeScene::anyDialogShown() const {
    for (Node* child : getChildren()) {
        if (child->getLocalZOrder() == kDialogZ && child->isVisible() &&
            dynamic_cast<engine::Layer*>(child)) {
            return true;
        }
    }
    return false;
}

bool SolitaireKlondikeScene::clickBarButton(const std::string& name) {
    auto* button = dynamic_cast<engine::ui::Button*>(
        engine::ui::seekWidgetByName(findInLayout("bottom"), name));
    return button && button->click();
}

// The states are taken in order of precedence: a dialog, then the celebration, then a screen
// without a table, and only then play. A key is stopped from going further only when it was used,
// so that others can still have it.
void SolitaireKlondikeScene::onKeyboard(engine::EventKeyboard* key) {
    const int code = key->getKeyCode();
    if (anyDialogShown()) {
        if (key->isPressed() && onPromptKey(code)) key->stopPropagation();
        return;
    }
    if (won) {
        if (!key->isPressed() && skipCelebration()) key->stopPropagation();
        return;
    }
    if (!pileCards(0)) return;  // no table yet
    if (!key->isPressed()) {
        // Escape takes back a pick-up; otherwise it is the back key of the dialogs.
        if (code == engine::kKeyBack && !keyHeld.empty()) {
            cancelKeyHold();
            key->stopPropagation();
        }
        return;
    }
    // While a finger holds cards the keys wait.
    if (isDragging()) return;
    if (onPlayKey(code, key->getModifiers())) key->stopPropagation();
}

// The offer to finish and the win dialog share the name "winlayer"; the cast makes sure that these
// keys answer the offer alone. Y works like Enter.
bool SolitaireKlondikeScene::onPromptKey(int code) {
    // The offer to finish the game answers Enter (yes) and N (no), like its buttons.
    auto* prompt = dynamic_cast<AutoLayer*>(getChildByName("winlayer"));
    if (!prompt || !prompt->isVisible()) return false;
    const char* name = code == engine::kKeyEnter || code == engine::letterKey('y') ? "Button_Yes"
                       : code == engine::letterKey('n')                            ? "Button_No"
                                                                                   : nullptr;
    auto* button =
        name ? dynamic_cast<engine::ui::Widget*>(engine::ui::seekWidgetByName(prompt, name))
             : nullptr;
    return button && button->click();
}

bool SolitaireKlondikeScene::onPlayKey(int code, int modifiers) {
    const bool ctrl = (modifiers & engine::kModCtrl) != 0;
    const bool shift = (modifiers & engine::kModShift) != 0;
    if (ctrl) {
        // Tested before plain Ctrl+Z, which would otherwise take Ctrl+Shift+Z for an undo. Other
        // keys with Ctrl are refused here, so Ctrl+H does not ask for a hint.
        if (code == engine::letterKey('y') || (code == engine::letterKey('z') && shift)) {
            redoCards(nullptr);
        } else if (code == engine::letterKey('z')) {
            undoCards(nullptr);
        } else {
            return false;
        }
        return true;
    }
    if (code == engine::letterKey('h')) {
        hint(nullptr);
    } else if (code == engine::letterKey('n')) {
        // As the menu's New Game does it.
        AdMob::showFullGame();
        newGame();
    } else if (code == engine::kKeyF1) {
        clickBarButton("Button_Help");
    } else if (code == engine::letterKey('s') || code == engine::letterKey('d')) {
        beginInput();
        if (!isCardMove()) tapStock();
    } else if (code == engine::kKeyTab) {
        // The ring keys land moves but keep what the keyboard holds, so that cards can be carried
        // from pile to pile. The stock keys above call beginInput without this and put held cards
        // back first.
        beginInput(true);
        moveFocusInOrder(shift ? -1 : 1);
    } else if (code == engine::kKeyLeft || code == engine::kKeyRight) {
        beginInput(true);
        moveFocusAcross(code == engine::kKeyLeft ? -1 : 1);
    } else if (code == engine::kKeyUp || code == engine::kKeyDown) {
        beginInput(true);
        moveFocusUpDown(code == engine::kKeyUp ? -1 : 1);
    } else if (code == engine::kKeyEnter || code == engine::kKeySpace) {
        beginInput(true);
        if (!isCardMove()) activateFocus();
    } else {
        return false;
    }
    // The ring follows its pile as the key's move changes it; every landing moves it too
    // (endTween), so no frame has to look.
    placeFocusRing();
    return true;
}

void SolitaireKlondikeScene::onMouse(engine::EventMouse* mouse) {
    if (mouse->getButton() != engine::EventMouse::kButtonRight || anyDialogShown()) return;
    if (won) {
        skipCelebration();
        return;
    }
    rightClickAt(convertToNodeSpace(mouse->getLocation()));
}

// Finishing the wait runs what follows it, so the win dialog comes up at once. False when there is
// no such wait, as after an online win or when it has already run out.
bool SolitaireKlondikeScene::skipCelebration() {
    if (anyDialogShown()) return false;
    engine::Action* wait = getActionByTag(kWinWaitTag);
    return wait && engine::Director::getInstance()->getActionManager()->finishAction(wait);
}

// takeWin switches the table's own touch listener off, so a second one is needed for the
// celebration. It returns false to leave the touch unclaimed, since the tap has done its work when
// it begins.
void SolitaireKlondikeScene::listenForCelebrationSkip() {
    if (skipListener) return;
    skipListener = engine::EventListenerTouchOneByOne::create();
    skipListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        skipCelebration();
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        skipListener, this);
}

// ---------------------------------------------------------------------------------------------
// The keyboard's ring

std::vector<int> SolitaireKlondikeScene::focusOrder() const {
    // The stock, the waste, the columns, the foundations: the way a game is worked.
    std::vector<int> order = {kStock, kWaste};
    for (int column = 0; column < kColumns; ++column) order.push_back(column);
    for (int pile = kFirstFoundation; pile <= kLastFoundation; ++pile) order.push_back(pile);
    return order;
}

bool SolitaireKlondikeScene::isTopRowPile(int pile) const {
    return !isColumn(pile);
}

int SolitaireKlondikeScene::stockPile() const {
    return kStock;
}

const RefVector<Trump>* SolitaireKlondikeScene::pileCards(int pile) const {
    return model ? &model->getFieldRow(pile) : nullptr;
}

Vec2 SolitaireKlondikeScene::restPlace(int pile, int place) const {
    return cardPosition(pile, place);
}

// Borrows the selection to ask getDraggingGroup what would move with this card, then puts it back,
// so a touch in progress is not disturbed. An empty group means that the card cannot be picked up.
RefVector<Trump> SolitaireKlondikeScene::focusGroup(Trump* card) {
    if (card->getData()->isReverse()) return {};
    RefPtr<Trump> wasSelected = selectedCard;
    bool wasActive = touchActive;
    selectedCard = card;
    touchActive = true;
    RefVector<Trump> group = getDraggingGroup();
    selectedCard = wasSelected;
    touchActive = wasActive;
    // Only the top card of the waste is in play.
    if (pileOf(card) == kWaste && card != model->getDraggableStockRow()) return {};
    return group;
}

// The rules of a drop by touch, for a pile that is named instead of overlapped. The group must not
// be empty. On false nothing has moved and no move is recorded, so the caller can still put the
// cards back.
bool SolitaireKlondikeScene::dropOnPile(const RefVector<Trump>& group, int pile) {
    Trump* first = group.front();
    if (isColumn(pile)) {
        Trump* top = model->getFieldRowBack(pile);
        bool fits = top ? SolitaireKlondikeViewModel::isKlondikeSequence(top, first)
                        : first->getData()->getValue() == kKing;
        if (!fits) return false;
        moveGroup(group, pile);
        return true;
    }
    if (!isFoundation(pile) || group.size() != 1) return false;
    // Any foundation takes a card to the one of its suit, as a drop there by touch does.
    const RefVector<Trump>& own = model->getDropRow(kFirstFoundation + first->getData()->getSuit());
    bool fits = own.empty() ? first->getData()->getValue() == kAce
                            : SolitaireKlondikeViewModel::isKlondikeDrop(own.back(), first);
    if (!fits) return false;
    moveGroupToFoundations(group);
    return true;
}

void SolitaireKlondikeScene::tapStock() {
    if (!model) return;
    cardsInMotion.clear();
    if (model->getCloseStockCards().empty()) {
        onSingleTapBlankStockCard();
    } else {
        onSingleTapClosedStockCard();
    }
}

// The lowest place the ring may take. In the top row that is the last card alone. In a column it
// is the first of the face-up cards: with three down and two up the walk starts at 4, goes to 3
// and stops there. An empty pile gives 0.
int SolitaireKlondikeScene::firstFocusPlace(int pile) const {
    const RefVector<Trump>* cards = pileCards(pile);
    if (!cards || cards->empty()) return 0;
    if (isTopRowPile(pile)) return static_cast<int>(cards->size()) - 1;
    int place = static_cast<int>(cards->size()) - 1;
    while (place > 0 && !(*cards)[static_cast<std::size_t>(place - 1)]->getData()->isReverse())
        --place;
    return place;
}

// The ring starts on the top card of the pile. Its sprite is made on first use; if that fails,
// focusPile is still set and the keys work without a visible ring.
void SolitaireKlondikeScene::showFocus(int pile) {
    focusPile = pile;
    const RefVector<Trump>* cards = pileCards(pile);
    focusPlace = cards && !cards->empty() ? static_cast<int>(cards->size()) - 1 : 0;
    if (!focusRing) {
        RefPtr<engine::Sprite> ring = engine::Sprite::create("ui/selectFrame.png");
        if (ring) {
            addChild(ring, kFocusZ);
            focusRing = ring;
        }
    }
    if (focusRing) focusRing->setVisible(true);
    placeFocusRing();
}

void SolitaireKlondikeScene::hideFocus() {
    if (focusPile < 0) return;
    focusPile = -1;
    if (focusRing) focusRing->setVisible(false);
}

// A move may have shortened the pile or turned cards since the place was chosen. The lower bound
// is never above the upper one, as std::clamp requires: both are 0 for an empty pile, and
// otherwise the first face-up place is at most the last.
void SolitaireKlondikeScene::clampFocus() {
    const RefVector<Trump>* cards = pileCards(focusPile);
    const int size = cards ? static_cast<int>(cards->size()) : 0;
    focusPlace = std::clamp(focusPlace, firstFocusPlace(focusPile), std::max(0, size - 1));
}

void SolitaireKlondikeScene::placeFocusRing() {
    if (focusPile < 0 || !focusRing) return;
    clampFocus();
    const RefVector<Trump>* cards = pileCards(focusPile);
    const int size = cards ? static_cast<int>(cards->size()) : 0;
    // Around the focused card and every card lying on it.
    Vec2 from = restPlace(focusPile, focusPlace);
    Vec2 to = restPlace(focusPile, std::max(focusPlace, size - 1));
    float scale = size > 0 ? (*cards)[0]->getScale() : 1.0f;
    const engine::Size ring = focusRing->getContentSize();
    // The ring is centred between the focused card and the last one, then stretched by their
    // distance. With a ring 120 high, cards spanning 60 and a scale of 1, the vertical scale is 1
    // + 60 / 120 = 1.5.
    focusRing->setPosition((from + to) * 0.5f);
    focusRing->setScaleX(scale);
    focusRing->setScaleY(scale + (ring.height > 0 ? (from.y - to.y) / ring.height : 0));
}

void SolitaireKlondikeScene::moveFocusInOrder(int step) {
    std::vector<int> order = focusOrder();
    if (order.empty()) return;
    if (focusPile < 0) {
        showFocus(order.front());
        return;
    }
    auto at = std::find(order.begin(), order.end(), focusPile);
    int index = at == order.end() ? 0 : static_cast<int>(at - order.begin());
    int n = static_cast<int>(order.size());
    // Wraps at both ends. The inner remainder can be negative in C++, so n is added before the
    // second one: with 13 piles, a step of -1 from index 0 gives 12.
    showFocus(order[static_cast<std::size_t>(((index + step) % n + n) % n)]);
}

// The row is sorted by where the piles lie on the screen, not by number, so left and right hold in
// whatever order the layout puts them. Unlike the Tab order, the ring stops at the ends.
void SolitaireKlondikeScene::moveFocusAcross(int step) {
    if (focusPile < 0) {
        moveFocusInOrder(1);
        return;
    }
    // The piles of the ring's row, left to right.
    std::vector<int> row;
    for (int pile : focusOrder()) {
        if (isTopRowPile(pile) == isTopRowPile(focusPile)) row.push_back(pile);
    }
    std::sort(row.begin(), row.end(),
              [this](int a, int b) { return restPlace(a, 0).x < restPlace(b, 0).x; });
    auto at = std::find(row.begin(), row.end(), focusPile);
    if (at == row.end()) return;
    int index = static_cast<int>(at - row.begin()) + step;
    if (index < 0 || index >= static_cast<int>(row.size())) return;
    showFocus(row[static_cast<std::size_t>(index)]);
}

// A step of 1 goes down the screen and -1 up. In a column the ring first walks the face-up cards;
// going up past the lowest of them leads to the top row, going down past the last does nothing.
// From the top row only down leads anywhere.
void SolitaireKlondikeScene::moveFocusUpDown(int step) {
    if (focusPile < 0) {
        moveFocusInOrder(1);
        return;
    }
    const RefVector<Trump>* cards = pileCards(focusPile);
    const int size = cards ? static_cast<int>(cards->size()) : 0;
    // Within a column the ring climbs the face-up cards; past them it goes to the other row.
    if (!isTopRowPile(focusPile)) {
        clampFocus();
        int place = focusPlace + step;
        if (place >= firstFocusPlace(focusPile) && place < size) {
            focusPlace = place;
            placeFocusRing();
            return;
        }
        if (step > 0) return;
    } else if (step < 0) {
        return;
    }
    const float x = restPlace(focusPile, 0).x;
    int best = -1;
    for (int pile : focusOrder()) {
        if (isTopRowPile(pile) == isTopRowPile(focusPile)) continue;
        // The pile nearest in x wins. The comparison is strict, so of two equally near the one
        // earlier in focusOrder is kept.
        if (best < 0 || std::abs(restPlace(pile, 0).x - x) < std::abs(restPlace(best, 0).x - x))
            best = pile;
    }
    if (best >= 0) showFocus(best);
}

// Enter and Space mean what the state calls for: bring up the ring, drop held cards, draw from the
// stock or pick up. Held cards come before the stock, so activating the stock while holding cards
// tries a drop there and does not draw.
void SolitaireKlondikeScene::activateFocus() {
    if (focusPile < 0) {
        moveFocusInOrder(1);
        return;
    }
    if (!keyHeld.empty()) {
        dropKeyHeld();
        return;
    }
    if (focusPile == stockPile()) {
        tapStock();
        return;
    }
    clampFocus();
    const RefVector<Trump>* cards = pileCards(focusPile);
    if (!cards || cards->empty()) return;
    RefVector<Trump> group = focusGroup((*cards)[static_cast<std::size_t>(focusPlace)]);
    if (!group.empty()) pickUpByKey(group);
}

// Cards held by key are kept apart from the touch selection, so isDragging stays false for them.
// Code that must spare held cards, such as refitColumn and autoCom, asks about keyHeld as well.
void SolitaireKlondikeScene::pickUpByKey(const RefVector<Trump>& group) {
    keyHeld = group;
    keyHeldFrom = focusPile;
    // Lifted a little above where they lie, and drawn above every card at rest.
    for (Trump* card : group) card->setPosition(card->getPosition() + kKeyLift);
    liftGroup(group);
}

// Puts the cards back without a slide, so nothing is left moving when beginInput goes on. No move
// was recorded at the pick-up, so none has to be taken back.
void SolitaireKlondikeScene::cancelKeyHold() {
    if (keyHeld.empty()) return;
    for (Trump* card : keyHeld) {
        card->setPosition(restPlace(pileOf(card), placeOf(card)));
        restZOrder(card);
    }
    keyHeld.clear();
    keyHeldFrom = -1;
}

void SolitaireKlondikeScene::dropKeyHeld() {
    // A copy is needed because keyHeld is emptied before the drop: refitColumn passes over held
    // cards, and would still take these for held while their new column is spaced out. Dropping on
    // the pile they came from just puts them down.
    RefVector<Trump> group = keyHeld;
    if (focusPile == keyHeldFrom) {
        cancelKeyHold();
        return;
    }
    keyHeld.clear();
    keyHeldFrom = -1;
    cardsInMotion.clear();
    if (dropOnPile(group, focusPile)) {
        focusPlace = firstFocusPlace(focusPile);
        return;
    }
    // It does not fit there: the cards go back and shake, as a tap that fits nowhere does.
    shake(group);
}

// ---------------------------------------------------------------------------------------------
// The right button

void SolitaireKlondikeScene::rightClickAt(Vec2 point) {
    // On a card that ends a column or the waste, the click plays that card to its foundation if it
    // fits. Other cards and the bare stock do nothing. Elsewhere on the table it starts the sweep
    // that sends up one card after another.
    if (!model || isDragging()) return;
    beginInput();
    hideFocus();
    if (isCardMove()) return;
    Trump* card = pickCard(point);
    if (card) {
        int pile = pileOf(card);
        if (!(isColumn(pile) || pile == kWaste) || !model->isLast(pile, placeOf(card))) return;
        cardsInMotion.clear();
        selectedCard = card;
        onSingleTapOpenCard(true);
        selectedCard = nullptr;
        return;
    }
    if (model->getStockBlank()->getBoundingBox().containsPoint(point)) return;
    cardsInMotion.clear();
    sendingUp = true;
    sendUpSafeCards();
}

// Sends cards up until none qualifies or a face-down card has been uncovered. Each card records
// its own move, so undo brings them back one at a time. Called again by endTween for as long as
// sendingUp holds.
bool SolitaireKlondikeScene::sendUpSafeCards() {
    bool sent = false;
    while (Trump* card = nextSafeCard()) {
        const int from = pileOf(card);
        selectedCard = card;
        if (!onSingleTapOpenCard(true)) break;
        sent = true;
        // The card it uncovers turns up when it lands, and that turn belongs to this move:
        // a move recorded before then would take the turn back with it on undo. The sweep
        // goes on from the landing (endTween).
        Trump* uncovered = isColumn(from) ? model->getFieldRowBack(from) : nullptr;
        if (uncovered && uncovered->getData()->isReverse()) break;
    }
    selectedCard = nullptr;
    // With nothing sent there will be no landing to carry on from, so the sweep ends here.
    // Otherwise the flag stays set and the last landing looks again.
    if (!sent) sendingUp = false;
    return sent;
}

Trump* SolitaireKlondikeScene::nextSafeCard() const {
    std::vector<Trump*> tops;
    if (Trump* waste = model->getDraggableStockRow()) tops.push_back(waste);
    for (int column = 0; column < kColumns; ++column) {
        if (Trump* top = model->getFieldRowBack(column)) tops.push_back(top);
    }
    // A foundation is filled from the ace without gaps, so its number of cards is also the value
    // of its top card.
    auto height = [this](int suit) {
        return static_cast<int>(model->getDropRow(kFirstFoundation + suit).size());
    };
    for (Trump* card : tops) {
        const TrumpData* d = card->getData();
        if (d->isReverse() || card->getNumberOfRunningActions() > 0) continue;
        const RefVector<Trump>& own = model->getDropRow(kFirstFoundation + d->getSuit());
        bool fits = own.empty() ? d->getValue() == kAce
                                : SolitaireKlondikeViewModel::isKlondikeDrop(own.back(), card);
        if (!fits) continue;
        // Safe when no card of the other colour one lower can still want it as a landing:
        // both of those are up already (aces and twos are always safe).
        bool black = d->getSuit() == 0 || d->getSuit() == 3;
        // Suits 0 and 3 are the black ones. For a five of suit 1, foundations 0 and 3 must both
        // have reached 4, as a black four could otherwise still need this five to lie on. The
        // lower of the two heights decides.
        int lowest = black ? std::min(height(1), height(2)) : std::min(height(0), height(3));
        if (d->getValue() <= 2 || lowest >= d->getValue() - 1) return card;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Auto-complete and win

void SolitaireKlondikeScene::checkAutoComplete() {
    // The offer comes once for a table, also if it was refused. It needs all 52 cards in the
    // columns and foundations, such as 30 and 22, so a card left in the stock or waste holds it
    // back, as does one still face down.
    if (autoPromptShown || !model) return;
    // A won game gets its win dialog; offering to finish it would take that dialog's place.
    if (foundationCardCount() == kDeckSize) return;
    RefVector<Trump> field = model->getFieldCards();
    if (field.size() + model->getDropCards().size() != static_cast<std::size_t>(kDeckSize)) return;
    for (Trump* card : field) {
        if (card->getData()->isReverse()) return;
    }
    autoPromptShown = true;
    showDialog("winlayer", [this] { return RefPtr<Node>(AutoLayer::create(this)); });
}

// Sends up at most one card on each call and returns, so the finish proceeds at the pace of its
// caller. Columns are tried from the left, and cards still moving are passed over.
// onSingleTapOpenCard reads selectedCard, which is why it is set before the test.
void SolitaireKlondikeScene::autoCom(float /*dt*/) {
    // The finish waits while the player holds cards (by finger or by key), so it never
    // steals them.
    if (!model || model->getFieldCards().empty() || isDragging() || !keyHeld.empty()) return;
    for (int column = 0; column < kColumns; ++column) {
        const RefVector<Trump>& row = model->getFieldRow(column);
        for (std::size_t i = 0; i < row.size(); ++i) {
            Trump* card = row[i];
            if (card->getData()->isReverse() || card->getNumberOfRunningActions() > 0) continue;
            selectedCard = card;
            if (model->isLast(column, placeOf(card)) && onSingleTapOpenCard(true)) return;
        }
    }
}

// Needs all the cards home and no pause. takeWin sets both `won` and the pause, so the rest runs
// once. The best scores are set after it, with the bonus in them; a game without scoring sets
// none.
void SolitaireKlondikeScene::checkWinGame() {
    if (!model || won || foundationCardCount() != kDeckSize || gamePaused()) return;
    takeWin();
    setLabel("Text_Score", formatInt("%d", score));
    switch (data()->getScoringType()) {
        case GameData::ScoringType::Standard:
            data()->setBestScoreSolitaire(score);
            break;
        case GameData::ScoringType::Vegas:
            data()->setBestScoreVegas(score);
            break;
        case GameData::ScoringType::None:
            break;
    }
    // Only the daily deal solves its day, and the mark is written now: leaving through the
    // menu before the win dialog must not lose it (nor the best score).
    if (data()->getGameType() == GameData::GameType::Daily) data()->setStatusDaySelect();
    engine::UserDefault::getInstance()->flush();
    celebrateWin();
}

void SolitaireKlondikeScene::takeWin() {
    won = true;
    if (touchListener) touchListener->setEnabled(false);
    data()->setGamePause(true);
    // In single precision, as the bonus has always been reckoned.
    const float played = static_cast<float>(timePlay.seconds());
    // The bonus falls evenly from 60000 at the start to nothing at 600 seconds: 300 seconds give
    // 30000. Longer games would go negative and are held at zero.
    float bonus = 60000.0f - 60000.0f * (played / 600.0f);
    if (bonus < 0) bonus = 0;
    score += static_cast<int>(bonus);
}

// An online win goes straight to the match result. Otherwise the cards play their celebration and
// the dialog waits kWinDialogWait seconds; the tag on that wait is what skipCelebration looks for.
void SolitaireKlondikeScene::celebrateWin() {
    if (isOnline()) {
        youWin();
        return;
    }
    WinEffect();
    playEffect(kWinSound);
    runAction(engine::Sequence::create(
                  {engine::DelayTime::create(kWinDialogWait), engine::CallFunc::create([this] {
                       AdMob::hideBanner();
                       AdMob::showFullGame();
                       showWinDialog();
                   })}))
        ->setTag(kWinWaitTag);
    listenForCelebrationSkip();
}

void SolitaireKlondikeScene::showWinDialog() {
    if (Node* existing = getChildByName("winlayer")) {
        if (dynamic_cast<WinLayer*>(existing)) {
            existing->setVisible(true);
            return;
        }
        // An unanswered auto-complete prompt still holds the name; the result replaces it.
        existing->removeFromParent();
    }
    if (RefPtr<WinLayer> dialog = WinLayer::create(this)) addDialog(dialog, "winlayer");
}

void SolitaireKlondikeScene::WinEffect() {
    gatherForWin(model->getAllCards(), kWinCardStep);
}

void SolitaireKlondikeScene::gatherForWin(const RefVector<Trump>& cards, float cardStep) {
    // One path is drawn for the whole deck, not one per card, so that the cards follow each other
    // along it.
    int path = GameRandom::below(2);
    // The celebration's paths are drawn for the portrait table; the layout places them.
    const float k = layout.portraitScale();
    const Vec2 origin = layout.fromPortrait({0, 0});
    Vec2 start = layout.fromPortrait(Trump::winPath(path).front());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        Trump* card = cards[i];
        card->setLocalZOrder(static_cast<int>(i));
        // Cards leave one after another: with a cardStep of 0.1 the first waits 5 * 0.1 = 0.5
        // seconds and the 52nd 56 * 0.1 = 5.6. Their heights follow the same order.
        float wait = static_cast<float>(kWinCardFirstStep + static_cast<int>(i)) * cardStep;
        card->runAction(engine::Sequence::create({engine::DelayTime::create(wait),
                                                  engine::MoveTo::create(kWinGatherTime, start),
                                                  engine::CallFunc::create([card, path, origin, k] {
                                                      card->runActionWin(path, origin, k);
                                                  })}));
    }
}

// ---------------------------------------------------------------------------------------------
// Head-to-head match display

void SolitaireKlondikeScene::showFlag(Node* panel, const std::string& flagName) {
    // The name is put in lower case to match the file names, so AB looks for flag/ab.png. The
    // characters go through unsigned char because std::tolower is undefined for negative values.
    // Without such a file the panel keeps the flag it has.
    std::string name = flagName;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string file = "flag/" + name + ".png";
    if (!engine::FileUtils::getInstance()->isFileExist(file)) return;
    if (auto* flag = dynamic_cast<engine::Sprite*>(engine::ui::seekWidgetByName(panel, "flag")))
        flag->setTexture(file);
}

// Shows the count as text and as a share of the deck: 26 of 52 reads 26/52 and fills the bar to
// 50. Outside an online game it does nothing, so moves can report progress without asking.
void SolitaireKlondikeScene::showProgress(Node* panel, int cards, int deck) {
    if (!isOnline()) return;
    if (auto* text =
            dynamic_cast<engine::ui::Text*>(engine::ui::seekWidgetByName(panel, "Text_Progress"))) {
        text->setString(std::to_string(cards) + "/" + std::to_string(deck));
    }
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(
            engine::ui::seekWidgetByName(panel, "LoadingBar"))) {
        // The deck over a hundred is the exact divisor of a percentage (52 / 100.0 == 0.52).
        bar->setPercent(static_cast<float>(cards / (deck / 100.0)));
    }
}

void SolitaireKlondikeScene::setFlagMe() {
    showFlag(panelMe, data()->getFlagMe());
}

void SolitaireKlondikeScene::setFlagOpponent() {
    showFlag(panelOpponent, data()->getFlagOpponent());
}

void SolitaireKlondikeScene::setNameOpponent() {
    if (auto* text = dynamic_cast<engine::ui::Text*>(
            engine::ui::seekWidgetByName(panelOpponent, "Text_Name"))) {
        text->setString(data()->getNameOpponent());
    }
}

void SolitaireKlondikeScene::setProgressMe(int cards) {
    showProgress(panelMe, cards, kDeckSize);
}

void SolitaireKlondikeScene::setProgressOpponent(int cards) {
    showProgress(panelOpponent, cards, kDeckSize);
}

// The pause comes first: it stops the clock and the score, so that a match which has been decided
// is not decided again by the time running out under the dialog.
void SolitaireKlondikeScene::showMatchResult(EndGameLayerOnline::EndType type) {
    data()->setGamePause(true);
    if (RefPtr<EndGameLayerOnline> dialog = EndGameLayerOnline::create(this, type)) {
        addDialog(dialog, "");
    }
}

void SolitaireKlondikeScene::youWin() {
    showMatchResult(EndGameLayerOnline::EndType::Win);
}
void SolitaireKlondikeScene::youLose() {
    showMatchResult(EndGameLayerOnline::EndType::Lose);
}
void SolitaireKlondikeScene::youDraw() {
    showMatchResult(EndGameLayerOnline::EndType::Draw);
}
