#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cards/TrumpHint.h"
#include "engine/actions/Action.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "klondike/ColumnFan.h"
#include "klondike/GameKeeper.h"
#include "klondike/PlayClock.h"
#include "klondike/SavedGame.h"
#include "klondike/SolitaireKlondikeViewModel.h"
#include "klondike/TableLayout.h"
#include "screens/EndGameLayerOnline.h"
#include "solver/KlondikeMove.h"
#include "sprites/Trump.h"

namespace engine {
class Event;
class EventListenerCustom;
class Touch;
}  // namespace engine
class BlankCard;
class KlondikeAdvisor;
class WinnableDeal;

// The Klondike play screen: the table, the button bar and the score line. It deals, follows
// one finger at a time, animates every move, keeps the clock, the moves and the score, finds
// hints, undoes through the cards' own histories and celebrates the win.
//
// The Spider screen derives from this class. Every game operation is virtual and the code
// here calls them only through their virtual slots, so that Spider's overrides take effect
// in the shared paths; the order of the declarations below is the slot order and must not
// change.
//
// Read access for tools (the driver's dump, tests), all const and side-effect free:
//   getModel()      the table, null until the deal starts (1.5 s after the screen is built)
//                   and for good when the deal could not be had; getModel()->getFieldRow(p)
//                   for p = 0..15 lists a pile bottom card first, each Trump's getData() has
//                   suit, value, face-down flag, pile and place, getPosition() its place on
//                   the table
//   getScore(), getMoves(), getTimePlay()   the three counters as the screen keeps them
//   getLayoutRoot(), isBarShown(), isAutoPromptShown(), getPenalty(), getTouchId(),
//   hasPendingHints(), getHintCount()       the screen's own state, for tests
class SolitaireKlondikeScene : public engine::Layer {
  public:
    static constexpr const char* kName = "Klondike";

    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<SolitaireKlondikeScene> create();
    // A screen that continues a kept game instead of dealing (see GameKeeper).
    static engine::RefPtr<engine::Scene> createResumedScene(SavedGame game);

    bool init() override;
    void onExit() override;

    virtual void moveEvent();
    virtual void hint(engine::Ref* sender);
    virtual void autoCom(float dt);
    virtual void undoCards(engine::Ref* sender);
    virtual void sortCards();
    virtual void updateTime(float dt);
    // Schedules updateTime: every second here, every frame in Spider.
    virtual void startClock();
    virtual void updateScore();
    virtual void initUI();
    virtual void replayGame();
    virtual void newGame();
    virtual void checkWinGame();
    virtual void checkAutoComplete();
    virtual void refreshCard();
    virtual void changeBg();
    virtual bool isCardMove();
    virtual void WinEffect();
    virtual void startGame();
    virtual void setFlagMe();
    virtual void setFlagOpponent();
    virtual void setNameOpponent();
    virtual void setProgressMe(int cards);
    virtual void setProgressOpponent(int cards);
    virtual void youWin();
    virtual void youLose();
    virtual void youDraw();
    virtual void moveCardScene(Trump* card, int pile, float delay);
    virtual void hideOpenStockCard();
    virtual void hideCard(Trump* card);
    virtual bool onSingleTapOpenCard(bool move);
    virtual void onSingleTapClosedStockCard();
    virtual void onSingleTapBlankStockCard();
    virtual void onCompleteDragTween();
    virtual void flipFieldCardOnStart();
    virtual void flipFieldCard();
    virtual void endTween();
    virtual int getScore() const;
    virtual double getTimePlay() const;
    virtual int getMoves() const;
    virtual int getDropCount() const;
    virtual int getScoreType() const;
    // Puts back the move the last undo took back; a new move forgets what can be redone.
    virtual void redoCards(engine::Ref* sender);
    // What keyboard play needs of a game's table: the piles in play order (Tab), whether a
    // pile lies in the top row, its cards, where a card of it rests, the cards picked up
    // from a card, a drop of them on a pile by the game's rules (false: it does not fit),
    // and the stock tapped. The stock is the pile stockPile() names.
    virtual std::vector<int> focusOrder() const;
    virtual bool isTopRowPile(int pile) const;
    virtual int stockPile() const;
    virtual const engine::RefVector<Trump>* pileCards(int pile) const;
    virtual engine::Vec2 restPlace(int pile, int place) const;
    virtual engine::RefVector<Trump> focusGroup(Trump* card);
    virtual bool dropOnPile(const engine::RefVector<Trump>& group, int pile);
    virtual void tapStock();
    // The right button (or a two-finger tap) at a point of the table.
    virtual void rightClickAt(engine::Vec2 point);
    // The design size changed: the cards move to their places on the new layout. `before`
    // is the layout they lay on.
    virtual void relayTable(const TableLayout& before);

