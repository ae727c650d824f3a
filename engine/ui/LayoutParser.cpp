/*
 * Reads layout text line by line into a tree of LayoutEntry, using indentation alone to find a
 * node's parent. Parse keeps a stack of open lines: a new node line closes those at its indent or
 * deeper, and the one left on top is its parent. A dropped line stays on the stack with a null
 * entry, so node lines under it are passed over without further messages. line() must get the
 * lines in order, and take() comes last because it moves the tree out.
 */
#include "engine/ui/LayoutParser.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace engine::ui {
namespace {

bool isKeyChar(char c) {
    // The cast matters: isalnum is undefined for negative values other than EOF, and bytes above
    // 127 are negative where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Reads a quoted value starting after the opening quote; pos ends after the closing one.
bool readQuoted(std::string_view body, size_t& pos, std::string& value, std::string& error) {
    while (pos < body.size()) {
        char c = body[pos++];
        if (c == '"') return true;
        if (c != '\\') {
            value += c;
            continue;
        }
        if (pos == body.size()) break;
        char e = body[pos++];
        // An escaped n is a line break; any other escaped character stands for itself, which is
        // how a quote or a backslash gets into a value.
        value += e == 'n' ? '\n' : e;
    }
    error = "unterminated quote";
    return false;
}

bool readPair(std::string_view body, size_t& pos, LayoutEntry& entry, std::string& error) {
    size_t start = pos;
    while (pos < body.size() && isKeyChar(body[pos])) ++pos;
    std::string key(body.substr(start, pos - start));
    if (key.empty() || pos == body.size() || body[pos] != '=') {
        size_t end = body.find(' ', start);
        error = "expected key=value, found '" + std::string(body.substr(start, end - start)) + "'";
        return false;
    }
    ++pos;
    std::string value;
    if (pos < body.size() && body[pos] == '"') {
        ++pos;
        if (!readQuoted(body, pos, value, error)) return false;
        if (pos < body.size() && !isBlank(body[pos])) {
            error = "text after the closing quote of '" + key + "'";
            return false;
        }
    } else {
        while (pos < body.size() && !isBlank(body[pos])) value += body[pos++];
    }
    entry.keys.emplace_back(std::move(key), std::move(value));
    return true;
}

// Splits a node line (without its indentation) into kind and key=value pairs.
bool parseNodeLine(std::string_view body, LayoutEntry& entry, std::string& error) {
    size_t pos = 0;
    while (pos < body.size() && !isBlank(body[pos])) ++pos;
    entry.kind = std::string(body.substr(0, pos));
    for (;;) {
        while (pos < body.size() && isBlank(body[pos])) ++pos;
        // A # starts a comment only where a key could begin; in image=a#b it is part of the value.
        if (pos == body.size() || body[pos] == '#') return true;
        if (!readPair(body, pos, entry, error)) return false;
    }
}

// Joins pieces as running text: "Hello" followed by "world" gives "Hello world", and an empty
// piece adds a blank line, after which no space is put in. With several text keys the last is
// extended, the same one that LayoutEntry::find returns.
void appendContinuation(LayoutEntry& entry, std::string_view piece) {
    std::string* text = nullptr;
    for (auto& [key, value] : entry.keys)
        if (key == "text") text = &value;
    if (!text) text = &entry.keys.emplace_back("text", "").second;
    if (piece.empty()) {
        *text += "\n\n";
        return;
    }
    if (!text->empty() && text->back() != '\n') *text += ' ';
    *text += piece;
}

// Where a tab-indented line would sit for an editor with 8-column tabs, so that the lines
// its writer indented under it are dropped with it.
size_t columns(std::string_view indentation) {
    size_t n = 0;
    for (char c : indentation) n = c == '\t' ? (n / 8 + 1) * 8 : n + 1;
    return n;
}

struct Open {
    size_t indent;
    LayoutEntry* entry;  // null: the line was dropped, so are the lines under it
};

class Parse {
  public:
    explicit Parse(const LayoutParser::ErrorSink& onError) : onError_(onError) {}

    void line(std::string_view raw, int number) {
        raw = trimRight(raw);
        size_t first = raw.find_first_not_of(" \t");
        if (first == std::string_view::npos || raw[first] == '#') return;
        std::string_view body = raw.substr(first);
        if (raw.substr(0, first).find('\t') != std::string_view::npos)
            return drop(columns(raw.substr(0, first)), number, "tab in the indentation");
        size_t indent = first;
        if (body[0] == '|') return continuation(body.substr(1), number);
        node(body, indent, number);
    }

    std::optional<LayoutEntry> take() {
        if (tooDeep_) return std::nullopt;
        return std::move(root_);
    }

  private:
    void continuation(std::string_view piece, int number) {
        if (!sawNode_) return report(number, "text line before any node line");
        // A text line belongs to the latest node line whatever its own indent. After a dropped
        // line last_ is null and the text is passed over silently, since that drop was already
        // reported.
        if (!last_) return;
        if (!piece.empty() && piece[0] == ' ') piece.remove_prefix(1);
        appendContinuation(*last_, piece);
    }

    void node(std::string_view body, size_t indent, int number) {
        sawNode_ = true;
        while (!open_.empty() && open_.back().indent >= indent) open_.pop_back();
        // An empty stack with root_ set means this line is no deeper than the root. If the first
        // node line was itself dropped, root_ is still empty and a later line at its indent can
        // become the root.
        if (open_.empty() && root_) return drop(indent, number, "a second root node");
        LayoutEntry* parent = open_.empty() ? nullptr : open_.back().entry;
        if (!open_.empty() && !parent) return skipUnder(indent);
        // The stack holds the ancestors here, so a node at level 32 arrives with 31 of them and
        // passes; one at level 33 finds 32 and fails the whole text.
        if (open_.size() >= LayoutParser::kMaxDepth) {
            // Building and loading a tree recurse; too deep a file is no layout at all.
            if (!tooDeep_)
                report(number, "nodes nested deeper than " +
                                   std::to_string(LayoutParser::kMaxDepth) + " levels");
            tooDeep_ = true;
            return skipUnder(indent);
        }
        LayoutEntry entry;
        entry.line = number;
        std::string error;
        if (!parseNodeLine(body, entry, error)) return drop(indent, number, error);
        if (parent) {
            // push_back may move the siblings in memory. That breaks no pointer in use: earlier
            // siblings were popped from the stack above, and last_ is set again at once.
            parent->children.push_back(std::move(entry));
            last_ = &parent->children.back();
        } else {
            root_ = std::move(entry);
            last_ = &*root_;
        }
        open_.push_back({indent, last_});
    }

    void drop(size_t indent, int number, const std::string& message) {
        report(number, message);
        skipUnder(indent);
    }

    void skipUnder(size_t indent) {
        open_.push_back({indent, nullptr});
        last_ = nullptr;
    }

    void report(int number, const std::string& message) {
        if (onError_) onError_(number, message);
    }

    const LayoutParser::ErrorSink& onError_;
    std::optional<LayoutEntry> root_;
    std::vector<Open> open_;
    LayoutEntry* last_ = nullptr;
    bool sawNode_ = false;
    bool tooDeep_ = false;
};

}  // namespace

std::optional<LayoutEntry> LayoutParser::parse(const std::string& text, const ErrorSink& onError) {
    Parse parse(onError);
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        parse.line(std::string_view(text).substr(start, end - start), ++number);
        start = end + 1;
    }
    return parse.take();
}

}  // namespace engine::ui
