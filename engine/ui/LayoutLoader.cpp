/*
 * Turns layout text into a tree of nodes in two steps: LayoutParser makes a tree of entries, then
 * Builder makes nodes from them, parents before children. The entry's kind picks a factory and a
 * key function from the table in kinds(). A key function tries the keys of its own class and
 * passes the rest on to widgetKey or nodeKey, where a name nobody took ends as Unknown. An unknown
 * key costs a warning, while a bad value costs the node and all that is under it.
 */
#include "engine/ui/LayoutLoader.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ColorRect.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutParser.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

constexpr const char* kTag = "LayoutLoader";

// --- values

// The largest number a layout may give: positions and sizes are a few thousand points on
// the design, and a scale past a few times makes nothing anyone could see. Anything
// beyond would only overflow the drawing's arithmetic.
constexpr float kMostPoints = 100000;
constexpr float kMostScale = 100;

// The whole string must be a number: strtof stops at the first character it cannot use, so "12px"
// leaves end at the p and is refused. isfinite turns away "nan" and "inf", which strtof accepts.
// out may be overwritten even when the answer is false, so callers use it only after true.
bool toFloat(const std::string& s, float& out, float most = kMostPoints) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out) && std::fabs(out) <= most;
}

// The limits of one billion either way fit a 32-bit int, so the cast keeps the value. Text beyond
// the range of long comes back from strtol as the largest or smallest long, which lies outside the
// limits and is refused too. "10.5" fails because parsing stops at the dot.
bool toInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (!end || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
    out = static_cast<int>(v);
    return true;
}

bool toBool(const std::string& s, bool& out) {
    if (s == "true" || s == "1") return out = true, true;
    if (s == "false" || s == "0") return out = false, true;
    return false;
}

// Comma-separated numbers, as many as `counts` allows.
bool toFloats(const std::string& s, std::vector<float>& out, std::set<size_t> counts) {
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        float v = 0;
        // "10,20" is read as "10" and then "20", the last piece running to the end of the string.
        // An empty piece, as in "1,,2" or after a trailing comma, fails in toFloat, so the whole
        // value is refused.
        if (!toFloat(s.substr(start, comma == std::string::npos ? comma : comma - start), v))
            return false;
        out.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return counts.count(out.size()) != 0;
}

// Channels must be whole numbers from 0 to 255, which makes the casts to uint8_t exact;
// "255,128.5,0" is refused. With three numbers the alpha becomes 255, and a fourth is accepted
// only when alphaAllowed is set.
bool toColor(const std::string& s, Color4B& out, bool alphaAllowed) {
    std::vector<float> v;
    std::set<size_t> counts = alphaAllowed ? std::set<size_t>{3, 4} : std::set<size_t>{3};
    if (!toFloats(s, v, counts)) return false;
    for (float c : v)
        if (c < 0 || c > 255 || c != std::floor(c)) return false;
    out = Color4B(static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]),
                  static_cast<uint8_t>(v[2]), v.size() == 4 ? static_cast<uint8_t>(v[3]) : 255);
    return true;
}

Color3B rgb(const Color4B& c) {
    return {c.r, c.g, c.b};
}

// --- keys

enum class Outcome { Applied, Unknown, Bad };

// One key of a node line, handed to the key functions. It holds references to strings in the
// LayoutEntry, so it must not outlive the call it is made for. The readers that parse do so in
// full before they call set, so a Bad value never reaches a setter.
struct Key {
    const std::string& name;
    const std::string& value;

    Outcome number(const std::function<void(float)>& set, float most = kMostPoints) const {
        float v = 0;
        if (!toFloat(value, v, most)) return Outcome::Bad;
        set(v);
        return Outcome::Applied;
    }
    Outcome integer(const std::function<void(int)>& set) const {
        int v = 0;
        if (!toInt(value, v)) return Outcome::Bad;
        set(v);
        return Outcome::Applied;
    }
    Outcome flag(const std::function<void(bool)>& set) const {
        bool v = false;
        if (!toBool(value, v)) return Outcome::Bad;
        set(v);
        return Outcome::Applied;
    }
    Outcome pair(const std::function<void(float, float)>& set) const {
        std::vector<float> v;
        if (!toFloats(value, v, {2})) return Outcome::Bad;
        set(v[0], v[1]);
        return Outcome::Applied;
    }
    Outcome color(bool alphaAllowed, const std::function<void(Color4B)>& set) const {
        Color4B c;
        if (!toColor(value, c, alphaAllowed)) return Outcome::Bad;
        set(c);
        return Outcome::Applied;
    }
    Outcome text(const std::function<void(const std::string&)>& set) const {
        set(value);
        return Outcome::Applied;
    }
};

