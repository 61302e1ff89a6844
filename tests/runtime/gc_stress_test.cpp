// Collector stress test: a randomly mutated graph of collected objects (object fields, object
// arrays, shared arrays, cycles; roots in globals and a global array), mirrored by a plain model.
// Thousands of collection steps run between mutations, incremental ones after every mutation
// and full ones (by outside memory or directly) every few hundred. After each full collection:
// every object the model reaches is alive and holds exactly the model's references, every object
// dropped before the previous full collection has been destroyed, and none twice.
// Depends on: runtime/gc.h, runtime/strings.h, GoogleTest.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "runtime/gc.h"
#include "runtime/strings.h"

namespace {

std::vector<int> g_destroyed;  // destructor calls per node id

struct Node : Object {
    int m_id;
    String m_name;
    Node* m_a = nullptr;
    Node* m_b = nullptr;
    Array<Node*> m_kids;
    explicit Node(int id) : m_id(id), m_name(String("node") + String(id)) {}
    ~Node() override { ++g_destroyed[m_id]; }
    void mark() override {
        gc_mark_q(m_a);
        gc_mark_q(m_b);
        gc_mark_q(m_kids);
    }
};

enum { kRootSlots = 6, kRootArrayLength = 10 };
Node* g_roots[kRootSlots];
Array<Node*> g_root_array;
void MarkStressRoots() {
    for (Node* n : g_roots) gc_mark_q(n);
    gc_mark_q(g_root_array);
}

// The plain model of the graph, and the real objects it mirrors.
struct Model {
    struct NodeModel {
        int a = -1, b = -1, kids = -1;  // node ids / array id, -1 for none or the empty array
    };
    std::vector<NodeModel> nodes;
    std::vector<Node*> real;
    std::vector<std::vector<int>> arrays;  // element node ids
    std::vector<Array<Node*>> real_arrays;
    int roots[kRootSlots];
    int root_array = -1;

    enum SlotKind { kRoot, kFieldA, kFieldB, kElement };
    struct Slot {
        SlotKind kind;
        int owner, index;  // root index / node id / array id, element index
    };

    std::vector<char> reachable;
    std::vector<int> reachable_ids;
    std::vector<int> reachable_arrays;
    std::vector<Slot> slots;

    Model() {
        for (int& r : roots) r = -1;
    }

    int NewNode() {
        int id = static_cast<int>(nodes.size());
        nodes.emplace_back();
        g_destroyed.push_back(0);
        real.push_back(new Node(id));
        return id;
    }
    int NewArray(int length) {
        int id = static_cast<int>(arrays.size());
        arrays.emplace_back(length, -1);
        real_arrays.push_back(Array<Node*>(length));
        return id;
    }
    Node* RealNode(int id) const { return id < 0 ? nullptr : real[id]; }
    Array<Node*> RealArray(int id) const { return id < 0 ? Array<Node*>() : real_arrays[id]; }

    void Store(const Slot& s, int id) {
        Node* v = RealNode(id);
        switch (s.kind) {
            case kRoot:
                roots[s.owner] = id;
                gc_assign(g_roots[s.owner], v);
                break;
            case kFieldA:
                nodes[s.owner].a = id;
                gc_assign(real[s.owner]->m_a, v);
                break;
            case kFieldB:
                nodes[s.owner].b = id;
                gc_assign(real[s.owner]->m_b, v);
                break;
            case kElement:
                arrays[s.owner][s.index] = id;
                gc_assign(real_arrays[s.owner][s.index], v);
                break;
        }
    }
    void SetKids(int node, int array) {
        nodes[node].kids = array;
        gc_assign(real[node]->m_kids, RealArray(array));
    }

    // Recomputes what the roots reach, and every slot a mutation may write.
    void Walk() {
        reachable.assign(nodes.size(), 0);
        reachable_ids.clear();
        reachable_arrays.clear();
        slots.clear();
        std::vector<char> array_seen(arrays.size(), 0);
        std::vector<int> todo;
        auto visit = [&](int id) {
            if (id >= 0 && !reachable[id]) {
                reachable[id] = 1;
                reachable_ids.push_back(id);
                todo.push_back(id);
            }
        };
        auto visit_array = [&](int arr) {
            if (arr < 0 || array_seen[arr]) return;
            array_seen[arr] = 1;
            reachable_arrays.push_back(arr);
            for (int i = 0; i < static_cast<int>(arrays[arr].size()); ++i) {
                slots.push_back({kElement, arr, i});
                visit(arrays[arr][i]);
            }
        };
        for (int i = 0; i < kRootSlots; ++i) {
            slots.push_back({kRoot, i, 0});
            visit(roots[i]);
        }
        visit_array(root_array);
        while (!todo.empty()) {
            int id = todo.back();
            todo.pop_back();
            slots.push_back({kFieldA, id, 0});
            slots.push_back({kFieldB, id, 0});
            visit(nodes[id].a);
            visit(nodes[id].b);
            visit_array(nodes[id].kids);
        }
    }

