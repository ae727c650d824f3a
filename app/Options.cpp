/*
 * Turns the command line into an Options value, checking each argument as it is read. The loop
 * handles one option at a time, and the needValue helper moves the index past the values an option
 * takes. Rules that involve two options wait until the loop is done, so the order of the arguments
 * does not matter to them. The first error stops parsing, and out may by then hold the options
 * read before it.
 */
#include "app/Options.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "cards/DealNumber.h"

namespace {

// A screenshot surface this large is already 256 MB.
constexpr long kMaxScreen = 8192;

// Accepts text only if strtol consumes it to the end: "12" passes, while "12x" and "" are refused.
// strtol reports overflow through errno but never clears it, so errno is zeroed first; otherwise
// an old error would reject a good number.
bool parseInt(const char* text, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

}  // namespace

const char* usageText() {
    return "Usage: solitaire [options]\n"
           "  --start menu|klondike|spider   begin there instead of the splash screen\n"
           "  --draw 1|3                     Klondike draw count\n"
           "  --scoring none|standard|vegas  Klondike scoring\n"
           "  --suits 1|2|4                  Spider suits\n"
           "  --fullscreen                   start in full screen (F11 toggles)\n"
           "  --store DIR                    where settings and records are kept\n"
           "  --res DIR                      resource folder\n"
           "  --config FILE                  settings file (time service)\n"
           "  --seed N                       seed the random deals\n"
           "  --deal N                       start Klondike with deal number N (1 to 2147483647)\n"
           "  --headless --script FILE|-     run without a window, driven by a script\n"
           "  --size W H                     the headless screen in pixels (960 1280)\n"
           "  --help, --version\n";
}

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
    // argv[0] is the program's name, so options start at 1.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like, which lets "--script -" through;
        // "--store --headless" would likewise name a folder "--headless". Advancing i here keeps
        // the loop from reading the value as an option.
        auto needValue = [&](const char*& value) {
            if (i + 1 >= argc) {
                error = "option " + std::string(arg) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        const char* value = nullptr;
        long number = 0;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--fullscreen") {
            out.fullscreen = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--script") {
            if (!needValue(value)) return false;
            out.script = value;
        } else if (arg == "--store") {
            if (!needValue(value)) return false;
            out.storeDir = value;
        } else if (arg == "--res") {
            if (!needValue(value)) return false;
            out.resDir = value;
        } else if (arg == "--config") {
            if (!needValue(value)) return false;
            out.configFile = value;
        } else if (arg == "--seed") {
            if (!needValue(value)) return false;
            if (!parseInt(value, number)) {
                error = "--seed needs a whole number, not '" + std::string(value) + "'";
                return false;
            }
            out.seed = number;
        } else if (arg == "--size") {
            long height = 0;
            const char* second = nullptr;
            // The two calls run left to right, so value gets the width and second the height.
            // "--size 960" alone fails in the second call with the "needs a value" message.
            if (!needValue(value) || !needValue(second)) return false;
            // Both sides must lie in 1 to 8192, so the casts to int below cannot overflow.
            if (!parseInt(value, number) || !parseInt(second, height) || number < 1 || height < 1 ||
                number > kMaxScreen || height > kMaxScreen) {
                error = "--size takes a width and a height in pixels, 1 to " +
                        std::to_string(kMaxScreen);
                return false;
            }
            out.screenWidth = static_cast<int>(number);
            out.screenHeight = static_cast<int>(height);
        } else if (arg == "--deal") {
            if (!needValue(value)) return false;
            if (!parseInt(value, number) || !DealNumber::isValid(number)) {
                error = "--deal takes a deal number from 1 to 2147483647, not '" +
                        std::string(value) + "'";
                return false;
            }
            out.deal = number;
        } else if (arg == "--start") {
            if (!needValue(value)) return false;
            std::string_view v = value;
            // "splash" is accepted too, although the message names only the other three.
            if (v != "menu" && v != "klondike" && v != "spider" && v != "splash") {
                error = "--start takes menu, klondike or spider, not '" + std::string(v) + "'";
                return false;
            }
            out.start = value;
        } else if (arg == "--suits") {
            if (!needValue(value)) return false;
            if (!parseInt(value, number) || (number != 1 && number != 2 && number != 4)) {
                error = "--suits takes 1, 2 or 4";
                return false;
            }
            out.suits = static_cast<int>(number);
        } else if (arg == "--draw") {
            if (!needValue(value)) return false;
            if (!parseInt(value, number) || (number != 1 && number != 3)) {
                error = "--draw takes 1 or 3";
                return false;
            }
            out.draw = static_cast<int>(number);
        } else if (arg == "--scoring") {
            if (!needValue(value)) return false;
            std::string_view v = value;
            // The numbers are the GameData::ScoringType values that prepareLaunch casts back, so
            // the two must stay in step.
            if (v == "none") {
                out.scoring = 0;
            } else if (v == "standard") {
                out.scoring = 1;
            } else if (v == "vegas") {
                out.scoring = 2;
            } else {
                error = "--scoring takes none, standard or vegas";
                return false;
            }
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
    }
    // A deal number implies Klondike. "--deal 7" alone finds start at its default "splash" and
    // changes it to "klondike"; "--start spider --deal 7" is refused. An explicit "--start splash"
    // looks the same as the default and is changed as well.
    if (out.deal) {
        if (out.start != "splash" && out.start != "klondike") {
            error = "--deal starts a Klondike game; it does not go with --start " + out.start;
            return false;
        }
        out.start = "klondike";
    }
    // An empty script name counts as none given, so --script "" is refused here too.
    if (out.headless && out.script.empty()) {
        error = "--headless needs --script FILE (or - for standard input)";
        return false;
    }
    return true;
}
