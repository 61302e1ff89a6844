// The write barrier behind every store into a collected container: each operation that puts an
// object reference into a stack, a map or an object array is run at every point of an
// incremental marking cycle (from "container still grey" to "container and all it holds already
// scanned"), storing a fresh object that nothing else holds. When the cycle completes, everything
// the container then reaches must still be alive. A store that skips the barrier leaves its
// object white behind a black holder, and the sweep declares it dead (in a torture build the
// check walk stops the program first).
// Depends on: runtime/containers.h, runtime/gc.h, runtime/strings.h, GoogleTest.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/containers.h"

namespace {

struct Item : Object {};

class ItemStack : public c_StackOf<Item*, ItemStack> {};
class ItemNode : public c_NodeOf<Item*, ItemNode> {};
class ItemMap : public c_IntMapOf<c_MapOf<Item*, ItemNode, ItemMap>> {};

// An object array held in a field, as the game keeps its image, sound and joystick slots.
struct ArrayHolder : Object {
    Array<Item*> m_items;
    void mark() override { gc_mark_q(m_items); }
};

Object* g_container;  // the one root of these tests
void MarkContainer() {
    gc_mark_q(g_container);
}

bool ListHas(const gc_object* head, const gc_object* obj) {
    for (const gc_object* p = head->next; p != head; p = p->next)
        if (p == obj) return true;
    return false;
}

bool IsBlack(const gc_object* obj) {
    return !gc_is_white(obj) && !ListHas(gc_queued_objs, obj);
}

// Nothing held, nothing queued, nothing dead waiting: every run starts from the same heap.
void FreshHeap() {
    gc_add_roots(MarkContainer);
    gc_assign(g_container, static_cast<Object*>(nullptr));
    gc_collect_full();
    gc_collect_full();
    while (gc_free_objs->next != gc_free_objs) gc_object::operator delete(gc_object_alloc(64));
}

// Scans one grey object, as a step of incremental marking does; false when none was left.
bool ScanOne() {
    if (gc_queued_objs->next == gc_queued_objs) return false;
    gc_mark_queued(gc_marked_bytes + 1);
    return true;
}

// ==================== what each container reaches

void AddArray(std::vector<gc_object*>& out, const Array<Item*>& a, int count) {
    if (a.GetRep() != Array<Item*>::EmptyRep()) out.push_back(a.GetRep());
    for (int i = 0; i < count; ++i)
        if (a[i]) out.push_back(a[i]);
}

void AddSubtree(std::vector<gc_object*>& out, ItemNode* n) {
    if (!n) return;
    out.push_back(n);
    if (n->m_value) out.push_back(n->m_value);
    AddSubtree(out, n->m_left);
    AddSubtree(out, n->m_right);
}

// Every collected object the container holds, directly or through its storage and nodes.
std::vector<gc_object*> Reached(Object* c) {
    std::vector<gc_object*> out{c};
    if (auto* s = dynamic_cast<ItemStack*>(c)) AddArray(out, s->m_data, s->m_length);
    if (auto* m = dynamic_cast<ItemMap*>(c)) AddSubtree(out, m->m_root);
    if (auto* h = dynamic_cast<ArrayHolder*>(c)) AddArray(out, h->m_items, h->m_items.Length());
    return out;
}

// How many of `held` the last sweep found dead (read from the headers only: in a torture build
// the bodies of dead objects are poisoned).
int FoundDead(const std::vector<gc_object*>& held) {
    int dead = 0;
    for (gc_object* o : held) dead += ListHas(gc_free_objs, o) ? 1 : 0;
    return dead;
}

// ==================== containers before the store

ItemStack* StackOf(int count) {
    ItemStack* s = (new ItemStack)->m_new();
    for (int i = 0; i < count; ++i) s->p_Push(new Item);
    return s;
}

ItemMap* MapOf(const std::vector<int>& keys) {
    ItemMap* m = (new ItemMap)->m_new();
    for (int k : keys) m->p_Set(k, new Item);
    return m;
}

// Keys 0, 2, 4, ...: every odd key then lands on a leaf of the tree they make.
std::vector<int> EvenKeys(int count) {
    std::vector<int> keys;
    for (int i = 0; i < count; ++i) keys.push_back(2 * i);
    return keys;
}

// An array of `count` fresh items, held by nothing but the caller.
Array<Item*> FreshItems(Item* first, int count) {
    Array<Item*> a(count);
    gc_assign(a[0], first);
    for (int i = 1; i < count; ++i) gc_assign(a[i], new Item);
    return a;
}

struct Case {
    std::string name;
    std::function<Object*()> build;
    std::function<void(Object*, Item*)> store;  // stores the fresh item (or storage of its own)
};

ItemStack* AsStack(Object* c) {
    return static_cast<ItemStack*>(c);
}
ItemMap* AsMap(Object* c) {
    return static_cast<ItemMap*>(c);
}

std::vector<Case> StoreCases() {
    std::vector<Case> cases = {
        {"stack push", [] { return StackOf(3); }, [](Object* c, Item* x) { AsStack(c)->p_Push(x); }},
        {"stack push that grows the storage", [] { return StackOf(10); },
         [](Object* c, Item* x) { AsStack(c)->p_Push(x); }},
        {"stack push of many", [] { return StackOf(3); },
         [](Object* c, Item* x) { AsStack(c)->p_Push2(FreshItems(x, 3), 0, 3); }},
        {"stack push from an offset", [] { return StackOf(3); },
         [](Object* c, Item* x) { AsStack(c)->p_Push3(FreshItems(x, 2), 0); }},
        {"stack made again from an array", [] { return StackOf(3); },
         [](Object* c, Item* x) { AsStack(c)->m_new2(FreshItems(x, 2)); }},
        {"stack lengthened past its storage", [] { return StackOf(3); },
         [](Object* c, Item*) { AsStack(c)->p_Length(40); }},
        {"map add to an empty map", [] { return MapOf({}); },
         [](Object* c, Item* x) { AsMap(c)->p_Set(7, x); }},
        {"map update of an existing key", [] { return MapOf(EvenKeys(7)); },
         [](Object* c, Item* x) { AsMap(c)->p_Set(6, x); }},
        {"map insert", [] { return MapOf(EvenKeys(7)); },
         [](Object* c, Item* x) { AsMap(c)->p_Insert(5, x); }},
        {"object array element store",
         [] {
             auto* h = new ArrayHolder;
             gc_assign(h->m_items, FreshItems(new Item, 4));
             return h;
         },
         [](Object* c, Item* x) { gc_assign(static_cast<ArrayHolder*>(c)->m_items[2], x); }},
    };
    // A new key at every leaf of trees big enough for the fix-up to recolour upwards and then
    // rotate nodes that hold whole subtrees, leaning either way.
    enum { kTreeSize = 15 };
    std::vector<int> up = EvenKeys(kTreeSize), down(up.rbegin(), up.rend());
    for (bool upwards : {true, false}) {
        std::vector<int> keys = upwards ? up : down;
        std::string tree = upwards ? " to a tree built upwards" : " to a tree built downwards";
        for (int key = -1; key <= 2 * kTreeSize - 1; key += 2)
            cases.push_back({"map add of key " + std::to_string(key) + tree, [keys] { return MapOf(keys); },
                             [key](Object* c, Item* x) { AsMap(c)->p_Set(key, x); }});
    }
    return cases;
}

// Every store, at every depth of marking before it: after the cycle nothing the container
// holds may have been found dead.
TEST(StoreBarrier, EveryStoreIntoAContainerKeepsWhatItStoredThroughTheCycle) {
    for (const Case& c : StoreCases()) {
        SCOPED_TRACE(c.name);
        bool containerWasBlack = false;
        for (int depth = 0;; ++depth) {
            SCOPED_TRACE(testing::Message() << "after " << depth << " objects scanned");
            FreshHeap();
            gc_assign(g_container, c.build());
            gc_collect_full();  // a new cycle: the container queued, everything else white
            bool allScanned = false;
            for (int i = 0; i < depth && !allScanned; ++i) allScanned = !ScanOne();
            allScanned = allScanned || gc_queued_objs->next == gc_queued_objs;
            containerWasBlack = containerWasBlack || IsBlack(g_container);

            c.store(g_container, new Item);
            std::vector<gc_object*> held = Reached(g_container);
            gc_collect_full();
            ASSERT_EQ(FoundDead(held), 0) << "of " << held.size() << " objects the container holds";
            if (allScanned) break;
        }
        EXPECT_TRUE(containerWasBlack) << "the store never met an already scanned container";
    }
    gc_assign(g_container, static_cast<Object*>(nullptr));
}

}  // namespace
