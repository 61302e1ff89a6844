// Tests of the framework's stacks and red-black map: growth, copies, the string stack's join,
// tree invariants after insertion sequences, and both surviving full collections.
// Depends on: runtime/containers.h, runtime/gc.h, GoogleTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "runtime/containers.h"

namespace {

// An object carrying a number, so tests can tell which item a slot holds after collections. m_new
// returns this so it can be chained after new.
struct Item : Object {
    int m_value = 0;
    Item* m_new(int v) {
        m_value = v;
        return this;
    }
};

class ItemStack : public c_StackOf<Item*, ItemStack> {};
class ItemNode : public c_NodeOf<Item*, ItemNode> {};
class ItemMap : public c_IntMapOf<c_MapOf<Item*, ItemNode, ItemMap>> {};

// The only root these tests register. What it points to survives CollectAndDestroyDead, and
// anything else unreachable is freed.
Object* g_held;  // keeps one container alive across collections
void MarkHeld() {
    gc_mark_q(g_held);
}

// Registers the root, runs two full collections and empties the free list, so afterwards only
// objects reachable from g_held remain.
void CollectAndDestroyDead() {
    gc_add_roots(MarkHeld);
    gc_collect_full();
    gc_collect_full();
    while (gc_free_objs->next != gc_free_objs) gc_object::operator delete(gc_object_alloc(64));
}

TEST(Stacks, GrowthCapacities) {
    ItemStack* s = (new ItemStack)->m_new();
    EXPECT_EQ(s->m_data, Array<Item*>());
    // Each growth sets the capacity to 2 * length + 10. Push 1 gives 2*0+10 = 10, push 11 gives
    // 30, push 31 gives 70 and push 71 gives 150. Pushes that fit leave it unchanged.
    std::map<int, int> capacity_after = {{1, 10},  {10, 10}, {11, 30}, {30, 30},
                                         {31, 70}, {70, 70}, {71, 150}};
    for (int i = 1; i <= 71; ++i) {
        s->p_Push((new Item)->m_new(i));
        if (capacity_after.count(i)) {
            EXPECT_EQ(s->m_data.Length(), capacity_after[i]) << "after push " << i;
        }
    }
    // The stack is rooted before collecting, so the 71 items survive only if the stack marks its
    // storage. The values 1 to 71 then show that none were lost or reordered.
    gc_assign(g_held, static_cast<Object*>(s));
    CollectAndDestroyDead();
    ASSERT_EQ(s->p_Length2(), 71);
    for (int i = 0; i < 71; ++i) EXPECT_EQ(s->p_Get(i)->m_value, i + 1);
    Array<Item*> all = s->p_ToArray();
    EXPECT_EQ(all.Length(), 71);
    EXPECT_EQ(all[70]->m_value, 71);
    gc_assign(g_held, static_cast<Object*>(nullptr));
}

TEST(Stacks, CopiesPushRangesAndLength) {
    Array<Item*> src(4);
    for (int i = 0; i < 4; ++i) gc_assign(src[i], (new Item)->m_new(i));
    ItemStack* s = (new ItemStack)->m_new2(src);
    EXPECT_NE(s->m_data, src);  // a copy, not the caller's array
    EXPECT_EQ(s->p_Length2(), 4);
    // Push2 takes an offset and a count, so src[1] and src[2] add 1 and 2, and a count of 0 adds
    // nothing. Push3 copies from offset 3 to the end, adding 3.
    s->p_Push2(src, 1, 2);
    s->p_Push2(src, 0, 0);
    s->p_Push3(src, 3);
    std::vector<int> values;
    for (int i = 0; i < s->p_Length2(); ++i) values.push_back(s->p_Get(i)->m_value);
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 1, 2, 3}));

    s->p_Length(2);  // shrinking empties the freed slots
    EXPECT_EQ(s->m_data[2], nullptr);
    EXPECT_EQ(s->m_data[6], nullptr);
    s->p_Length(40);  // past the capacity: max(2 * 2 + 10, 40)
    EXPECT_EQ(s->m_data.Length(), 40);
    EXPECT_EQ(s->p_Get(1)->m_value, 1);
    // Slots past the old length read as null after lengthening, while element 1 keeps its value.
    EXPECT_EQ(s->p_Get(39), nullptr);
    EXPECT_EQ((new ItemStack)->m_new()->p_ToArray(), Array<Item*>());
}

TEST(Stacks, StringStackJoins) {
    c_StringStack* s = (new c_StringStack)->m_new();
    // Joining an empty stack yields an empty string.
    EXPECT_EQ(s->p_Join(", ").Length(), 0);
    String a("a");
    s->p_Push4(a);
    EXPECT_EQ(s->p_Join(", ").GetRep(), a.GetRep());  // one element: that very text
    s->p_Push4("b");
    EXPECT_EQ(s->p_Join(", ").ToUtf8(), "a, b");
    Array<String> more = String("c d e").Split(" ");
    // Push5 adds more[1] and more[2] (d, e), and Push6 adds from offset 2 to the end (e), giving
    // a, b, d, e, e.
    s->p_Push5(more, 1, 2);
    s->p_Push6(more, 2);
    EXPECT_EQ(s->p_Join("").ToUtf8(), "abdee");
    // A stack built from ToArray holds the same strings in the same order.
    c_StringStack* copy = (new c_StringStack)->m_new(s->p_ToArray());
    EXPECT_EQ(copy->p_Join("-").ToUtf8(), "a-b-d-e-e");
}

