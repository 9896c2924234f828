#pragma once

// An observer as its list keeps it (Entry), what it observes (its flags) and what an announced
// value needs of them, and the array of a list's entries (EntryArray), which has room for one
// entry inside the list, so that a property's first observer costs one allocation: the list's.
//
// Invariants (the reasons are in docs/internals.md, "entries.hpp"):
// - An entry's flags are 0 once it has ended. An announced value is for the entries whose flags
//   hold its need: one test per entry.
// - Moving an entry copies bytes and runs no code of its callable's (Callback, callback.hpp).
// - An EntryArray keeps its entries in the order appended, inside itself until they outgrow that
//   room, then on the heap, its room at least doubling each time it grows. Only reserve and
//   making a Room allocate; moving the entries into a Room made ahead (moveInto) allocates
//   nothing.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "property/connection.hpp"
#include "property/detail/callback.hpp"
#include "property/detail/config.hpp"
#include "property/detail/traits.hpp"

namespace property::detail {

// What an entry observes: the bits of Entry::flags, 0 once it has ended.
inline constexpr unsigned entryLive = 1;
inline constexpr unsigned entryValues = 2;       // called with announced values...
inline constexpr unsigned entryEqualWrites = 4;  // ...also those of writes that changed nothing
inline constexpr unsigned entryBefore = 64;      // called with the value before the write too

/// The flags of an observer of every write, and of changes only.
inline constexpr unsigned observeWrites = entryLive | entryValues | entryEqualWrites;
inline constexpr unsigned observeChanges = entryLive | entryValues;

// What an announced value needs of an entry's flags, one of their bits: a changed value, an
// unchanged one.
inline constexpr unsigned needChanged = entryValues;
inline constexpr unsigned needUnchanged = entryEqualWrites;
// The need of a muted write, whatever it would be else: no entry's flags hold it, so no observer
// is called.
inline constexpr unsigned needMuted = 32;

/// What a write whose value did (`changed`) or did not change needs of an entry.
constexpr unsigned needOf(bool changed) noexcept {
    return changed ? needChanged : needUnchanged;
}

/// storeNoting's comparing half: stores through `store` and compares the value `read()` returns
/// before and after (before the store, with `*incoming` where that is the value being stored, to
/// save a copy; where `store()` returns a `T`, an atomic step's, with the value it replaced).
template <class T, class Store, class Read>
bool storeComparing(Store& store, Read& read, const T* incoming);

/// storeComparing for a class type, which copies: out of line, the slow path of a class-type
/// write (modify_push_1obs/property, clang++: inline, it kept the write's store out of line).
template <class T, class Store, class Read>
PROPERTY_DETAIL_NOINLINE bool storeComparingCopies(Store& store, Read& read, const T* incoming) {
    return storeComparing<T>(store, read, incoming);
}

template <class T, class Store, class Read>
bool storeComparing(Store& store, Read& read, const T* incoming) {
    if constexpr (std::is_same_v<decltype(store()), T>) {
        static_cast<void>(incoming);
        const T before = store();
        return !static_cast<bool>(before == read());
    } else {
        if constexpr (std::is_class_v<T>) {
            if (incoming != nullptr) {
                const bool same = static_cast<bool>(*incoming == read());
                store();
                return !same;
            }
        }
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): store() changes it
        const T before(read());
        store();
        return !static_cast<bool>(before == read());
    }
}

/// The one store of a write that tells whether it changed the value: stores through `store`
/// and, where `compare` and `T` has `==`, compares the values before and after
/// (storeComparing). Returns true where it did not compare.
template <class T, class Store, class Read>
bool storeNoting(Store& store, Read& read, const T* incoming, bool compare) {
    if constexpr (is_equality_comparable<T>::value) {
        if (compare) {
            if constexpr (std::is_class_v<T>) {
                return storeComparingCopies<T>(store, read, incoming);
            } else {
                return storeComparing<T>(store, read, incoming);
            }
        }
    }
    static_cast<void>(incoming);
    static_cast<void>(compare);
    static_cast<void>(read);
    store();
    return true;
}

/// One observer: its callable, its connection's id, what it observes, and the scoped connection
/// that owns it, if any.
template <class T>
struct Entry {
    template <class F>
    Entry(F&& f, std::uint64_t i, unsigned fl, ScopedConnection* o)
        : call(std::forward<F>(f)), id(i), owner(o), flags(fl) {}

    Callback<T> call;
    std::uint64_t id;
    ScopedConnection* owner;
    unsigned flags;
};