    // The touch listener's entry points (the engine's layer has no slots for them).
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A cancelled touch must not stay followed, or every later touch would be refused.
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // A resumed game: the table model's cards go straight to their places, with the markers,
    // the touches and the clock of a dealt game, and no deal is animated.
    virtual void layOutAtRest();

    // Writes the game for later as it stands (the application going away).
    void keepGame() { keeper.keepNow(); }
    // The game's mode in the statistics; "" before the deal.
    std::string getStatsMode() const { return keeper.statsMode(); }

    engine::RefVector<Trump> getDraggingGroup();
    void updateMoves(int n);

    // The clock as the screen and the win dialog show it: minutes unpadded, then two digits.
    static std::string formatClock(int minutes, int seconds);

    // Where a card at `place` of `pile` rests on the table, given the face-down cards of a
    // column as they lie now. Deal, moves and undo all use these places.
    engine::Vec2 cardPosition(int pile, int place) const;

    // The layout the screen lays out on now.
    const TableLayout& getTableLayout() const { return layout; }
    // The draw count the running table deals with: the one it was dealt with, or before the
    // deal the one it will be dealt with. The settings' choice waits for the next deal.
    int getTableDropCount() const;

    // Read access (driver dump, tests).
    SolitaireKlondikeViewModel* getModel() const { return model.get(); }
    engine::Node* getLayoutRoot() const { return layoutRoot; }
    bool isBarShown() const { return barShown; }
    bool isAutoPromptShown() const { return autoPromptShown; }
    int getPenalty() const { return penalty; }
    int getTouchId() const { return touchId; }
    bool hasPendingHints() const { return hintsPending; }
    std::size_t getHintCount() const { return hints.size(); }
    // The solver's verdict on the table in front of the player; none while unknown (and on
    // the Spider screen, which has no solver).
    std::optional<bool> isWinnable() const;
    // The solver's search of the present table (or of the undo history) is running.
    bool isSolverSearching() const;
    // The next move of the solver's winning line from the present table, if it has one.
    std::optional<solver::KlondikeMove> getAdvisedMove() const;
    std::size_t getRedoCount() const { return redoSteps.size(); }
    // The pile the keyboard's ring is on, -1 while it is not shown; the cards it holds.
    int getFocusPile() const { return focusPile; }
    int getFocusPlace() const { return focusPlace; }
    const engine::RefVector<Trump>& getKeyHeld() const { return keyHeld; }

  protected:
    friend class GameKeeper;

    SolitaireKlondikeScene();
    // Spider lays its table out on its own grid.
    explicit SolitaireKlondikeScene(TableLayout (*layoutOf)(engine::Size, bool));
    ~SolitaireKlondikeScene() override;

