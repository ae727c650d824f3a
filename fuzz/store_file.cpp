// The store file as the game reads it at start: whatever parses must write back and read
// back to the same values, and the text written must be a fixed point.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/storage/UserDefault.h"
#include "fuzz/FuzzCheck.h"

using engine::UserDefault;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, UserDefault::Value> values;
    if (!UserDefault::parse(text, values)) return 0;
    std::string written = UserDefault::serialize(values);
    std::map<std::string, UserDefault::Value> again;
    FUZZ_CHECK(UserDefault::parse(written, again));
    FUZZ_CHECK(again == values);
    FUZZ_CHECK(UserDefault::serialize(again) == written);
    return 0;
}