/// A list's entries, in order: room for one inside, then on the heap.
template <class E>
class EntryArray {
public:
    /// Room for entries on the heap, made ahead of a move that must not allocate; frees what it
    /// holds when destroyed.
    class Room {
    public:
        Room() noexcept = default;
        /// Room for `n` entries. May throw std::bad_alloc.
        explicit Room(std::size_t n) : block(std::allocator<E>().allocate(n)), size(n) {}
        Room(Room&& other) noexcept
            : block(std::exchange(other.block, nullptr)), size(std::exchange(other.size, 0)) {}
        Room& operator=(Room&& other) noexcept {
            if (this != &other) {
                free();
                block = std::exchange(other.block, nullptr);
                size = std::exchange(other.size, 0);
            }
            return *this;
        }
        Room(const Room&) = delete;
        Room& operator=(const Room&) = delete;
        ~Room() { free(); }

        [[nodiscard]] std::size_t capacity() const noexcept { return size; }

    private:
        friend class EntryArray;

        void free() noexcept {
            if (block != nullptr) {
                std::allocator<E>().deallocate(block, size);
            }
        }

        E* block = nullptr;
        std::size_t size = 0;
    };

    EntryArray() noexcept : first(&inside.entry) {}
    EntryArray(const EntryArray&) = delete;
    EntryArray& operator=(const EntryArray&) = delete;
    ~EntryArray() {
        while (count != 0) {
            popBack();
        }
        giveUpRoom();  // frees the heap room, if any
    }

    E* begin() noexcept { return first; }
    E* end() noexcept { return first + count; }
    const E* begin() const noexcept { return first; }
    const E* end() const noexcept { return first + count; }
    [[nodiscard]] std::size_t size() const noexcept { return count; }
    [[nodiscard]] std::size_t capacity() const noexcept { return room; }
    [[nodiscard]] bool empty() const noexcept { return count == 0; }
    E& back() noexcept { return first[count - 1]; }
    E& operator[](std::size_t i) noexcept { return first[i]; }
    const E& operator[](std::size_t i) const noexcept { return first[i]; }

    /// Appends an entry made from `args`; there must be room. Throws what making it throws, and
    /// then appends nothing.
    template <class... Args>
    E& emplaceBack(Args&&... args) {
        assert(count < room);
        ::new (static_cast<void*>(first + count)) E(std::forward<Args>(args)...);
        ++count;
        return first[count - 1];
    }

    void popBack() noexcept {
        --count;
        first[count].~E();
    }

    /// Removes the entries for which `ended` is true, keeping the others in order.
    template <class Pred>
    void eraseIf(Pred ended) noexcept {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!ended(first[i])) {
                if (kept != i) {
                    first[kept] = std::move(first[i]);
                }
                ++kept;
            }
        }
        while (count != kept) {
            popBack();
        }
    }

    /// Makes room for `n` entries, at least twice the room it had. May throw std::bad_alloc,
    /// and then changes nothing.
    void reserve(std::size_t n) {
        if (n > room) {
            Room bigger(std::max(n, 2 * std::size_t{room}));
            moveInto(bigger);
        }
    }

    /// Moves the entries into `r`'s room, which it keeps from then on; `r` is left with the room
    /// given up, if that was on the heap (else none). Allocates nothing.
    void moveInto(Room& r) noexcept {
        assert(r.size >= count);
        for (std::size_t i = 0; i < count; ++i) {
            ::new (static_cast<void*>(r.block + i)) E(std::move(first[i]));
            first[i].~E();
        }
        Room old = giveUpRoom();
        first = std::exchange(r.block, nullptr);
        room = static_cast<std::uint32_t>(std::exchange(r.size, 0));
        r = std::move(old);
    }

private:
    /// The heap room it holds, if any, as a Room; it then has no room of its own.
    Room giveUpRoom() noexcept {
        Room r;
        if (first != &inside.entry) {
            r.block = first;
            r.size = room;
        }
        return r;
    }

    // The room for the first entry; its lifetime is managed by hand.
    union Inside {
        Inside() noexcept {}  // NOLINT(modernize-use-equals-default): leaves `entry` unmade
        ~Inside() {}          // NOLINT(modernize-use-equals-default): destroys nothing
        E entry;
    };

    Inside inside;  // made before `first`, which points into it
    E* first;
    std::uint32_t count = 0;
    std::uint32_t room = 1;
};

}  // namespace property::detail
