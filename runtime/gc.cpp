// The incremental mark-and-sweep collector behind every game and framework object.
// Depends on: runtime/gc.h, runtime/strings.h (Object::debug), the C standard library.
//
// Objects live on one of four circular lists with sentinel heads: white (new), grey (queued),
// black (marked) and dead (free). Marking moves objects between lists; the sweep splices the
// whole white list onto the dead list in constant time; dead objects are destroyed a few at a
// time by later allocations, one byte destroyed per byte allocated.
//
// Torture mode (built with TT_GC_TORTURE, meant for the sanitizer build) makes the wrong moment
// happen every time: every collection step is a full collection that then leaves the roots
// marked to a varying depth, so a reference stored into an already scanned object without the
// barrier is lost at once; every few allocations (TT_GC_TORTURE_EVERY, default 64) the marking
// is finished in the middle of whatever runs; and the memory of every dead object is poisoned
// from the moment it is found dead, so any later use stops with a report at the place of use.
// Before each sweep it also proves every root: a second walk from the roots must find nothing
// the marking left white, or it names the object and its holder and stops the program.
//
// Sections: state | list primitives | construction hand-over | allocation and release |
//           marking | torture mode | collection step | object roots
#include "runtime/gc.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <typeinfo>
#include <vector>

#include <cxxabi.h>

#include "runtime/strings.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TT_POISON(p, n) ((void)(p), (void)(n))
#define TT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#ifndef TT_GC_TORTURE
#define TT_GC_TORTURE 0
#endif

// ==================== state
// Everything here is constant-initialised, so objects created while other files' statics are
// being built find a usable collector.

int gc_markbit = 1;
gc_object* gc_queued_objs;
gc_object* gc_new_objs;
gc_object* gc_marked_objs;
gc_object* gc_free_objs;
int gc_new_bytes;
int gc_alloced;
int gc_marked_bytes;
int gc_free_bytes;
std::atomic<int> gc_ext_alloced{0};
void* gc_free_list[gc_size_classes];
long long gc_heap_mallocs;

namespace {

struct gc_sentinel : gc_object {
    gc_sentinel() : gc_object(static_tag()) {}
};

alignas(gc_sentinel) unsigned char heads_storage[4][sizeof(gc_sentinel)];
bool gc_ready;

// Blocks handed out by gc_object_alloc whose gc_object constructor has not run yet.
struct Pending {
    char* block;
    int size;
};
enum { max_pending = 256 };
Pending pending[max_pending];
int pending_count;

enum { max_locals = 64 };
gc_object* locals[max_locals];
int locals_top;

enum { max_root_sets = 64 };
void (*root_sets[max_root_sets])();
int root_set_count;

void fatal(const char* what) {
    std::fprintf(stderr, "collector: %s\n", what);
    std::abort();
}

#if defined(__SANITIZE_ADDRESS__)
void show_free_lists_to_leak_checker();
#endif
// Torture mode's hooks (see below); they do nothing in an ordinary build.
void torture_on_alloc();
void poison_dead(gc_object* head);
void unpoison_body(gc_object* obj);

}  // namespace

void gc_init() {
    if (gc_ready) return;
    gc_object** heads[4] = {&gc_queued_objs, &gc_new_objs, &gc_marked_objs, &gc_free_objs};
    for (int i = 0; i < 4; ++i) *heads[i] = ::new (heads_storage[i]) gc_sentinel();
    gc_ready = true;
#if defined(__SANITIZE_ADDRESS__)
    // Exit handlers run in reverse order, so this one runs before the leak check, which the
    // sanitizer registered before the program started.
    std::atexit(show_free_lists_to_leak_checker);
#endif
}

// ==================== list primitives

namespace {

inline void unlink(gc_object* o) {
    o->prev->next = o->next;
    o->next->prev = o->prev;
}

inline void append(gc_object* head, gc_object* o) {
    o->next = head;
    o->prev = head->prev;
    head->prev->next = o;
    head->prev = o;
}

inline bool list_empty(const gc_object* head) {
    return head->next == head;
}

// Moves every object of `from` to the tail of `to` in constant time.
inline void splice_all(gc_object* from, gc_object* to) {
    if (list_empty(from)) return;
    gc_object* first = from->next;
    gc_object* last = from->prev;
    first->prev = to->prev;
    to->prev->next = first;
    last->next = to;
    to->prev = last;
    from->next = from->prev = from;
}

bool list_contains(const gc_object* head, const gc_object* o) {
    for (const gc_object* p = head->next; p != head; p = p->next)
        if (p == o) return true;
    return false;
}

}  // namespace

