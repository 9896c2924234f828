#pragma once

/// \file
/// `Computed<F, Sources...>`: a property whose value is `F` of other properties' values, kept
/// equal to it as they change.
///
///     property::Property<int, property::NotifyingGS<int>> width(3), height(4);
///     property::Computed area([](int w, int h) { return w * h; }, width, height);
///     area.onChange([](const int& a) { std::cout << a << "\n"; });
///     width = 5;   // prints 20: area is recomputed, then announced
///     int a = area;  // 20: a read costs what a plain read costs
///
/// Sources are notifying properties (`Property<T, NotifyingGS<T, Base>>`, an `Owned` one, or
/// another computed property), of any value types; the function receives each source's value
/// (a `const T&` for a class type, a copy for a primitive one). A computed property is a
/// notifying property itself: it is its value, prints, compares and hashes as it, binds like a
/// tuple where its value is one (`const auto& [x, y] = c;`), can be observed with `onWrite` and
/// `onChange`, and can be the source of others.
///
/// Rules:
/// - Read-only: `set`, value assignment, `modify` and compound assignment do not compile; write
///   to a source instead. Copying and moving are deleted: a computed property is bound to its
///   sources by address. `rebind(c, f, sources...)` binds it to another function, converted
///   to its function type (a lambda of the same closure type, or any lambda where it holds a
///   `std::function`), or to other sources of the same types. No property can depend on itself,
///   directly or through others: its type names its sources' types, so such a declaration or
///   rebinding does not compile.
/// - Glitch-free: after a write to a source, every computed property that depends on it,
///   directly or not, is recomputed once, each after those it reads, before any observer runs;
///   then the source's observers are called, then those of the computed properties, in that
///   order. Every recompute is announced as a write (to `onWrite` observers; to `onChange` ones
///   when the value changed). An observer that writes to a source recomputes at once, and the
///   computed properties' announcements wait their turn.
/// - Batches (`Batch`, in batch.hpp) defer recomputation and announcements to the end of the
///   outermost batch (even from a source observed with old and new values, which is announced
///   at once); until then a computed property keeps the value it had.
/// - Moving out of a class-type source (constructing or assigning another property from it)
///   recomputes and announces what is computed from it, from what the move left in it.
/// - The function should only read its sources. A write it makes is made as in a batch that
///   ends once the properties being recomputed are: stored at once, then recomputed from and
///   announced (a function that writes on every call to a property it depends on never lets
///   the writer return). A function that throws leaves its property with its last value; the
///   others are still recomputed and announced, and the exception then reaches the code that
///   wrote the source (or that made or rebound the property, which then keeps its binding).
/// - Lifetimes: destroying a source leaves the computed properties that read it with their last
///   value, and they stop updating (they leave their other sources too; `rebind` binds them
///   again). Destroying a computed property unlinks it from its sources. Sources must be
///   constructed before the computed property (in a class: declared before it); one constructed
///   after it was read before it existed, and its construction forgot the computed property,
///   which no write of it then reaches. Debug builds stop such a program with an `assert` when
///   an observer of that computed property is connected, and when it leaves its sources
///   (destroyed, rebound, or left by another source).
/// - Class members: C++ deduces no template arguments of a data member, so a member
///   `property::Computed title{f, name, count};` is the compiler's own error ("argument
///   deduction not allowed in non-static struct member", "invalid use of template-name ...
///   without an argument list"), which nothing of the library can come before. Name the types,
///   with a function object type `F` that can be default-constructed (from C++20, also `decltype`
///   of a lambda that captures nothing), after the sources:
///
///       Text name;
///       Number count;
///       property::Computed<Describe, decltype(name), decltype(count)> title{name, count};
///
///   or a pointer to function: `property::Computed<std::string (*)(const std::string&, int),
///   Text, Number> title{&describe, name, count};`.
/// - Threads: a computed property, its sources and everything computed from them are used by one
///   thread at a time; sources over a thread-safe base (`AtomicGS`) are refused. Distinct
///   graphs may be used on distinct threads at once.
/// - Cost: no heap allocation; the property holds its value, its observer list, one link per
///   source (three pointers) and a pointer to each source. A write to a source recomputes and
///   announces through a few calls through pointers and no allocation.

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "property/detail/graph.hpp"
#include "property/detail/traits.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/thread_safe_gs.hpp"

