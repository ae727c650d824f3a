#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine::ui {

// One node line of a layout file, before it becomes a node: its kind, its keys in the
// order written (continuation lines are folded into "text") and the lines under it.
struct LayoutEntry {
    std::string kind;
    std::vector<std::pair<std::string, std::string>> keys;
    int line = 0;
    std::vector<LayoutEntry> children;

    // The value of the last occurrence of key, or null.
    const std::string* find(const std::string& key) const {
        for (auto it = keys.rbegin(); it != keys.rend(); ++it)
            if (it->first == key) return &it->second;
        return nullptr;
    }
};

}  // namespace engine::ui
