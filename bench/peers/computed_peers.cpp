// Computed properties beside Qt 6's QProperty bindings, in the same run: a write to a source
// that recomputes one computed `int` with one observer ("computed_single"), a write to the top
// of a diamond a -> b, a -> c, b + c -> d with one observer of d ("computed_diamond"), and
// making and destroying one `a + b` computed value over two existing sources
// ("computed_create", with its allocations and bytes per iteration, and its `sizeof` as
// "size"). The library's observer is connected with `onWrite`; Qt's handler reads the value
// with `value()`, as Qt's users write it. Every write stores a value unequal to the one before.

#include <QtCore/QProperty>

#include "peers/heap.hpp"
#include "peers/peers.hpp"
#include "property/computed.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace {

using bench::Values;
using bench::writes;

using Source = property::Property<int, property::NotifyingGS<int>>;

auto sum() {
    return [](int x, int y) { return x + y; };
}

// --- One source write, one computed property, one observer ------------------------------------

void propertySingle(benchmark::State& state) {
    Values<int> values;
    Source a;
    Source b;
    property::Computed c(sum(), a, b);
    c.onWrite(&bench::observe<int>);
    writes(state, a, values, [](Source& s, int v) { s.set(v); });
}

void qtSingle(benchmark::State& state) {
    Values<int> values;
    QProperty<int> a;
    QProperty<int> b;
    QProperty<int> c;
    c.setBinding([&] { return a.value() + b.value(); });
    auto handler = c.onValueChanged([&c] { benchmark::DoNotOptimize(c.value()); });
    writes(state, a, values, [](QProperty<int>& s, int v) { s.setValue(v); });
}

// --- A diamond of four: a -> b, a -> c, b + c -> d, one observer of d ---------------------------

void propertyDiamond(benchmark::State& state) {
    Values<int> values;
    Source a;
    property::Computed b([](int v) { return v + 1; }, a);
    property::Computed c([](int v) { return v * 2; }, a);
    property::Computed d(sum(), b, c);
    d.onWrite(&bench::observe<int>);
    writes(state, a, values, [](Source& s, int v) { s.set(v); });
}

void qtDiamond(benchmark::State& state) {
    Values<int> values;
    QProperty<int> a;
    QProperty<int> b;
    QProperty<int> c;
    QProperty<int> d;
    b.setBinding([&] { return a.value() + 1; });
    c.setBinding([&] { return a.value() * 2; });
    d.setBinding([&] { return b.value() + c.value(); });
    auto handler = d.onValueChanged([&d] { benchmark::DoNotOptimize(d.value()); });
    writes(state, a, values, [](QProperty<int>& s, int v) { s.setValue(v); });
}

// --- Making and destroying one a + b computed value over two existing sources -------------------

void propertyCreate(benchmark::State& state) {
    Source a(1);
    Source b(2);
    const bench::heap::Counts before = bench::heap::now();
    BENCH_NO_UNROLL
    for (auto _ : state) {
        property::Computed c(sum(), a, b);
        benchmark::DoNotOptimize(c);
        benchmark::ClobberMemory();
    }
    bench::heap::perIteration(state, before);
    state.counters["size"] = sizeof(property::Computed<decltype(sum()), Source, Source>);
}

void qtCreate(benchmark::State& state) {
    QProperty<int> a(1);
    QProperty<int> b(2);
    const bench::heap::Counts before = bench::heap::now();
    BENCH_NO_UNROLL
    for (auto _ : state) {
        QProperty<int> c;
        c.setBinding([&] { return a.value() + b.value(); });
        benchmark::DoNotOptimize(c);
        benchmark::ClobberMemory();
    }
    bench::heap::perIteration(state, before);
    state.counters["size"] = sizeof(QProperty<int>);
}

}  // namespace

BENCHMARK(propertySingle)->Name("computed_single/property");
BENCHMARK(qtSingle)->Name("computed_single/qt");
BENCHMARK(propertyDiamond)->Name("computed_diamond/property");
BENCHMARK(qtDiamond)->Name("computed_diamond/qt");
BENCHMARK(propertyCreate)->Name("computed_create/property");
BENCHMARK(qtCreate)->Name("computed_create/qt");
