/*
 * Opens the daily calendar headless and checks which cell holds which day, which days can be
 * played, what the texts and marks show and how the view closes. A test on the view first sets
 * today's date, often with the month of the first game, then opens the view, presses its buttons
 * and cells, and reads back texts, cells and settings. The selected date lives in the shared
 * settings, apart from the month on view, so several tests change months and check that the date
 * stays. The month arithmetic is also checked alone, against the standard calendar.
 */
#include "daily/Calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "DailyTestEnv.h"
#include "engine/core/EventDispatcher.h"

using engine::ui::CheckBox;

namespace {

class CalendarTest : public dailytest::DailyTest {
  protected:
    // The days that can be played, in day order: their cells take touches, in a month
    // from the first game on (an earlier month's days take touches only to say why not).
    static std::vector<int> pickableDays(Calendar* view) {
        std::vector<int> days;
        // Months compare as one number, month + 12 * year, the form the first month is stored in.
        // December 2025 is 24312 and January 2026 is 24313, so the order holds across the turn of
        // the year.
        if (view->getMonthShown() + 12 * view->getYearShown() < data()->getFirstPlay()) return days;
        for (CheckBox* cell : view->getDayCells()) {
            if (cell->isEnabled()) days.push_back(std::stoi(dayLabel(cell)->getString()));
        }
        return days;
    }
    static engine::ui::Widget* playButton(Calendar* view) {
        return engine::ui::seekWidget<engine::ui::Widget>(view->getLayoutRoot(), "Button_Play");
    }
    // Picks a day before the first game: the status says why Play starts nothing.
    void expectBeforeTheFirstGame(Calendar* view, int day, const std::string& date) {
        CheckBox* cell = cellOfDay(view, day);
        // A fatal failure here leaves only this helper; the test that called it goes on.
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->isEnabled());
        tap(cell);
        EXPECT_EQ(text(view, "Text_Date"), date);
        EXPECT_EQ(text(view, "Text_Status"), "Before your first game");
        EXPECT_FALSE(playButton(view)->isEnabled()) << "Play is dimmed";
        // The scene is kept only to compare its address: a game started by the press would have
        // replaced it within the two seconds.
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        click(view, "Button_Play");
        runner.advance(2);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), running) << "no game starts";
    }
    static std::vector<int> daysUpTo(int last) {
        std::vector<int> days;
        for (int d = 1; d <= last; ++d) days.push_back(d);
        return days;
    }
    // Gives cell numbers, counted from 1, and not days. Blank cells are searched too, so a mark
    // left behind on one of them is found.
    static std::vector<int> selectedCells(Calendar* view) {
        std::vector<int> cells;
        for (int n = 1; n <= Calendar::kCellCount; ++n)
            if (view->getCell(n)->isSelected()) cells.push_back(n);
        return cells;
    }
    // Reads the date from the settings and not from the view's texts, since this is the date that
    // Play would start.
    static void expectSelectedDate(int year, int month, int day) {
        EXPECT_EQ(data()->getYearSelect(), year);
        EXPECT_EQ(data()->getMonthSelect(), month);
        EXPECT_EQ(data()->getDaySelect(), day);
    }
};

// The cells are those of the month's first and last day, numbered from 1 with Monday as the first
// column. December 2024 starts on a Sunday, so its 31 days fill cells 7 to 37.
struct MonthCase {
    int year, month;
    int firstCell, lastCell;
    const char* title;
};

// gtest finds this by the argument's type and prints the title for a failing case instead of the
// raw bytes of the struct.
void PrintTo(const MonthCase& c, std::ostream* out) {
    *out << c.title;
}

// Joins the calendar helpers with gtest's parameter, so that a TEST_P can use both.
class CalendarMonthTest : public CalendarTest, public ::testing::WithParamInterface<MonthCase> {};

