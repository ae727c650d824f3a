// The driver's script reader, line by line: a line it accepts is a known command with the
// arguments it takes, every number finite and every time inside its longest; a line it
// refuses says why.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "app/ScriptDriver.h"
#include "fuzz/FuzzCheck.h"

namespace {

// How many numbers a command must carry. Names without a case here, such as key or dump, must
// carry none.
std::size_t numbersOf(const std::string& name) {
    if (name == "wait") return 1;
    if (name == "tap" || name == "down" || name == "move" || name == "up" || name == "rclick")
        return 2;
    if (name == "wheel") return 3;
    if (name == "drag") return 5;
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::set<std::string> known = {"wait", "tap",        "drag",   "down",
                                                "move", "up",         "key",    "click",
                                                "dump", "screenshot", "rclick", "wheel"};
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(script, line);) {
        // Made anew for each line, so nothing left from an earlier line can satisfy the checks.
        ScriptDriver::Command command;
        std::string error;
        if (!ScriptDriver::parse(line, command, error)) {
            FUZZ_CHECK(!error.empty());
            continue;
        }
        // A line may be accepted without holding a command; there is then nothing to check.
        if (command.name.empty()) continue;
        FUZZ_CHECK(known.count(command.name) == 1);
        // Must come before the range checks below, which index numbers[0] and numbers[4] without
        // looking at the size.
        FUZZ_CHECK(command.numbers.size() == numbersOf(command.name));
        for (float v : command.numbers) FUZZ_CHECK(std::isfinite(v));
        if (command.name == "wait")
            FUZZ_CHECK(command.numbers[0] >= 0 && command.numbers[0] <= ScriptDriver::kLongestWait);
        if (command.name == "drag")
            FUZZ_CHECK(command.numbers[4] >= 0 && command.numbers[4] <= ScriptDriver::kLongestDrag);
        bool named =
            command.name == "key" || command.name == "click" || command.name == "screenshot";
        // Holds when a word is present exactly for the three named commands: key with an empty
        // word compares true with true and fails, while dump with an empty word compares false
        // with true and passes.
        FUZZ_CHECK(named != command.word.empty());
    }
    return 0;
}
