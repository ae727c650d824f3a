#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// Drives the real game through the real input path, one command a line:
//   wait S | tap X Y | drag X1 Y1 X2 Y2 [S] | down X Y | move X Y | up X Y | key NAME |
//   rclick X Y | wheel X Y DY | click NAME | dump | screenshot FILE
// `key NAME` presses and releases a key ("back" is only released, as before): "enter",
// "ctrl+z", "shift+tab", "f1", "h".
// Blank lines and lines starting with '#' are skipped. An unknown command, a bad
// argument (a word that is not wholly a number, a time past its longest) or a click on a
// widget that is not there stops the run with an error naming the line; so does a script
// that ends with a finger still down.
class ScriptDriver {
  public:
    using Screenshot = std::function<bool(const std::string& file, std::string& error)>;

    ScriptDriver(std::ostream& out, std::ostream& err, Screenshot screenshot);

    // Runs every line of the stream; returns the process exit status.
    int run(std::istream& in);

    // One line read: its command and arguments, checked, before anything runs. A blank or
    // comment line has an empty name.
    struct Command {
        std::string name;
        std::vector<float> numbers;  // X Y, X1 Y1 X2 Y2 S (S filled in), X Y DY or S; finite
        std::string word;            // the widget, file or key name
        int key = 0, modifiers = 0;  // of "key"
    };
    // False with a message when the line is not a command the driver knows with the
    // arguments it takes; whether it can run now (a finger down, no widget) is not checked.
    static bool parse(const std::string& line, Command& command, std::string& error);

    static constexpr float kFrame = 1.0f / 60.0f;
    // The longest "wait" and "drag" in seconds: an hour of game time runs in seconds, while
    // a slip of the keyboard (1e9) would run for days.
    static constexpr float kLongestWait = 3600.0f;
    static constexpr float kLongestDrag = 60.0f;
    static constexpr float kDefaultDrag = 0.3f;

  private:
    bool execute(const std::string& line, std::string& error);
    void advance(float seconds);
    void frame();
    bool tap(float x, float y);
    bool drag(float x1, float y1, float x2, float y2, float seconds);
    // One phase of a touch by hand ("down", "move", "up"), each followed by one frame, so a
    // screenshot can be taken in the middle of a drag.
    bool touch(const std::string& phase, float x, float y, std::string& error);
    bool click(const std::string& name, std::string& error);
    void key(int code, int modifiers);

    std::ostream& out_;
    std::ostream& err_;
    Screenshot screenshot_;
    int touchId_ = 0;
    bool fingerDown_ = false;
    int line_ = 0;      // the line being run
    int downLine_ = 0;  // the line that put the finger down
};
