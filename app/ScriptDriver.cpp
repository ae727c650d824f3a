/*
 * Reads a script line by line and plays it into the engine as input events and clock ticks. run
 * hands each line to execute, which has parse check the whole line before anything is dispatched
 * and then calls the method for that command. Input commands tick the director after their events,
 * so the game has reacted before the next line is read. Time moves only through these ticks, so
 * wait and drag lengths are counted in frames. fingerDown_ carries a manual touch from one line to
 * the next, and the first error ends the run with status 1.
 */
#include "app/ScriptDriver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/StateDump.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventMouse.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"
#include "screens/GameApplication.h"

using engine::Director;
using engine::Vec2;

namespace {

// The arguments of a line after its command, split at blanks.
std::vector<std::string> wordsAfter(std::istringstream& in) {
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A whole word as a finite number: "2x", "1e99" (not a float) and "nan" are refused.
bool readNumber(const std::string& word, float& value) {
    const char* text = word.c_str();
    char* end = nullptr;
    value = std::strtof(text, &end);  // past the float range: infinity
    return end != text && *end == '\0' && std::isfinite(value);
}

// Every word of a list as a number.
bool readNumbers(const std::vector<std::string>& words, std::vector<float>& values) {
    // The output is sized first, so values[i] exists for each word; on failure the later entries
    // stay 0.
    values.assign(words.size(), 0.0f);
    for (size_t i = 0; i < words.size(); ++i)
        if (!readNumber(words[i], values[i])) return false;
    return true;
}

// A time of a command: a number from 0 to most seconds.
bool readSeconds(const std::string& word, float most, float& seconds, std::string& error) {
    // Zero is allowed: "wait 0" runs no frame. Negative times get the same message as words that
    // are not numbers.
    if (!readNumber(word, seconds) || seconds < 0) {
        error = "'" + word + "' is not a number of seconds";
        return false;
    }
    if (seconds > most) {
        char limit[32];
        // %g prints the limit without trailing zeros, as "3600" or "60".
        std::snprintf(limit, sizeof limit, "%g", static_cast<double>(most));
        error = "'" + word + "' is more than the longest time of " + limit + " s";
        return false;
    }
    return true;
}

}  // namespace

ScriptDriver::ScriptDriver(std::ostream& out, std::ostream& err, Screenshot screenshot)
    : out_(out), err_(err), screenshot_(std::move(screenshot)) {}

int ScriptDriver::run(std::istream& in) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // line_ is kept as a member so that touch can remember which line put the finger down.
        line_ = ++number;
        // getline strips only the newline, so a script with Windows line ends would leave '\r' on
        // each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        if (!execute(line, error)) {
            err_ << "script line " << number << ": " << error << '\n';
            return 1;
        }
        // Flushed after each command, so a program reading through a pipe sees a dump before the
        // next command runs.
        out_.flush();
        // The player quit: the program ends as the window would, the rest unread.
        if (GameApplication::getInstance()->isQuitRequested()) return 0;
    }
    // getline fails both at the end of the input and on a read error; only bad() marks the latter,
    // which must not pass as a finished script.
    if (in.bad()) {
        err_ << "script line " << number + 1 << ": the script could not be read\n";
        return 1;
    }
    if (fingerDown_) {
        // A run that ends mid-gesture tested less than its writer thought.
        err_ << "script ended with a finger still down (no up after line " << downLine_ << ")\n";
        return 1;
    }
    return 0;
}

bool ScriptDriver::parse(const std::string& line, Command& command, std::string& error) {
    // Clears what an earlier parse into the same Command left behind; blank and comment lines
    // return with this empty state, and execute skips them by the empty name.
    command = Command{};
    std::istringstream in(line);
    std::string name;
    if (!(in >> name) || name[0] == '#') return true;
    const std::vector<std::string> args = wordsAfter(in);
    command.name = name;
    auto& v = command.numbers;

    if (name == "wait") {
        if (args.size() != 1) {
            error = "wait takes a number of seconds";
            return false;
        }
        v.resize(1);
        return readSeconds(args[0], kLongestWait, v[0], error);
    }
    if (name == "tap" || name == "down" || name == "move" || name == "up" || name == "rclick") {
        if (args.size() != 2 || !readNumbers(args, v)) {
            error = name + " takes X Y";
            return false;
        }
        return true;
    }
    if (name == "drag") {
        // Only the four coordinates are read here, since the optional time has its own range
        // check. The min keeps the iterator inside args when fewer words were given; the size test
        // then refuses the line.
        std::vector<std::string> points(args.begin(),
                                        args.begin() + std::min<size_t>(4, args.size()));
        if (args.size() < 4 || args.size() > 5 || !readNumbers(points, v)) {
            error = "drag takes X1 Y1 X2 Y2 [S]";
            return false;
        }
        // The default fills slot 4 first, and a fifth word overwrites it, so execute can read v[4]
        // in both cases.
        v.push_back(kDefaultDrag);
        return args.size() == 4 || readSeconds(args[4], kLongestDrag, v[4], error);
    }
    if (name == "wheel") {
        if (args.size() != 3 || !readNumbers(args, v)) {
            error = "wheel takes X Y DY";
            return false;
        }
        return true;
    }
    if (name == "key") {
        if (args.size() != 1 || !engine::parseKeyName(args[0], command.key, command.modifiers)) {
            error = "key takes a key name: back, enter, space, tab, left, f1, z, ctrl+z, ...";
            return false;
        }
        command.word = args[0];
        return true;
    }
    if (name == "click" || name == "screenshot") {
        if (args.size() != 1) {
            error = name == "click" ? "click takes a widget name" : "screenshot takes a file name";
            return false;
        }
        command.word = args[0];
        return true;
    }
    if (name == "dump") {
        if (!args.empty()) {
            error = "dump takes no arguments";
            return false;
        }
        return true;
    }
    error = "unknown command '" + name + "'";
    return false;
}