// Each month opened as today's month on its last day, so every day of it can be picked.
TEST_P(CalendarMonthTest, PutsEachDayInTheCellOfItsWeekdayAndBlanksTheRest) {
    const MonthCase& c = GetParam();
    // Both ends count: cells 7 to 37 give 37 - 7 + 1 = 31 days.
    const int days = c.lastCell - c.firstCell + 1;
    learnDate(c.year, c.month, days);
    Calendar* view = openCalendar();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(text(view, "Text_MonthYear"), c.title);
    EXPECT_EQ(view->getNumberDayInMonth(c.month), days);
    for (int n = 1; n <= Calendar::kCellCount; ++n) {
        CheckBox* cell = view->getCell(n);
        ASSERT_NE(cell, nullptr) << "cell " << n;
        const bool holdsDay = n >= c.firstCell && n <= c.lastCell;
        EXPECT_EQ(dayLabel(cell)->isVisible(), holdsDay) << "cell " << n;
        EXPECT_EQ(cell->isEnabled(), holdsDay) << "cell " << n;
        if (holdsDay) {
            // The first day's cell must read 1: with the first day in cell 7, cell 37 reads 37 - 7
            // + 1 = 31.
            EXPECT_EQ(dayLabel(cell)->getString(), std::to_string(n - c.firstCell + 1));
        }
    }
    // The list must leave out the blank cells, or its size would exceed the number of days.
    EXPECT_EQ(view->getDayCells().size(), static_cast<size_t>(days));
}

INSTANTIATE_TEST_SUITE_P(
    Months, CalendarMonthTest,
    ::testing::Values(MonthCase{2024, 1, 1, 31, "January  2024"},    // starts on a Monday
                      MonthCase{2024, 12, 7, 37, "December  2024"},  // a Sunday, 31 days
                      MonthCase{2024, 2, 4, 32, "February  2024"},   // leap: divisible by 4
                      MonthCase{2000, 2, 2, 30, "February  2000"},   // leap: divisible by 400
                      MonthCase{1900, 2, 4, 31, "February  1900"},   // common: by 100 only
                      MonthCase{2026, 2, 7, 34, "February  2026"},   // common
                      MonthCase{2016, 1, 5, 35, "January  2016"}),   // a Friday
    [](const auto& param) {
        // gtest allows only letters, digits and underscores in these names and needs each to be
        // unique; year and month give names such as 2024_12.
        return std::to_string(param.param.year) + "_" + std::to_string(param.param.month);
    });

TEST(CalendarRules, TheColumnOfTheFirstIsItsWeekdayFromMondayForTwoCenturies) {
    using namespace std::chrono;
    for (int y = 1900; y <= 2100; ++y) {
        for (unsigned m = 1; m <= 12; ++m) {
            const weekday first{sys_days{std::chrono::year{y} / month{m} / 1}};
            // c_encoding counts from Sunday as 0. Adding 6 modulo 7 moves the start to Monday:
            // Monday (1 + 6) % 7 = 0, Sunday (0 + 6) % 7 = 6.
            const int fromMonday = static_cast<int>((first.c_encoding() + 6) % 7);
            // ASSERT ends the test at the first wrong month, where EXPECT could report up to 201 *
            // 12 = 2412 of them.
            ASSERT_EQ(Calendar::firstColumn(static_cast<int>(m), y), fromMonday) << y << "-" << m;
            const year_month_day_last end{std::chrono::year{y} / month{m} / last};
            ASSERT_EQ(Calendar::daysInMonth(static_cast<int>(m), y),
                      static_cast<int>(static_cast<unsigned>(end.day())))
                << y << "-" << m;
        }
    }
}

TEST(CalendarRules, MonthNamesAndNothingOutsideOneToTwelve) {
    EXPECT_EQ(Calendar::getStringMonth(1), "January");
    EXPECT_EQ(Calendar::getStringMonth(9), "September");
    EXPECT_EQ(Calendar::getStringMonth(12), "December");
    EXPECT_EQ(Calendar::getStringMonth(0), "");
    EXPECT_EQ(Calendar::getStringMonth(13), "");
}