Outcome nodeKey(Node* node, const Key& k) {
    const std::string& n = k.name;
    if (n == "name") return k.text([&](const std::string& v) { node->setName(v); });
    if (n == "x") return k.number([&](float v) { node->setPositionX(v); });
    if (n == "y") return k.number([&](float v) { node->setPositionY(v); });
    if (n == "pos") return k.pair([&](float x, float y) { node->setPosition(x, y); });
    if (n == "anchor") return k.pair([&](float x, float y) { node->setAnchorPoint({x, y}); });
    if (n == "size") return k.pair([&](float w, float h) { node->setContentSize({w, h}); });
    if (n == "scale") return k.number([&](float v) { node->setScale(v); }, kMostScale);
    if (n == "scaleX") return k.number([&](float v) { node->setScaleX(v); }, kMostScale);
    if (n == "scaleY") return k.number([&](float v) { node->setScaleY(v); }, kMostScale);
    if (n == "rotation") return k.number([&](float v) { node->setRotation(v); });
    if (n == "visible") return k.flag([&](bool v) { node->setVisible(v); });
    if (n == "z") return k.integer([&](int v) { node->setLocalZOrder(v); });
    if (n == "tag") return k.integer([&](int v) { node->setTag(v); });
    if (n == "opacity") {
        int v = 0;
        // The range is checked on the int, before the cast; 300 would otherwise wrap to 44.
        if (!toInt(k.value, v) || v < 0 || v > 255) return Outcome::Bad;
        node->setOpacity(static_cast<uint8_t>(v));
        return Outcome::Applied;
    }
    if (n == "color") return k.color(false, [&](Color4B c) { node->setColor(rgb(c)); });
    return Outcome::Unknown;
}

Outcome widgetKey(Widget* w, const Key& k) {
    if (k.name == "enabled") return k.flag([&](bool v) { w->setEnabled(v); });
    if (k.name == "touch") return k.flag([&](bool v) { w->setTouchEnabled(v); });
    return nodeKey(w, k);
}

Outcome alignKey(Text* t, const Key& k) {
    if (k.value == "left")
        t->setTextHorizontalAlignment(TextAlign::Left);
    else if (k.value == "center")
        t->setTextHorizontalAlignment(TextAlign::Center);
    else if (k.value == "right")
        t->setTextHorizontalAlignment(TextAlign::Right);
    else
        return Outcome::Bad;
    return Outcome::Applied;
}

// The keys of Text must be tested before widgetKey because color means something else here: it
// sets the text color and may carry alpha, where color in nodeKey calls setColor and takes three
// numbers only. colorRectKey catches color early for the same reason.
Outcome textKey(Text* t, const Key& k) {
    const std::string& n = k.name;
    if (n == "text") return k.text([&](const std::string& v) { t->setString(v); });
    if (n == "fontSize") return k.number([&](float v) { t->setFontSize(v); });
    if (n == "bold") return k.flag([&](bool v) { t->setBold(v); });
    if (n == "width") return k.number([&](float v) { t->setTextAreaWidth(v); });
    if (n == "align") return alignKey(t, k);
    if (n == "color") return k.color(true, [&](Color4B c) { t->setTextColor(c); });
    return widgetKey(t, k);
}

Outcome buttonKey(Button* b, const Key& k) {
    const std::string& n = k.name;
    if (n == "normal") return k.text([&](const std::string& v) { b->loadTextureNormal(v); });
    if (n == "pressed") return k.text([&](const std::string& v) { b->loadTexturePressed(v); });
    if (n == "disabled") return k.text([&](const std::string& v) { b->loadTextureDisabled(v); });
    if (n == "text") return k.text([&](const std::string& v) { b->setTitleText(v); });
    if (n == "fontSize") return k.number([&](float v) { b->setTitleFontSize(v); });
    if (n == "bold") return k.flag([&](bool v) { b->getTitleRenderer()->setBold(v); });
    if (n == "titleColor") return k.color(false, [&](Color4B c) { b->setTitleColor(rgb(c)); });
    if (n == "zoom") return k.number([&](float v) { b->setZoomScale(v); }, kMostScale);
    if (n == "pressedAction") return k.flag([&](bool v) { b->setPressedActionEnabled(v); });
    return widgetKey(b, k);
}

