/*
 * Checks reference counting, the list that holds counted objects, and the small geometry types.
 * The counting tests create objects that add to a deaths counter when destroyed, then compare that
 * counter and the reference count after each change of ownership. Only the engine's basic headers
 * are used, so no director or scene is involved and objects die the moment their last owner lets
 * go.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/RefVector.h"

using namespace engine;

namespace {

// The private destructor rules out a plain delete from the tests and local objects on the stack,
// so an item can die only through its reference count. The counter it adds to must outlive it.
class Item : public Ref {
  public:
    // Returns an object with a count of zero; it leaks unless a RefPtr or RefVector takes it.
    static Item* make(int id, int* deaths) { return new Item(id, deaths); }
    int id;

  private:
    Item(int i, int* deaths) : id(i), deaths_(deaths) {}
    ~Item() override { ++*deaths_; }
    int* deaths_;
};

TEST(RefPtr, CountsOwnersAndDeletesWithTheLast) {
    int deaths = 0;
    Item* raw = Item::make(1, &deaths);
    EXPECT_EQ(raw->getReferenceCount(), 0);  // nobody owns a new object
    {
        RefPtr<Item> a(raw);
        EXPECT_EQ(raw->getReferenceCount(), 1);
        RefPtr<Item> b = a;
        EXPECT_EQ(raw->getReferenceCount(), 2);
        RefPtr<Ref> base = b;  // to a base type, still one more owner
        EXPECT_EQ(raw->getReferenceCount(), 3);
        // Moving hands the reference over, so the count stays at 3 and b is left empty.
        RefPtr<Item> moved = std::move(b);
        EXPECT_EQ(raw->getReferenceCount(), 3);
        EXPECT_FALSE(b);
        EXPECT_TRUE(moved == a);
        Item* back = a;  // converts to the raw pointer
        EXPECT_EQ(back, raw);
        // The owners are a, moved and base. Dropping the first two leaves base, a pointer to the
        // base type, which deletes the item as a full Item when the block ends.
        a = nullptr;
        moved.reset();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);

    // Self-assignment and assignment from the raw pointer keep the count right.
    RefPtr<Item> p(Item::make(2, &deaths));
    RefPtr<Item>& alias = p;
    // With a count of 1, letting go of the old object before taking the new one would delete the
    // very object being assigned.
    p = alias;
    p = p.get();
    EXPECT_EQ(p->getReferenceCount(), 1);
    RefPtr<Ref> asBase = p;
    EXPECT_EQ(dynamicPointerCast<Item>(asBase)->id, 2);
}

TEST(RefVector, HoldsOneReferencePerMember) {
    int deaths = 0;
    RefVector<Item> list;
    std::vector<Item*> items;
    for (int i = 0; i < 4; ++i) items.push_back(Item::make(i, &deaths));
    for (Item* item : items) list.pushBack(item);
    EXPECT_EQ(items[0]->getReferenceCount(), 1);
    list.insert(1, items[3]);  // 0 3 1 2 3
    EXPECT_EQ(items[3]->getReferenceCount(), 2);
    EXPECT_EQ(list.size(), 5u);
    // Item 3 is in the list twice, at 1 and 4; the search gives the first place.
    EXPECT_EQ(list.getIndex(items[3]), 1);
    RefPtr<Item> stranger(Item::make(9, &deaths));
    EXPECT_EQ(list.getIndex(stranger), -1);
    EXPECT_FALSE(list.contains(stranger));
    stranger = nullptr;
    // Letting go of the stranger has just counted one death; from here on the counter covers the
    // list's own items only.
    deaths = 0;
    list.swap(0, 4);  // 3 3 1 2 0
    EXPECT_EQ(list.front()->id, 3);
    EXPECT_EQ(list.back()->id, 0);
    list.eraseObject(items[3]);  // the first only: 3 1 2 0
    EXPECT_EQ(list.size(), 4u);
    EXPECT_TRUE(list.contains(items[3]));
    list.erase(0);  // 1 2 0, and item 3 has no owner left
    EXPECT_EQ(deaths, 1);
    std::vector<int> ids;
    for (Item* item : list) ids.push_back(item->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(list.at(1)->id, 2);
    // A copy takes its own reference to its members, so clearing the original destroys nothing.
    RefVector<Item> copy = list;
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(deaths, 1);  // the copy still holds the others
    copy.clear();
    // Item 3 died earlier; the three the copy held bring the total to 4.
    EXPECT_EQ(deaths, 4);
}

TEST(Geometry, RectsAndPoints) {
    // Given as x, y, width and height, so it spans 10 to 40 across and 20 to 60 upwards.
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.getMidX(), 25);
    EXPECT_EQ(r.getMaxY(), 60);
    struct Hit {
        Vec2 p;
        bool inside;
    };
    // The edges belong to the rectangle: both opposite corners, (10, 20) and (40, 60), count as
    // inside.
    const Hit hits[] = {{{10, 20}, true},
                        {{40, 60}, true},
                        {{25, 40}, true},
                        {{9.9f, 30}, false},
                        {{25, 60.1f}, false}};
    for (const Hit& h : hits) EXPECT_EQ(r.containsPoint(h.p), h.inside) << h.p.x << "," << h.p.y;
    struct Overlap {
        Rect other;
        bool intersects;
    };
    const Overlap overlaps[] = {{{0, 0, 11, 21}, true},
                                {{39, 59, 5, 5}, true},
                                {{40, 20, 5, 5}, true},  // a shared edge counts
                                {{41, 20, 5, 5}, false},
                                {{10, 61, 30, 5}, false}};
    for (const Overlap& o : overlaps) EXPECT_EQ(r.intersectsRect(o.other), o.intersects);
    // The smallest rectangle around both reaches from (0, 0) to the far corner at (40, 60).
    EXPECT_EQ(r.unionWithRect({0, 0, 1, 1}), Rect(0, 0, 40, 60));
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance({4, 5}), 5);
    EXPECT_EQ(Vec2(1, 2) * 2 - Vec2(1, 1), Vec2(1, 3));
    EXPECT_EQ(Size(4, 6) / 2, Size(2, 3));
}

}  // namespace
