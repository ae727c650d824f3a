/*
 * Shows one card record as a sprite, animates it and keeps a stack of its earlier states. The
 * record says where the card lies and which way it faces; the picture follows only when refresh
 * runs, so a record can change first and its image later. Each move event pushes one entry for
 * this card and each undo event pops one, whether or not the card moved, which keeps the histories
 * of all listening cards in step. The move event has to go out before the records change, because
 * undo compares the stored state with the present one.
 */
#include "sprites/Trump.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/log/Log.h"
#include "settings/GameData.h"
#include "sprites/Highlight.h"

namespace {

constexpr const char* kTag = "Trump";
constexpr int kListenerPriority = 1;

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// Face sheet rows from the top: suit 2, 1, 0, then 3 (and anything unexpected).
int sheetRow(int suit) {
    switch (suit) {
        case 2:
            return 0;
        case 1:
            return 1;
        case 0:
            return 2;
        default:
            return 3;
    }
}

// Turns 90 degrees on from the given angle: from 0 to edge-on at 90, or from edge-on at 270 to
// flat at 360.
engine::RefPtr<engine::Action> turnQuarter(float fromAngle) {
    return engine::OrbitCamera::create(Trump::kFlipHalfTime, 1, 0, fromAngle, 90, 0, 0);
}

}  // namespace

engine::RefPtr<Trump> Trump::create(TrumpData* record) {
    engine::RefPtr<Trump> card(new Trump());
    if (!card->init(record)) return nullptr;
    return card;
}

// A card that never entered a scene never gets onExit; its listeners must not outlive it.
Trump::~Trump() {
    removeListeners();
}

bool Trump::init(TrumpData* record) {
    if (!Sprite::init()) return false;
    highlight = Highlight::attach(this, engine::Vec2{kCellWidth / 2, kCellHeight / 2});
    // Must be set before refresh, which reads the record without a null check.
    data = record;
    lastCard = false;
    refresh();
    // Both callbacks hold a bare pointer to this card, and fixed-priority listeners are not tied
    // to a node's life, so they have to be removed by hand.
    moveListener = engine::EventListenerCustom::create(
        kMoveEvent, [this](engine::EventCustom*) { recordMove(); });
    undoListener = engine::EventListenerCustom::create(
        kUndoEvent, [this](engine::EventCustom*) { undoMove(); });
    dispatcher()->addEventListenerWithFixedPriority(moveListener.get(), kListenerPriority);
    dispatcher()->addEventListenerWithFixedPriority(undoListener.get(), kListenerPriority);
    return true;
}

void Trump::onExit() {
    Sprite::onExit();
    removeListeners();
}

// Runs from onExit and again from the destructor. Nothing adds the listeners back, so a card that
// has left its scene records no more moves and answers no undo.
void Trump::removeListeners() {
    if (engine::EventDispatcher* events = dispatcher()) {
        events->removeEventListener(moveListener.get());
        events->removeEventListener(undoListener.get());
    }
    moveListener = nullptr;
    undoListener = nullptr;
}

void Trump::setLocalZOrder(int z) {
    Sprite::setLocalZOrder(z);
    // The record is null until init has stored it, and the log line reads it.
    if (!data) return;
    engine::logDebug(kTag, "Trump Suit: %d, Value: %d, Zorder: %d,fieldY=%d", data->getSuit(),
                     data->getValue(), z, data->getFieldY());
}

// Values start at 1, so an ace is in the leftmost cell. Suit 0, value 13 gives x = 12 * 99 = 1188
// and y = 2 * 140 = 280.
engine::Rect Trump::faceCell(int suit, int value) {
    return engine::Rect{engine::Vec2{(value - 1) * kCellWidth, sheetRow(suit) * kCellHeight},
                        engine::Size{kCellWidth, kCellHeight}};
}

void Trump::refresh() {
    GameData* settings = GameData::getInstance();
    if (data->isReverse()) {
        setTexture(settings->getCardBack());
        return;
    }
    setTexture(settings->getCardFace());
    setTextureRect(faceCell(data->getSuit(), data->getValue()));
}

void Trump::flip(std::function<void()> done) {
    // The jump from 90 to 270 degrees does not show, as the card is edge-on at both angles and
    // hidden while the image changes.
    runAction(engine::Sequence::create({
        turnQuarter(0),
        engine::Hide::create(),
        engine::CallFunc::create([this] { refresh(); }),
        engine::Show::create(),
        turnQuarter(270),
        engine::CallFunc::create([done = std::move(done)] {
            if (done) done();
        }),
    }));
}