namespace property {

namespace detail {

template <class T, class GS>
T property_value_of(const Property<T, GS>*);
template <class T, class GS>
GS* property_gs_of(const Property<T, GS>*);
std::false_type property_gs_of(const void*);

template <class T, class B>
std::true_type is_notifying_gs(const NotifyingGS<T, B>*);
std::false_type is_notifying_gs(const void*);
template <class T, class B>
Dependents& notifying_dependents(NotifyingGS<T, B>& gs) noexcept {
    return Notifier<T, B>::dependents(gs);
}

/// The value type of property type `S` (a `Property<T, GS>` or a class derived from one).
template <class S>
using source_value_t = decltype(property_value_of(std::declval<S*>()));

/// `S`'s getter-setter.
template <class S>
using source_gs_t = std::remove_pointer_t<decltype(property_gs_of(std::declval<S*>()))>;

template <class S, class = void>
struct is_source : std::false_type {};
template <class S>
struct is_source<S, std::void_t<source_value_t<S>>>
    : decltype(is_notifying_gs(std::declval<source_gs_t<S>*>())) {};

/// What a computing function receives of source `S`: a `const T&` for a class type, a copy of a
/// primitive.
template <class S>
using source_arg_t = std::conditional_t<std::is_class_v<source_value_t<S>>,
                                        const source_value_t<S>&, source_value_t<S>>;

template <class S>
decltype(auto) source_value(const S& s) {
    using T = source_value_t<S>;
    if constexpr (std::is_class_v<T>) {
        return static_cast<const T&>(s);
    } else {
        return static_cast<const Property<T, source_gs_t<S>>&>(s).get();
    }
}

template <class F, class... Sources>
struct ComputedResult {
    using type = void;
};
template <class F, class... Sources>
struct ComputedResult<F, std::enable_if_t<std::is_invocable_v<F&, source_arg_t<Sources>...>>,
                      Sources...> {
    using type = remove_cvref_t<std::invoke_result_t<F&, source_arg_t<Sources>...>>;
};

/// What `F` returns from the sources' values; void where it cannot be called with them.
template <class F, class... Sources>
using computed_value_t = typename ComputedResult<F, void, Sources...>::type;

/// In debug builds, asserts that every source of a computed property was constructed before it
/// (see `Link::check`); it is checked when an observer is connected, and when it leaves them.
template <std::size_t N>
void check_links(const Link (&links)[N]) noexcept {
    for (const Link& l : links) {
        l.check();
    }
}

/// The dependents of source `s`, kept by the notifying getter-setter it is built on.
template <class Source>
Dependents& dependents_of(Source& s) noexcept {
    return notifying_dependents(static_cast<source_gs_t<Source>&>(s));
}

/// True when `Sources...` are sources `ComputedGS` takes (its static_asserts say why not).
template <class... Sources>
inline constexpr bool computed_sources_ok_v =
    sizeof...(Sources) > 0 &&
    (... && !std::is_const_v<Sources>)&&(...&& is_source<Sources>::value) &&
    (... && !std::is_base_of_v<ThreadSafeGS, source_gs_t<Sources>>);

template <class T, class... Sources>
inline constexpr bool computed_ok_v =
    computed_sources_ok_v<Sources...>&& std::is_default_constructible_v<T>;

}  // namespace detail

template <class F, class... Sources>
class Computed;

template <class T, class F, class... Sources>
class ComputedGS;

namespace detail {
template <class GS>
struct is_computed_gs : std::false_type {};
template <class T, class F, class... Sources>
struct is_computed_gs<ComputedGS<T, F, Sources...>> : std::true_type {};

/// The base of a `Computed` whose `F` cannot be called with its sources' values: it takes any
/// constructor arguments and instantiates nothing, so that `Computed`'s static_assert is the
/// only diagnostic.
struct NotComputed {
    template <class... Args>
    explicit NotComputed(Args&&... /*args*/) noexcept {}
};

/// What `Computed<F, Sources...>` derives from: the property of what `F` returns. Where `F`
/// cannot be called with the sources' values, `NotComputed` when the sources are fine (and
/// `Computed`'s static_assert says what is wrong), and otherwise a property of `Rejected`, whose
/// getter-setter says what is wrong with the sources.
template <class F, class... Sources>
using computed_base_t =
    std::conditional_t<!std::is_void_v<computed_value_t<F, Sources...>>,
                       Property<computed_value_t<F, Sources...>,
                                ComputedGS<computed_value_t<F, Sources...>, F, Sources...>>,
                       std::conditional_t<computed_sources_ok_v<Sources...>, NotComputed,
                                          Property<Rejected, ComputedGS<Rejected, F, Sources...>>>>;

/// True when `F` can be called with the values of `Sources...` and returns a value, or when
/// the sources themselves are refused (which `ComputedGS` reports).
template <class F, class... Sources>
inline constexpr bool computed_callable_v =
    !std::is_void_v<computed_value_t<F, Sources...>> || !computed_sources_ok_v<Sources...>;

template <class T, class F, class... Sources>
struct Recomputer;

/// What a computed property is bound to: its function and its sources, replaced whole by
/// rebind, and one link into each source's chain of dependents.
template <class F, class... Sources>
struct ComputedState {
    using Bound = std::tuple<F, Sources*...>;

