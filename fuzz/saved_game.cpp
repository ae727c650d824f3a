// The kept game as a start reads it back: a document that parses writes back to a text
// that parses again and writes the very same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "klondike/SavedGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto game = SavedGame::fromJson(text, error);
    if (!game) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const std::string written = game->toJson();
    auto again = SavedGame::fromJson(written, error);
    FUZZ_CHECK(again);
    FUZZ_CHECK(again->toJson() == written);
    return 0;
}