// The drawing order is read from the record on landing, not when the tween starts, and is set
// before `done` runs. Column 3, place 5 gives 8, so within a pile a higher place is drawn above a
// lower one.
void Trump::tweenOnDeal(float delay, float duration, engine::Vec2 target,
                        std::function<void()> done) {
    std::vector<engine::RefPtr<engine::Action>> steps = {
        engine::DelayTime::create(delay),
        engine::EaseSineOut::create(engine::MoveTo::create(duration, target)),
        engine::CallFunc::create([this] { setLocalZOrder(data->getFieldX() + data->getFieldY()); }),
    };
    if (done) steps.push_back(engine::CallFunc::create(std::move(done)));
    runAction(engine::Sequence::create(steps));
}

void Trump::runActionHint() {
    const float scale = getScale();
    runAction(engine::Sequence::create({
        engine::ScaleTo::create(kHintHalfTime, scale * kHintScale),
        engine::ScaleTo::create(kHintHalfTime, scale),
    }));
    Highlight::flash(highlight);
}

// Both lists end on the point they start from, so each path is closed.
const std::vector<engine::Vec2>& Trump::winPath(int path) {
    static const std::vector<engine::Vec2> star = {
        {380, 380}, {480, 130}, {580, 380}, {830, 480}, {580, 580},
        {480, 830}, {380, 580}, {130, 480}, {380, 380},
    };
    static const std::vector<engine::Vec2> loop = {
        {480, 770}, {180, 844}, {480, 338}, {780, 844}, {480, 770},
    };
    return path == 1 ? star : loop;
}

void Trump::runActionWin(int path, engine::Vec2 origin, float scale) {
    data->setReverse(false);
    refresh();
    // A copy, because winPath returns a list shared by all cards and the loop below changes the
    // points in place.
    std::vector<engine::Vec2> points = winPath(path);
    for (engine::Vec2& p : points) p = origin + p * scale;
    auto there = engine::CatmullRomTo::create(kWinLegTime, points);
    auto back = there->reverse();
    runAction(engine::RepeatForever::create(engine::Sequence::create({there, back})));
}

// Changes only the stored places; the card itself does not move.
void Trump::carryPositions(const std::function<engine::Vec2(engine::Vec2)>& to) {
    for (engine::Vec2& p : positions) p = to(p);
}

void Trump::recordMove() {
    // Most cards take no part in a move: they share the record of the move before, so a
    // long game holds one record per change of each card rather than 52 per move.
    // Records are never changed once taken.
    if (!states.empty() && states.back()->equal(data.get())) {
        states.pushBack(states.back());
    } else {
        states.pushBack(data->copy());
    }
    // Stored even when the record is shared, since undo pops both lists together.
    positions.push_back(getPosition());
}

// Both lists must have the same length: undoMove tests only `states` for being empty before it
// reads `positions`.
void Trump::setHistory(engine::RefVector<TrumpData> records, std::vector<engine::Vec2> places) {
    states = std::move(records);
    positions = std::move(places);
}

// The pile number alone is not enough: on the Spider table pile 13 is one of the finished runs,
// and cards coming back from there are animated.
bool Trump::restoresAtOnce() const {
    return data->getFieldX() == kCoveredWastePile && getParent() != nullptr &&
           getParent()->getName() == kKlondikeScreen;
}

void Trump::undoMove() {
    if (states.empty()) return;
    // Holds a reference of its own, so the record outlives its removal from the list.
    engine::RefPtr<TrumpData> snapshot = states.back();
    const engine::Vec2 position = positions.back();
    states.erase(states.size() - 1);
    positions.pop_back();
    if (snapshot->equal(data.get())) return;  // this card took no part in the move

    // A slide or turn still running would otherwise go on changing the card against the restore.
    stopAllActions();
    // Has to be asked before the record is overwritten, because the test looks at the pile the
    // card is leaving.
    const bool atOnce = restoresAtOnce();
    data->setFieldX(snapshot->getFieldX());
    data->setFieldY(snapshot->getFieldY());
    data->setReverse(snapshot->isReverse());
    if (atOnce) {
        restoreAtOnce(position);
    } else {
        restoreAnimated(position);
    }
}

// The image changes only when the card arrives, so a card that was only turned up slides
// to where it lies, still face up, and shows its back at the end.
void Trump::restoreAnimated(engine::Vec2 position) {
    const int place = data->getFieldY();
    // Lifts the card above resting ones while it travels, and the delay grows with its place so
    // that a group returns bottom card first. Place 4 is drawn at 1003, waits 0.2 s and lands
    // after 0.5 s; in pile 6 it then settles at 10.
    setLocalZOrder(place + kDragZOrder);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(place * kUndoStepDelay),
        engine::EaseSineOut::create(engine::MoveTo::create(kUndoMoveTime, position)),
        engine::CallFunc::create([this] {
            setLocalZOrder(data->getFieldX() + data->getFieldY());
            refresh();
        }),
    }));
}

// The record already holds the restored state here, and both the drawing order and the image are
// taken from it.
void Trump::restoreAtOnce(engine::Vec2 position) {
    setPosition(position);
    setLocalZOrder(data->getFieldX() + data->getFieldY());
    refresh();
}
