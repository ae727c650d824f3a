#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/LayoutEntry.h"

namespace engine::ui {

// Reads the text of a layout file (res/formats/layout.md) into a tree of entries. It knows
// the line syntax only; the kinds and keys are the loader's business. A line it cannot
// read is reported and dropped together with the lines indented under it.
class LayoutParser {
  public:
    using ErrorSink = std::function<void(int line, const std::string& message)>;

    // Nodes nested deeper than this make the whole text no layout.
    static constexpr size_t kMaxDepth = 32;

    // The root entry, or nothing when the text holds no readable node line or nests too
    // deep.
    static std::optional<LayoutEntry> parse(const std::string& text, const ErrorSink& onError);
};

}  // namespace engine::ui
