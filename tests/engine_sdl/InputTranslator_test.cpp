/*
 * Drives an InputTranslator with hand-built SDL events and compares the text lines its sink writes
 * with whole expected sequences, so an extra, missing or reordered call fails. Window positions
 * pass through the geometry set in the fixture and come out as design points, with y running up
 * from the bottom. The translator remembers which touches are down from one event to the next, so
 * the order of events matters, and tests that loop over cases on one translator need each case to
 * end with no touch held.
 */
#include "engine/backend/sdl/InputTranslator.h"

#include "engine/core/KeyCode.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::InputTranslator;
using engine::Vec2;
using engine::Viewport;

namespace {

// Writes each call as one line, design points rounded, so whole sequences compare.
class RecordingSink : public engine::InputSink {
  public:
    // In order of arrival. Nothing here empties it, so a test that sends several sequences clears
    // it in between.
    std::vector<std::string> calls;
    void touchBegan(int id, Vec2 p) override { add("began", id, p); }
    void touchMoved(int id, Vec2 p) override { add("moved", id, p); }
    void touchEnded(int id, Vec2 p) override { add("ended", id, p); }
    void touchCancelled(int id, Vec2 p) override { add("cancelled", id, p); }
    void keyPressed(int code, int mods) override { key("pressed", code, mods); }
    void keyReleased(int code, int mods) override { key("released", code, mods); }
    void mouseButton(int button, bool down, Vec2 p) override {
        add(down ? "button down" : "button up", button, p);
    }
    void mouseScroll(Vec2 p, float steps) override {
        // The steps take the place of the id, in tenths, so that a fraction survives the rounding:
        // 1.5 steps reads "scroll 15".
        add("scroll", static_cast<int>(std::lround(steps * 10)), p);
    }

  private:
    void key(const char* what, int code, int mods) {
        // Modifiers are written only when some are set: a plain press reads "key pressed f1", one
        // with bits 1 and 2 ends in "mods 3".
        calls.push_back(std::string("key ") + what + " " + engine::keyName(code) +
                        (mods ? " mods " + std::to_string(mods) : ""));
    }
    void add(const char* what, int id, Vec2 p) {
        calls.push_back(std::string(what) + " " + std::to_string(id) + " " +
                        std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)));
    }
};

// The position is in window points with y down from the top, as SDL gives it. SDL_TOUCH_MOUSEID as
// the mouse marks an event SDL made from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, not points: 0.5, 0.5 is its centre,
// design 480,640. The time matters for presses, where it tells two fingers together from two
// apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, Uint32 ms = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.timestamp = ms;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return e;
}

// preciseY carries the fraction that the whole-number y loses: for 1.5 steps y is 1.
SDL_Event wheel(float steps, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = steps;
    e.wheel.y = static_cast<Sint32>(steps);
    e.wheel.direction = direction;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

// A high-DPI window: 480 x 640 window points over a 960 x 1280 drawable, so one window
// point is one design point... times two pixels. (240, 320) is the design centre.
class InputTranslatorTest : public ::testing::Test {
  protected:
    InputTranslatorTest() : input(sink) {
        input.setGeometry(480, 640, Viewport({960, 1280}, 960, 1280, Viewport::Fit::ShowAll));
    }
    void send(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) input.handle(e);
    }
    // Declared before input, because members are built in this order and input takes the sink in
    // its constructor.
    RecordingSink sink;
    InputTranslator input;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(InputTranslatorTest, LeftButtonIsTouchZeroInDesignPoints) {
    // Motion with no button held sends nothing, before the press or after the release. Point
    // 250,300 doubles to pixel 500,600, and y counted from the bottom gives 1280 - 600 = 680.
    send({mouseMotion(10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, 240, 320), mouseMotion(250, 300),
          mouseButton(SDL_MOUSEBUTTONUP, 0, 640), mouseMotion(20, 20)});
    EXPECT_EQ(sink.calls, (Calls{"began 0 480,640", "moved 0 500,680", "ended 0 0,0"}));
}

TEST_F(InputTranslatorTest, LetterboxBarsAreOutsideTheDesignArea) {
    // A wide window: the design area is centred with 320-pixel bars on both sides.
    input.setGeometry(1600, 1280, Viewport({960, 1280}, 1600, 1280, Viewport::Fit::ShowAll));
    // Points equal pixels here and the scale is 1, so x loses just the bar: 320 - 320 = 0 and 100
    // - 320 = -220. A release over a bar still ends the touch, at a point left outside the design
    // area rather than clamped to it.
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 320, 1280), mouseButton(SDL_MOUSEBUTTONUP, 100, 0)});
    EXPECT_EQ(sink.calls, (Calls{"began 0 0,0", "ended 0 -220,1280"}));
}

