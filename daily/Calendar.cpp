/*
 * Shows one month as a grid of check-box cells and lets the player pick a day and start its daily
 * deal. The shown month and year belong to the view, while the picked date is kept in GameData,
 * where drawing, the status texts and the checks before play read it. create() only loads the
 * layout and connects the input; the days are drawn by showMonth(), directly or through
 * selectThisDay(). A pick goes through choose(), which stores the date and then refreshes the
 * texts and the play button.
 */
#include "daily/Calendar.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "cards/TrumpModel.h"
#include "daily/DailyDifficulty.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Sprite.h"
#include "engine/core/TransitionFade.h"
#include "engine/log/Log.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "klondike/SolitaireKlondikeScene.h"
#include "settings/GameData.h"
#include "settings/SoundGame.h"

using engine::ui::CheckBox;

namespace {

constexpr const char* kTag = "Calendar";
constexpr const char* kClick = "Sounds/click.mp3";
constexpr float kSceneFade = 1.5f;
constexpr int kPassZ = 10;
// The solved mark sits small in the cell's top right corner, clear of the number.
constexpr float kPassScale = 0.45f;
constexpr engine::Vec2 kPassInset{15, 15};

GameData* data() {
    return GameData::getInstance();
}

// Puts months of different years on one scale, so that they compare as plain numbers: December
// 2023 gives 24288 and January 2024 gives 24289. The first-play month from GameData is compared
// with these values and must follow the same formula.
int monthIndex(int month, int year) {
    return month + 12 * year;
}

std::string formatted(const char* pattern, int number) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

// Gives null when the cell has no such child or it is not a text, so callers test the result.
engine::ui::Text* dayText(CheckBox* cell) {
    return dynamic_cast<engine::ui::Text*>(cell->getChildByName("Text_Day"));
}

// A cell gets its mark only when it first shows a solved day, so finding none is normal.
void hidePass(CheckBox* cell) {
    if (engine::Node* pass = cell->getChildByName(Calendar::kPassName)) pass->setVisible(false);
}

}  // namespace

engine::RefPtr<Calendar> Calendar::create(int month, int year) {
    engine::RefPtr<Calendar> view(new Calendar());
    return view->init(month, year) ? view : nullptr;
}

Calendar::~Calendar() {
    // A view that never entered a scene gets no onExit; its listener must still go, or a
    // later back key would call into a dead object.
    if (keyListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
}

void Calendar::onExit() {
    Layer::onExit();
    if (keyListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
        // Cleared so that the destructor does not remove the same listener a second time.
        keyListener = nullptr;
    }
}

bool Calendar::init(int shownMonth, int shownYear) {
    if (!Layer::init()) return false;
    month = shownMonth;
    year = shownYear;
    if (engine::RefPtr<engine::Node> layout = engine::ui::LayoutLoader::createNode(kLayoutFile)) {
        addChild(layout, 0);
        root = layout;
    }
    bindButtons();
    listenForBackKey();
    return true;
}

void Calendar::bindButtons() {
    auto bind = [this](const char* name, std::function<void()> action) {
        auto* button = engine::ui::seekWidget<engine::ui::Button>(root, name);
        if (button) button->addClickEventListener([action](engine::Ref*) { action(); });
    };
    bind("Button_Pre", [this] {
        if (month - 1 < 1)
            showMonth(12, year - 1);
        else
            showMonth(month - 1, year);
    });
    bind("Button_Next", [this] {
        if (month + 1 > 12)
            showMonth(1, year + 1);
        else
            showMonth(month + 1, year);
    });
    bind("Button_Cancel", [this] {
        data()->setGamePause(false);
        // This may drop the last reference to the view, so nothing may touch its members
        // afterwards.
        removeFromParent();
    });
    bind("Button_Play", [this] { play(); });
}

void Calendar::listenForBackKey() {
    keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](int keyCode, engine::Event* event) {
        onKeyReleased(keyCode, event);
    };
    // A fixed-priority listener is not tied to the view's life, and its callback holds a bare
    // this; onExit() or the destructor has to take it out.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        keyListener, kBackKeyPriority);
}

void Calendar::onKeyReleased(int keyCode, engine::Event*) {
    if (keyCode != engine::kKeyBack) return;
    data()->setGamePause(false);
    // The back key only hides the view, where "Button_Cancel" takes it out of its parent.
    setVisible(false);
}

void Calendar::showMonth(int newMonth, int newYear) {
    month = newMonth;
    year = newYear;
    // print() places the days by firstDay, so the weekday must be worked out before drawing.
    setFirstDay();
    print();
}

