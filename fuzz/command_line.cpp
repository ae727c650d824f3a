// The command line: the input is split at NUL bytes into arguments. A line that parses has
// every setting inside the values the game knows; one that does not says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words = {"solitaire"};
    std::string word;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    Options options;
    std::string error;
    if (!parseOptions(static_cast<int>(words.size()), argv.data(), options, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    // Unset, the kept choices stand.
    FUZZ_CHECK(!options.draw || *options.draw == 1 || *options.draw == 3);
    FUZZ_CHECK(!options.suits || *options.suits == 1 || *options.suits == 2 || *options.suits == 4);
    FUZZ_CHECK(!options.scoring || (*options.scoring >= 0 && *options.scoring <= 2));
    FUZZ_CHECK(options.start == "splash" || options.start == "menu" ||
               options.start == "klondike" || options.start == "spider");
    FUZZ_CHECK(!options.headless || !options.script.empty());
    return 0;
}
