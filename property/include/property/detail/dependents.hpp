#pragma once

// The chain of the computed properties that read a property, and the one word a notifying
// property keeps for that chain and for its observer list: Link, ListedDependents, Dependents.
//
// Invariants (the reasons are in docs/internals.md, "dependents.hpp"):
// - The word is null while the property has neither an observer list nor dependents, so that
//   its write tests one word and only stores.
// - Its lowest bit tells what it holds: clear, the chain's head (or null); set, the observer list
//   (ListedDependents), which then holds the chain's head. install and uninstall move the head
//   between the two.
// - A linked Link's `prev` points to what points to it (the word, the list's head or the link
//   before it), so that a link leaves its chain in constant time. Links join at the head.
// - The gate is zero while only an announcement in progress can keep a write from the usual
//   path. gateChain is set whenever the chain gains a link while the list exists, and cleared
//   only by the list once it finds the chain empty.
// - Destroying the word orphans the computed properties still reading the property
//   (orphanAll, defined in graph_node.hpp, which knows what a computed property does then: this
//   header is included through it).

#include <cassert>
#include <cstdint>
#include <utility>

namespace property::detail {

struct GraphNode;
using Node = GraphNode;  // the graph's own name for it
class Dependents;

/// One edge of the graph: a computed property (`node`) reading a source. Lives in the computed
/// property, linked into the source's chain.
struct Link {
    Link* next = nullptr;
    Link** prev = nullptr;  // what points to this link in its chain; null while unlinked
    Node* node = nullptr;

    void attach(Dependents& d, Node& n) noexcept;

    /// In debug builds, asserts that the chain still holds this link: what points to a linked
    /// link is the link itself, unless its source was constructed after the computed property
    /// linked into it, and the source's construction forgot the link.
    void check() const noexcept {
        assert((prev == nullptr || *prev == this) &&
               "property::Computed: a source was constructed after the computed property that "
               "reads it; in a class, declare the sources before the computed member");
    }

    void detach() noexcept {
        check();
        if (prev != nullptr) {
            *prev = next;
            if (next != nullptr) {
                next->prev = prev;
            }
            prev = nullptr;
            next = nullptr;
        }
    }
};

// The bits of ListedDependents::gate.
inline constexpr std::uint8_t gateChain = 1;  // computed properties may read the property
inline constexpr std::uint8_t gateSlow = 2;   // no observer left, muted or keeping values

/// What an observer list holds for the graph while it exists: the head of the chain of
/// computed properties that read its property, and the gate: zero while nothing but an
/// announcement in progress can keep a write from the usual path, so that a write tests one byte
/// for all of it. gateChain is set when the chain gains a link and cleared only when the list
/// finds the chain empty, so it may stay set a while. The gate is one byte so that each store to
/// it and each test of it has the same width (a wider load cannot take a narrower store's value
/// on its way to memory, and waits for it); and no write on the usual path stores to it.
struct ListedDependents {
    Link* head = nullptr;
    std::uint8_t gate = 0;

    void gateOn(std::uint8_t bits) noexcept { gate = static_cast<std::uint8_t>(gate | bits); }
};

/// The one word a notifying property keeps for its observers and for the computed properties
/// that read it: null while it has neither, so that such a property's write tests one word and
/// only stores; while it has no observer list, the head of the chain of computed properties
/// that read it; while it has one, that list (ListedDependents, tagged in the word's lowest bit),
/// which then holds the chain's head. Destroying it orphans the computed properties.
class Dependents {
public:
    Dependents() noexcept = default;
    Dependents(const Dependents&) = delete;
    Dependents& operator=(const Dependents&) = delete;
    ~Dependents() {
        if (word != nullptr) {
            orphanAll();
        }
    }

    /// True while the property has neither observer list nor dependents.
    [[nodiscard]] bool quiet() const noexcept { return word == nullptr; }

    /// Whether `w`, a value of the word, is an observer list.
    static bool listed(const Link* w) noexcept {
        return (reinterpret_cast<std::uintptr_t>(w) & 1U) != 0;
    }

    /// The observer list the word `w` holds (listed(w) must be true). Untagged as a number: g++,
    /// which may see in the same function that the word holds a computed property's link, would
    /// otherwise take the list for a part of that property and warn of reads outside it.
    static ListedDependents& listOf(Link* w) noexcept {
        const std::uintptr_t list = reinterpret_cast<std::uintptr_t>(w) - 1U;
        return *reinterpret_cast<ListedDependents*>(list);  // NOLINT(performance-no-int-to-ptr)
    }

    /// The word, as a write reads it first.
    [[nodiscard]] Link* load() const noexcept { return word; }

    /// The observer list, or null.
    [[nodiscard]] ListedDependents* list() const noexcept {
        return listed(word) ? &listOf(word) : nullptr;
    }

    /// The first computed property reading it, or null.
    [[nodiscard]] Link* head() const noexcept { return listed(word) ? listOf(word).head : word; }

    [[nodiscard]] bool empty() const noexcept { return head() == nullptr; }

    /// Where the chain's head is kept: in the word, or in the observer list.
    Link*& slot() noexcept { return listed(word) ? listOf(word).head : word; }

    /// Makes `l`, which holds no chain, the observer list: the chain moves into it.
    void install(ListedDependents& l) noexcept {
        l.head = word;
        if (l.head != nullptr) {
            l.head->prev = &l.head;
            l.gateOn(gateChain);
        }
        word = reinterpret_cast<Link*>(reinterpret_cast<char*>(&l) + 1);
    }

    /// Takes the observer list away (list() must not be null): the chain comes back to the word.
    void uninstall() noexcept {
        word = std::exchange(listOf(word).head, nullptr);
        if (word != nullptr) {
            word->prev = &word;
        }
    }

    void orphanAll() const noexcept;

private:
    Link* word = nullptr;
};

inline void Link::attach(Dependents& d, Node& n) noexcept {
    if (ListedDependents* l = d.list()) {
        l->gateOn(gateChain);
    }
    Link*& head = d.slot();
    node = &n;
    next = head;
    prev = &head;
    if (next != nullptr) {
        next->prev = &next;
    }
    head = this;
}

}  // namespace property::detail
