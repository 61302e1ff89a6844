// String (immutable 16-bit text, reference-counted) and Array<T> (fixed-length, collected).
// Depends on: runtime/gc.h (Array storage is a collected object), the C standard library.
//
// Sections: String | CString | Array | array barrier and marking
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "runtime/gc.h"

typedef unsigned short Char;  // one 16-bit code unit

template <class T>
class Array;
template <class C>
class CString;

// ==================== String

class String {
   public:
    // Header of the shared text; the code units follow it directly.
    struct Rep {
        int refs;
        int length;
        Char* data() { return reinterpret_cast<Char*>(this + 1); }
        const Char* data() const { return reinterpret_cast<const Char*>(this + 1); }
        void retain() { ++refs; }
        void release();
        static Rep* alloc(int length);  // refs = 1, units uninitialised
    };

    String();
    String(const char* s);         // one unit per byte (0x80..0xFF become U+0080..U+00FF)
    String(const char* s, int n);  // the same for n bytes
    String(const Char* p, int n);
    String(const wchar_t* p, int n);  // each wide character's low 16 bits
    explicit String(int n);           // "%i"
    explicit String(float f);         // "%.17lg", ".0" added when neither "." nor "e" shows
    static String FromChar(int ch);
    static String FromUtf8(const char* s);            // strict UTF-8, else byte for byte
    static String FromUtf8(const char* s, size_t n);  // the same for n bytes
    static String Load(FILE* f);                      // a text file's remaining content

    String(const String& s) : rep_(s.rep_) { rep_->retain(); }
    String(String&& s) noexcept : rep_(s.rep_) {
        s.rep_ = EmptyRep();
        s.rep_->retain();
    }
    String& operator=(const String& s);
    String& operator=(String&& s) noexcept;
    ~String() { rep_->release(); }

    int Length() const { return rep_->length; }
    int operator[](int i) const { return rep_->data()[i]; }
    const Char* Data() const { return rep_->data(); }

    String operator+(const String& b) const;
    String& operator+=(const String& b);
    bool operator==(const String& b) const;
    bool operator!=(const String& b) const { return !(*this == b); }
    bool operator<(const String& b) const { return Compare(b) < 0; }
    int Compare(const String& b) const;  // unit by unit, then by length

    int Find(const String& sub, int start = 0) const;
    int FindLast(const String& sub) const;
    bool StartsWith(const String& s) const;
    bool EndsWith(const String& s) const;
    bool Contains(const String& s) const { return Find(s) != -1; }

    String Slice(int from) const { return Slice(from, Length()); }
    String Slice(int from, int to) const;
    Array<String> Split(const String& sep) const;
    String Join(Array<String> parts) const;
    String Replace(const String& find, const String& repl) const;

    int ToInt() const;      // atoi of the first 63 units' low bytes
    float ToFloat() const;  // atof of the same
    std::string ToUtf8() const;
    std::string ToNarrow() const;  // each unit's low 8 bits
    template <class C>
    CString<C> ToCString() const;

    // The one shared empty text (static, never freed).
    static Rep* EmptyRep();
    const Rep* GetRep() const { return rep_; }
    // Heap Reps created so far (benchmarks check that sharing allocates nothing).
    static long long AllocCount();

   private:
    explicit String(Rep* rep) : rep_(rep) {}
    Rep* rep_;
};

String operator+(const char* a, const String& b);

// ==================== CString

// Narrow NUL-terminated copy for platform calls: a counted heap block, each unit's low 8 bits.
template <class C>
class CString {
   public:
    explicit CString(const String& s) {
        int n = s.Length();
        block_ = static_cast<Block*>(std::malloc(sizeof(Block) + (n + 1) * sizeof(C)));
        block_->refs = 1;
        C* out = block_->data();
        for (int i = 0; i < n; ++i) out[i] = static_cast<C>(s[i] & 0xff);
        out[n] = 0;
    }
    CString(const CString& o) : block_(o.block_) { ++block_->refs; }
    CString& operator=(const CString& o) {
        ++o.block_->refs;
        drop();
        block_ = o.block_;
        return *this;
    }
    ~CString() { drop(); }
    operator const C*() const { return block_->data(); }
    const C* c_str() const { return block_->data(); }