// ==================== construction hand-over
// The header is written when the gc_object part is constructed, not in gc_object_alloc: a
// value-initialising `new c_Foo()` zero-fills the whole block before any constructor runs,
// which would wipe a header written earlier.

namespace {

// The pending block holding `obj` (searched newest first), or -1.
int find_pending(const void* obj) {
    const char* p = static_cast<const char*>(obj);
    for (int i = pending_count - 1; i >= 0; --i)
        if (p >= pending[i].block && p < pending[i].block + pending[i].size) return i;
    return -1;
}

void remove_pending(int i) {
    for (int j = i; j + 1 < pending_count; ++j) pending[j] = pending[j + 1];
    --pending_count;
}

void adopt(gc_object* obj) {
    int i = find_pending(obj);
    if (i < 0) {  // a static or local object: outside the collector
        obj->flags = gc_static_colour;
        obj->next = obj->prev = obj;
        return;
    }
    int s = pending[i].size;
    remove_pending(i);
    obj->flags = s | gc_markbit;
    append(gc_new_objs, obj);
    gc_alloced += s;
}

}  // namespace

gc_object::gc_object() {
    adopt(this);
}
gc_object::gc_object(const gc_object&) {
    adopt(this);
}
gc_object::gc_object(static_tag) : next(this), prev(this), flags(gc_static_colour) {}

namespace {
gc_object* destroying;    // the dead object whose destructor the collector is running
const gc_object* orphan;  // an object that left the collector outside that path...
int orphan_size;          // ...and the size of its block, for operator delete
}  // namespace

// A collected object destroyed other than by the collector (its constructor threw after this
// part was built, or someone deleted it by hand) leaves its list and its counts here, while its
// header is still valid to read.
gc_object::~gc_object() {
    if (this == destroying || (flags & 3) == gc_static_colour) return;
    int s = gc_object_size(this);
    if (!gc_is_white(this) && !list_contains(gc_queued_objs, this)) gc_marked_bytes -= s;
    unlink(this);
    gc_alloced -= s;
    orphan = this;
    orphan_size = s;
}

void gc_object::mark() {}

// ==================== allocation and release

namespace {

void release_block(void* block, int s) {
    if (s < gc_small_limit) {
        void** link = static_cast<void**>(block);
        *link = gc_free_list[s / 8];
        gc_free_list[s / 8] = block;
        // The link too: a stale pointer reads it as the object's type, so it must trap.
        TT_POISON(block, s);
    } else {
        std::free(block);
    }
}

// A recycled block's link word stays poisoned (see release_block), which hides the rest of its
// free list from the leak checker at exit: every block behind the first would be reported as
// leaked. Nothing is allocated once the program is leaving, so the links can be shown then.
#if defined(__SANITIZE_ADDRESS__)
void show_free_lists_to_leak_checker() {
    for (int c = 1; c < gc_size_classes; ++c)
        for (void* block = gc_free_list[c]; block; block = *static_cast<void**>(block))
            TT_UNPOISON(block, c * 8);
}
#endif

// Runs a dead object's destructor and recycles its memory.
void destroy(gc_object* obj) {
    int s = gc_object_size(obj);
    unpoison_body(obj);
    void* block = dynamic_cast<void*>(obj);
    gc_object* outer = destroying;
    destroying = obj;
    obj->~gc_object();
    destroying = outer;
    gc_free_bytes -= s;
    release_block(block, s);
}

// Destroys dead objects worth `s` bytes, oldest first.
void pay_for(int s) {
    int target = gc_free_bytes - s;
    if (target < 0) target = 0;
    while (gc_free_bytes > target) {
        if (list_empty(gc_free_objs)) {
            gc_free_bytes = 0;
            return;
        }
        gc_object* obj = gc_free_objs->next;
        unlink(obj);
        destroy(obj);
    }
}

void* take_block(int s) {
    if (s < gc_small_limit && gc_free_list[s / 8]) {
        void* block = gc_free_list[s / 8];
        TT_UNPOISON(block, s);
        gc_free_list[s / 8] = *static_cast<void**>(block);
        return block;
    }
    ++gc_heap_mallocs;
    void* block = std::malloc(s);
    if (!block) fatal("out of memory");
    return block;
}

}  // namespace

void* gc_object_alloc(int size) {
    if (!gc_ready) gc_init();
    torture_on_alloc();
    int s = (size + 7) & ~7;
    gc_new_bytes += s;
    pay_for(s);
    void* block = take_block(s);
    if (pending_count == max_pending) fatal("too many objects under construction at once");
    pending[pending_count++] = Pending{static_cast<char*>(block), s};
    return block;
}