TEST_F(CalendarTest, OpensOnTodayWithTodaySelected) {
    setFirstPlay(2026, 1);
    learnDate(2026, 3, 15);
    data()->setDaySelect(2);  // an earlier pick must not survive the opening
    Calendar* view = openCalendar();
    EXPECT_EQ(text(view, "Text_MonthYear"), "March  2026");
    EXPECT_EQ(text(view, "Text_Date"), "15  March  2026");
    EXPECT_EQ(text(view, "Text_Status"), "Unsolved");
    expectSelectedDate(2026, 3, 15);
    // March 2026 starts on a Sunday: the 15th is in cell 6 + 15.
    EXPECT_EQ(selectedCells(view), std::vector<int>{21});
}

TEST_F(CalendarTest, DaysAfterTodayStayDisabledAlsoAfterLeavingAndComingBack) {
    setFirstPlay(2026, 1);
    learnDate(2026, 3, 15);
    Calendar* view = openCalendar();
    EXPECT_EQ(pickableDays(view), daysUpTo(15));
    // February 2026 lies wholly between the first game in January and today, so all its 28 days
    // can be picked.
    click(view, "Button_Pre");
    EXPECT_EQ(pickableDays(view), daysUpTo(28));
    click(view, "Button_Next");
    EXPECT_EQ(pickableDays(view), daysUpTo(15));
    click(view, "Button_Next");
    EXPECT_EQ(text(view, "Text_MonthYear"), "April  2026");
    // A month after today has its days on view but none enabled, so the list is empty.
    EXPECT_TRUE(pickableDays(view).empty());
    click(view, "Button_Pre");
    EXPECT_EQ(pickableDays(view), daysUpTo(15));
}

TEST_F(CalendarTest, MonthsOutsideTheRangeShowTheirDaysAndNoneCanBePlayed) {
    setFirstPlay(2026, 2);
    learnDate(2026, 3, 15);
    Calendar* view = openCalendar();
    // The month of the first game belongs to the range itself; only the next step back leaves it.
    click(view, "Button_Pre");
    EXPECT_EQ(pickableDays(view), daysUpTo(28));
    click(view, "Button_Pre");
    EXPECT_EQ(text(view, "Text_MonthYear"), "January  2026");
    EXPECT_TRUE(pickableDays(view).empty());
    // The days of a month outside the range still count as day cells: they are shown, though none
    // can be played.
    EXPECT_EQ(view->getDayCells().size(), 31u);
    for (CheckBox* cell : view->getDayCells()) EXPECT_TRUE(dayLabel(cell)->isVisible());
    expectBeforeTheFirstGame(view, 10, "10  January  2026");
    click(view, "Button_Next");
    tap(cellOfDay(view, 3));
    EXPECT_EQ(text(view, "Text_Status"), "Unsolved");
    EXPECT_TRUE(playButton(view)->isEnabled()) << "a day in the range can be played again";
    // Two steps from February pass March and reach April, the first month after today.
    for (int i = 0; i < 2; ++i) click(view, "Button_Next");
    EXPECT_EQ(text(view, "Text_MonthYear"), "April  2026");
    EXPECT_TRUE(pickableDays(view).empty());
    EXPECT_EQ(view->getDayCells().size(), 30u);
}

TEST_F(CalendarTest, TheFirstOpeningAfterTheFirstDateOffersOnlyTodaysMonthUpToToday) {
    // No first month is set here, so learning the date has to make today's month the first one.
    learnDate(2026, 3, 15);
    Calendar* view = openCalendar();
    EXPECT_EQ(pickableDays(view), daysUpTo(15));
    click(view, "Button_Pre");
    EXPECT_TRUE(pickableDays(view).empty());
    expectBeforeTheFirstGame(view, 28, "28  February  2026");
}