void Calendar::play() {
    // showSelection() dims the button on the same two tests, but that state dates from the last
    // time a day was chosen, so both are asked again before the scene changes.
    if (isBeforeFirstGame() || !isDealPlayable()) return;
    SoundGame::getInstance()->playEffect(kClick, false);
    // Set before the scene is made, so that a deal asked for while it is being built already reads
    // the daily file and not a numbered deal.
    data()->setGameType(GameData::GameType::Daily);
    engine::RefPtr<engine::Scene> game = SolitaireKlondikeScene::createScene();
    if (game)
        engine::Director::getInstance()->replaceScene(
            engine::TransitionFade::create(kSceneFade, game));
}

// ---------------------------------------------------------------------------------------------
// The month

int Calendar::firstColumn(int m, int y) {
    // The usual weekday formula, with January and February counted as months 11 and 12 of the year
    // before, so that a leap day falls at the end of its year. The day of the month is left out of
    // the sum, which makes 0 mean Monday. January 2024 gives yy 2023 and mm 11: 2023 + 505 - 20 +
    // 5 + 28 = 2541, remainder 0, and the 1st was a Monday.
    const int a = (14 - m) / 12;
    const int yy = y - a;
    const int mm = m + 12 * a - 2;
    return (yy + yy / 4 - yy / 100 + yy / 400 + (31 * mm) / 12) % 7;
}

void Calendar::setFirstDay() {
    firstDay = firstColumn(month, year);
}

std::string Calendar::getStringMonth(int m) {
    static const std::array<const char*, 12> names = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    if (m < 1 || m > 12) return "";
    return names[static_cast<size_t>(m - 1)];
}

// A month outside 1 to 12 has 0 days.
int Calendar::daysInMonth(int m, int y) {
    static const std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    if (m == 2 && GameData::isLeapYear(y)) return 29;
    return days[static_cast<size_t>(m - 1)];
}

int Calendar::getNumberDayInMonth(int m) const {
    return daysInMonth(m, year);
}

CheckBox* Calendar::getCell(int number) const {
    // Cells are numbered from 1, row by row through the grid, so day d of the month sits in cell
    // firstDay + d.
    if (number < 1 || number > kCellCount) return nullptr;
    return engine::ui::seekWidget<CheckBox>(root, "CheckBox_Day_" + std::to_string(number));
}

void Calendar::print() {
    setText("Text_MonthYear", getStringMonth(month) + formatted("  %d", year));
    for (int number = 1; number <= firstDay; ++number) {
        if (CheckBox* cell = getCell(number)) blankCell(cell);
    }
    // The list holds just the cells of the shown month; those left from the last one must go, or
    // selectThisDay() could take a blank cell for a day.
    listDay.clear();
    const int days = getNumberDayInMonth(month);
    // February 2024 starts on a Thursday, so firstDay is 3 and its 29 days fill cells 4 to 32; the
    // cells on either side are blanked.
    for (int d = 1; d <= days; ++d) {
        if (CheckBox* cell = getCell(firstDay + d)) drawDay(cell, d);
    }
    for (int number = firstDay + days + 1; number <= kCellCount; ++number) {
        if (CheckBox* cell = getCell(number)) blankCell(cell);
    }
}

// Cells are reused from month to month, so everything an earlier month may have left on this one
// has to be taken back.
void Calendar::blankCell(CheckBox* cell) {
    cell->setEnabled(false);
    cell->setSelected(false);
    if (engine::ui::Text* text = dayText(cell)) text->setVisible(false);
    hidePass(cell);
}

void Calendar::drawDay(CheckBox* cell, int d) {
    listDay.pushBack(cell);
    cell->addEventListener(
        [this](engine::Ref* sender, CheckBox::EventType type) { selectDay(sender, type); });
    const int shown = monthIndex(month, year);
    const int today = monthIndex(data()->getMonth(), data()->getYear());
    const int first = data()->getFirstPlay();
    // Both ends count: the month of the first game and the current month are in the range.
    if (first <= shown && shown <= today) {
        const bool solved = engine::UserDefault::getInstance()->getBoolForKey(
            GameData::dayStatusKey(d, month, year), false);
        if (shown == today) {
            // In the current month the days after today cannot be picked; in the earlier months of
            // the range every day can.
            cell->setEnabled(d <= data()->getDay());
        } else {
            hidePass(cell);
            cell->setEnabled(true);
        }
        // Solved or not, a day of the range looks pickable; a solved one adds its mark.
        cell->loadTextureBackGround(kDayImage);
        markSolved(cell, solved);
    } else if (shown < first) {
        // Before the first game: the day looks out of play but can be picked, so that its
        // status says why it cannot be played.
        hidePass(cell);
        cell->setEnabled(true);
        cell->loadTextureBackGround(kBeforeFirstImage);
    } else {
        hidePass(cell);
        // Months after the current one show their numbers but cannot be picked.
        cell->setEnabled(false);
    }
    // The mark follows the selected date, so that moving between months never puts it on
    // another date than the one "Button_Play" would start.
    cell->setSelected(d == data()->getDaySelect() && month == data()->getMonthSelect() &&
                      year == data()->getYearSelect());
    if (engine::ui::Text* text = dayText(cell)) {
        text->setVisible(true);
        text->setString(formatted("%d", d));
    }
}