// A block whose construction failed: never counted as dead, so the dead-byte count stays true.
void gc_object_free(gc_object* obj) {
    gc_object::operator delete(obj);
}

void gc_object::operator delete(void* p) {
    if (!p) return;
    int i = find_pending(p);
    if (i >= 0) {  // the constructor never reached the gc_object part
        Pending b = pending[i];
        remove_pending(i);
        release_block(b.block, b.size);
        return;
    }
    // An object that left its list in ~gc_object.
    const char* block = static_cast<const char*>(p);
    const char* part = reinterpret_cast<const char*>(orphan);
    if (orphan && part >= block && part < block + orphan_size) {
        orphan = nullptr;
        release_block(p, orphan_size);
    }
}

void* gc_object::operator new(size_t size) {
    return gc_object_alloc(static_cast<int>(size));
}

// ==================== marking

void verify_visit(gc_object* obj);

void gc_enqueue(gc_object* obj) {
    if (TT_GC_TORTURE && gc_verifying) return verify_visit(obj);
    if (!obj || !gc_is_white(obj)) return;
    obj->flags ^= 1;
    unlink(obj);
    append(gc_queued_objs, obj);
}

void gc_mark_scan(gc_object* obj) {
    if (TT_GC_TORTURE && gc_verifying) return verify_visit(obj);
    if (!obj || !gc_is_white(obj)) return;
    obj->flags ^= 1;
    unlink(obj);
    append(gc_marked_objs, obj);
    gc_marked_bytes += gc_object_size(obj);
    obj->mark();
}

void gc_add_roots(void (*markRoots)()) {
    for (int i = 0; i < root_set_count; ++i)
        if (root_sets[i] == markRoots) return;
    if (root_set_count == max_root_sets) fatal("too many root sets");
    root_sets[root_set_count++] = markRoots;
}

void gc_mark() {
    for (int i = 0; i < root_set_count; ++i) root_sets[i]();
}

namespace {
void scan_first_queued() {
    gc_object* obj = gc_queued_objs->next;
    unlink(obj);
    append(gc_marked_objs, obj);
    gc_marked_bytes += gc_object_size(obj);
    obj->mark();
}
}  // namespace

void gc_mark_queued(int limit) {
    while (gc_marked_bytes < limit && !list_empty(gc_queued_objs)) scan_first_queued();
}

void gc_mark_all_queued() {
    while (!list_empty(gc_queued_objs)) scan_first_queued();
}

void gc_sweep() {
    if (!list_empty(gc_new_objs)) {
        poison_dead(gc_new_objs);
        gc_free_bytes += gc_alloced - gc_marked_bytes;
        splice_all(gc_new_objs, gc_free_objs);
    }
    gc_alloced = gc_marked_bytes;
    splice_all(gc_marked_objs, gc_new_objs);
    gc_marked_bytes = 0;
    gc_markbit ^= 1;
}

// ==================== torture mode

namespace {

#if TT_GC_TORTURE
enum { torture_default_every = 64, torture_depths = 10 };
// The part of a dead object behind the collector's header: what its class adds.
const int body_offset = static_cast<int>(sizeof(gc_object));
int torture_every;
int torture_allocs;
int torture_steps;

// Scans the grey objects breadth first, `levels` levels deep (each level ends with the object
// queued last when it began).
void scan_levels(int levels) {
    for (int level = 0; level < levels && !list_empty(gc_queued_objs); ++level) {
        gc_object* last = gc_queued_objs->prev;
        bool done = false;
        while (!done) {
            done = gc_queued_objs->next == last;
            scan_first_queued();
        }
    }
}
#endif

// Every few allocations the marking is finished wherever the program is, so objects turn black
// in the middle of an update, as incremental steps make them in a long run. Only marking:
// freeing here would take objects that the running code holds in local variables, which the
// collector may only do between events.
void torture_on_alloc() {
#if TT_GC_TORTURE
    if (torture_every == 0) {
        const char* env = std::getenv("TT_GC_TORTURE_EVERY");
        int every = env ? std::atoi(env) : 0;
        torture_every = every > 0 ? every : torture_default_every;
    }
    if (++torture_allocs < torture_every) return;
    torture_allocs = 0;
    gc_mark_all_queued();
#endif
}

// Dead objects wait in gc_free_objs until allocations pay for them; in torture mode their bodies
// are poisoned meanwhile, so a reference the collector did not see traps at its first use.
void poison_dead(gc_object* head) {
#if TT_GC_TORTURE
    for (gc_object* p = head->next; p != head; p = p->next)
        TT_POISON(reinterpret_cast<char*>(p) + body_offset, gc_object_size(p) - body_offset);
#else
    (void)head;
#endif
}

void unpoison_body(gc_object* obj) {
#if TT_GC_TORTURE
    TT_UNPOISON(reinterpret_cast<char*>(obj) + body_offset, gc_object_size(obj) - body_offset);
#else
    (void)obj;
#endif
}

}  // namespace

