#pragma once

#include <string>

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/Layer.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"
#include "engine/ui/CheckBox.h"

namespace engine {
class Event;
}  // namespace engine

// The month view of the daily challenge. Any month can be shown; only the days from the
// month of the first network date up to today can be played, and solved days carry a mark.
// Days of the months before can be picked to read why not ("Before your first game").
// "Button_Play" starts the Klondike daily game of the selected date, unless the date lies
// before the first game or its deal file cannot be dealt ("Unavailable").
//
// The grid is 6 rows of 7 cells, Monday first; day d sits in cell (column of the 1st) + d.
class Calendar : public engine::Layer {
  public:
    static constexpr const char* kName = "layercalendar";
    static constexpr const char* kLayoutFile = "CalendarLayer.csb";
    static constexpr const char* kDayImage = "otherScreen/dailychallenge/daily.png";
    static constexpr const char* kPassImage = "otherScreen/dailychallenge/dailyPass.png";
    static constexpr const char* kBeforeFirstImage = "ui/dayCellDisabled.png";
    static constexpr const char* kPassName = "pass";
    static constexpr int kCellCount = 42;
    static constexpr int kBackKeyPriority = 2;

    static engine::RefPtr<Calendar> create(int month, int year);
    ~Calendar() override;
    void onExit() override;

    using engine::Layer::init;
    // Loads the layout, wires the buttons and the back key; does not draw the month.
    virtual bool init(int month, int year);

    // The column of the 1st of the month shown: 0 Monday to 6 Sunday.
    void setFirstDay();
    // Draws the month shown into the grid and the title.
    void print();
    // The handler of every day cell of the month shown: makes the sender's day the selection.
    void selectDay(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    // Shows today's month with today selected.
    void selectThisDay();

    static std::string getStringMonth(int month);
    // Days of a month of the year shown.
    int getNumberDayInMonth(int month) const;
    static int daysInMonth(int month, int year);
    static int firstColumn(int month, int year);

    // Read access for tests and tools.
    int getMonthShown() const { return month; }
    int getYearShown() const { return year; }
    int getFirstDayColumn() const { return firstDay; }
    engine::Node* getLayoutRoot() const { return root; }
    // Cell 1 to 42, none outside.
    engine::ui::CheckBox* getCell(int number) const;
    const engine::RefVector<engine::ui::CheckBox>& getDayCells() const { return listDay; }

  protected:
    Calendar() = default;

  private:
    void bindButtons();
    void listenForBackKey();
    void onKeyReleased(int keyCode, engine::Event* event);
    void showMonth(int newMonth, int newYear);
    void play();
    void blankCell(engine::ui::CheckBox* cell);
    void drawDay(engine::ui::CheckBox* cell, int dayOfMonth);
    void markSolved(engine::ui::CheckBox* cell, bool solved);
    void unselectAll();
    // Selected date = day of the month shown; then "Text_Date" and "Text_Status".
    void choose(engine::ui::CheckBox* cell);
    void showSelection();
    bool isDealPlayable() const;
    // The selected date lies in a month before the month of the first game.
    static bool isBeforeFirstGame();
    void setText(const std::string& name, const std::string& text) const;

    engine::RefVector<engine::ui::CheckBox> listDay;
    engine::Node* root = nullptr;
    int month = 0;
    int year = 0;
    int firstDay = 0;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener;
};
