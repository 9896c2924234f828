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
/// notifying property itself: it is its value, prints, compares and hashes as it, can be
/// observed with `onWrite` and `onChange`, and can be the source of others.
///
/// Rules:
/// - Read-only: `set`, value assignment, `modify` and compound assignment do not compile; write
///   to a source instead. Copying and moving are deleted: a computed property is bound to its
///   sources by address. `rebind(c, f, sources...)` binds it to another function or other
///   sources of the same types. No property can depend on itself, directly or through others:
///   its type names its sources' types, so such a declaration or rebinding does not compile.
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
///   constructed before the computed property (in a class: declared before it).
/// - Threads: a computed property, its sources and everything computed from them are used by one
///   thread at a time; sources over a thread-safe base (`AtomicGS`) are refused. Distinct
///   graphs may be used on distinct threads at once.
/// - Cost: no heap allocation; the property holds its value, its observer list, one link per
///   source (three pointers) and a pointer to each source. A write to a source recomputes and
///   announces through a few calls through pointers and no allocation.

#include <cstddef>
#include <functional>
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

template <class F, class... Sources>
using computed_value_t = typename ComputedResult<F, void, Sources...>::type;

/// The dependents of source `s`, kept by the notifying getter-setter it is built on.
template <class Source>
Dependents& dependents_of(Source& s) noexcept {
    return notifying_dependents(static_cast<source_gs_t<Source>&>(s));
}

template <class T, class... Sources>
inline constexpr bool computed_ok_v =
    sizeof...(Sources) > 0 &&
    (... && !std::is_const_v<Sources>)&&(...&& is_source<Sources>::value) &&
    (... &&
     !std::is_base_of_v<ThreadSafeGS, source_gs_t<Sources>>)&&std::is_default_constructible_v<T>;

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
}  // namespace detail

/// The getter-setter of `Computed<F, Sources...>`: a `NotifyingGS<T>` whose value is stored
/// only by recomputing `F` of the sources. Its `set` refuses to compile.
template <class F, class... Sources>
void rebind(Computed<F, Sources...>& c, F f, Sources&... sources);

template <class T, class F, class... Sources>
class ComputedGS : public NotifyingGS<T>, private detail::Node {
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

    using Stored = default_gs_t<T>;
    template <class F2, class... S2>
    friend void rebind(Computed<F2, S2...>& c, F2 f, S2&... sources);
    template <class T2, class F2, class... S2>
    friend class ComputedGS;  // to mark its computed sources as read (link)

public:
    /// Binds to `sources` and computes the value. Throws what `f` throws, binding nothing.
    ComputedGS(detail::BuildGS /*tag*/, F f, Sources&... sources)
        : detail::Node(nodeOps, Machinery::dependents(*this)),
          computedState{{std::move(f), &sources...}, {}} {
        store(compute());
        link();
    }

    ComputedGS(const ComputedGS&) = delete;
    ComputedGS& operator=(const ComputedGS&) = delete;

    /// Unlinks it from its sources; the properties computed from it keep their last value.
    ~ComputedGS() {
        unlink();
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
        return NotifyingGS<T>::onWrite(std::forward<G>(observer));
    }