// The first pair is today's month, on which the view opens; the second is the month expected after
// one press of the button.
struct WrapCase {
    int month, year;
    const char* button;
    int shownMonth, shownYear;
    const char* title;
};

TEST_F(CalendarTest, MonthButtonsWrapAroundTheYear) {
    // The first two rows cross the turn of the year in either direction, and the last two stay
    // within it.
    const WrapCase cases[] = {
        {1, 2026, "Button_Pre", 12, 2025, "December  2025"},
        {12, 2025, "Button_Next", 1, 2026, "January  2026"},
        {6, 2025, "Button_Pre", 5, 2025, "May  2025"},
        {6, 2025, "Button_Next", 7, 2025, "July  2025"},
    };
    for (const WrapCase& c : cases) {
        learnDate(c.year, c.month, 10);
        Calendar* view = openCalendar();
        click(view, c.button);
        EXPECT_EQ(view->getMonthShown(), c.shownMonth) << c.title;
        EXPECT_EQ(view->getYearShown(), c.shownYear) << c.title;
        EXPECT_EQ(text(view, "Text_MonthYear"), c.title);
        EXPECT_EQ(view->getFirstDayColumn(), Calendar::firstColumn(c.shownMonth, c.shownYear));
        // Moving between months never changes the date that Play would start.
        expectSelectedDate(c.year, c.month, 10);
        // The old view goes before the next round opens its own in the same scene.
        view->removeFromParent();
    }
}

// In a common year the file number is the day of the year less 91: 15 March is day 31 + 28 + 15 =
// 74, and 74 - 91 = -17.
TEST_F(CalendarTest, TheSelectedDayShowsItsDealsDifficultyUnderTheDrawCount) {
    // 15 March 2026 is deal file -17, 14 March -18; 13 March has no row.
    own.write("winablegames/manifest.tsv",
              "number\tseed\tdraw1_moves\tdraw1_difficulty\tdraw3_difficulty\n"
              "-18\t1\t100\tmedium\tmedium\n"
              "-17\t2\t100\teasy\thard\n");
    setFirstPlay(2026, 1);
    learnDate(2026, 3, 15);
    // Deal -17 is easy when one card is drawn and hard when three are, so reading the wrong column
    // shows. The view capitalises the manifest's words, and a day without a row gets an empty
    // text.
    struct Case {
        int draw;
        int day;
        const char* difficulty;
    };
    for (const Case& c :
         {Case{1, 15, "Easy"}, Case{3, 15, "Hard"}, Case{3, 14, "Medium"}, Case{1, 13, ""}}) {
        // The draw count is set before the view opens, and each round opens a new view.
        data()->setDropCount(c.draw);
        Calendar* view = openCalendar();
        tap(cellOfDay(view, c.day));
        EXPECT_EQ(text(view, "Text_Difficulty"), c.difficulty) << c.draw << " " << c.day;
        EXPECT_EQ(text(view, "Text_Status"), "Unsolved");
        view->removeFromParent();
    }
}

TEST_F(CalendarTest, PickingADaySelectsItsDateAndShowsItsStatus) {
    setFirstPlay(2026, 1);
    learnDate(2026, 3, 15);
    markSolved(2026, 2, 13);
    Calendar* view = openCalendar();
    click(view, "Button_Pre");
    tap(cellOfDay(view, 14));
    expectSelectedDate(2026, 2, 14);
    EXPECT_EQ(text(view, "Text_Date"), "14  February  2026");
    EXPECT_EQ(text(view, "Text_Status"), "Unsolved");
    tap(cellOfDay(view, 13));
    expectSelectedDate(2026, 2, 13);
    EXPECT_EQ(text(view, "Text_Status"), "Solved");
    // Picking the 13th must take the mark off the 14th: one cell at most is selected.
    EXPECT_EQ(selectedCells(view).size(), 1u);
    EXPECT_TRUE(cellOfDay(view, 13)->isSelected());
    // A second press on the selected day keeps it selected.
    tap(cellOfDay(view, 13));
    EXPECT_TRUE(cellOfDay(view, 13)->isSelected());
    expectSelectedDate(2026, 2, 13);
}

