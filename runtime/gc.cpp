// The incremental mark-and-sweep collector behind every game and framework object.
// Depends on: runtime/gc.h, runtime/strings.h (Object::debug), the C standard library.
//
// Objects live on one of four circular lists with sentinel heads: white (new), grey (queued),
// black (marked) and dead (free). Marking moves objects between lists; the sweep splices the
// whole white list onto the dead list in constant time; dead objects are destroyed a few at a
// time by later allocations, one byte destroyed per byte allocated.
//
// Sections: state | list primitives | construction hand-over | allocation and release |
//           marking | collection step | object roots
#include "runtime/gc.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "runtime/strings.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TT_POISON(p, n) ((void)(p), (void)(n))
#define TT_UNPOISON(p, n) ((void)(p), (void)(n))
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

}  // namespace

void gc_init() {
    if (gc_ready) return;
    gc_object** heads[4] = {&gc_queued_objs, &gc_new_objs, &gc_marked_objs, &gc_free_objs};
    for (int i = 0; i < 4; ++i) *heads[i] = ::new (heads_storage[i]) gc_sentinel();
    gc_ready = true;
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
        TT_POISON(static_cast<char*>(block) + sizeof(void*), s - sizeof(void*));
    } else {
        std::free(block);
    }
}

// Runs a dead object's destructor and recycles its memory.
void destroy(gc_object* obj) {
    int s = gc_object_size(obj);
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

void gc_enqueue(gc_object* obj) {
    if (!obj || !gc_is_white(obj)) return;
    obj->flags ^= 1;
    unlink(obj);
    append(gc_queued_objs, obj);
}

void gc_mark_scan(gc_object* obj) {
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
        gc_free_bytes += gc_alloced - gc_marked_bytes;
        splice_all(gc_new_objs, gc_free_objs);
    }
    gc_alloced = gc_marked_bytes;
    splice_all(gc_marked_objs, gc_new_objs);
    gc_marked_bytes = 0;
    gc_markbit ^= 1;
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
    gc_sweep();
    gc_mark();
    gc_new_bytes = 0;
}

void gc_collect() {
    if (!gc_ready) gc_init();
    locals_top = 0;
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
