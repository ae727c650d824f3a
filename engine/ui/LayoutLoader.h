#pragma once

#include <string>

#include "engine/core/Node.h"

namespace engine::ui {

// Builds node trees from our layout text (res/formats/layout.md). A line it cannot use is
// logged as "file:line: message" and left out with the lines under it; the rest of the tree
// is built all the same.
class LayoutLoader {
  public:
    // The file is found through FileUtils' search paths. A missing file gives null and one
    // log line.
    static RefPtr<Node> createNode(const std::string& filename);
    // The same from text in memory; `source` names it in the log lines.
    static RefPtr<Node> createNodeFromString(const std::string& text, const std::string& source);
};

}  // namespace engine::ui
