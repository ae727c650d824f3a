// A winnable-deal file as the daily challenge reads it: a file the reader accepts names
// every card exactly once in its first 52 card lines, and one it refuses says why.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "cards/TrumpModel.h"
#include "engine/files/FileUtils.h"
#include "fuzz/FuzzCheck.h"

namespace {

std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    folder = fuzz::scratchFolder();
    engine::FileUtils::getInstance()->setSearchPaths({folder});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = TrumpModel::dealFileName(0);
    std::string path = folder + "/" + name;
    std::string dir = path.substr(0, path.rfind('/'));
    ::mkdir(dir.c_str(), 0755);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::string problem;
    bool accepted = TrumpModel::checkDealFile(name, problem);
    FUZZ_CHECK(accepted == problem.empty());

    // The same rule, written out again: card lines are those of two characters or more.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end - start >= 2) lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    bool permutation = lines.size() >= 52;
    std::array<bool, 52> seen{};
    for (std::size_t j = 0; permutation && j < 52; ++j) {
        int index = TrumpModel::leadingIndex(lines[j]);
        permutation = index >= 0 && index < 52 && !seen[static_cast<std::size_t>(index)];
        if (permutation) seen[static_cast<std::size_t>(index)] = true;
    }
    FUZZ_CHECK(accepted == permutation);
    return 0;
}
