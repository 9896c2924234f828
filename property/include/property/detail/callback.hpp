#pragma once

// The small-buffer callable an observer list keeps for each observer: detail::Callback<T>, any
// callable taking `const T&`, called with one indirect call, never empty.
//
// Invariants (the reasons are in docs/internals.md, "callback.hpp"):
// - A trivially copyable callable of up to three pointers is kept inside; moving a Callback then
//   copies its bytes, and it needs no clean-up.
// - Any other callable is kept on the heap, in a CallableBox: moving a Callback never runs code
//   of the callable's, and never moves it.
// - release() hands the heap-kept callable over, to be destroyed later with CallableBox::dispose,
//   or in a chain of such boxes with CallableBox::bury; the Callback must not be called
//   afterwards.
// - Moves are noexcept; a Callback is not copied. Making one throws only what constructing the
//   callable or allocating its box throws, and then nothing is made.

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "property/detail/config.hpp"

namespace property::detail {

/// A callable an observer list keeps on the heap: how to destroy it, and a link for the chain of
/// those that the list has let go of and destroys once its bookkeeping is done (an
/// announcement's `graves`, thread_policy.hpp).
struct CallableBox {
    void (*destroy)(CallableBox*) noexcept;
    CallableBox* next = nullptr;

    /// Destroys `b`'s callable and frees it; does nothing for null.
    static void dispose(CallableBox* b) noexcept {
        if (b != nullptr) {
            b->destroy(b);
        }
    }

    /// Destroys the callables of the chain that starts at `gone`, which an observer list has let
    /// go of: the one place where the list destroys them, the last thing each caller does, once
    /// the list's bookkeeping is done. Reads only the chain: each callable's destruction may end,
    /// make or move connections of that list, and free it.
    static void bury(CallableBox* gone) noexcept {
        while (gone != nullptr) {
            CallableBox* const next = gone->next;
            dispose(gone);
            gone = next;
        }
    }
};

/// An observer as a list entry holds it: any callable taking `const T&`, called with one
/// indirect call (no test for emptiness: it is never empty). A trivially copyable callable of up
/// to three pointers (a function pointer, a lambda capturing references) is kept inside: moving
/// it copies its bytes, and it needs no clean-up. Any other is kept on the heap, so that moving
/// an entry never runs code of the callable's (a scoped connection it owns stays where it is),
/// and the list can take it out of an entry (release) and destroy it later, once its own
/// bookkeeping is done. The indirect call takes the value first, where the callable wants it:
/// calling a function pointer is then one jump, with no argument to move.
template <class T>
class Callback {
    union Storage {
        void* heap;
        alignas(void*) unsigned char local[3 * sizeof(void*)];
    };
    static constexpr std::size_t room = sizeof(Storage);
    static constexpr std::size_t alignment = alignof(Storage);
    template <class D>
    static constexpr bool inside = sizeof(D) <= room &&
                                   alignof(D) <= alignment&& std::is_trivially_copyable_v<D>;
    using Invoke = void (*)(const T&, Storage&);

    template <class D>
    struct Held : CallableBox {
        template <class F>
        Held(std::in_place_t /*tag*/, F&& f)
            : CallableBox{&destroyFn}, callable(std::forward<F>(f)) {}
        static void destroyFn(CallableBox* b) noexcept { delete static_cast<Held*>(b); }
        D callable;
    };

    template <class D>
    static D& target(Storage& s) noexcept {
        if constexpr (inside<D>) {
            return *std::launder(reinterpret_cast<D*>(s.local));
        } else {
            return *static_cast<D*>(s.heap);
        }
    }
    template <class D>
    static void invokeFn(const T& v, Storage& s) {
        static_cast<void>(std::invoke(target<D>(s), v));
    }

public:
    template <class F, class D = std::decay_t<F>,
              std::enable_if_t<!std::is_same_v<D, Callback>, int> = 0>
    explicit Callback(F&& f) : invoke(&invokeFn<D>) {
        if constexpr (inside<D>) {
            ::new (static_cast<void*>(storage.local)) D(std::forward<F>(f));
        } else {
            auto* held = new Held<D>(std::in_place, std::forward<F>(f));
            box = held;
            storage.heap = std::addressof(held->callable);
        }
    }
    Callback(Callback&& other) noexcept
        : invoke(other.invoke), box(std::exchange(other.box, nullptr)), storage(other.storage) {}
    Callback& operator=(Callback&& other) noexcept {
        if (this != &other) {
            CallableBox::dispose(box);
            invoke = other.invoke;
            box = std::exchange(other.box, nullptr);
            storage = other.storage;
        }
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { CallableBox::dispose(box); }

    // write_int_2/property: 1.4x the plain write and calls without it, 1.2x with (g++)
    PROPERTY_DETAIL_ALWAYS_INLINE void operator()(const T& v) { invoke(v, storage); }

    /// Gives up the callable kept on the heap, if any, to be destroyed with CallableBox::dispose;
    /// a callable kept inside needs nothing. It must not be called afterwards.
    CallableBox* release() noexcept { return std::exchange(box, nullptr); }

private:
    Invoke invoke;
    CallableBox* box = nullptr;  // the callable kept on the heap, or null
    Storage storage;
};

}  // namespace property::detail
