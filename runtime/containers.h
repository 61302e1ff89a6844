// The framework's growable stacks and its ordered map (a red-black tree keyed by int).
// Depends on: runtime/strings.h (String, Array), runtime/gc.h (collected objects, barrier).
//
// The element types come from other modules (display modes, async event sources), so the
// containers are templates over the element type and the concrete names below only fix it;
// nothing is instantiated until a module that knows the element class uses it.
//   c_Stack  = stack of c_DisplayMode*      c_Stack2 / c_StringStack = stack of String
//   c_Stack3 = stack of c_IAsyncEventSource*
//   c_Map / c_IntMap with nodes c_Node      = int -> c_DisplayMode*
//
// Sections: element stores | stacks | map nodes | maps | concrete names
#pragma once

#include "runtime/gc.h"
#include "runtime/strings.h"

class c_DisplayMode;
class c_IAsyncEventSource;

// ==================== element stores

namespace gc_detail {
// Stores a value into a collected slot: object references and arrays through the barrier.
template <class T>
inline void store(T& slot, const T& value) {
    if constexpr (std::is_pointer<T>::value || is_array_handle<T>::value) {
        gc_assign(slot, value);
    } else {
        slot = value;
    }
}

template <class T>
inline void mark_value(const T& v) {
    if constexpr (std::is_pointer<T>::value || is_array_handle<T>::value) gc_mark_q(v);
}
}  // namespace gc_detail

// ==================== stacks

// A growable stack: m_data's length is the capacity, m_length the elements in use.
template <class T, class Self>
class c_StackOf : public Object {
   public:
    Array<T> m_data;
    int m_length = 0;

    Self* m_new() { return self(); }
    // A stack holding a fresh copy of `data`.
    Self* m_new2(Array<T> data) {
        gc_assign(m_data, copy_of(data, data.Length(), data.Length()));
        m_length = data.Length();
        return self();
    }

    void p_Push(T value) {
        if (m_length == m_data.Length()) grow_to((m_length + 5) * 2);
        gc_detail::store(m_data[m_length], value);
        ++m_length;
    }
    void p_Push2(Array<T> values, int offset, int count) {
        for (int i = 0; i < count; ++i) p_Push(values[offset + i]);
    }
    void p_Push3(Array<T> values, int offset) { p_Push2(values, offset, values.Length() - offset); }

    // Exactly the elements in use, in push order (the shared empty array when there are none).
    Array<T> p_ToArray() { return copy_of(m_data, m_length, m_length); }

    // Sets the length: shrinking empties the freed slots, growing past the capacity reallocates.
    void p_Length(int newLength) {
        if (newLength < m_length) {
            for (int i = newLength; i < m_length; ++i) m_data[i] = T();
        } else if (newLength > m_data.Length()) {
            int capacity = m_length * 2 + 10;
            grow_to(capacity > newLength ? capacity : newLength);
        }
        m_length = newLength;
    }
    int p_Length2() { return m_length; }
    T p_Get(int index) { return m_data[index]; }

    void mark() override { gc_mark_q(m_data); }

   private:
    Self* self() { return static_cast<Self*>(this); }

    static Array<T> copy_of(const Array<T>& src, int count, int capacity) {
        Array<T> out(capacity);
        for (int i = 0; i < count; ++i) gc_detail::store(out[i], src[i]);
        return out;
    }
    void grow_to(int capacity) { gc_assign(m_data, copy_of(m_data, m_length, capacity)); }
};

// ==================== map nodes

// A red-black tree node: m_color -1 is red, 1 black.
template <class V, class Self>
class c_NodeOf : public Object {
   public:
    int m_key = 0;
    Self* m_right = nullptr;
    Self* m_left = nullptr;
    V m_value = V();
    int m_color = 0;
    Self* m_parent = nullptr;

    Self* m_new(int key, V value, int color, Self* parent) {
        m_key = key;
        gc_detail::store(m_value, value);
        m_color = color;
        gc_assign(m_parent, parent);
        return static_cast<Self*>(this);
    }
    Self* m_new2() { return static_cast<Self*>(this); }

    void mark() override {
        gc_mark_q(m_right);
        gc_mark_q(m_left);
        gc_detail::mark_value(m_value);
        gc_mark_q(m_parent);
    }
};

enum { tt_red = -1, tt_black = 1 };

// ==================== maps

// An ordered map from int keys to V; subclasses choose the order with p_Compare.
template <class V, class Node, class Self>
class c_MapOf : public Object {
   public:
    Node* m_root = nullptr;

    Self* m_new() { return static_cast<Self*>(this); }
    virtual int p_Compare(int a, int b) = 0;

    Node* p_FindNode(int key) {
        Node* node = m_root;
        while (node) {
            int c = p_Compare(key, node->m_key);
            if (c > 0) {
                node = node->m_right;
            } else if (c < 0) {
                node = node->m_left;
            } else {
                return node;
            }
        }
        return nullptr;
    }
    bool p_Contains(int key) { return p_FindNode(key) != nullptr; }