    ComputedState(F&& f, Sources&... sources) : bound(std::move(f), &sources...) {}
    ComputedState(const ComputedState&) = delete;
    ComputedState& operator=(const ComputedState&) = delete;
    ~ComputedState() { bound.~Bound(); }

    /// Holds `f` and `sources` in place of the function and sources held. Where moving `F`
    /// cannot throw, the new ones are constructed in the old ones' place (a lambda has no
    /// assignment); otherwise they are assigned, and if that throws, the sources stay and the
    /// function is as `F`'s assignment left it.
    void replace(F&& f, Sources&... sources) noexcept(std::is_nothrow_move_constructible_v<F>) {
        if constexpr (std::is_nothrow_move_constructible_v<F>) {
            bound.~Bound();
            ::new (static_cast<void*>(std::addressof(bound))) Bound(std::move(f), &sources...);
        } else {
            bound = Bound(std::move(f), &sources...);
        }
    }

    union {
        Bound bound;  // the function (taking no room if empty), the sources
    };
    Link links[sizeof...(Sources)];
};
}  // namespace detail

/// The getter-setter of `Computed<F, Sources...>`: a `NotifyingGS<T>` whose value is stored
/// only by recomputing `F` of the sources. Its `set` refuses to compile.
template <class T, class F, class... Sources>
class ComputedGS : public NotifyingGS<T>, private detail::GraphNode {
    static_assert(sizeof...(Sources) > 0,
                  "Computed<F, Sources...> needs at least one source property; a value that "
                  "never changes is a plain Property");
    static_assert((... && !std::is_const_v<Sources>),
                  "Computed<F, Sources...>: pass the sources as non-const properties, since "
                  "each records the properties computed from it");
    static_assert((... && detail::is_source<Sources>::value),
                  "Computed<F, Sources...>: each source must be a notifying property "
                  "(Property<T, NotifyingGS<T>>) or a computed one, so that its writes reach "
                  "the properties computed from it");
    static_assert((... && !std::is_base_of_v<ThreadSafeGS, detail::source_gs_t<Sources>>),
                  "Computed<F, Sources...>: computed properties are used by one thread at a "
                  "time, so a source over a thread-safe getter-setter (AtomicGS) is refused; "
                  "use a notifying property over the default getter-setter");
    static_assert(std::is_default_constructible_v<T>,
                  "Computed<F, Sources...>: the value F returns must be default-constructible");

