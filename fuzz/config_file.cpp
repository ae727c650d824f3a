// The settings file: every key read is trimmed and non-empty, and the settings written out
// as "key = "value"" lines read back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/files/Config.h"
#include "fuzz/FuzzCheck.h"

using engine::Config;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto values = Config::parse(text);
    std::string written;
    for (const auto& [key, value] : values) {
        FUZZ_CHECK(!key.empty());
        FUZZ_CHECK(key.find_first_of("=\n") == std::string::npos);
        FUZZ_CHECK(key.find_first_of(" \t\r") != 0 && key.find_last_of(" \t\r") != key.size() - 1);
        FUZZ_CHECK(key[0] != '#' && key[0] != ';');
        FUZZ_CHECK(value.find('\n') == std::string::npos);
        written += key + " = \"" + value + "\"\n";
    }
    FUZZ_CHECK(Config::parse(written) == values);
    return 0;
}
