// Runtime benchmarks: allocation throughput and free-list reuse, the time of a full collection
// of a 100,000-object heap, the work of a collection step that follows no allocation, and
// concatenation with an empty operand. Figures are printed; nothing is asserted.
// Depends on: runtime/runtime.h, Google Benchmark.
#include <benchmark/benchmark.h>

#include "runtime/runtime.h"

namespace {

struct Small : Object {  // 40 bytes: a free-list size class
    int m_a = 0, m_b = 0;
};

struct Link : Object {
    Link* m_next = nullptr;
    void mark() override { gc_mark_q(m_next); }
};

Link* g_heap;  // the benchmark heap's root
void MarkBenchRoots() {
    gc_mark_q(g_heap);
}

void DropHeap() {
    gc_assign(g_heap, static_cast<Link*>(nullptr));
    gc_collect_full();
    gc_collect_full();
}

void BuildHeap(int objects) {
    gc_add_roots(MarkBenchRoots);
    DropHeap();
    for (int i = 0; i < objects; ++i) {
        Link* link = new Link;
        gc_assign(link->m_next, g_heap);
        gc_assign(g_heap, link);
    }
    gc_collect_full();
}

// Small objects dropped at once, with a collection step every 100 allocations as the host does
// after each event. Reports objects per second and how many allocations still reach malloc.
void BM_AllocateSmallObjects(benchmark::State& state) {
    DropHeap();
    for (int i = 0; i < 1000000; ++i) new Small;  // warm up: dead blocks come back to the lists
    gc_collect_full();
    long long mallocs = gc_heap_mallocs;
    long long count = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(new Small);
        gc_collect();
        count += 100;
    }
    state.SetItemsProcessed(count);
    state.counters["mallocs_per_1000_allocs"] = 1000.0 * (gc_heap_mallocs - mallocs) / (count ? count : 1);
}
BENCHMARK(BM_AllocateSmallObjects);

// A full collection of a heap of 100,000 live objects.
void BM_FullCollection100k(benchmark::State& state) {
    BuildHeap(100000);
    for (auto _ : state) gc_collect_full();
    state.counters["heap_objects"] = 100000;
    state.counters["live_bytes"] = gc_alloced;
    DropHeap();
}
BENCHMARK(BM_FullCollection100k)->Unit(benchmark::kMillisecond);

// Steps with no allocation in between: the marking budget stays where it was.
void BM_StepWithoutAllocation(benchmark::State& state) {
    BuildHeap(100000);
    new Small;  // one allocation, then steps with none
    gc_collect();
    int marked = gc_marked_bytes;
    for (auto _ : state) gc_collect();
    state.counters["bytes_marked_by_idle_steps"] = gc_marked_bytes - marked;
    DropHeap();
}
BENCHMARK(BM_StepWithoutAllocation);

void BM_ConcatWithEmpty(benchmark::State& state) {
    String text("some text"), empty;
    long long reps = String::AllocCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(text + empty);
        benchmark::DoNotOptimize(empty + text);
    }
    state.counters["texts_allocated"] = static_cast<double>(String::AllocCount() - reps);
}
BENCHMARK(BM_ConcatWithEmpty);

void BM_ConcatTwoTexts(benchmark::State& state) {
    String a("score: "), b("12345");
    for (auto _ : state) benchmark::DoNotOptimize(a + b);
}
BENCHMARK(BM_ConcatTwoTexts);

void BM_SplitAndJoin(benchmark::State& state) {
    String line("10,20,30,40,50,60,70,80,90,100"), comma(",");
    for (auto _ : state) benchmark::DoNotOptimize(comma.Join(line.Split(comma)));
    DropHeap();
}
BENCHMARK(BM_SplitAndJoin);

}  // namespace

BENCHMARK_MAIN();