// parse has already fixed how many numbers each command carries, so the v[...] accesses below stay
// in range.
bool ScriptDriver::execute(const std::string& line, std::string& error) {
    Command c;
    if (!parse(line, c, error)) return false;
    const std::string& command = c.name;
    const auto& v = c.numbers;
    if (command.empty()) return true;
    // These three begin a touch of their own with the same id, which would clash with the one
    // still held.
    if (fingerDown_ && (command == "tap" || command == "drag" || command == "click")) {
        error = command + " while a finger is down (up first)";
        return false;
    }
    if (command == "wait") {
        advance(v[0]);
        return true;
    }
    if (command == "tap") return tap(v[0], v[1]);
    if (command == "drag") return drag(v[0], v[1], v[2], v[3], v[4]);
    if (command == "down" || command == "move" || command == "up")
        return touch(command, v[0], v[1], error);
    if (command == "key") {
        key(c.key, c.modifiers);
        return true;
    }
    if (command == "rclick") {
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        // Press and release go out together, with a single frame after both.
        dispatcher->dispatchMouseDown(engine::EventMouse::kButtonRight, Vec2{v[0], v[1]});
        dispatcher->dispatchMouseUp(engine::EventMouse::kButtonRight, Vec2{v[0], v[1]});
        frame();
        return true;
    }
    if (command == "wheel") {
        Director::getInstance()->getEventDispatcher()->dispatchMouseScroll(Vec2{v[0], v[1]}, v[2]);
        frame();
        return true;
    }
    if (command == "click") return click(c.word, error);
    if (command == "dump") {
        out_ << StateDump::json() << '\n';
        return true;
    }
    // parse has refused unknown names, so only screenshot can reach this point. An empty function
    // means the caller supplied no way to take one.
    if (!screenshot_) {
        error = "screenshots are not available in this build";
        return false;
    }
    return screenshot_(c.word, error);
}

void ScriptDriver::key(int code, int modifiers) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // The back key is what a dialog hears released; it was only ever sent so.
    if (code != engine::kKeyBack) dispatcher->dispatchKeyPressed(code, modifiers);
    dispatcher->dispatchKeyReleased(code, modifiers);
    frame();
}

void ScriptDriver::frame() {
    Director::getInstance()->tick(kFrame);
}

// Rounds to the nearest frame: 0.01 s is 0.6 of a frame and runs one, while 0.005 s is 0.3 and
// runs none.
void ScriptDriver::advance(float seconds) {
    // Whole frames; a remainder of less than half a frame is dropped, so "wait 1" is 60.
    long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i) frame();
}

// The frame between the two events lets the game see the finger down before it lifts, so a tap
// takes two frames.
bool ScriptDriver::tap(float x, float y) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    int id = touchId_;
    dispatcher->dispatchTouchBegan(id, Vec2{x, y});
    frame();
    dispatcher->dispatchTouchEnded(id, Vec2{x, y});
    frame();
    return true;
}

// Checks the phase against fingerDown_ before sending anything: down needs the finger up, move and
// up need it down. All phases share touchId_, so the dispatcher gets them as one touch.
bool ScriptDriver::touch(const std::string& phase, float x, float y, std::string& error) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (phase == "down") {
        if (fingerDown_) {
            error = "down while a finger is already down (up first)";
            return false;
        }
        fingerDown_ = true;
        downLine_ = line_;
        dispatcher->dispatchTouchBegan(touchId_, Vec2{x, y});
    } else if (!fingerDown_) {
        error = phase + " without a finger down (down first)";
        return false;
    } else if (phase == "move") {
        dispatcher->dispatchTouchMoved(touchId_, Vec2{x, y});
    } else {
        fingerDown_ = false;
        dispatcher->dispatchTouchEnded(touchId_, Vec2{x, y});
    }
    frame();
    return true;
}

bool ScriptDriver::drag(float x1, float y1, float x2, float y2, float seconds) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    int id = touchId_;
    dispatcher->dispatchTouchBegan(id, Vec2{x1, y1});
    frame();
    // The default 0.3 s gives 18 moves. At least one move is sent even for 0 s, which also keeps
    // the division below from dividing by zero.
    long steps = std::max(1L, std::lround(seconds / kFrame));
    for (long i = 1; i <= steps; ++i) {
        // f runs from 1/steps to exactly 1, so the last move lands on the end point before the
        // finger lifts there. With the frames after the press and the lift, a default drag takes
        // 20 frames.
        float f = static_cast<float>(i) / static_cast<float>(steps);
        dispatcher->dispatchTouchMoved(id, Vec2{x1 + (x2 - x1) * f, y1 + (y2 - y1) * f});
        frame();
    }
    dispatcher->dispatchTouchEnded(id, Vec2{x2, y2});
    frame();
    return true;
}

bool ScriptDriver::click(const std::string& name, std::string& error) {
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    engine::ui::Widget* widget = scene ? engine::ui::findTopmostShownWidget(scene, name) : nullptr;
    if (!widget) {
        error = "no visible widget named '" + name + "'";
        return false;
    }
    // The tap goes through normal touch dispatch at the middle of the widget's box; the widget
    // itself is not called, so whatever takes touches at that point receives it.
    engine::Rect box = widget->getWorldBoundingBox();
    return tap(box.getMidX(), box.getMidY());
}
