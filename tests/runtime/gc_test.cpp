// Tests of the collector: lazy destruction paid by allocation, free-list reuse by size class,
// outside memory forcing a full collection, static empty arrays, the proportional marking
// budget, and the header surviving value-initialising construction.
// Depends on: runtime/gc.h, runtime/strings.h, GoogleTest.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "runtime/gc.h"
#include "runtime/strings.h"

namespace {

int g_destroyed;

struct Counted : Object {
    ~Counted() override { ++g_destroyed; }
};

struct Holder : Object {
    Counted* m_item = nullptr;
    Array<Counted*> m_items;
    void mark() override {
        gc_mark_q(m_item);
        gc_mark_q(m_items);
    }
};

Holder* g_holder;
void MarkTestRoots() {
    gc_mark_q(g_holder);
}

bool ListHas(gc_object* head, gc_object* obj) {
    for (gc_object* p = head->next; p != head; p = p->next)
        if (p == obj) return true;
    return false;
}

// Starts a test from a clean heap: the test roots are empty, everything dead is destroyed
// (paid for by raw blocks that create no object), nothing is queued.
void FreshHeap() {
    gc_add_roots(MarkTestRoots);
    gc_assign(g_holder, static_cast<Holder*>(nullptr));
    gc_collect_full();
    gc_collect_full();
    while (gc_free_objs->next != gc_free_objs) gc_object::operator delete(gc_object_alloc(64));
    g_destroyed = 0;
}

TEST(GcLifecycle, DroppedObjectDiesAfterFullCollectionWhenPaidFor) {
    FreshHeap();
    new Counted;  // dropped at once
    gc_collect();
    EXPECT_EQ(g_destroyed, 0);
    gc_collect_full();
    EXPECT_EQ(g_destroyed, 0);  // dead, waiting to be paid for
    EXPECT_GT(gc_free_bytes, 0);
    new Counted;
    EXPECT_EQ(g_destroyed, 1);
}

TEST(GcLifecycle, ObjectsHeldThroughFieldsAndArrayElementsSurvive) {
    FreshHeap();
    gc_assign(g_holder, new Holder);
    gc_assign(g_holder->m_item, new Counted);
    gc_assign(g_holder->m_items, Array<Counted*>(3));
    gc_assign(g_holder->m_items[1], new Counted);
    Counted* only_in_array = g_holder->m_items[1];
    for (int i = 0; i < 3; ++i) {
        gc_collect_full();
        for (int j = 0; j < 50; ++j) new Counted;  // pays for the dead ones
    }
    EXPECT_EQ(g_holder->m_items[1], only_in_array);
    EXPECT_FALSE(ListHas(gc_free_objs, only_in_array));
    EXPECT_FALSE(ListHas(gc_free_objs, g_holder->m_item));
    gc_assign(g_holder, static_cast<Holder*>(nullptr));
}

// A `new T()` zero-fills the object before the constructors run; the header must still hold.
TEST(GcLifecycle, ValueInitialisedObjectsAreTracked) {
    FreshHeap();
    struct Plain : Object {
        int m_x;
    };
    Plain* p = new Plain();
    EXPECT_EQ(p->m_x, 0);
    EXPECT_TRUE(gc_is_white(p));
    EXPECT_TRUE(ListHas(gc_new_objs, p));
    EXPECT_EQ(gc_object_size(p), static_cast<int>((sizeof(Plain) + 7) & ~7u));
}

// A constructor that throws leaves the counts as they were.
TEST(GcLifecycle, FailedConstructionGivesTheBlockBack) {
    FreshHeap();
    struct Throws : Object {
        Throws() { throw std::runtime_error("no"); }
    };
    int alloced = gc_alloced;
    int free_bytes = gc_free_bytes;
    EXPECT_THROW(new Throws, std::runtime_error);
    EXPECT_EQ(gc_alloced, alloced);
    EXPECT_EQ(gc_free_bytes, free_bytes);
    gc_collect_full();
}

// Address order keeps its sign even for objects far apart in memory.
TEST(GcLifecycle, ObjectIdentityAndOrder) {
    Object* a = new Object;
    Object* b = new Object;
    Object* far = reinterpret_cast<Object*>(reinterpret_cast<std::uintptr_t>(a) + (std::uintptr_t{1} << 32));
    EXPECT_TRUE(a->Equals(a));
    EXPECT_FALSE(a->Equals(b));
    EXPECT_EQ(a->Compare(a), 0);
    EXPECT_EQ(a->Compare(b), -b->Compare(a));
    EXPECT_NE(a->Compare(b), 0);
    EXPECT_LT(a->Compare(far), 0);  // never dereferenced
    EXPECT_EQ(a->debug().ToUtf8(), "+Object\n");
}

TEST(GcFreeLists, BlocksAreReusedBySizeClass) {
    FreshHeap();
    struct Case {
        int first, second;  // requested sizes, the first released before the second
        bool reused;        // the second lands in the first's block, no malloc
        bool from_heap;     // the second comes from malloc
    } cases[] = {
        {20, 17, true, false},   // 24-byte class
        {56, 50, true, false},   // class 7, the largest
        {8, 1, true, false},     // class 1
        {64, 64, false, true},   // 64 and up go back to the heap
        {24, 32, false, false},  // different classes never mix
    };
    for (const Case& c : cases) {
        void* a = gc_object_alloc(c.first);
        gc_object::operator delete(a);  // never constructed: straight back to its list
        long long mallocs = gc_heap_mallocs;
        void* b = gc_object_alloc(c.second);
        if (c.reused) {
            EXPECT_EQ(b, a) << c.first << " then " << c.second;
        } else if (!c.from_heap) {
            EXPECT_NE(b, a) << c.first << " then " << c.second;
        }
        EXPECT_EQ(gc_heap_mallocs - mallocs, c.from_heap ? 1 : 0) << c.first << " then " << c.second;
        gc_object::operator delete(b);
    }
}

// A collected 56-byte array is destroyed by the next allocation and its block reused at once.
TEST(GcFreeLists, DeadObjectBlockFeedsTheNextAllocation) {
    FreshHeap();
    static_assert(sizeof(Array<int>::Rep) + 6 * sizeof(int) == 56, "fixture needs a 56-byte array");
    gc_object* dead = Array<int>(6).GetRep();
    gc_collect_full();
    EXPECT_TRUE(ListHas(gc_free_objs, dead));
    long long mallocs = gc_heap_mallocs;
    gc_object* next = Array<int>(5).GetRep();  // 52 bytes, class 7
    EXPECT_EQ(next, dead);
    EXPECT_EQ(gc_heap_mallocs, mallocs);
    EXPECT_EQ(gc_object_size(next), 56);
}

TEST(GcStep, OutsideMemoryForcesAFullCollection) {
    if (gc_torture_mode()) GTEST_SKIP() << "torture mode: every step is a full collection";
    FreshHeap();
    new Counted;
    int markbit = gc_markbit;
    gc_collect();  // a little allocation: incremental
    EXPECT_EQ(gc_markbit, markbit);
    gc_ext_malloced(9 * 1024 * 1024);
    gc_collect();
    EXPECT_NE(gc_markbit, markbit);
    EXPECT_EQ(gc_ext_alloced.load(), 0);
    EXPECT_EQ(gc_new_bytes, 0);
    EXPECT_GT(gc_free_bytes, 0);  // the dropped object was found dead
}

struct Link : Object {
    Link* m_next = nullptr;
    void mark() override { gc_mark_q(m_next); }
};
Link* g_chain;
void MarkChain() {
    gc_mark_q(g_chain);
}

// Marking per step follows allocation: a step after no allocation marks nothing; the old
// heap is marked in proportion to new bytes, and the new bytes on top.
TEST(GcStep, MarkingBudgetFollowsAllocation) {
    if (gc_torture_mode()) GTEST_SKIP() << "torture mode: every step is a full collection";
    FreshHeap();
    gc_add_roots(MarkChain);
    for (int i = 0; i < 20000; ++i) {
        Link* link = new Link;
        gc_assign(link->m_next, g_chain);
        gc_assign(g_chain, link);
    }
    gc_collect_full();  // everything is old now and the roots are queued
    EXPECT_EQ(gc_marked_bytes, 0);
    gc_collect();
    gc_collect();
    EXPECT_EQ(gc_marked_bytes, 0);

    for (int i = 0; i < 100; ++i) new Counted;
    gc_collect();
    long long budget =
        gc_new_bytes + (static_cast<long long>(gc_alloced) - gc_new_bytes) * gc_new_bytes / gc_full_threshold;
    EXPECT_GE(gc_marked_bytes, budget);
    EXPECT_LT(gc_marked_bytes, budget + 2 * static_cast<int>(sizeof(Link)));  // stops at the budget
    int marked = gc_marked_bytes;
    gc_collect();
    EXPECT_EQ(gc_marked_bytes, marked);
    gc_assign(g_chain, static_cast<Link*>(nullptr));
}

// What torture mode is for: a reference stored without the barrier into an object the collector
// has already scanned is caught at the next collection, naming the object and its holder, and
// memory of a dead object traps at its first use.
TEST(GcTorture, StoreWithoutBarrierAndUseOfTheDeadStopTheProgram) {
    if (!gc_torture_mode()) GTEST_SKIP() << "only a torture build checks this";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            FreshHeap();
            gc_assign(g_holder, new Holder);
            gc_collect_full();
            gc_mark_all_queued();            // the holder is scanned...
            g_holder->m_item = new Counted;  // ...and then written behind the collector's back
            gc_collect_full();
        },
        "a .*Counted reached from .*Holder was never marked");
    EXPECT_DEATH(
        {
            FreshHeap();
            struct Big : Object {
                int m_value[8] = {};
            };
            Big* dead = new Big;
            gc_collect_full();  // found dead, waiting to be destroyed
            std::printf("%d\n", dead->m_value[3]);
        },
        "use-after-poison");
}

TEST(GcStatics, EmptyArraysNeverMoveOrCount) {
    FreshHeap();
    gc_object* empties[] = {Array<int>::EmptyRep(), Array<String>::EmptyRep(), Array<Counted*>::EmptyRep(),
                            Array<Array<int>>::EmptyRep()};
    gc_assign(g_holder, new Holder);
    for (int round = 0; round < 3; ++round) {
        gc_assign(g_holder->m_items, Array<Counted*>());
        gc_mark_q(Array<float>());
        gc_mark_scan(Array<int>());
        gc_collect_full();
        for (gc_object* e : empties) {
            EXPECT_EQ(e->flags & 3, gc_static_colour);
            EXPECT_EQ(e->next, e);
            EXPECT_EQ(e->prev, e);
        }
    }
    gc_assign(g_holder, static_cast<Holder*>(nullptr));
}

}  // namespace
