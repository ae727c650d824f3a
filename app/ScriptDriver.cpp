#include "app/ScriptDriver.h"

#include <cmath>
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

bool readFloat(std::istringstream& in, float& value) {
    in >> value;
    return !in.fail() && std::isfinite(value);
}

bool restIsEmpty(std::istringstream& in) {
    std::string extra;
    return !(in >> extra);
}

}  // namespace

ScriptDriver::ScriptDriver(std::ostream& out, std::ostream& err, Screenshot screenshot)
    : out_(out), err_(err), screenshot_(std::move(screenshot)) {}

int ScriptDriver::run(std::istream& in) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string error;
        if (!execute(line, error)) {
            err_ << "script line " << number << ": " << error << '\n';
            return 1;
        }
        out_.flush();
        // The player quit: the program ends as the window would, the rest unread.
        if (GameApplication::getInstance()->isQuitRequested()) return 0;
    }
    return 0;
}

bool ScriptDriver::execute(const std::string& line, std::string& error) {
    std::istringstream in(line);
    std::string command;
    if (!(in >> command) || command[0] == '#') return true;
    if (fingerDown_ && (command == "tap" || command == "drag" || command == "click")) {
        error = command + " while a finger is down (up first)";
        return false;
    }

    if (command == "wait") {
        float seconds = 0;
        if (!readFloat(in, seconds) || seconds < 0 || !restIsEmpty(in)) {
            error = "wait takes a number of seconds";
            return false;
        }
        advance(seconds);
        return true;
    }
    if (command == "tap") {
        float x = 0, y = 0;
        if (!readFloat(in, x) || !readFloat(in, y) || !restIsEmpty(in)) {
            error = "tap takes X Y";
            return false;
        }
        return tap(x, y);
    }
    if (command == "drag") {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0, seconds = 0.3f;
        if (!readFloat(in, x1) || !readFloat(in, y1) || !readFloat(in, x2) || !readFloat(in, y2)) {
            error = "drag takes X1 Y1 X2 Y2 [S]";
            return false;
        }
        std::string s;
        if (in >> s) {
            std::istringstream sin(s);
            if (!readFloat(sin, seconds) || seconds < 0 || !restIsEmpty(in)) {
                error = "drag takes X1 Y1 X2 Y2 [S]";
                return false;
            }
        }
        return drag(x1, y1, x2, y2, seconds);
    }
    if (command == "down" || command == "move" || command == "up") {
        float x = 0, y = 0;
        if (!readFloat(in, x) || !readFloat(in, y) || !restIsEmpty(in)) {
            error = command + " takes X Y";
            return false;
        }
        return touch(command, x, y, error);
    }
    if (command == "key") {
        std::string which;
        int code = engine::kKeyNone, modifiers = 0;
        if (!(in >> which) || !engine::parseKeyName(which, code, modifiers) || !restIsEmpty(in)) {
            error = "key takes a key name: back, enter, space, tab, left, f1, z, ctrl+z, ...";
            return false;
        }
        key(code, modifiers);
        return true;
    }
    if (command == "rclick") {
        float x = 0, y = 0;
        if (!readFloat(in, x) || !readFloat(in, y) || !restIsEmpty(in)) {
            error = "rclick takes X Y";
            return false;
        }
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->dispatchMouseDown(engine::EventMouse::kButtonRight, Vec2{x, y});
        dispatcher->dispatchMouseUp(engine::EventMouse::kButtonRight, Vec2{x, y});
        frame();
        return true;
    }
    if (command == "wheel") {
        float x = 0, y = 0, steps = 0;
        if (!readFloat(in, x) || !readFloat(in, y) || !readFloat(in, steps) || !restIsEmpty(in)) {
            error = "wheel takes X Y DY";
            return false;
        }
        Director::getInstance()->getEventDispatcher()->dispatchMouseScroll(Vec2{x, y}, steps);
        frame();
        return true;
    }
    if (command == "click") {
        std::string name;
        if (!(in >> name) || !restIsEmpty(in)) {
            error = "click takes a widget name";
            return false;
        }
        return click(name, error);
    }
    if (command == "dump") {
        if (!restIsEmpty(in)) {
            error = "dump takes no arguments";
            return false;
        }
        out_ << StateDump::json() << '\n';
        return true;
    }
    if (command == "screenshot") {
        std::string file;
        if (!(in >> file) || !restIsEmpty(in)) {
            error = "screenshot takes a file name";
            return false;
        }
        if (!screenshot_) {
            error = "screenshots are not available in this build";
            return false;
        }
        return screenshot_(file, error);
    }
    error = "unknown command '" + command + "'";
    return false;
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

void ScriptDriver::advance(float seconds) {
    // Whole frames; a remainder of less than half a frame is dropped, so "wait 1" is 60.
    long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i) frame();
}

bool ScriptDriver::tap(float x, float y) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    int id = touchId_;
    dispatcher->dispatchTouchBegan(id, Vec2{x, y});
    frame();
    dispatcher->dispatchTouchEnded(id, Vec2{x, y});
    frame();
    return true;
}

bool ScriptDriver::touch(const std::string& phase, float x, float y, std::string& error) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    if (phase == "down") {
        if (fingerDown_) {
            error = "down while a finger is already down (up first)";
            return false;
        }
        fingerDown_ = true;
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
    long steps = std::max(1L, std::lround(seconds / kFrame));
    for (long i = 1; i <= steps; ++i) {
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
    engine::Rect box = widget->getWorldBoundingBox();
    return tap(box.getMidX(), box.getMidY());
}