Outcome checkBoxKey(CheckBox* c, const Key& k) {
    const std::string& n = k.name;
    auto file = [&](void (CheckBox::*load)(const std::string&)) {
        return k.text([&](const std::string& v) { (c->*load)(v); });
    };
    if (n == "background") return file(&CheckBox::loadTextureBackGround);
    if (n == "backgroundSelected") return file(&CheckBox::loadTextureBackGroundSelected);
    if (n == "cross") return file(&CheckBox::loadTextureFrontCross);
    if (n == "backgroundDisabled") return file(&CheckBox::loadTextureBackGroundDisabled);
    if (n == "crossDisabled") return file(&CheckBox::loadTextureFrontCrossDisabled);
    if (n == "selected") return k.flag([&](bool v) { c->setSelected(v); });
    return widgetKey(c, k);
}

// Shared by ImageView and Sprite. The four numbers are x, y, width and height; a negative width or
// height is Bad, while zero sizes and negative corners pass.
Outcome rectKey(const Key& k, const std::function<void(const Rect&)>& set) {
    std::vector<float> v;
    if (!toFloats(k.value, v, {4}) || v[2] < 0 || v[3] < 0) return Outcome::Bad;
    set(Rect(v[0], v[1], v[2], v[3]));
    return Outcome::Applied;
}

Outcome imageViewKey(ImageView* i, const Key& k) {
    if (k.name == "image") return k.text([&](const std::string& v) { i->loadTexture(v); });
    if (k.name == "rect") return rectKey(k, [&](const Rect& r) { i->setTextureRect(r); });
    return widgetKey(i, k);
}

// Goes straight to nodeKey without widgetKey, so enabled and touch are unknown keys on a Sprite.
Outcome spriteKey(Sprite* s, const Key& k) {
    if (k.name == "image") return k.text([&](const std::string& v) { s->setTexture(v); });
    if (k.name == "rect") return rectKey(k, [&](const Rect& r) { s->setTextureRect(r); });
    return nodeKey(s, k);
}

Outcome listViewKey(ListView* l, const Key& k) {
    if (k.name == "direction") {
        if (k.value == "vertical")
            l->setDirection(ListView::Direction::VERTICAL);
        else if (k.value == "horizontal")
            l->setDirection(ListView::Direction::HORIZONTAL);
        else
            return Outcome::Bad;
        return Outcome::Applied;
    }
    if (k.name == "margin") return k.number([&](float v) { l->setItemsMargin(v); });
    if (k.name == "clip") return k.flag([&](bool v) { l->setClippingEnabled(v); });
    return widgetKey(l, k);
}

Outcome loadingBarKey(LoadingBar* b, const Key& k) {
    if (k.name == "image") return k.text([&](const std::string& v) { b->loadTexture(v); });
    if (k.name == "percent") return k.number([&](float v) { b->setPercent(v); });
    if (k.name == "fill") return k.color(true, [&](Color4B c) { b->setFillColor(c); });
    if (k.name == "direction") {
        if (k.value == "left")
            b->setDirection(LoadingBar::Direction::LEFT);
        else if (k.value == "right")
            b->setDirection(LoadingBar::Direction::RIGHT);
        else
            return Outcome::Bad;
        return Outcome::Applied;
    }
    return widgetKey(b, k);
}

Outcome colorRectKey(ColorRect* r, const Key& k) {
    if (k.name == "color") return k.color(true, [&](Color4B c) { r->setFillColor(c); });
    return widgetKey(r, k);
}

// --- kinds

struct Kind {
    std::function<RefPtr<Node>()> make;
    std::function<Outcome(Node*, const Key&)> apply;
};

// Pairs a class's create with its key function. Both carry the same T, so the static_cast is right
// as long as a node is given only to the Kind that made it, as Builder::build does. The parameter
// type also selects the create without arguments where a class has several, as ImageView has.
template <typename T>
Kind kind(RefPtr<T> (*make)(), Outcome (*apply)(T*, const Key&)) {
    return {[make] { return RefPtr<Node>(make()); },
            [apply](Node* n, const Key& k) { return apply(static_cast<T*>(n), k); }};
}