   private:
    struct Block {
        int refs;
        int pad;
        C* data() { return reinterpret_cast<C*>(this + 1); }
    };
    void drop() {
        if (--block_->refs == 0) std::free(block_);
    }
    Block* block_;
};

template <class C>
CString<C> String::ToCString() const {
    return CString<C>(*this);
}

// ==================== Array

namespace gc_detail {
template <class T>
struct is_array_handle : std::false_type {};
template <class T>
struct is_array_handle<Array<T>> : std::true_type {};

// Mark-and-scan one element of an object array (nothing for plain values and strings).
template <class T>
inline void mark_element(const T& e) {
    if constexpr (std::is_pointer<T>::value) {
        gc_mark_scan(e);
    } else if constexpr (is_array_handle<T>::value) {
        gc_mark_scan(static_cast<gc_object*>(e.GetRep()));
    }
}
template <class T>
constexpr bool has_object_elements() {
    return std::is_pointer<T>::value || is_array_handle<T>::value;
}
}  // namespace gc_detail

// Fixed-length array whose storage is a collected object. Length 0 never allocates: all empty
// arrays of one element type share one static storage object.
template <class T>
class Array {
   public:
    struct Rep : public gc_object {
        int length;
        T* data() { return reinterpret_cast<T*>(this + 1); }

        Rep() : gc_object(static_tag()), length(0) {}  // the shared empty array
        explicit Rep(int n) : length(n) {
            T* p = data();
            for (int i = 0; i < n; ++i) new (p + i) T();
        }
        ~Rep() override {
            T* p = data();
            for (int i = 0; i < length; ++i) p[i].~T();
        }
        void mark() override {
            if constexpr (gc_detail::has_object_elements<T>()) {
                T* p = data();
                for (int i = 0; i < length; ++i) gc_detail::mark_element(p[i]);
            }
        }
        static void* operator new(size_t size, int n) {
            return gc_object_alloc(static_cast<int>(size + sizeof(T) * n));
        }
        static void operator delete(void* p, int) { gc_object::operator delete(p); }
        static void operator delete(void* p) { gc_object::operator delete(p); }
        static Rep empty;
    };
    static_assert(alignof(T) <= 8, "array elements must fit the collector's 8-byte alignment");

    Array() : rep_(&Rep::empty) {}
    explicit Array(int n) : rep_(n > 0 ? new (n) Rep(n) : &Rep::empty) {}
    Array(const T* src, int n) : Array(n) {
        for (int i = 0; i < n; ++i) rep_->data()[i] = src[i];
    }

    int Length() const { return rep_->length; }
    T& operator[](int i) const { return rep_->data()[i]; }
    T* Data() const { return rep_->data(); }
    bool operator==(const Array& o) const { return rep_ == o.rep_; }
    bool operator!=(const Array& o) const { return rep_ != o.rep_; }

    Rep* GetRep() const { return rep_; }
    static Rep* EmptyRep() { return &Rep::empty; }

   private:
    Rep* rep_;
};

template <class T>
typename Array<T>::Rep Array<T>::Rep::empty;

// ==================== array barrier and marking

// Enqueue an array's storage (the shared empty storage is static and ignored).
template <class T>
inline void gc_mark_q(const Array<T>& arr) {
    gc_object* o = arr.GetRep();
    if (gc_is_white(o)) gc_enqueue(o);
}

template <class T>
inline void gc_mark_scan(const Array<T>& arr) {
    gc_mark_scan(static_cast<gc_object*>(arr.GetRep()));
}

// The write barrier for array fields, globals and array elements of array type.
template <class T>
inline void gc_assign(Array<T>& field, const Array<T>& value) {
    gc_mark_q(value);
    field = value;
}

// Runs of String slots (array storage, stacks).
void t_create(int n, String* p);
void t_create(int n, String* p, const String* src);
void t_destroy(int n, String* p);