TEST_F(CalendarTest, DisabledDaysTakeNoTouches) {
    setFirstPlay(2026, 3);
    learnDate(2026, 3, 15);
    Calendar* view = openCalendar();
    // The 20th lies after today, and so does the whole of April below; neither touch may change
    // the date or its text.
    tap(cellOfDay(view, 20));
    click(view, "Button_Next");
    tap(cellOfDay(view, 10));
    expectSelectedDate(2026, 3, 15);
    EXPECT_EQ(text(view, "Text_Date"), "15  March  2026");
}

// A cell holds different days in different months, so the mark has to be worked out again from the
// selected date at each change of month.
TEST_F(CalendarTest, TheSelectionMarkStaysOnTheSelectedDateWhileMonthsChange) {
    setFirstPlay(2025, 1);
    learnDate(2026, 3, 15);
    Calendar* view = openCalendar();
    click(view, "Button_Pre");
    tap(cellOfDay(view, 2));  // February 2026 starts on a Sunday: 2 February in cell 8
    ASSERT_EQ(selectedCells(view), std::vector<int>{8});
    click(view, "Button_Next");  // so does March: cell 8 is 2 March
    EXPECT_TRUE(selectedCells(view).empty());
    click(view, "Button_Pre");
    click(view, "Button_Pre");  // January 2026 starts on a Thursday: cell 8 is 5 January
    EXPECT_TRUE(selectedCells(view).empty());
    click(view, "Button_Next");
    EXPECT_EQ(selectedCells(view), std::vector<int>{8});
    EXPECT_EQ(text(view, "Text_Date"), "2  February  2026");
}

TEST_F(CalendarTest, SolvedMarksShowOnlyOnSolvedDaysOfTheMonthOnView) {
    setFirstPlay(2025, 6);
    learnDate(2026, 4, 10);
    // March 2026 starts on a Sunday: 1 March in cell 7, 31 March in cell 37.
    markSolved(2026, 3, 1);
    markSolved(2026, 3, 31);
    // Month 1, day 11 and month 11, day 1 both read 111 when joined without a separator, so
    // November is looked at further down.
    markSolved(2026, 1, 11);  // its key must not be that of 1 November
    Calendar* view = openCalendar();
    click(view, "Button_Pre");
    ASSERT_EQ(text(view, "Text_MonthYear"), "March  2026");
    for (int n = 1; n <= Calendar::kCellCount; ++n)
        EXPECT_EQ(showsPass(view->getCell(n)), n == 7 || n == 37) << "cell " << n;
    // Finds the mark by name, whether it is shown or hidden; showsPass tells whether a cell shows
    // it.
    auto passAt = [&](int n) { return view->getCell(n)->getChildByName(Calendar::kPassName); };
    ASSERT_NE(passAt(7), nullptr);
    for (int n : {7, 37}) {
        // The mark sits beside the number: "31" stays readable on a solved day.
        const engine::Rect mark = passAt(n)->getBoundingBox();
        const engine::Rect number = dayLabel(view->getCell(n))->getBoundingBox();
        EXPECT_FALSE(mark.intersectsRect(number)) << "cell " << n;
        // The mark is a child of the cell, so its position is measured from the cell's own corner
        // and must lie within the cell's size.
        EXPECT_TRUE(engine::Rect({0, 0}, view->getCell(n)->getContentSize())
                        .containsPoint(passAt(n)->getPosition()));
    }
    // April: cell 37 is blank and cell 7 is 5 April, unsolved.
    click(view, "Button_Next");
    for (int n = 1; n <= Calendar::kCellCount; ++n)
        EXPECT_FALSE(showsPass(view->getCell(n))) << "April, cell " << n;
    // May lies after today: cell 7 shows 3 May, disabled and unmarked.
    click(view, "Button_Next");
    for (int n = 1; n <= Calendar::kCellCount; ++n)
        EXPECT_FALSE(showsPass(view->getCell(n))) << "May, cell " << n;
    // Six steps back from May 2026 lead to November 2025.
    for (int i = 0; i < 6; ++i) click(view, "Button_Pre");
    ASSERT_EQ(text(view, "Text_MonthYear"), "November  2025");
    for (int n = 1; n <= Calendar::kCellCount; ++n)
        EXPECT_FALSE(showsPass(view->getCell(n))) << "November, cell " << n;
    // Two steps on lead to January 2026, where the solved 11th must show its mark.
    click(view, "Button_Next");
    click(view, "Button_Next");
    EXPECT_TRUE(showsPass(cellOfDay(view, 11)));
    // Going back to March reuses the marks made there.
    click(view, "Button_Next");
    click(view, "Button_Next");
    EXPECT_TRUE(showsPass(view->getCell(7)));
    EXPECT_TRUE(showsPass(view->getCell(37)));
}