    // Takes the layout for the design in use and follows the design as it changes.
    void followDesign();
    void relayOut();
    // The background, the score line, the bar and the dialogs on the layout.
    void placeFrame();
    // Adds a dialog drawn for the portrait screen, fitted to the design.
    void addDialog(const engine::RefPtr<engine::Node>& dialog, const std::string& name);
    bool isDialog(const engine::Node* node) const;
    void scaleCards(const engine::RefVector<Trump>& cards,
                    const std::vector<BlankCard*>& markers) const;
    // Moves the table from `before` onto the layout: cards at rest and the markers to the
    // places `restPlace` gives, the cards `heldGroup` gives with the finger, cards in flight
    // once they land.
    void relayCards(const TableLayout& before, const engine::RefVector<Trump>& cards,
                    const std::vector<BlankCard*>& markers,
                    const std::function<engine::Vec2(int, int)>& restPlace,
                    const std::function<engine::RefVector<Trump>()>& heldGroup);
    void settleOnceLanded();
    // The cards a landed flight or an undo puts back in the places `restPlace` gives.
    void keepCardsPlaced(const engine::RefVector<Trump>& cards,
                         const std::function<engine::Vec2(int, int)>& restPlace,
                         const std::function<engine::RefVector<Trump>()>& heldGroup);
    engine::Node* findInLayout(const std::string& name) const;
    void setLabel(const std::string& name, const std::string& text) const;
    void playEffect(const std::string& file) const;
    bool isOnline() const;
    void toggleBar();
    // A daily game names its date above the table.
    void showDailyDate();
    // Shows the named dialog if the screen has it, else makes one with `make` (which may
    // give none while that dialog is not built yet) and adds it at the dialogs' z-order.
    void showDialog(const std::string& name,
                    const std::function<engine::RefPtr<engine::Node>()>& make);
    void dealColumns();
    void listenForTouches();
    // A finger holds cards (picked up, not yet released).
    bool isDragging() const;
    Trump* pickCard(engine::Vec2 p) const;
    void settleHeldGroup(const engine::RefVector<Trump>& group);
    // Puts the held cards back to rest; `slideHome` brings a dragged group back to its pile.
    void settleHeld(const engine::RefVector<Trump>& group, const std::function<void()>& slideHome);
    bool dropOnTarget(const engine::RefVector<Trump>& group);
    void tapCard(const engine::RefVector<Trump>& group);
    void recordMoveAtRest(const engine::RefVector<Trump>& group);
    // Records a move with the group at the places `restPlace` gives (pile, place) for it.
    void snapshotAtRest(const engine::RefVector<Trump>& group,
                        const std::function<engine::Vec2(int, int)>& restPlace);
    void moveGroup(const engine::RefVector<Trump>& group, int pile);
    void moveGroupToFoundations(const engine::RefVector<Trump>& group);
    void shake(const engine::RefVector<Trump>& group);
    // The held cards slide back: the picked card to where it was picked up, the cards on it
    // to the places `restPlace` gives them.
    void slideBack(const engine::RefVector<Trump>& group,
                   const std::function<engine::Vec2(int, int)>& restPlace);
    // Where the card in `place` of `column` lies down `fan`; a null column is an empty one.
    static float fanY(const ColumnFan& fan, const engine::RefVector<Trump>* column, int place);
    // A column that closes up or opens out as cards come and go: its cards at rest slide to
    // the places `restPlace` gives them, on to wherever those are when they arrive (the held
    // cards and the cards already in flight, which head for their own places, are left alone).
    void refitColumn(const engine::RefVector<Trump>& column,
                     const std::function<engine::Vec2(int, int)>& restPlace);
    // The flight of a moved card to the place `restPlace` gives it when it arrives: a column
    // closing up under it, or a window changing its shape, may move that place meanwhile.
    static engine::RefPtr<engine::Action> flightTo(
        Trump* card, const std::function<engine::Vec2(int, int)>& restPlace);
    void restZOrder(Trump* card) const;
    int foundationCardCount() const;
    void celebrateFoundation(Trump* card, engine::Vec2 target);
    void searchHints();
    void chargeHint(std::size_t cards);
    void hintEmptyColumns(const engine::RefVector<Trump>& group);
    void hintFoundationCards(Trump* candidate, const engine::RefVector<Trump>& group);
    void hintOwnFoundation(Trump* candidate);
    void hintColumns(const engine::RefVector<Trump>& group);
    // Follows the table with the solver while it is at rest.
    void adviseAtRest();
    void paceAdvisor(bool busy);
    // The hint from the solver's verdict: the winning line's next move, or the words that
    // say the table is lost. False leaves the hint to the table search.
    bool hintFromSolver();
    bool hintLineMove(const solver::KlondikeMove& move);
    void showHintMessage(const std::string& text);
    void showDealNumber();
    engine::Vec2 dealNumberPlace() const;
    void startAdvisor();
    void proveWinnableDeal();
    void showWinDialog();
    // The foundation and stock markers and the recycle mark, where a deal leaves them.
    void placeTopRow();
    // Runs `start` when a fresh deal would start: a resumed game's clock stands still while
    // the screen fades in.
    void afterDealWait(std::function<void()> start);
    void showFlag(engine::Node* panel, const std::string& flagName);
    void showProgress(engine::Node* panel, int cards, int deck);
    void showMatchResult(EndGameLayerOnline::EndType type);

