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

void checkNode(const engine::Node* node, std::size_t depth) {
    FUZZ_CHECK(depth <= engine::ui::LayoutParser::kMaxDepth);
    FUZZ_CHECK(finite(node->getPositionX(), 1e5f) && finite(node->getPositionY(), 1e5f));
    FUZZ_CHECK(finite(node->getScaleX(), 100) && finite(node->getScaleY(), 100));
    for (const auto& child : node->getChildren()) checkNode(child, depth + 1);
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