    // Everything but the public operations lives in detail::Recomputer, so that a class-type
    // value keeps its own member names. Every computed property's is a friend: each marks its
    // computed sources as read.
    template <class T2, class F2, class... S2>
    friend struct detail::Recomputer;

public:
    /// Binds to `sources` and computes the value. Throws what `f` throws, binding nothing.
    ComputedGS(detail::BuildGS /*tag*/, F f, Sources&... sources)
        : detail::GraphNode(detail::Recomputer<T, F, Sources...>::nodeOps,
                            detail::Recomputer<T, F, Sources...>::Machinery::dependents(*this)),
          computedState(std::move(f), sources...) {
        detail::Recomputer<T, F, Sources...>::start(*this);
    }

    ComputedGS(const ComputedGS&) = delete;
    ComputedGS& operator=(const ComputedGS&) = delete;

    /// Unlinks it from its sources; the properties computed from it keep their last value.
    ~ComputedGS() {
        detail::Recomputer<T, F, Sources...>::unlink(*this);
        dequeue(detail::graph, *this);
    }

    /// As `NotifyingGS::onWrite`, for an observer of the new value: a computed property keeps
    /// no value from before a recompute.
    template <class G>
    Connection onWrite(G&& observer) {
        static_assert(
            std::is_invocable_v<G&, const T&>,
            "Computed: an observer of a computed property takes the new value (const T&); a "
            "computed property keeps no value from before a recompute");
        detail::check_links(computedState.links);
        return NotifyingGS<T>::onWrite(std::forward<G>(observer));
    }

    /// As `NotifyingGS::onChange`, for an observer of the new value.
    template <class G>
    Connection onChange(G&& observer) {
        static_assert(
            std::is_invocable_v<G&, const T&>,
            "Computed: an observer of a computed property takes the new value (const T&); a "
            "computed property keeps no value from before a recompute");
        detail::check_links(computedState.links);
        return NotifyingGS<T>::onChange(std::forward<G>(observer));
    }

    /// As `NotifyingGS::scopedOnWrite`, for an observer of the new value.
    template <class G>
    [[nodiscard]] ScopedConnection scopedOnWrite(G&& observer) {
        return ScopedConnection(*this, onWrite(std::forward<G>(observer)));
    }

    /// As `NotifyingGS::scopedOnChange`, for an observer of the new value.
    template <class G>
    [[nodiscard]] ScopedConnection scopedOnChange(G&& observer) {
        return ScopedConnection(*this, onChange(std::forward<G>(observer)));
    }

    /// Does not compile: a computed property's value comes from its sources.
    template <class U = T>
    void set(const U& /*v*/) {
        static_assert(detail::always_false_v<U>,
                      "Computed: a computed property is read-only (set, assignment, modify); "
                      "write to one of its sources instead, or rebind it with property::rebind");
    }

private:
    detail::ComputedState<F, Sources...> computedState;
};

namespace detail {

/// What `ComputedGS<T, F, Sources...>` does for the graph and for rebind.
template <class T, class F, class... Sources>
struct Recomputer {
    using GS = ComputedGS<T, F, Sources...>;
    using Stored = default_gs_t<T>;
    using Machinery = Notifier<T, Stored>;

    static GS& self(Node& n) noexcept { return static_cast<GS&>(n); }

    static T compute(GS& c) {
        return std::apply(
            // cppcheck-suppress constParameter ; a mutable function object is called as it is
            [](F& f, Sources*... s) -> T { return std::invoke(f, source_value(*s)...); },
            c.computedState.bound);
    }

    static void store(GS& c, T&& v) {
        if constexpr (std::is_class_v<T>) {
            static_cast<T&>(c) = std::move(v);
        } else {
            static_cast<Stored&>(c).set(v);
        }
    }

    /// Computes the value of a property just bound and links it into its sources' chains.
    static void start(GS& c) {
        store(c, compute(c));
        link(c);
    }

    static void link(GS& c) noexcept {
        std::size_t i = 0;
        std::apply(
            [&](const F& /*f*/, Sources*... s) {
                (c.computedState.links[i++].attach(dependents_of(*s), c), ...);
                (markRead(*s), ...);
            },
            c.computedState.bound);
        static_cast<Node&>(c).graphFlags &= ~nodeOrphaned;
    }