// Filled on the first call and shared from then on. The string is the first word of a layout line,
// matched exactly, and need not be the class name: Rect makes a ColorRect.
const std::map<std::string, Kind>& kinds() {
    static const std::map<std::string, Kind> all = {
        {"Node", kind<Node>(&Node::create, &nodeKey)},
        {"Sprite", kind<Sprite>(&Sprite::create, &spriteKey)},
        {"ImageView", kind<ImageView>(&ImageView::create, &imageViewKey)},
        {"Button", kind<Button>(&Button::create, &buttonKey)},
        {"CheckBox", kind<CheckBox>(&CheckBox::create, &checkBoxKey)},
        {"Text", kind<Text>(&Text::create, &textKey)},
        {"ListView", kind<ListView>(&ListView::create, &listViewKey)},
        {"LoadingBar", kind<LoadingBar>(&LoadingBar::create, &loadingBarKey)},
        {"Rect", kind<ColorRect>(&ColorRect::create, &colorRectKey)},
    };
    return all;
}

// Images first, so that a size or a cell given on the same line is not undone by loading
// the image.
bool isImageKey(const std::string& key) {
    // A new key that loads an image belongs in this set too, otherwise it runs in the second pass
    // in the order written. With "size=50,50 image=a.png" the image is loaded first and the size
    // is set after it.
    static const std::set<std::string> images = {"image",        "normal",
                                                 "pressed",      "disabled",
                                                 "background",   "backgroundSelected",
                                                 "cross",        "backgroundDisabled",
                                                 "crossDisabled"};
    return images.count(key) != 0;
}

// Keeps only a reference to the source name, so that string must outlive it; createNodeFromString
// keeps the Builder within its own call.
class Builder {
  public:
    explicit Builder(const std::string& source) : source_(source) {}

    void report(int line, const std::string& message) const {
        logWarning(kTag, "%s:%d: %s", source_.c_str(), line, message.c_str());
    }

    // Builds one node and, by recursion, the nodes under it; the parser's kMaxDepth bounds how
    // deep this goes. Null means this node and its whole subtree are left out. A parent skips a
    // null child and goes on with the next, so one bad leaf costs just that leaf, while a bad
    // value on the root leaves no tree at all.
    RefPtr<Node> build(const LayoutEntry& entry) const {
        auto found = kinds().find(entry.kind);
        if (found == kinds().end()) {
            report(entry.line, "unknown kind '" + entry.kind + "'");
            return nullptr;
        }
        RefPtr<Node> node = found->second.make();
        if (!node) return nullptr;
        // Two passes over the keys: image keys, then the rest, each in the order written. A
        // repeated key is applied each time, so the last one stands, but a bad value in an earlier
        // one still drops the node.
        for (bool images : {true, false})
            for (const auto& [name, value] : entry.keys)
                if (isImageKey(name) == images && !apply(found->second, node, entry, name, value))
                    return nullptr;
        // Reached only when no key was Bad, so the entries under a refused node are not built and
        // log nothing here.
        for (const LayoutEntry& childEntry : entry.children)
            if (RefPtr<Node> child = build(childEntry)) node->addChild(child);
        return node;
    }

  private:
    bool apply(const Kind& kind, Node* node, const LayoutEntry& entry, const std::string& name,
               const std::string& value) const {
        switch (kind.apply(node, Key{name, value})) {
            case Outcome::Applied:
                return true;
            case Outcome::Unknown:
                report(entry.line, "unknown key '" + name + "' for " + entry.kind);
                return true;
            case Outcome::Bad:
                report(entry.line, "bad value '" + value + "' for " + name);
                return false;
        }
        return false;
    }

    const std::string& source_;
};

}  // namespace

RefPtr<Node> LayoutLoader::createNode(const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    // A missing file is caught before reading, so it is logged as such; a file that exists but is
    // empty gets as far as "no node in the layout".
    if (files->fullPathForFilename(filename).empty()) {
        logWarning(kTag, "cannot find layout %s", filename.c_str());
        return nullptr;
    }
    return createNodeFromString(files->getStringFromFile(filename), filename);
}

RefPtr<Node> LayoutLoader::createNodeFromString(const std::string& text,
                                                const std::string& source) {
    // Made before parsing because its report serves as the parser's error sink, which gives syntax
    // errors and build errors the same form. A layout nested too deep logs twice: once from the
    // parser with the line, then as having no node.
    Builder builder(source);
    std::optional<LayoutEntry> root = LayoutParser::parse(
        text, [&](int line, const std::string& message) { builder.report(line, message); });
    if (!root) {
        logWarning(kTag, "%s: no node in the layout", source.c_str());
        return nullptr;
    }
    return builder.build(*root);
}

}  // namespace engine::ui
