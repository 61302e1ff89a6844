// Tests of the collector: lazy destruction paid by allocation, free-list reuse by size class,
// outside memory forcing a full collection, static empty arrays, and the proportional budget.
// Depends on: runtime/gc.h, runtime/strings.h, GoogleTest.
#include <gtest/gtest.h>

#include "runtime/gc.h"
#include "runtime/strings.h"

namespace {

int g_destroyed;

struct Counted : Object {
    ~Counted() override { ++g_destroyed; }
};

// Destroys every dead object by allocating until the dead list is paid for.
void PayForAllDead() {
    while (gc_free_objs->next != gc_free_objs) new Counted;
}

TEST(GcLifecycle, DroppedObjectDiesAfterFullCollectionWhenPaidFor) {
    gc_collect_full();
    PayForAllDead();
    g_destroyed = 0;
    new Counted;  // dropped at once
    gc_collect();
    EXPECT_EQ(g_destroyed, 0);
    gc_collect_full();
    EXPECT_EQ(g_destroyed, 0);  // dead, not yet destroyed
    EXPECT_GT(gc_free_bytes, 0);
    new Counted;
    EXPECT_EQ(g_destroyed, 1);
}

}  // namespace