// The proof walk: from the roots (and the locals stack) through every mark(), with the colour
// test switched off. Anything it reaches must be marked; a white one was stored where the
// collector had already looked, without the barrier, and the sweep would free it in use.
bool gc_verifying;

#if TT_GC_TORTURE
namespace {
enum { verified_bit = 4 };  // sizes are multiples of 8: bit 2 of flags is free
std::vector<gc_object*> verify_stack;
std::vector<gc_object*> verified;
gc_object* verify_holder;

std::string type_name(const gc_object* obj) {
    const char* raw = typeid(*obj).name();
    int status = 0;
    char* nice = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && nice ? nice : raw;
    std::free(nice);
    return name;
}

void verify_roots() {
    gc_verifying = true;
    verify_holder = nullptr;
    gc_mark();
    for (int i = 0; i < locals_top; ++i) verify_visit(locals[i]);
    while (!verify_stack.empty()) {
        verify_holder = verify_stack.back();
        verify_stack.pop_back();
        verify_holder->mark();
    }
    gc_verifying = false;
    for (gc_object* obj : verified) obj->flags &= ~verified_bit;
    verified.clear();
}
}  // namespace

void verify_visit(gc_object* obj) {
    if (!obj || (obj->flags & 3) == gc_static_colour || (obj->flags & verified_bit)) return;
    if ((obj->flags & 3) == gc_markbit) {
        std::fprintf(stderr,
                     "collector torture: a %s reached from %s was never marked (stored without "
                     "gc_assign after its holder was scanned); the sweep would free it in use\n",
                     type_name(obj).c_str(), verify_holder ? type_name(verify_holder).c_str() : "a root");
        std::abort();
    }
    obj->flags |= verified_bit;
    verified.push_back(obj);
    verify_stack.push_back(obj);
}
#else
void verify_visit(gc_object*) {}
#endif

bool gc_torture_mode() {
    return TT_GC_TORTURE != 0;
}

// ==================== collection step

void gc_ext_malloced(int bytes) {
    gc_ext_alloced.fetch_add(bytes);
}

void gc_push_local(gc_object* obj) {
    if (locals_top == max_locals) fatal("locals stack overflow");
    locals[locals_top++] = obj;
}

void gc_collect_full() {
    if (!gc_ready) gc_init();
    int ext = gc_ext_alloced.load();
    gc_ext_alloced.fetch_sub(ext);
    for (int i = 0; i < locals_top; ++i) gc_mark_scan(locals[i]);
    // The roots were enqueued when the last cycle began; enqueueing them again costs nothing
    // for those already marked and keeps a global that was set without the barrier alive.
    gc_mark();
    gc_mark_all_queued();
#if TT_GC_TORTURE
    verify_roots();
#endif
    gc_sweep();
    gc_mark();
    gc_new_bytes = 0;
}

void gc_collect() {
    if (!gc_ready) gc_init();
    locals_top = 0;
#if TT_GC_TORTURE
    // Every step collects in full, then scans the roots to a depth that changes step by step:
    // whatever is black when the next event stores into it must be stored through the barrier.
    gc_collect_full();
    scan_levels(torture_steps++ % torture_depths);
    return;
#endif
    long long pressure = static_cast<long long>(gc_ext_alloced.load()) + gc_new_bytes;
    if (pressure <= gc_full_threshold) {
        long long older = static_cast<long long>(gc_alloced) - gc_new_bytes;
        long long budget = gc_new_bytes + older * gc_new_bytes / gc_full_threshold;
        gc_mark_queued(static_cast<int>(budget));
        return;
    }
    gc_collect_full();
}

// ==================== object roots

bool Object::Equals(Object* obj) {
    return obj == this;
}
// Orders by address. The sign of the difference, not the difference itself: 64-bit addresses
// can differ by more than an int holds, and a truncated difference could even read as "equal".
int Object::Compare(Object* obj) {
    std::uintptr_t a = reinterpret_cast<std::uintptr_t>(this);
    std::uintptr_t b = reinterpret_cast<std::uintptr_t>(obj);
    return a < b ? -1 : (a > b ? 1 : 0);
}
String Object::debug() {
    return String("+Object\n");
}

gc_interface::~gc_interface() {}
