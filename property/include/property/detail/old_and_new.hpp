#pragma once

// The write to a property while an observer of old and new values is connected:
// OldAndNew<T, PerThread>::write, which WriteRoutes takes for Route::WithBefore.
//
// Invariants (the reasons are in docs/internals.md, "old_and_new.hpp"):
// - Each write keeps its own copy of the value before it, local to the write, so that the writes
//   made while it is announced keep theirs; the announcement's frame points to it (`before`).
// - A class-type copy is made in the thread's spare copy where there is one, so that a value of
//   the same size is copied without allocating; the copy of a write that is over becomes the
//   spare one.
// - An atomic step's value before is the value it replaced (its store returns it), not the one
//   read ahead of it.

#include <memory>
#include <type_traits>
#include <utility>

#include "property/detail/announcement.hpp"
#include "property/detail/entries.hpp"
#include "property/detail/observer_list.hpp"
#include "property/detail/traits.hpp"

namespace property::detail {

template <class T, bool PerThread>
struct OldAndNew {
    using List = ObserverList<T, PerThread>;
    using Announcing = Announcement<T, PerThread>;

    /// The write while an observer of old and new values is connected: the value before is
    /// copied first, each write into a copy of its own (so that the writes made while it is
    /// announced keep theirs), and announced with the new one.
    template <class Store, class Read>
    static void write(List& l, Store& store, Read& read) {
        if constexpr (std::is_class_v<T>) {
            std::unique_ptr<T> before = copyOf(read());
            store();
            const bool changed = !same(*before, read());
            Announcing::announce(l, read(), needOf(changed), before.get());
            if (spareCopy() == nullptr) {
                spareCopy() = std::move(before);  // the next copy reuses its room
            }
        } else {
            T before = read();
            if constexpr (std::is_same_v<decltype(store()), T>) {
                before = store();  // an atomic step: the value it replaced is the value before
            } else {
                store();
            }
            const T now = read();
            Announcing::announce(l, now, needOf(!(before == now)), &before);
        }
    }

private:
    static bool same(const T& a, const T& b) {
        if constexpr (is_equality_comparable<T>::value) {
            return static_cast<bool>(a == b);
        } else {
            static_cast<void>(a);
            static_cast<void>(b);
            return false;
        }
    }

    /// This thread's spare copy of a class-type value, whose room the next copy of a value
    /// before a write reuses, so that a string of the same size is copied without allocating.
    static std::unique_ptr<T>& spareCopy() noexcept {
        thread_local std::unique_ptr<T> spare;
        return spare;
    }

    /// A copy of `v`, made in the spare copy where there is one. May throw what copying `T`
    /// throws, or std::bad_alloc.
    static std::unique_ptr<T> copyOf(const T& v) {
        std::unique_ptr<T> copy = std::move(spareCopy());
        if (copy != nullptr) {
            *copy = v;
        } else {
            copy = std::make_unique<T>(v);
        }
        return copy;
    }
};

}  // namespace property::detail
