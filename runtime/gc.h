// Collected objects and the incremental mark-and-sweep collector.
// Depends on: nothing but the C++ standard library (String is only forward-declared here;
// runtime/strings.h defines it together with Array<T>).
//
// Every object of the game and the framework is created with plain `new c_Foo` (the class
// operator new goes through gc_object_alloc) and is never deleted by hand. References between
// objects are stored with gc_assign (the write barrier) and each class's mark() enqueues its
// object fields with gc_mark_q. The host runs one gc_collect() step after each event it
// delivers; dead objects are destroyed lazily, paid for by later allocations.
//
// Sections: object roots | collector state | allocation and marking | barrier templates
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

class String;

// ==================== object roots

// Root of every collected object. The header (list links, size and colour) is written by the
// collector when the object is constructed; no class touches it.
struct gc_object {
    gc_object* next;
    gc_object* prev;
    int flags;  // allocation size in bytes (multiple of 8) | colour in the low 2 bits

    gc_object();
    gc_object(const gc_object&);
    gc_object& operator=(const gc_object&) { return *this; }
    virtual ~gc_object();
    // Enqueues the object's own object fields (gc_mark_q). Default: no fields.
    virtual void mark();

    static void* operator new(size_t size);
    static void operator delete(void* p);

    // Statics (list heads, the shared empty arrays) are built through this constructor: colour 3,
    // linked to themselves, never moved, counted or freed.
    struct static_tag {};
    explicit gc_object(static_tag);
};

// Root of the game language's classes.
class Object : public gc_object {
   public:
    virtual bool Equals(Object* obj);  // same object
    virtual int Compare(Object* obj);  // order of the addresses: -1, 0 or 1
    virtual String debug();            // "+Object\n"
};

// What game-language exceptions are thrown as; the host catches it around every delegate call.
class ThrowableObject : public Object {};

// Root of interface types; a reference to one is turned into its gc_object before marking.
struct gc_interface {
    virtual ~gc_interface();
};

// ==================== collector state

// Colour of unmarked (white) objects this cycle; flips at every full collection.
extern int gc_markbit;
// Colour of statics: never equal to gc_markbit, so never queued, moved or freed.
enum { gc_static_colour = 3 };
// Collections start when new plus outside allocation exceeds this many bytes.
enum { gc_full_threshold = 8 * 1024 * 1024 };

// List heads (sentinels). queued = grey, new = white, marked = black, free = dead, waiting.
extern gc_object* gc_queued_objs;
extern gc_object* gc_new_objs;
extern gc_object* gc_marked_objs;
extern gc_object* gc_free_objs;

// Byte counters (32-bit signed, as the thresholds are).
extern int gc_new_bytes;     // allocated since the last full collection
extern int gc_alloced;       // everything allocated and not yet found dead
extern int gc_marked_bytes;  // marked in the current cycle
extern int gc_free_bytes;    // held by dead objects waiting in gc_free_objs
// Outside memory held on behalf of collected objects (pixels, samples, file data); any thread.
extern std::atomic<int> gc_ext_alloced;

// Recycled blocks per size class: class i holds blocks of 8*i bytes (8..56), linked through the
// block's first word.
enum { gc_size_classes = 8, gc_small_limit = 64 };
extern void* gc_free_list[gc_size_classes];

// Diagnostics for benchmarks and tests: how often the collector went to the heap.
extern long long gc_heap_mallocs;

// ==================== allocation and marking

// Sets up the list heads; runs on first use, so calling it is only needed for clarity.
void gc_init();

// A block of `size` bytes for a new object (constructed by the caller in place).
void* gc_object_alloc(int size);
// Returns the block of an object whose construction failed.
void gc_object_free(gc_object* obj);

// Colour test and the three marking primitives, on the object itself.
// True while torture mode walks the heap a second time to prove that marking found every object
// the roots reach; every marking call then reaches the collector, whatever the colour. Always
// false in an ordinary build.
extern bool gc_verifying;
inline bool gc_is_white(const gc_object* obj) {
#if TT_GC_TORTURE
    if (gc_verifying) return true;
#endif
    return (obj->flags & 3) == gc_markbit;
}
void gc_enqueue(gc_object* obj);    // white -> grey (tail of gc_queued_objs)
void gc_mark_scan(gc_object* obj);  // white -> black at once, then obj->mark()

// Registers a function that enqueues (gc_mark_q) a module's object globals.
void gc_add_roots(void (*markRoots)());
// Enqueues all registered roots.
void gc_mark();
// Scans grey objects until gc_marked_bytes reaches `limit`.
void gc_mark_queued(int limit);
// Scans grey objects until none is left.
void gc_mark_all_queued();
// Declares everything still white dead (an O(1) splice) and starts a new cycle.
void gc_sweep();

// Outside memory held for a collected object (atomic; any thread).
void gc_ext_malloced(int bytes);

// One collection step: incremental marking in proportion to new allocation, or a full
// collection once more than 8 MiB was allocated (inside or outside) since the last one.
void gc_collect();
// A full collection now, whatever was allocated (tests, shutdown checks).
void gc_collect_full();

// True in a torture build (TT_GC_TORTURE): every step collects in full and dead objects' memory
// is poisoned. Tests of the collector's own pacing skip themselves there.
bool gc_torture_mode();

// The locals stack: references held only in local variables that must survive a collection.
void gc_push_local(gc_object* obj);

// Static objects (colour 3) are never collected; heap objects report their block size.
inline int gc_object_size(const gc_object* obj) {
    return obj->flags & ~7;
}

// ==================== barrier templates

template <class T>
struct gc_identity {
    typedef T type;
};

// The gc_object behind a reference to a collected class or an interface.
template <class T>
inline gc_object* gc_object_of(T* p) {
    if constexpr (std::is_base_of<gc_object, T>::value) {
        return static_cast<gc_object*>(const_cast<typename std::remove_cv<T>::type*>(p));
    } else {
        return p ? dynamic_cast<gc_object*>(const_cast<typename std::remove_cv<T>::type*>(p)) : nullptr;
    }
}

// Enqueue: a non-null white object becomes grey.
template <class T>
inline void gc_mark_q(T* obj) {
    gc_object* o = gc_object_of(obj);
    if (o && gc_is_white(o)) gc_enqueue(o);
}

// Mark-and-scan for roots held outside any object (the host's delegate).
template <class T>
inline void gc_mark_scan(T* obj) {
    gc_object* o = gc_object_of(obj);
    if (o && gc_is_white(o)) gc_mark_scan(o);
}

// The write barrier: every store of an object reference into a field, a global or an object
// array goes through here, so an object stored into an already scanned one is still found.
template <class T>
inline T* gc_assign(T*& field, typename gc_identity<T>::type* value) {
    gc_mark_q(value);
    field = value;
    return value;
}
