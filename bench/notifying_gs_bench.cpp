// The cost of a notifying property's write beside a plain write in the same run: with no
// observer (the bar is 1.5 times a plain `int` write) and with one observer (the bar is 2 times
// a plain write followed by one call through std::function). Names follow
// "<operation>/<variant>/<bytes>", with "raw" the baseline of each operation.

#include <benchmark/benchmark.h>

#include <functional>

#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace {

using Notifying = property::Property<int, property::NotifyingGS<int>>;

/// What every observer does: makes the value it is given look used.
void observe(const int& v) {
    benchmark::DoNotOptimize(v);
}

// One write per iteration of the measured loop, in every variant: unrolling would turn the
// baseline into a measure of store throughput (several stores per cycle) rather than of a write.
// (g++ does not unroll it at -O2 or -O3.)
#if defined(__clang__)
#define NO_UNROLL _Pragma("clang loop unroll(disable)")
#else
#define NO_UNROLL
#endif

/// Writes a new value each iteration. The object's address escapes and memory is clobbered
/// after each write, so every variant stores to memory and reloads what it reads, as a write to
/// a member of an object shared with other code does.
template <class Object, class Write>
void writes(benchmark::State& state, Object& object, Write write) {
    Object* escaped = &object;
    benchmark::DoNotOptimize(escaped);
    int next = 0;
    NO_UNROLL
    for (auto _ : state) {
        write(object, ++next);
        benchmark::ClobberMemory();
    }
}

void rawWrite(benchmark::State& state) {
    int raw = 0;
    writes(state, raw, [](int& r, int v) { r = v; });
}
BENCHMARK(rawWrite)->Name("int.write/raw/4");

void notifyingWriteWithoutObserver(benchmark::State& state) {
    Notifying p;
    writes(state, p, [](Notifying& q, int v) { q = v; });
}
BENCHMARK(notifyingWriteWithoutObserver)->Name("int.write/notifying_no_observer/4");

void notifyingWriteWithDisconnectedObserver(benchmark::State& state) {
    Notifying p;
    p.disconnect(p.onWrite(&observe));
    writes(state, p, [](Notifying& q, int v) { q = v; });
}
BENCHMARK(notifyingWriteWithDisconnectedObserver)
    ->Name("int.write/notifying_observer_disconnected/4");

void rawWriteThenCall(benchmark::State& state) {
    struct Raw {
        int value = 0;
        std::function<void(const int&)> call = &observe;
    } raw;
    writes(state, raw, [](Raw& r, int v) {
        r.value = v;
        r.call(r.value);
    });
}
BENCHMARK(rawWriteThenCall)->Name("int.write_notify/raw/4");

void notifyingWriteWithOneObserver(benchmark::State& state) {
    Notifying p;
    p.onWrite(&observe);
    writes(state, p, [](Notifying& q, int v) { q = v; });
}
BENCHMARK(notifyingWriteWithOneObserver)->Name("int.write_notify/notifying/4");

void changeOnlyWriteWithOneObserver(benchmark::State& state) {
    Notifying p;
    p.onChange(&observe);
    writes(state, p, [](auto& q, int v) { q = v; });
}
BENCHMARK(changeOnlyWriteWithOneObserver)->Name("int.write_notify/notifying_change_only/4");

}  // namespace
