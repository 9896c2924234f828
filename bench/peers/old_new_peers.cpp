// An observer told the old and the new value, beside one told the new value alone, for `int`
// writes: "write_1obs" is a notifying property with one observer of every write (the same
// measure as "write_int_1"), "write_1obs_oldnew" one whose observer takes (before, now). Each
// "raw" is the plain code it replaces: a write followed by one call through `std::function`,
// which for old and new values keeps the value before the write to pass it along.
// "write_1obs_shared" makes the same writes in a shared library (position-independent code), the
// raw one and the library's alike (bench/shared).

#include <functional>

#include "peers/peers.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "shared/shared_writes.hpp"

namespace {

using bench::Values;
using bench::writes;
using Notifying = property::Property<int, property::NotifyingGS<int>>;

void observeBoth(const int& before, const int& now) {
    benchmark::DoNotOptimize(before);
    benchmark::DoNotOptimize(now);
}

void rawWriteOneCall(benchmark::State& state) {
    struct Raw {
        int value = 0;
        std::function<void(const int&)> call = &bench::observe<int>;
    } raw;
    Values<int> values;
    writes(state, raw, values, [](Raw& r, const int& v) {
        r.value = v;
        r.call(r.value);
    });
}

void rawWriteOldNew(benchmark::State& state) {
    struct Raw {
        int value = 0;
        std::function<void(const int&, const int&)> call = &observeBoth;
    } raw;
    Values<int> values;
    writes(state, raw, values, [](Raw& r, const int& v) {
        const int before = r.value;
        r.value = v;
        r.call(before, r.value);
    });
}

void propertyWriteOneObserver(benchmark::State& state) {
    Notifying p;
    p.onWrite(&bench::observe<int>);
    Values<int> values;
    writes(state, p, values, [](Notifying& q, const int& v) { q.set(v); });
}

void propertyWriteOldNew(benchmark::State& state) {
    Notifying p;
    p.onWrite(&observeBoth);
    Values<int> values;
    writes(state, p, values, [](Notifying& q, const int& v) { q.set(v); });
}

void rawWriteShared(benchmark::State& state) {
    bench::shared::Raw raw;
    raw.call = &bench::observe<int>;
    Values<int> values;
    writes(state, raw, values, &bench::shared::rawWrite);
}

void propertyWriteShared(benchmark::State& state) {
    Notifying p;
    p.onWrite(&bench::observe<int>);
    Values<int> values;
    writes(state, p, values, &bench::shared::propertyWrite);
}

}  // namespace

BENCHMARK(rawWriteOneCall)->Name("write_1obs/raw");
BENCHMARK(propertyWriteOneObserver)->Name("write_1obs/property");
BENCHMARK(rawWriteOldNew)->Name("write_1obs_oldnew/raw");
BENCHMARK(propertyWriteOldNew)->Name("write_1obs_oldnew/property");
BENCHMARK(rawWriteShared)->Name("write_1obs_shared/raw");
BENCHMARK(propertyWriteShared)->Name("write_1obs_shared/property");