TEST_F(InputTranslatorTest, MouseEventsMadeFromFingersAreIgnored) {
    // SDL can report one finger both as a finger and as a mouse; taking both would make two
    // presses of it. The right button is tried too, since it reaches the sink by another call than
    // the left.
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouseMotion(20, 20, SDL_TOUCH_MOUSEID),
          mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(sink.calls.empty());
}

// The right and middle buttons are no touches; the wheel comes in steps where the mouse is.
TEST_F(InputTranslatorTest, OtherButtonsAndTheWheelKeepTheirOwnMeaning) {
    // Right arrives as button 1 and middle as button 2, while X1 sends nothing. A flipped wheel
    // has its sign turned back, so -1 becomes 1 step (written 10), and a wheel event of 0 steps is
    // dropped.
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 240, 320, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 240, 320, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_MIDDLE),
          mouseButton(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_X1), wheel(1.5f, 240, 320),
          wheel(-1, 0, 0, SDL_MOUSEWHEEL_FLIPPED), wheel(0, 0, 0)});
    EXPECT_EQ(sink.calls, (Calls{"button down 1 480,640", "button up 1 480,640",
                                 "button down 2 0,1280", "scroll 15 480,640", "scroll 10 0,1280"}));
}

TEST_F(InputTranslatorTest, TouchesThatCannotEndNormallyAreCancelledOnce) {
    struct Case {
        const char* what;
        SDL_Event interruption;
    };
    const Case cases[] = {
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED)},
        {"hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN)},
        {"mouse left the window", windowEvent(SDL_WINDOWEVENT_LEAVE)},
        {"dragged out of the window", mouseMotion(-5, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink.calls.clear();
        // The cancel comes at the last point inside, 400,640, even for the drag to -5,100. The
        // motion and release after it belong to no touch, so the sink gets no end on top of the
        // cancel.
        send({mouseButton(SDL_MOUSEBUTTONDOWN, 240, 320), mouseMotion(200, 320), c.interruption,
              mouseMotion(100, 100), mouseButton(SDL_MOUSEBUTTONUP, 100, 100)});
        EXPECT_EQ(sink.calls, (Calls{"began 0 480,640", "moved 0 400,640", "cancelled 0 400,640"}));
        EXPECT_FALSE(input.hasTouchInProgress());
        // The next press is a fresh touch.
        sink.calls.clear();
        send({mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), mouseButton(SDL_MOUSEBUTTONUP, 0, 0)});
        EXPECT_EQ(sink.calls, (Calls{"began 0 0,1280", "ended 0 0,1280"}));
    }
}