    /// As `NotifyingGS::onChange`, for an observer of the new value.
    template <class G>
    Connection onChange(G&& observer) {
        static_assert(
            std::is_invocable_v<G&, const T&>,
            "Computed: an observer of a computed property takes the new value (const T&); a "
            "computed property keeps no value from before a recompute");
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
    struct State {
        std::tuple<F, Sources*...> bound;  // the function (taking no room if empty), the sources
        detail::Link links[sizeof...(Sources)];
    };

    using Machinery = detail::Notifier<T, Stored>;

    T compute() {
        return std::apply(
            // cppcheck-suppress constParameter ; a mutable function object is called as it is
            [](F& f, Sources*... s) -> T { return std::invoke(f, detail::source_value(*s)...); },
            computedState.bound);
    }

    void store(T&& v) {
        if constexpr (std::is_class_v<T>) {
            static_cast<T&>(*this) = std::move(v);
        } else {
            static_cast<Stored&>(*this).set(v);
        }
    }

    void link() noexcept {
        std::size_t i = 0;
        std::apply(
            [&](const F& /*f*/, Sources*... s) {
                (computedState.links[i++].attach(detail::dependents_of(*s), *this), ...);
                (markRead(*s), ...);
            },
            computedState.bound);
        graphFlags &= ~detail::nodeOrphaned;
    }

    /// Marks source `s`, if it is a computed property, as read by another: only those are
    /// searched for dependents when a write reaches them.
    template <class S>
    static void markRead(S& s) noexcept {
        if constexpr (detail::is_computed_gs<detail::source_gs_t<S>>::value) {
            static_cast<detail::Node&>(static_cast<detail::source_gs_t<S>&>(s)).graphFlags |=
                detail::nodeRead;
        } else {
            static_cast<void>(s);
        }
    }

    void unlink() noexcept {
        for (detail::Link& l : computedState.links) {
            l.detach();
        }
    }

    /// Binds to `sources` with `f`, as rebind documents.
    void rebindTo(F f, Sources&... sources) {
        T next = std::invoke(f, detail::source_value(sources)...);
        NotifyingGS<T>& self = *this;
        detail::Graph& g = detail::graph;
        if (g.batches != 0) {
            // Noted first, so that a failure changes nothing; announced once when the batch ends.
            detail::pendingOf(g, &self, &Machinery::dependents(self), &Machinery::announceNoted)
                .node = this;
        }
        // Relinked as the write stores: the write allocates what it needs before it stores.
        Machinery::write(self, [&] {
            unlink();
            computedState.bound = std::tuple<F, Sources*...>(std::move(f), &sources...);
            link();
            store(std::move(next));
        });
    }

    static ComputedGS& self(detail::Node& n) noexcept { return static_cast<ComputedGS&>(n); }

    /// Runs the function and stores its value; returns what the graph is to do (recomputed*).
    PROPERTY_DETAIL_ALWAYS_INLINE static unsigned refresh(ComputedGS& c) {
        if ((c.graphFlags & detail::nodeOrphaned) != 0) {
            return 0;
        }
        T next = c.compute();
        if (!Machinery::observed(c)) {
            c.store(std::move(next));
            return 0;
        }
        bool changed = true;
        if constexpr (detail::is_equality_comparable<T>::value) {
            changed = !static_cast<bool>(next == Machinery::read(c));
        }
        c.store(std::move(next));
        return detail::recomputedAnnounce | (changed ? detail::recomputedChanged : 0U);
    }

    static unsigned recomputeNode(detail::Node& n) { return refresh(self(n)); }

    static void updateNode(detail::Node& n) {
        const unsigned done = refresh(self(n));
        if (detail::recomputedAlone(detail::graph, n, done)) {
            Machinery::announceStored(self(n), (done & detail::recomputedChanged) != 0);
        }
    }

    static void announceNode(detail::Node& n, bool changed) {
        Machinery::announceStored(self(n), changed);
    }

    static void orphanNode(detail::Node& n) noexcept {
        self(n).unlink();
        n.graphFlags |= detail::nodeOrphaned;
    }

    static constexpr detail::NodeOps nodeOps{&recomputeNode, &announceNode, &orphanNode,
                                             &updateNode};

    State computedState;
};

/// A property computed by `F` from `Sources...` (property types; see the file comment). Made
/// with `Computed c(f, sources...)` (the types deduced), or `Computed<F, Sources...> c(sources...)`
/// where `F` is default-constructible (a class member, for example).
template <class F, class... Sources>
class Computed
    : public Property<detail::computed_value_t<F, Sources...>,
                      ComputedGS<detail::computed_value_t<F, Sources...>, F, Sources...>> {
    static_assert(!std::is_void_v<detail::computed_value_t<F, Sources...>>,
                  "Computed<F, Sources...>: F must be callable with the sources' values (a "
                  "const T& for a class type, a T for a primitive one) and return a value");

    using T = detail::computed_value_t<F, Sources...>;
    using Base = Property<T, ComputedGS<T, F, Sources...>>;

public:
    /// Computes the value from `sources` with `f` and follows their writes. Throws what `f`
    /// throws.
    explicit Computed(F f, Sources&... sources)
        : Base(detail::BuildGS{}, std::move(f), sources...) {}

    /// As above, with a default-constructed `F`.
    template <class G = F, std::enable_if_t<std::is_default_constructible_v<G>, int> = 0>
    explicit Computed(Sources&... sources) : Computed(F(), sources...) {}

    Computed(const Computed&) = delete;
    Computed& operator=(const Computed&) = delete;
    // The property's value assignment, so that it is refused with the reason.
    using Base::operator=;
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

/// Binds `c` to `sources` (of the types `c` was declared with) with `f`, recomputes it and
/// announces the new value as a write (in a batch, once at its end). If `f` throws, or an
/// allocation fails, nothing has changed.
template <class F, class... Sources>
void rebind(Computed<F, Sources...>& c, F f, Sources&... sources) {
    static_cast<ComputedGS<detail::computed_value_t<F, Sources...>, F, Sources...>&>(c).rebindTo(
        std::move(f), sources...);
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

namespace std {
/// A computed property hashes as its value does, as every property.
template <class F, class... Sources>
struct hash<property::Computed<F, Sources...>>
    : property::detail::PropertyHash<
          property::detail::computed_value_t<F, Sources...>,
          property::ComputedGS<property::detail::computed_value_t<F, Sources...>, F, Sources...>> {
};
}  // namespace std