    // The real graph matches the model wherever the model reaches.
    void ExpectRealGraphMatches() const {
        for (int id : reachable_ids) {
            ASSERT_EQ(g_destroyed[id], 0) << "reachable node " << id << " was destroyed";
            const Node* n = real[id];
            ASSERT_EQ(n->m_id, id);
            ASSERT_EQ(n->m_a, RealNode(nodes[id].a)) << "node " << id;
            ASSERT_EQ(n->m_b, RealNode(nodes[id].b)) << "node " << id;
            ASSERT_EQ(n->m_kids, RealArray(nodes[id].kids)) << "node " << id;
            ASSERT_TRUE(n->m_name == String("node") + String(id));
        }
        for (int arr : reachable_arrays) {
            Array<Node*> a = real_arrays[arr];
            ASSERT_EQ(a.Length(), static_cast<int>(arrays[arr].size()));
            for (int i = 0; i < a.Length(); ++i) ASSERT_EQ(a[i], RealNode(arrays[arr][i]));
        }
        for (int i = 0; i < kRootSlots; ++i) ASSERT_EQ(g_roots[i], RealNode(roots[i]));
    }
};

// Destroys every dead object, paying with raw blocks that create no object.
void PayForAllDead() {
    while (gc_free_objs->next != gc_free_objs) gc_object::operator delete(gc_object_alloc(64));
}

void Mutate(Model& m, std::mt19937& rng) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const Model::Slot slot = m.slots[pick(static_cast<int>(m.slots.size()))];
    bool crowded = m.reachable_ids.size() > 400;
    int op = pick(100);
    if (op < 45 && !crowded) {  // a new node into any slot
        m.Store(slot, m.NewNode());
    } else if (op < 62 && !m.reachable_ids.empty()) {  // share an existing node (cycles too)
        m.Store(slot, m.reachable_ids[pick(static_cast<int>(m.reachable_ids.size()))]);
    } else if (op < 82) {  // drop a reference
        m.Store(slot, -1);
    } else if (!m.reachable_ids.empty()) {
        int owner = m.reachable_ids[pick(static_cast<int>(m.reachable_ids.size()))];
        if (op < 92 || m.reachable_arrays.empty()) {  // a fresh array of children
            int length = pick(9);
            int arr = length ? m.NewArray(length) : -1;
            m.SetKids(owner, arr);
            for (int i = 0; i < length; ++i)
                if (pick(2)) m.Store({Model::kElement, arr, i}, m.NewNode());
        } else {  // two nodes share one array
            m.SetKids(owner, m.reachable_arrays[pick(static_cast<int>(m.reachable_arrays.size()))]);
        }
    }
}

TEST(GcStress, RandomGraphKeepsReachableAndDestroysDroppedOnce) {
    gc_add_roots(MarkStressRoots);
    gc_collect_full();
    PayForAllDead();

    Model m;
    m.root_array = m.NewArray(kRootArrayLength);
    gc_assign(g_root_array, m.real_arrays[m.root_array]);
    std::mt19937 rng(20261212);
    std::vector<int> dropped_before_last_full;

    const int kMutations = 60000, kFullEvery = 500;
    for (int step = 1; step <= kMutations; ++step) {
        m.Walk();
        Mutate(m, rng);
        if (step % kFullEvery != 0) {
            gc_collect();  // incremental
            continue;
        }
        if ((step / kFullEvery) % 2) {
            gc_ext_malloced(gc_full_threshold + 1);
            gc_collect();
        } else {
            gc_collect_full();
        }
        ASSERT_EQ(gc_new_bytes, 0);
        PayForAllDead();
        m.Walk();
        m.ExpectRealGraphMatches();
        if (HasFatalFailure()) return;
        for (int id : dropped_before_last_full)
            ASSERT_EQ(g_destroyed[id], 1) << "node " << id << " dropped two collections ago";
        dropped_before_last_full.clear();
        for (int id = 0; id < static_cast<int>(m.nodes.size()); ++id) {
            ASSERT_LE(g_destroyed[id], 1) << "node " << id << " destroyed twice";
            if (!m.reachable[id] && g_destroyed[id] == 0) dropped_before_last_full.push_back(id);
        }
    }

    // Drop everything: after two full collections every node is destroyed exactly once.
    for (int i = 0; i < kRootSlots; ++i) m.Store({Model::kRoot, i, 0}, -1);
    gc_assign(g_root_array, Array<Node*>());
    gc_collect_full();
    gc_collect_full();
    PayForAllDead();
    for (int id = 0; id < static_cast<int>(m.nodes.size()); ++id) ASSERT_EQ(g_destroyed[id], 1) << id;
    EXPECT_GT(m.nodes.size(), 10000u);
}

}  // namespace