TEST_F(CalendarTest, EveryDayOfTheRangeGetsTheDailyBackgroundSolvedOrNot) {
    setFirstPlay(2026, 2);
    learnDate(2026, 3, 15);
    // Each month gets one solved day, the 4th and the 27th, which is compared with the unsolved
    // day before it.
    markSolved(2026, 3, 4);
    markSolved(2026, 2, 27);
    Calendar* view = openCalendar();
    for (int d : {3, 4}) EXPECT_EQ(cellOfDay(view, d)->getBackgroundFile(), Calendar::kDayImage);
    click(view, "Button_Pre");
    for (int d : {26, 27}) EXPECT_EQ(cellOfDay(view, d)->getBackgroundFile(), Calendar::kDayImage);
}

TEST_F(CalendarTest, TheBackKeyHidesTheViewAndItsListenerLivesWhileHidden) {
    learnDate(2026, 3, 15);
    Calendar* view = openCalendar();
    // The pause is switched on by hand, so that its going off shows that the view handled the key.
    data()->setGamePause(true);
    // Any other key must leave both the view and the pause alone.
    director()->getEventDispatcher()->dispatchKeyReleased(engine::kKeyBack + 1);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(data()->isGamePause());
    runner.keyBack();
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(data()->isGamePause());
    // The back key only hides the view: it stays a child of the scene, so its listener still
    // answers the second press below.
    EXPECT_EQ(view->getParent(), scene.get());
    data()->setGamePause(true);
    runner.keyBack();
    EXPECT_FALSE(data()->isGamePause());
}

TEST_F(CalendarTest, CancelRemovesTheViewAndItsBackKeyListener) {
    learnDate(2026, 3, 15);
    Calendar* view = openCalendar();
    data()->setGamePause(true);
    click(view, "Button_Cancel");
    EXPECT_FALSE(data()->isGamePause());
    // The frames leave time for the removal to finish before the scene is searched.
    runner.frames(2);
    EXPECT_EQ(scene->getChildByName(Calendar::kName), nullptr);
    // Nothing may call into the destroyed view.
    data()->setGamePause(true);
    runner.keyBack();
    runner.frames(1);
    // The pause set above stays on, which shows that no listener of the removed view took the key.
    EXPECT_TRUE(data()->isGamePause());
}

TEST_F(CalendarTest, AViewThatNeverEnteredASceneLeavesNoListenerBehind) {
    learnDate(2026, 3, 15);
    // The result is dropped on purpose: the view is created but never added to a scene, so the
    // back key must find no listener that ends the pause.
    Calendar::create(3, 2026);
    data()->setGamePause(true);
    runner.keyBack();
    EXPECT_TRUE(data()->isGamePause());
}

}  // namespace
