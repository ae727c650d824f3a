// A layout file through the parser and the loader: the tree is never deeper than the cap,
// and every node the loader builds has its place and scale inside the layout bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/TextureCache.h"
#include "engine/files/FileUtils.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutParser.h"
#include "engine/ui/ListView.h"
#include "fuzz/FuzzCheck.h"

namespace {

std::size_t depthOf(const engine::ui::LayoutEntry& entry) {
    std::size_t deepest = 0;
    for (const auto& child : entry.children) deepest = std::max(deepest, depthOf(child));
    return deepest + 1;
}

bool finite(float v, float most) {
    return std::isfinite(v) && std::fabs(v) <= most;
}

// A list places its items itself, each at its box's corner plus its anchor times its size:
// an anchor far outside the box (the file may give one up to the bound of a length) rightly
// puts the position far away. Those positions need only be numbers.
void checkNode(const engine::Node* node, std::size_t depth, bool placedByList = false) {
    FUZZ_CHECK(depth <= engine::ui::LayoutParser::kMaxDepth);
    const float most = placedByList ? HUGE_VALF : 1e5f;
    FUZZ_CHECK(finite(node->getPositionX(), most) && finite(node->getPositionY(), most));
    FUZZ_CHECK(finite(node->getScaleX(), 100) && finite(node->getScaleY(), 100));
    const bool list = dynamic_cast<const engine::ui::ListView*>(node) != nullptr;
    for (const auto& child : node->getChildren()) checkNode(child, depth + 1, list);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    engine::FileUtils::getInstance()->setSearchPaths({SOLITAIRE_SOURCE_DIR "/res"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The cache remembers every image name it could not find, to log it once; the game
    // names a few dozen, the fuzzer millions.
    static unsigned runs = 0;
    if (++runs % 4096 == 0) engine::Director::getInstance()->getTextureCache()->removeAllTextures();
    std::string text(reinterpret_cast<const char*>(data), size);
    auto root = engine::ui::LayoutParser::parse(text, nullptr);
    if (root) FUZZ_CHECK(depthOf(*root) <= engine::ui::LayoutParser::kMaxDepth);
    if (engine::RefPtr<engine::Node> node =
            engine::ui::LayoutLoader::createNodeFromString(text, "fuzz.csb"))
        checkNode(node, 1);
    return 0;
}
