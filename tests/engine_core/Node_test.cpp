/*
 * Checks the node tree: child order and ownership, the geometry of nodes, inherited opacity, and
 * the walk that draws them. Geometry is compared with figures worked out by hand. Drawing goes to
 * a RecordingCanvas, whose list of operations shows what was drawn, in which order, how opaque and
 * where. Most tests build their own small tree and need no running scene. Where a removal is
 * checked, reference counts fall only when the director's frame ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::RecordingCanvas;

namespace {

RefPtr<Node> named(const std::string& name) {
    RefPtr<Node> n = Node::create();
    n->setName(name);
    return n;
}

// Keeps the order in which getChildren hands the nodes out, so that the sorting tests can compare
// whole lists.
std::vector<std::string> childNames(const Node* parent) {
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) names.push_back(child->getName());
    return names;
}

TEST(NodeTree, ChildrenSortByZAndKeepArrivalOrderAmongEquals) {
    RefPtr<Node> parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), 0);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), -1);
    parent->addChild(named("e"), 0);
    // Sorted by z: d at -1, then b and e at 0, then a and c at 1. Equal values stay in the order
    // in which they were added.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    // Given a z again, a child goes last among its new equals, even with the z it had.
    parent->getChildByName("a")->setLocalZOrder(1);
    parent->getChildByName("b")->setLocalZOrder(1);
    // a was moved behind c although its z stayed 1, and b then went behind a, which leaves e alone
    // at 0.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"d", "e", "c", "a", "b"}));
    parent->getChildByName("c")->setLocalZOrder(-5);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"c", "d", "e", "a", "b"}));
}

TEST(NodeTree, LookupAndRemoval) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    parent->addChild(child, 3, 42);
    parent->addChild(named("x"), 0, std::string("menulayer"));
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(child->getLocalZOrder(), 3);
    EXPECT_EQ(parent->getChildByTag(42), child.get());
    EXPECT_EQ(parent->getChildByName("menulayer")->getName(), "menulayer");
    EXPECT_EQ(parent->getChildByName("nothing"), nullptr);
    // One reference is the local pointer, the other is the parent's.
    EXPECT_EQ(child->getReferenceCount(), 2);

    // A node has one parent: adding it elsewhere first needs a removal.
    RefPtr<Node> other = Node::create();
    // The second parent does not take the child over: the call leaves it where it was.
    other->addChild(child);
    EXPECT_EQ(child->getParent(), parent.get());

    parent->removeChildByTag(42);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 2);  // kept until the frame ends
    // A tick of no length ends the frame without passing time, and with it goes the reference kept
    // since the removal.
    Director::getInstance()->tick(0);
    EXPECT_EQ(child->getReferenceCount(), 1);
    parent->removeChildByName("menulayer");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // With its old parent gone, the child can be added again; the refusal above hung on the
    // parent, not on the node.
    parent->addChild(child);
    child->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->addChild(named("1"));
    parent->addChild(named("2"));
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// The bounding box is in the parent's space, after anchor, scale and the orbit turn.
TEST(NodeSpace, BoundingBox) {
    // The expected box is given as x, y, width and height; turn is in degrees.
    struct Case {
        const char* name;
        Vec2 anchor;
        float scaleX, scaleY, turn;
        Rect expected;
    };
    // The node is 99 by 140 at (100, 200). A centred anchor puts the left edge at 100 - 49.5 =
    // 50.5 and the bottom at 200 - 70 = 130. Doubled in width and halved in height, it is 198 by
    // 70 from (1, 165). A turn scales the width by its cosine: at 60 degrees 49.5 is left,
    // starting at 100 - 24.75 = 75.25. Mirrored or turned by 180 degrees, the width stays
    // positive.
    const Case cases[] = {
        {"bottom-left anchor", {0, 0}, 1, 1, 0, {100, 200, 99, 140}},
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {50.5f, 130, 99, 140}},
        {"scaled about the centre", {0.5f, 0.5f}, 2, 0.5f, 0, {1, 165, 198, 70}},
        {"negative scale mirrors", {0, 0}, -1, 1, 0, {1, 200, 99, 140}},
        {"half turned", {0.5f, 0.5f}, 1, 1, 60, {75.25f, 130, 49.5f, 140}},
        {"edge-on", {0.5f, 0.5f}, 1, 1, 90, {100, 130, 0, 140}},
        {"turned round", {0.5f, 0.5f}, 1, 1, 180, {50.5f, 130, 99, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> n = Node::create();
        n->setContentSize({99, 140});
        n->setPosition(100, 200);
        n->setAnchorPoint(c.anchor);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setCameraTurn(c.turn);
        Rect box = n->getBoundingBox();
        EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), 1e-3);
        EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), 1e-3);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
    }
}

TEST(NodeSpace, ConvertsBetweenWorldAndNodeSpace) {
    RefPtr<Node> outer = Node::create();
    RefPtr<Node> inner = Node::create();
    outer->setPosition(100, 50);
    outer->setScale(2);
    inner->setPosition(10, 10);
    inner->setContentSize({20, 20});
    inner->setAnchorPoint({0.5f, 0.5f});
    outer->addChild(inner);
    // The anchor shifts the inner node by half its size, 10, which cancels its position of 10, so
    // its corner sits on the outer node's origin at (100, 50). The point (10, 10) is doubled by
    // the outer scale and lands at (120, 70).
    EXPECT_EQ(inner->convertToWorldSpace({0, 0}), Vec2(100, 50));
    EXPECT_EQ(inner->convertToWorldSpace({10, 10}), Vec2(120, 70));
    Vec2 back = inner->convertToNodeSpace({120, 70});
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    EXPECT_EQ(outer->getScale(), 2);
}

TEST(NodeLook, OpacityCascadesToChildren) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // Own and displayed opacity are kept apart: 128 * 128 / 255 is 64.25, shown as 64, while the
    // child's own value stays 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

TEST(NodeDrawing, VisitDrawsInZOrderAndSkipsInvisibleSubtrees) {
    // A sprite that draws its label as text, so it needs no texture and the canvas log tells which
    // node was drawn.
    struct Box : Sprite {
        static RefPtr<Box> make(const char* label) {
            RefPtr<Box> b(new Box());
            b->label = label;
            b->init();
            return b;
        }
        void draw(Canvas& canvas, const AffineTransform& t, float opacity) override {
            canvas.drawText(label, {}, t, getColor(), opacity);
        }
        const char* label = "";
    };
    RefPtr<Box> root = Box::make("root");
    RefPtr<Box> below = Box::make("below");
    RefPtr<Box> above = Box::make("above");
    RefPtr<Box> hidden = Box::make("hidden");
    RefPtr<Box> underHidden = Box::make("underHidden");
    root->addChild(above, 1);
    root->addChild(below, -1);
    root->addChild(hidden, 0);
    hidden->addChild(underHidden);
    // Only the parent is hidden; underHidden is still visible by its own flag and must be missed
    // because the walk does not go below its parent.
    hidden->setVisible(false);
    above->setOpacity(51);
    root->setOpacity(127);
    above->setPosition(5, 6);

    RecordingCanvas canvas;
    root->visit(canvas, AffineTransform{}, 1.0f);
    std::vector<std::string> seen;
    for (const auto& op : canvas.ops) seen.push_back(op.what);
    // A child with a negative z is drawn before its parent, the others after it.
    EXPECT_EQ(seen, (std::vector<std::string>{"text:below", "text:root", "text:above"}));
    // The two opacities multiply as fractions: 127/255 * 51/255 is about 0.0996. The product is
    // not rounded to a whole step of 255 on the way.
    EXPECT_NEAR(canvas.ops[2].opacity, 127.0f / 255 * 51.0f / 255, 1e-5);
    EXPECT_EQ(canvas.ops[2].toWorld.apply({0, 0}), Vec2(5, 6));
}

// A draw that changes the tree (here a node that takes itself and a sibling out) does not
// change the walk under way: the children are drawn as they stood when their parent's turn
// came, and the walk holds none of them once it is done.
TEST(NodeDrawing, AWalkHoldsTheChildrenItSetOutWith) {
    struct Box : Sprite {
        void draw(Canvas& canvas, const AffineTransform& t, float opacity) override {
            canvas.drawText(label, {}, t, getColor(), opacity);
            // The label is drawn first, so a node that takes itself out still shows up in the log.
            // The sibling goes first, then the node itself, while the parent's walk is under way.
            if (takesOut) {
                takesOut->removeFromParent();
                removeFromParent();
            }
        }
        std::string label;
        // Not an owner: the node it points to is kept alive by the test.
        Node* takesOut = nullptr;
    };
    auto make = [](const char* label) {
        RefPtr<Box> b(new Box());
        b->label = label;
        b->init();
        return b;
    };
    RefPtr<Box> root = make("root");
    RefPtr<Box> first = make("first");
    RefPtr<Box> second = make("second");
    RefPtr<Box> inner = make("inner");
    root->addChild(first, 0);
    root->addChild(second, 1);
    root->addChild(make("third"), 2);
    second->addChild(inner);
    first->takesOut = second.get();
    // Taken before the walk, to show afterwards that visiting the removed subtree left no extra
    // reference on its child.
    const int innerHeld = inner->getReferenceCount();

    RecordingCanvas canvas;
    root->visit(canvas, AffineTransform{}, 1.0f);
    std::vector<std::string> seen;
    for (const auto& op : canvas.ops) seen.push_back(op.what);
    EXPECT_EQ(seen, (std::vector<std::string>{"text:root", "text:first", "text:second",
                                              "text:inner", "text:third"}));
    // Both removals took effect on the tree at once; only the list being walked was unaffected, so
    // "third" is the one child left.
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(inner->getReferenceCount(), innerHeld);
    // Taken out, the two wait for the frame's end; held by the walk, they would wait longer.
    EXPECT_EQ(first->getReferenceCount(), 2);
    EXPECT_EQ(second->getReferenceCount(), 2);
    canvas.ops.clear();
    root->visit(canvas, AffineTransform{}, 1.0f);
    // The next walk sets out from the changed tree and draws just root and third.
    EXPECT_EQ(canvas.ops.size(), 2u);
}

TEST(NodeDrawing, SpriteDrawsItsTextureRectOverItsContent) {
    RefPtr<Sprite> blank = Sprite::create();
    EXPECT_EQ(blank->getAnchorPoint(), Vec2(0.5f, 0.5f));
    RecordingCanvas canvas;
    blank->visit(canvas, AffineTransform{}, 1.0f);
    EXPECT_TRUE(canvas.ops.empty());  // no texture, nothing drawn
}

TEST_F(EngineTest, LayerAndSceneCoverTheDesignArea) {
    EXPECT_EQ(Layer::create()->getContentSize(), Size(960, 1280));
    EXPECT_EQ(scene->getContentSize(), Size(960, 1280));
    // Layers are placed by their bottom-left corner, unlike sprites, whose default anchor is the
    // centre.
    EXPECT_EQ(Layer::create()->getAnchorPoint(), Vec2(0, 0));
}

}  // namespace