// Checks order, parent links, the colour rules and equal black heights; returns the black height.
int CheckSubtree(ItemNode* n, ItemNode* parent, long long lo, long long hi, std::vector<int>& keys) {
    // A null child counts as one black level, so a black leaf reports a height of 2.
    if (!n) return 1;
    EXPECT_EQ(n->m_parent, parent);
    // Bounds are exclusive and held as long long, so callers can pass one past INT_MIN and INT_MAX
    // and any int key passes. Keys are appended in in-order, which leaves them sorted when
    // ordering holds.
    EXPECT_TRUE(n->m_key > lo && n->m_key < hi) << n->m_key;
    EXPECT_TRUE(n->m_color == tt_red || n->m_color == tt_black);
    if (n->m_color == tt_red && parent) {
        EXPECT_NE(parent->m_color, tt_red) << "red under red at " << n->m_key;
    }
    int left = CheckSubtree(n->m_left, n, lo, n->m_key, keys);
    keys.push_back(n->m_key);
    int right = CheckSubtree(n->m_right, n, n->m_key, hi, keys);
    EXPECT_EQ(left, right) << "black heights differ below " << n->m_key;
    // Only black nodes add to the height, so a red node passes its children's height up unchanged.
    return left + (n->m_color == tt_black ? 1 : 0);
}

// Draws n independent values from -range/2 to range - range/2 - 1, with repeats allowed. Range 40
// gives -20 to 19.
std::vector<int> Shuffled(int n, unsigned seed, int range) {
    std::mt19937 rng(seed);
    std::vector<int> keys;
    for (int i = 0; i < n; ++i) keys.push_back(static_cast<int>(rng() % range) - range / 2);
    return keys;
}

TEST(Maps, RedBlackInvariantsAfterInsertions) {
    std::vector<int> up, down, zigzag;
    // zigzag runs 0, 1, -2, 3, -4 and so on, so insertions land on both sides of the root.
    for (int i = 0; i < 300; ++i) up.push_back(i), down.push_back(300 - i), zigzag.push_back(i % 2 ? i : -i);
    std::vector<std::vector<int>> sequences = {
        {1, 2, 3},
        {3, 2, 1},
        {2, 1, 3, 1, 2},
        up,
        down,
        zigzag,
        Shuffled(500, 1, 1000),
        Shuffled(500, 2, 40),                                       // many repeated keys
        {2147483647, -2147483647 - 1, 0, 2147483646, -2147483647},  // far apart: no wrap
    };
    for (const std::vector<int>& seq : sequences) {
        ItemMap* map = (new ItemMap)->m_new();
        std::map<int, int> expected;
        for (size_t i = 0; i < seq.size(); ++i) {
            // p_Set returns true only for a key not yet present, and a repeat overwrites. expected
            // mirrors this by keeping the index of the last write.
            bool added = map->p_Set(seq[i], (new Item)->m_new(static_cast<int>(i)));
            EXPECT_EQ(added, expected.count(seq[i]) == 0);
            expected[seq[i]] = static_cast<int>(i);
        }
        gc_assign(g_held, static_cast<Object*>(map));
        CollectAndDestroyDead();
        std::vector<int> keys;
        ASSERT_NE(map->m_root, nullptr);
        // A lone insertion leaves the root red. Every sequence here has at least two distinct
        // keys, so rebalancing must have coloured the root black.
        EXPECT_EQ(map->m_root->m_color, seq.size() > 1 ? tt_black : tt_red);
        CheckSubtree(map->m_root, nullptr, -2147483649LL, 2147483648LL, keys);
        // The in-order walk must find exactly one node per distinct key, so repeated keys must not
        // have added nodes.
        EXPECT_EQ(keys.size(), expected.size()) << "first key " << seq[0];
        for (const auto& kv : expected) {
            ASSERT_TRUE(map->p_Contains(kv.first));
            EXPECT_EQ(map->p_FindNode(kv.first)->m_value->m_value, kv.second);  // last value set wins
        }
        // 12345678 lies outside every sequence's keys, so the lookup of an absent key must fail.
        EXPECT_FALSE(map->p_Contains(12345678));
    }
    gc_assign(g_held, static_cast<Object*>(nullptr));
}

TEST(Maps, ShapesOfSmallTrees) {
    ItemMap* map = (new ItemMap)->m_new();
    map->p_Insert(1, nullptr);
    EXPECT_EQ(map->m_root->m_color, tt_red);  // the first node is linked without rebalancing
    map->p_Insert(2, nullptr);
    map->p_Insert(3, nullptr);
    ItemNode* root = map->m_root;
    // Inserting 1, 2, 3 in order forces a rotation that makes 2 the black root, with 1 and 3 as
    // its red children.
    EXPECT_EQ(root->m_key, 2);
    EXPECT_EQ(root->m_color, tt_black);
    EXPECT_EQ(root->m_left->m_key, 1);
    EXPECT_EQ(root->m_left->m_color, tt_red);
    EXPECT_EQ(root->m_right->m_key, 3);
    EXPECT_EQ(root->m_right->m_color, tt_red);

    // Display-mode keys (width << 16 | height) sort by width, then height.
    ItemMap* modes = (new ItemMap)->m_new();
    int sizes[][2] = {{1024, 768}, {640, 480}, {1024, 600}, {1920, 1080}, {640, 400}};
    // Heights stay below 65536 and widths below 32768, so each key is positive and sorts by width
    // first, then height. For example, 640 << 16 | 480 is 41943520.
    for (auto& s : sizes) modes->p_Set(s[0] << 16 | s[1], nullptr);
    std::vector<int> keys;
    CheckSubtree(modes->m_root, nullptr, -2147483649LL, 2147483648LL, keys);
    std::vector<int> expected = {640 << 16 | 400, 640 << 16 | 480, 1024 << 16 | 600, 1024 << 16 | 768,
                                 1920 << 16 | 1080};
    // keys comes from the in-order walk, so it must equal the sizes in sorted order.
    EXPECT_EQ(keys, expected);
}

}  // namespace
