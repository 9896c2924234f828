// In-place edits through the getter-setter, `p.modify(fn)`, beside the same edit made on the raw
// value ("raw"): a 64-byte append to a 64-byte string and a push to a 1,000-element vector. The
// value is put back after each edit (the appended bytes erased, the pushed element popped),
// outside `modify` and the same way in every variant, with room reserved so that no edit
// allocates. "property" is the default getter-setter, "notifying" a notifying property without
// observers; the "_1obs" rows are a notifying property with one observer of every write beside
// the raw edit followed by one callback; "validating" edits a copy, which a validation that can
// refuse the result needs.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "peers/peers.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/validating_gs.hpp"

namespace {

using property::NotifyingGS;
using property::OnInvalid;
using property::Property;
using property::ValidatingGS;

/// The two edits: what they change and how the value is put back.
struct Append {
    using Value = std::string;
    std::string chunk = bench::text(64);

    static Value start() {
        Value s = bench::text(64);
        s.reserve(256);
        return s;
    }
    void edit(Value& s) const { s.append(chunk); }
    static void restore(Value& s) { s.resize(64); }
};

struct Push {
    using Value = std::vector<int>;
    int next = 0;

    static Value start() {
        Value v(1000, 1);
        v.reserve(1024);
        return v;
    }
    void edit(Value& v) { v.push_back(++next); }
    static void restore(Value& v) { v.pop_back(); }
};

template <class E>
struct Accepts {
    bool operator()(const typename E::Value& v) const noexcept { return !v.empty(); }
};

/// Runs `edit(object)` and then `restore(object)` once per iteration, with the object's address
/// escaped and memory clobbered after each, as a member of an object shared with other code is
/// written (and so that the compiler cannot cancel an edit against its undoing).
template <class Object, class Edit, class Restore>
void run(benchmark::State& state, Object& object, Edit edit, Restore restore) {
    Object* escaped = &object;
    benchmark::DoNotOptimize(escaped);
    BENCH_NO_UNROLL
    for (auto _ : state) {
        edit(object);
        benchmark::ClobberMemory();
        restore(object);
        benchmark::ClobberMemory();
    }
}

template <class E>
void rawEdit(benchmark::State& state) {
    E e;
    typename E::Value v = E::start();
    run(
        state, v, [&e](typename E::Value& value) { e.edit(value); }, &E::restore);
}

template <class E, class GS>
void propertyEdit(benchmark::State& state) {
    E e;
    Property<typename E::Value, GS> p(E::start());
    run(
        state, p,
        [&e](Property<typename E::Value, GS>& q) {
            q.modify([&e](typename E::Value& value) { e.edit(value); });
        },
        [](Property<typename E::Value, GS>& q) { E::restore(property::value(q)); });
}

template <class E>
void rawEditOneCall(benchmark::State& state) {
    E e;
    struct Raw {
        typename E::Value value = E::start();
        std::function<void(const typename E::Value&)> call = &bench::observe<typename E::Value>;
    } raw;
    run(
        state, raw,
        [&e](Raw& r) {
            e.edit(r.value);
            r.call(r.value);
        },
        [](Raw& r) { E::restore(r.value); });
}

template <class E, int Observers>
void notifyingEdit(benchmark::State& state) {
    using Notifying = Property<typename E::Value, NotifyingGS<typename E::Value>>;
    E e;
    Notifying p(E::start());
    for (int i = 0; i < Observers; ++i) {
        p.onWrite(&bench::observe<typename E::Value>);
    }
    run(
        state, p,
        [&e](Notifying& q) { q.modify([&e](typename E::Value& value) { e.edit(value); }); },
        [](Notifying& q) { E::restore(property::value(q)); });
}

template <class E>
using Default = property::default_gs_t<typename E::Value>;
template <class E>
using Validating = ValidatingGS<typename E::Value, Accepts<E>, OnInvalid::reject>;

}  // namespace

BENCHMARK_TEMPLATE(rawEdit, Append)->Name("modify_append/raw");
BENCHMARK_TEMPLATE(propertyEdit, Append, Default<Append>)->Name("modify_append/property");
BENCHMARK_TEMPLATE(propertyEdit, Append, Validating<Append>)->Name("modify_append/validating");
BENCHMARK_TEMPLATE(rawEditOneCall, Append)->Name("modify_append_1obs/raw");
BENCHMARK_TEMPLATE(notifyingEdit, Append, 0)->Name("modify_append/notifying");
BENCHMARK_TEMPLATE(notifyingEdit, Append, 1)->Name("modify_append_1obs/property");
BENCHMARK_TEMPLATE(rawEdit, Push)->Name("modify_push/raw");
BENCHMARK_TEMPLATE(propertyEdit, Push, Default<Push>)->Name("modify_push/property");
BENCHMARK_TEMPLATE(propertyEdit, Push, Validating<Push>)->Name("modify_push/validating");
BENCHMARK_TEMPLATE(rawEditOneCall, Push)->Name("modify_push_1obs/raw");
BENCHMARK_TEMPLATE(notifyingEdit, Push, 0)->Name("modify_push/notifying");
BENCHMARK_TEMPLATE(notifyingEdit, Push, 1)->Name("modify_push_1obs/property");