    // Steps both screens share; each passes its own table and rules in.
    // Starts following `touch` unless another finger is followed (false refuses it). `pick`
    // says whether a card may be picked up: not while cards move.
    bool claimTouch(engine::Touch* touch, bool& pick);
    void pickUp(Trump* card);
    // Lifts the picked-up group above every card at rest.
    void liftGroup(const engine::RefVector<Trump>& group);
    // How far the held cards follow the finger now; none until it clears the drag threshold.
    std::optional<engine::Vec2> dragDelta(engine::Touch* touch);
    // Ends following `touch`; true when it held cards, whose release is the caller's to handle.
    bool releaseTouch(engine::Touch* touch);
    // The release fitted nowhere: the held cards go back where they were picked up.
    void returnHome(const engine::RefVector<Trump>& group,
                    const std::function<engine::Vec2(int, int)>& restPlace);
    void cancelTouch(engine::Touch* touch, const std::function<void()>& settle);
    void openSettings(const std::function<engine::RefPtr<engine::Node>()>& make);
    void openMenu(const std::function<engine::RefPtr<engine::Node>()>& make);
    // The help button: the help page of this screen's game, over the paused game.
    void openHelp();
    // The layout of that page.
    virtual const char* helpPage() const;
    void turnUp(Trump* top, bool withSound);
    void showNextHint(const std::function<void()>& search,
                      const engine::RefVector<Trump>& closedStock);
    void takeBackMove(const engine::RefVector<Trump>& cards,
                      const std::function<engine::RefVector<Trump>&(int)>& row);
    // Takes the win: holds the game still and adds the time bonus to the score.
    void takeWin();
    void celebrateWin();
    void gatherForWin(const engine::RefVector<Trump>& cards, float cardStep);
    // Where a card lies now: its pile and its place in the pile, bottom card 0.
    static int pileOf(const Trump* card);
    static int placeOf(const Trump* card);
    // The opponent's flag and name and my flag, in a match; nothing otherwise.
    void showMatchPanels();
    // A release while other cards move settles the held ones (false); else true, with the
    // moves about to start counted afresh.
    bool canPlayRelease(const std::function<void()>& settle);
    static bool anyCardMoving(const engine::RefVector<Trump>& cards);
    // Every input of the table comes here first: cards still moving (and the deal) end their
    // moves at once, in the state waiting would have left, so that the input is never lost;
    // the hint's glow goes out, and (unless `keepKeyHold`) cards picked up by key go back.
    void beginInput(bool keepKeyHold = false);
    void finishCardMoves();
    void hideHintGlows();
    // One move put back by redo: every card's record and resting place after the move.
    struct RedoCard {
        engine::RefPtr<Trump> card;
        engine::RefPtr<TrumpData> state;
        engine::Vec2 position;
    };
    void keepForRedo(const engine::RefVector<Trump>& cards);
    void putBack(const std::vector<RedoCard>& step,
                 const std::function<engine::RefVector<Trump>&(int)>& row);
    void recordMove();
    // Keys, buttons and the win's wait.
    void listenForKeysAndMouse();
    void onKeyboard(engine::EventKeyboard* key);
    bool onPlayKey(int code, int modifiers);
    bool onPromptKey(int code);
    void onMouse(engine::EventMouse* mouse);
    bool anyDialogShown() const;
    bool clickBarButton(const std::string& name);
    // Shows the win dialog now, as the end of the celebration's wait would; false when there
    // is no wait to end.
    bool skipCelebration();
    void listenForCelebrationSkip();
    // The keyboard's ring and the cards it holds.
    void showFocus(int pile);
    void moveFocusInOrder(int step);
    void moveFocusAcross(int step);
    void moveFocusUpDown(int step);
    void clampFocus();
    void placeFocusRing();
    void hideFocus();
    int firstFocusPlace(int pile) const;
    void activateFocus();
    void pickUpByKey(const engine::RefVector<Trump>& group);
    void dropKeyHeld();
    void cancelKeyHold();
    // The right button on bare felt: every card that can safely go up goes, one move each,
    // and the cards each landing turns up follow.
    bool sendUpSafeCards();
    Trump* nextSafeCard() const;
    static constexpr int kWinWaitTag = 0x817;
    // The deal's own wait for the turn sound; an input finishes it with the deal.
    static constexpr int kDealWaitTag = 0xdea1;
    static void sortByPlace(engine::RefVector<Trump>& row);