    /// Marks source `s`, if it is a computed property, as read by another: only those are
    /// searched for dependents when a write reaches them.
    template <class S>
    static void markRead(S& s) noexcept {
        if constexpr (is_computed_gs<source_gs_t<S>>::value) {
            static_cast<Node&>(static_cast<source_gs_t<S>&>(s)).graphFlags |= nodeRead;
        } else {
            static_cast<void>(s);
        }
    }

    static void unlink(GS& c) noexcept {
        for (Link& l : c.computedState.links) {
            l.detach();
        }
    }

    /// Binds `c` to `sources` with `f`, as rebind documents.
    static void rebind(GS& c, F&& f, Sources&... sources) {
        T next = std::invoke(f, source_value(sources)...);
        NotifyingGS<T>& written = c;
        Graph& g = graph;
        if (g.batches != 0) {
            // Noted first, so that a failure changes nothing; announced once when the batch ends.
            pendingOf(g, &written, &Machinery::dependents(written), &Machinery::announceNoted)
                .node = static_cast<Node*>(&c);
        }
        // Relinked as the write stores: the write allocates what it needs before it stores.
        Machinery::write(written, [&] {
            c.computedState.replace(std::move(f), sources...);
            unlink(c);
            link(c);
            store(c, std::move(next));
        });
    }

    /// Runs the function and stores its value; returns what the graph is to do (recomputed*).
    static unsigned refresh(GS& c) {
        if ((static_cast<Node&>(c).graphFlags & nodeOrphaned) != 0) {
            return 0;
        }
        T next = compute(c);
        if (!Machinery::observed(c)) {
            store(c, std::move(next));
            return 0;
        }
        bool changed = true;
        if constexpr (is_equality_comparable<T>::value) {
            changed = !static_cast<bool>(next == Machinery::read(c));
        }
        Machinery::storingElsewhere(c);  // an announcement of `c` may be telling the stored value
        store(c, std::move(next));
        return recomputedAnnounce | (changed ? recomputedChanged : 0U);
    }

    static unsigned recomputeNode(Node& n) { return refresh(self(n)); }

    static void updateNode(Node& n, std::exception_ptr& failed) {
        Graph& g = graph;
        openBatch(g);  // the batch of the function's writes, as recompute opens it
        unsigned done = 0;
        try {
            done = refresh(self(n));
        } catch (...) {
            computingFailed(g, n, failed);
        }
        if (recomputedAlone(g, n, done)) {
            Machinery::announceStored(self(n), (done & recomputedChanged) != 0);
        }
    }

    static void announceNode(Node& n, bool changed) { Machinery::announceStored(self(n), changed); }

    static void orphanNode(Node& n) noexcept {
        unlink(self(n));
        n.graphFlags |= nodeOrphaned;
    }

    static constexpr NodeOps nodeOps{&recomputeNode, &announceNode, &orphanNode, &updateNode};
};

}  // namespace detail

/// A property computed by `F` from `Sources...` (property types; see the file comment). Made
/// with `Computed c(f, sources...)` (the types deduced), or `Computed<F, Sources...> c(sources...)`
/// where `F` is default-constructible (a class member, for example).
template <class F, class... Sources>
class Computed : public detail::computed_base_t<F, Sources...> {
    static_assert(detail::computed_callable_v<F, Sources...>,
                  "Computed<F, Sources...>: F must be callable with the sources' values and "
                  "return a value; take each value by value or by const&, not by non-const "
                  "reference");

public:
    /// Computes the value from `sources` with `f` and follows their writes. Throws what `f`
    /// throws.
    explicit Computed(F f, Sources&... sources)
        : detail::computed_base_t<F, Sources...>(detail::BuildGS{}, std::move(f), sources...) {}

    /// As above, with a default-constructed `F` (not a pointer, which would be null).
    template <class G = F, std::enable_if_t<std::is_default_constructible_v<G>, int> = 0>
    explicit Computed(Sources&... sources) : Computed(F(), sources...) {
        static_assert(!std::is_pointer_v<G> && !std::is_member_pointer_v<G>,
                      "Computed<F, Sources...>: F is a pointer, which default-constructed is "
                      "null; give the function first: Computed<F, Sources...> c{&function, "
                      "sources...}");
    }

