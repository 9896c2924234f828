#pragma once

// Where each entry of a long observer list is, by connection id (EntryIndex), and the test hook
// that counts the steps the list takes to find, end and make room for connections
// (listStepHook).
//
// Invariants (the reasons are in docs/internals.md, "entry_index.hpp"):
// - The table has a power of two slots, at least four per entry the list has room for, of which
//   a part of at least four per entry is used; at most half of that part is ever filled, so a
//   probe ends soon at an empty slot.
// - A slot holds a position the list hands out (never 0) for one id. It may be stale (its entry
//   moved away or ended): the list tells by the id of the entry at that position.
// - reserve is the only operation that allocates, and it changes nothing when it throws.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace property::detail {

/// A test hook: null, or where the observer lists add the entries they visit, move or index, and
/// the slots of the index they probe, to find, end and make room for connections (not to call
/// observers), so that a test can tell a cost per connection that stays constant from one that
/// grows with the list, without timing it. Set only by tests, while no other thread uses a list.
inline std::size_t* listStepHook = nullptr;

/// Adds `n` steps to listStepHook's count, if it is set.
inline void countListSteps(std::size_t n) noexcept {
    if (std::size_t* hook = listStepHook) {
        *hook += n;
    }
}

/// Open addressing with linear probing from connection id to the position of its entry.
class EntryIndex {
public:
    /// Whether there is a table (else the list is short, and searched).
    [[nodiscard]] bool active() const noexcept { return table != nullptr; }

    /// Makes room for a list with room for `entries`; may throw std::bad_alloc, and then changes
    /// nothing. Returns whether the table was made anew: it is then empty, and must be rebuilt.
    bool reserve(std::size_t entries) {
        const std::size_t want = tableFor(entries);
        if (want <= room) {
            return false;
        }
        table = std::make_unique<std::uint32_t[]>(want);
        room = want;
        used = want;
        filled = 0;
        return true;
    }

    /// Empties it, using a part fit for `count` entries.
    void clear(std::size_t count) noexcept {
        used = std::min(room, tableFor(count));
        std::fill(table.get(), table.get() + used, std::uint32_t{0});
        filled = 0;
        countListSteps(used / 4);
    }

    /// Records `position` for `id`. False, having recorded nothing, where that would fill more
    /// than half of the part used: the list then rebuilds the index.
    [[nodiscard]] bool add(std::uint64_t id, std::uint32_t position) noexcept {
        if (2 * (filled + 1) > used) {
            return false;
        }
        std::size_t s = first(id);
        while (table[s] != 0) {
            s = (s + 1) & (used - 1);
            countListSteps(1);
        }
        table[s] = position;
        ++filled;
        countListSteps(1);
        return true;
    }

    /// The result of `at(position)` for the first position recorded for `id` for which it is not
    /// null, or null.
    template <class At>
    auto find(std::uint64_t id, At&& at) const noexcept -> decltype(at(std::uint32_t{})) {
        for (std::size_t s = first(id); table[s] != 0; s = (s + 1) & (used - 1)) {
            countListSteps(1);
            if (auto* found = at(table[s])) {
                return found;
            }
        }
        return nullptr;
    }

private:
    /// A power of two of at least four slots per entry, and at least 64.
    static std::size_t tableFor(std::size_t entries) noexcept {
        std::size_t n = 64;
        while (n < 4 * entries) {
            n *= 2;
        }
        return n;
    }

    /// The slot where a probe for `id` starts: the high bits of a multiplicative hash.
    [[nodiscard]] std::size_t first(std::uint64_t id) const noexcept {
        return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15U) >> 32U) & (used - 1);
    }

    std::unique_ptr<std::uint32_t[]> table;  // (not `slots`: Qt makes that a macro)
    std::size_t room = 0;                    // slots allocated
    std::size_t used = 0;                    // slots in use: a power of two, at most `room`
    std::size_t filled = 0;                  // slots that hold a position
};

}  // namespace property::detail