    // Adds or replaces; true when the key was new.
    bool p_Set(int key, V value) {
        Node* node = m_root;
        Node* parent = nullptr;
        int c = 0;
        while (node) {
            parent = node;
            c = p_Compare(key, node->m_key);
            if (c > 0) {
                node = node->m_right;
            } else if (c < 0) {
                node = node->m_left;
            } else {
                gc_detail::store(node->m_value, value);
                return false;
            }
        }
        node = (new Node)->m_new(key, value, tt_red, parent);
        if (!parent) {
            gc_assign(m_root, node);
            return true;
        }
        if (c > 0) {
            gc_assign(parent->m_right, node);
        } else {
            gc_assign(parent->m_left, node);
        }
        p_InsertFixup(node);
        return true;
    }
    bool p_Insert(int key, V value) { return p_Set(key, value); }

    void p_RotateLeft(Node* n) {
        Node* r = n->m_right;
        gc_assign(n->m_right, r->m_left);
        if (r->m_left) gc_assign(r->m_left->m_parent, n);
        gc_assign(r->m_parent, n->m_parent);
        replace_child(n, r);
        gc_assign(r->m_left, n);
        gc_assign(n->m_parent, r);
    }
    void p_RotateRight(Node* n) {
        Node* l = n->m_left;
        gc_assign(n->m_left, l->m_right);
        if (l->m_right) gc_assign(l->m_right->m_parent, n);
        gc_assign(l->m_parent, n->m_parent);
        replace_child(n, l);
        gc_assign(l->m_right, n);
        gc_assign(n->m_parent, l);
    }

    void p_InsertFixup(Node* n) {
        while (n->m_parent && n->m_parent->m_color == tt_red && n->m_parent->m_parent) {
            Node* g = n->m_parent->m_parent;
            if (n->m_parent == g->m_left) {
                Node* u = g->m_right;
                if (u && u->m_color == tt_red) {
                    recolour_up(n->m_parent, u, g);
                    n = g;
                    continue;
                }
                if (n == n->m_parent->m_right) {
                    n = n->m_parent;
                    p_RotateLeft(n);
                }
                n->m_parent->m_color = tt_black;
                n->m_parent->m_parent->m_color = tt_red;
                p_RotateRight(n->m_parent->m_parent);
            } else {
                Node* u = g->m_left;
                if (u && u->m_color == tt_red) {
                    recolour_up(n->m_parent, u, g);
                    n = g;
                    continue;
                }
                if (n == n->m_parent->m_left) {
                    n = n->m_parent;
                    p_RotateRight(n);
                }
                n->m_parent->m_color = tt_black;
                n->m_parent->m_parent->m_color = tt_red;
                p_RotateLeft(n->m_parent->m_parent);
            }
        }
        m_root->m_color = tt_black;
    }

    void mark() override { gc_mark_q(m_root); }

   private:
    // `child` takes `n`'s place under n's former parent (or as the root).
    void replace_child(Node* n, Node* child) {
        Node* p = child->m_parent;
        if (!p) {
            gc_assign(m_root, child);
        } else if (n == p->m_left) {
            gc_assign(p->m_left, child);
        } else {
            gc_assign(p->m_right, child);
        }
    }
    static void recolour_up(Node* parent, Node* uncle, Node* grand) {
        parent->m_color = tt_black;
        uncle->m_color = tt_black;
        grand->m_color = tt_red;
    }
};

// Orders int keys; a comparison, not a subtraction, so keys far apart never wrap.
template <class Base>
class c_IntMapOf : public Base {
   public:
    int p_Compare(int a, int b) override { return a < b ? -1 : (a > b ? 1 : 0); }
};

// ==================== concrete names

class c_Stack : public c_StackOf<c_DisplayMode*, c_Stack> {};
class c_Stack3 : public c_StackOf<c_IAsyncEventSource*, c_Stack3> {};

// A stack of strings; its pushes carry their own names.
class c_Stack2 : public c_StackOf<String, c_Stack2> {
   public:
    void p_Push4(String value) { p_Push(value); }
    void p_Push5(Array<String> values, int offset, int count) { p_Push2(values, offset, count); }
    void p_Push6(Array<String> values, int offset) { p_Push3(values, offset); }
};

class c_StringStack : public c_Stack2 {
   public:
    c_StringStack* m_new() {
        c_Stack2::m_new();
        return this;
    }
    c_StringStack* m_new(Array<String> data) {
        c_Stack2::m_new2(data);
        return this;
    }
    // The elements joined exactly as String::Join.
    String p_Join(String separator);
};

class c_Node : public c_NodeOf<c_DisplayMode*, c_Node> {};
class c_Map : public c_MapOf<c_DisplayMode*, c_Node, c_Map> {};
class c_IntMap : public c_IntMapOf<c_Map> {
   public:
    c_IntMap* m_new() {
        c_Map::m_new();
        return this;
    }
};