    int touchId = -1;
    engine::RefPtr<engine::Node> particle;
    engine::RefVector<TrumpHint> hints;
    int penalty = 0;
    int score = 0;
    PlayClock timePlay;
    int moves = 0;
    int dropCount = 0;
    int scoreType = 0;
    bool barShown = true;
    bool autoPromptShown = false;
    bool hintsPending = false;
    bool scoreHeld = false;  // a change came while a dialog held the score still
    engine::Sprite* background = nullptr;
    bool touchActive = true;
    engine::RefPtr<Trump> selectedCard;
    bool moved = false;
    engine::RefVector<Trump> cardsInMotion;
    engine::Node* layoutRoot = nullptr;
    engine::Node* panelMe = nullptr;
    engine::Node* panelOpponent = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::RefPtr<SolitaireKlondikeViewModel> model;
    // Made with a Klondike deal; the Spider screen has none.
    std::unique_ptr<KlondikeAdvisor> advisor;
    bool advisorBusy = false;
    // The move count at which a hint from the solver's line was last paid for.
    int lineHintPaidAt = -1;
    // The proof of a winnable deal, from the screen's making to its deal.
    std::unique_ptr<WinnableDeal> winnableDeal;
    bool provenWinnable = false;
    // Set once the win is taken. The pause flag alone does not hold a won game still: any
    // dialog's back key clears it, and the clock would run on and the win be taken twice.
    bool won = false;

    TableLayout (*layoutFor)(engine::Size, bool) = &TableLayout::klondike;
    TableLayout layout;
    // Where the layout file put the score line and the bar's parts.
    std::vector<std::pair<engine::Node*, engine::Vec2>> portraitPlaces;
    std::vector<std::pair<engine::Node*, engine::Vec2>> barPlaces;
    engine::RefPtr<engine::EventListenerCustom> designListener;
    engine::RefPtr<engine::EventListenerCustom> pauseListener;
    engine::Node* recycleMark = nullptr;
    float barArtScaleX = 1;
    // The table's cards and their places, once it was laid out anew.
    engine::RefVector<Trump> relaidCards;
    std::function<engine::Vec2(int, int)> relaidPlace;
    std::function<engine::RefVector<Trump>()> relaidHeld;
    std::vector<std::vector<RedoCard>> redoSteps;
    // Redo records its move without forgetting what else can be redone.
    bool redoing = false;
    int focusPile = -1;
    int focusPlace = 0;
    engine::Sprite* focusRing = nullptr;
    engine::RefVector<Trump> keyHeld;
    int keyHeldFrom = -1;
    bool sendingUp = false;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
    engine::RefPtr<engine::EventListenerMouse> mouseListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> skipListener;
    GameKeeper keeper{*this};
};