TEST_F(InputTranslatorTest, InterruptionsWithoutATouchSendNothing) {
    // These events also come when nothing is pressed; a cancel then would name a touch the sink
    // never saw begin.
    send({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_LEAVE),
          windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(InputTranslatorTest, FingersAreTouchesWithTheirOwnIds) {
    // The second finger comes long after the first, so the two make no two-finger tap.
    send({finger(SDL_FINGERDOWN, 1001, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 1002, 0, 0, 1000),
          finger(SDL_FINGERMOTION, 1002, 0.25f, 0), finger(SDL_FINGERUP, 1001, 1, 1),
          // The freed id is given to the next finger.
          finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f, 1500), finger(SDL_FINGERUP, 1999, 0, 0)});
    // Fingers count from 1, as 0 is the left button. Lifting 1001 frees id 1 for 1003 while 1002
    // keeps 2, and the lift of 1999, which never came down, sends nothing.
    EXPECT_EQ(sink.calls, (Calls{"began 1 480,640", "began 2 0,1280", "moved 2 240,1280",
                                 "ended 1 960,0", "began 1 480,640"}));
    sink.calls.clear();
    // Fingers 1002 and 1003 are still down, so two touches are cancelled, and the later lift of
    // 1002 adds no third call.
    send({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), finger(SDL_FINGERUP, 1002, 0, 0)});
    ASSERT_EQ(sink.calls.size(), 2u);
    // Just the start of each line is compared, which leaves open the order in which the two are
    // cancelled.
    EXPECT_EQ(sink.calls[0].rfind("cancelled", 0), 0u);
    EXPECT_EQ(sink.calls[1].rfind("cancelled", 0), 0u);
}

TEST_F(InputTranslatorTest, TwoFingersTappedTogetherAreARightClickWhereTheFirstCameDown) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        Calls calls;
    };
    // Presses 100 ms apart count as together, 800 ms apart do not. Once together, the first touch
    // is cancelled and the second finger begins none. A drift of 0.01 of the width, 9.6 design
    // points, still makes a click; a move of 0.2 of the height, 256 points, gives it up, and the
    // cancelled touch does not come back.
    const Case cases[] = {
        {"a tap",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, 100), finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f, 200),
          finger(SDL_FINGERMOTION, 2, 0.61f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 2, 0.6f, 0.5f)},
         {"began 1 480,640", "cancelled 1 480,640", "button down 1 480,640",
          "button up 1 480,640"}},
        {"the first finger moves away",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, 100), finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f, 200),
          finger(SDL_FINGERMOTION, 1, 0.5f, 0.7f), finger(SDL_FINGERUP, 1, 0.5f, 0.7f),
          finger(SDL_FINGERUP, 2, 0.6f, 0.5f)},
         {"began 1 480,640", "cancelled 1 480,640"}},
        {"the second finger comes too late",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, 100), finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f, 900),
          finger(SDL_FINGERUP, 2, 0.6f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
         {"began 1 480,640", "began 2 576,640", "ended 2 576,640", "ended 1 480,640"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink.calls.clear();
        for (const SDL_Event& e : c.events) input.handle(e);
        EXPECT_EQ(sink.calls, c.calls);
        // The next case uses fingers 1 and 2 again on the same translator, so one still held here
        // would spoil it.
        EXPECT_FALSE(input.hasTouchInProgress());
    }
}

TEST_F(InputTranslatorTest, KeysArePressedAndReleasedWithTheirModifiers) {
    // Escape and the Android back key both arrive as back, and keypad Enter as enter. Shift is bit
    // 1, while Ctrl and the GUI key share bit 2, so Ctrl with Shift gives 3 and GUI alone 2. Caps
    // Lock sends nothing.
    send({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_AC_BACK),
          key(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT), key(SDL_KEYDOWN, SDLK_y, KMOD_LGUI),
          key(SDL_KEYDOWN, SDLK_F1), key(SDL_KEYDOWN, SDLK_KP_ENTER),
          key(SDL_KEYUP, SDLK_TAB, KMOD_RSHIFT), key(SDL_KEYDOWN, SDLK_CAPSLOCK)});
    EXPECT_EQ(sink.calls, (Calls{"key pressed back", "key released back", "key released back",
                                 "key pressed z mods 3", "key pressed y mods 2", "key pressed f1",
                                 "key pressed enter", "key released tab mods 1"}));
}
