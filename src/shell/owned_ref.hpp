#pragma once
// One GLib reference held by a C++ object (a class's member, a struct handed through a callback's
// data), where g_autoptr cannot go: it drops a local variable's reference at the end of its scope,
// not an object's at the end of the object's life.
#include <glib-object.h>

#include <memory>

namespace fennmoor::shell {

template <auto Unref>
struct Unreffing {
    template <class T>
    void operator()(T* ref) const {
        Unref(ref);
    }
};

// Drops its reference with g_object_unref, or with `Unref` for a boxed type that has its own.
template <class T, auto Unref = g_object_unref>
using OwnedRef = std::unique_ptr<T, Unreffing<Unref>>;

}  // namespace fennmoor::shell