// The mark is made once per cell and then only shown or hidden, because the same cell stands for
// other dates as the months change.
void Calendar::markSolved(CheckBox* cell, bool solved) {
    engine::Node* pass = cell->getChildByName(kPassName);
    if (!solved) {
        if (pass) pass->setVisible(false);
        return;
    }
    if (pass) {
        pass->setVisible(true);
        return;
    }
    engine::RefPtr<engine::Sprite> picture = engine::Sprite::create(kPassImage);
    // Without the picture the day simply stays unmarked; it can still be picked.
    if (!picture) return;
    const engine::Size box = cell->getContentSize();
    picture->setScale(kPassScale);
    picture->setPosition({box.width - kPassInset.x, box.height - kPassInset.y});
    // Added under the name that hidePass() and the lookup above use to find it again.
    cell->addChild(picture, kPassZ, kPassName);
}

// ---------------------------------------------------------------------------------------------
// The selection

void Calendar::unselectAll() {
    for (CheckBox* cell : listDay) cell->setSelected(false);
}

// The event type is ignored on purpose of the rule that one day stays picked: a tap on the picked
// day switches its check box off, and setSelected(true) puts it back on.
void Calendar::selectDay(engine::Ref* sender, CheckBox::EventType) {
    auto* cell = dynamic_cast<CheckBox*>(sender);
    if (!cell) return;
    unselectAll();
    cell->setSelected(true);
    choose(cell);
}

void Calendar::selectThisDay() {
    // Today's month must be on show first, since choose() stores the shown month and year with the
    // day.
    showMonth(data()->getMonth(), data()->getYear());
    // After drawing: the mark may still sit on the date picked before.
    unselectAll();
    CheckBox* cell = getCell(firstDay + data()->getDay());
    // listDay holds only cells that show a day, so a blank cell is never chosen.
    if (!cell || !listDay.contains(cell)) return;
    cell->setSelected(true);
    choose(cell);
}

// The day is read back from the number drawDay() wrote on the cell, so that label must stay a
// plain number. All three parts of the date are stored before showSelection(), which reads them
// from GameData.
void Calendar::choose(CheckBox* cell) {
    engine::ui::Text* text = dayText(cell);
    const int d = text ? std::atoi(text->getString().c_str()) : 0;
    data()->setDaySelect(d);
    data()->setMonthSelect(month);
    data()->setYearSelect(year);
    showSelection();
}

void Calendar::showSelection() {
    GameData* game = data();
    setText("Text_Date", formatted("%d", game->getDaySelect()) + "  " +
                             getStringMonth(game->getMonthSelect()) +
                             formatted("  %d", game->getYearSelect()));
    std::string status = game->getStatusDaySelect() ? "Solved" : "Unsolved";
    bool playable = true;
    // Tested first, so that a date before the first game gets its own status and its deal file is
    // neither checked nor logged.
    if (isBeforeFirstGame()) {
        status = "Before your first game";
        playable = false;
    } else if (!isDealPlayable()) {
        status = "Unavailable";
        playable = false;
    }
    setText("Text_Status", status);
    // The file number follows the selected date, so the difficulty is right only once the new date
    // is stored; it also depends on the draw count.
    setText("Text_Difficulty",
            DailyDifficulty::of(TrumpModel::dailyFileNumber(), game->getDropCount()));
    // Dimmed while the date cannot be played; the status says why.
    if (auto* play = engine::ui::seekWidget<engine::ui::Button>(root, "Button_Play"))
        play->setEnabled(playable);
}

bool Calendar::isBeforeFirstGame() {
    // Whole months are compared, so every day of the first-play month passes, even those before
    // the first game itself.
    return monthIndex(data()->getMonthSelect(), data()->getYearSelect()) < data()->getFirstPlay();
}

// Checked before anything starts: a file that cannot be dealt would open an empty table.
bool Calendar::isDealPlayable() const {
    // The same name dealFull() builds for a daily game, so the file checked is the file dealt.
    const std::string file = TrumpModel::dealFileName(TrumpModel::dailyFileNumber());
    std::string problem;
    if (TrumpModel::checkDealFile(file, problem)) return true;
    engine::logError(kTag, "the daily deal cannot be played: %s", problem.c_str());
    return false;
}

void Calendar::setText(const std::string& name, const std::string& text) const {
    // A layout without this label is accepted; the text is then not shown.
    if (auto* label = engine::ui::seekWidget<engine::ui::Text>(root, name)) label->setString(text);
}