    Computed(const Computed&) = delete;
    Computed& operator=(const Computed&) = delete;
    // The property's value assignment, so that it is refused with the reason.
    using detail::computed_base_t<F, Sources...>::operator=;
    ~Computed() = default;
};

template <class F, class... Sources>
Computed(F, Sources&...) -> Computed<F, Sources...>;

namespace detail {
// A computed property whose sources it refuses says why itself; nothing more is checked.
template <class T, class F, class... Sources>
struct refuses_value<ComputedGS<T, F, Sources...>>
    : std::bool_constant<!computed_ok_v<T, Sources...>> {};
}  // namespace detail

/// Binds `c` to `sources` (of the types `c` was declared with) with `f`, converted to `c`'s
/// function type `F`, recomputes it and announces the new value as a write. If converting or
/// calling `f` throws, nothing has changed. `rebind(c, {}, sources...)` binds a default-constructed
/// `F`.
template <class F, class... Sources, class G = F>
void rebind(Computed<F, Sources...>& c, G&& f, Sources&... sources) {
    constexpr bool converts = std::is_constructible_v<F, G&&>;
    static_assert(converts,
                  "property::rebind: the function must convert to the computed property's own "
                  "function type F (a lambda converts only to its own closure type); to rebind "
                  "to other lambdas, declare the property with a std::function, or with a "
                  "function pointer for lambdas without captures");
    constexpr bool replaceable =
        std::is_nothrow_move_constructible_v<F> || std::is_move_assignable_v<F>;
    static_assert(replaceable,
                  "property::rebind: F's move constructor may throw and F has no move "
                  "assignment, so the new function cannot safely take the old one's place; "
                  "capture values whose moves cannot throw, or declare the property with a "
                  "std::function");
    if constexpr (converts && replaceable) {
        F fn(std::forward<G>(f));
        detail::Recomputer<detail::computed_value_t<F, Sources...>, F, Sources...>::rebind(
            c, std::move(fn), sources...);
    }
}

/// Any other sources: refused, with the reason.
template <class F, class... Sources, class G, class... Others,
          std::enable_if_t<!std::is_same_v<std::tuple<Sources...>, std::tuple<Others...>>, int> = 0>
void rebind(Computed<F, Sources...>& /*c*/, G&& /*f*/, Others&... /*sources*/) {
    static_assert(detail::always_false_v<G>,
                  "property::rebind: the new sources must have the types the computed property "
                  "was declared with; so no property can be computed from itself, directly or "
                  "through others, since its type names its sources' types");
}

}  // namespace property

namespace property::detail {
template <class F, class List>
struct ComputedListValue;
template <class F, class... Sources>
struct ComputedListValue<F, std::tuple<Sources...>> {
    using type = computed_value_t<F, Sources...>;
};

/// `F`, where what `F` computes from the sources `List` names (a `std::tuple` of them) is
/// tuple-like; otherwise a substitution failure.
template <class F, class List,
          std::size_t = std::tuple_size<typename ComputedListValue<F, List>::type>::value>
using with_tuple_value_t = F;
}  // namespace property::detail

namespace std {
/// A computed property of a tuple-like value is tuple-like as its value is, as every property:
/// `const auto& [x, y] = c;` binds its elements (a computed property cannot be copied, so it is
/// bound by reference).
template <class F, class... Sources>
struct tuple_size<
    property::Computed<property::detail::with_tuple_value_t<F, std::tuple<Sources...>>, Sources...>>
    : tuple_size<property::detail::computed_value_t<F, Sources...>> {};

template <size_t I, class F, class... Sources>
struct tuple_element<I, property::Computed<F, Sources...>>
    : tuple_element<I, property::detail::computed_value_t<F, Sources...>> {};

/// A computed property hashes as its value does, as every property.
template <class F, class... Sources>
struct hash<property::Computed<F, Sources...>>
    : property::detail::PropertyHash<
          property::detail::computed_value_t<F, Sources...>,
          property::ComputedGS<property::detail::computed_value_t<F, Sources...>, F, Sources...>> {
};
}  // namespace std
