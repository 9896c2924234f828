// Observed writes, connecting and disconnecting, what the first observer asks of the heap, and
// value assignment: this library ("property") beside Qt 6's QProperty ("qt") and the plain code
// they replace ("raw"), in the same run.
// Every write stores a value unequal to the one before, so Qt (which compares before it
// notifies) and change-only observers notify on every write too. The library's observers are
// connected with `onWrite` (every write), except in the change-only rows and when connecting and
// disconnecting, which use `onChange`, as Qt's handlers do. A Qt handler is called without the
// value and reads it with `value()`, as Qt's users write it.

#include <QtCore/QProperty>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "peers/heap.hpp"
#include "peers/peers.hpp"
#include "property/atomic_gs.hpp"
#include "property/connection.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"

namespace {

using bench::Values;
using bench::writes;
using property::NotifyingGS;
using property::Property;

template <class T>
using Notifying = Property<T, NotifyingGS<T>>;

/// The plain value and `N` callbacks that a property with `N` observers replaces.
template <class T, std::size_t N>
struct Raw {
    T value{};
    std::array<std::function<void(const T&)>, N> calls;
    Raw() { calls.fill(&bench::observe<T>); }
    void call() const {
        for (const auto& f : calls) {
            f(value);
        }
    }
};

/// `n` handlers on `q`, each reading the value as a Qt user does.
template <class T>
auto qtHandlers(QProperty<T>& q, std::size_t n) {
    auto handler = [&q] { benchmark::DoNotOptimize(q.value()); };
    std::vector<QPropertyChangeHandler<decltype(handler)>> handlers;
    handlers.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        handlers.push_back(q.onValueChanged(handler));
    }
    return handlers;
}

// --- Writes with 0, 1, 2 or 10 observers of every write ----------------------------------------

template <class T, std::size_t N>
void rawWrite(benchmark::State& state) {
    Values<T> values;
    Raw<T, N> raw;
    writes(state, raw, values, [](Raw<T, N>& r, const T& v) {
        r.value = v;
        r.call();
    });
}

template <class T, std::size_t N>
void propertyWrite(benchmark::State& state) {
    Values<T> values;
    Notifying<T> p;
    for (std::size_t i = 0; i < N; ++i) {
        p.onWrite(&bench::observe<T>);
    }
    writes(state, p, values, [](Notifying<T>& q, const T& v) { q.set(v); });
}

template <class T, std::size_t N>
void qtWrite(benchmark::State& state) {
    Values<T> values;
    QProperty<T> q;
    const auto handlers = qtHandlers(q, N);
    writes(state, q, values, [](QProperty<T>& r, const T& v) { r.setValue(v); });
}

#define BENCH_WRITES(type, label, n)                                                     \
    BENCHMARK_TEMPLATE(rawWrite, type, n)->Name("write_" label "_" #n "/raw");           \
    BENCHMARK_TEMPLATE(propertyWrite, type, n)->Name("write_" label "_" #n "/property"); \
    BENCHMARK_TEMPLATE(qtWrite, type, n)->Name("write_" label "_" #n "/qt")

BENCH_WRITES(int, "int", 0);
BENCH_WRITES(int, "int", 1);
BENCH_WRITES(int, "int", 2);
BENCH_WRITES(int, "int", 10);
BENCH_WRITES(std::string, "string", 0);
BENCH_WRITES(std::string, "string", 1);
BENCH_WRITES(std::string, "string", 2);
BENCH_WRITES(std::string, "string", 10);

// --- Change-only observation: one comparison, then the write and one call ---------------------

template <class T>
void rawChangeWrite(benchmark::State& state) {
    Values<T> values;
    Raw<T, 1> raw;
    writes(state, raw, values, [](Raw<T, 1>& r, const T& v) {
        if (!(r.value == v)) {
            r.value = v;
            r.call();
        }
    });
}

template <class T>
void propertyChangeWrite(benchmark::State& state) {
    Values<T> values;
    Notifying<T> p;
    p.onChange(&bench::observe<T>);
    writes(state, p, values, [](Notifying<T>& q, const T& v) { q.set(v); });
}

BENCHMARK_TEMPLATE(rawChangeWrite, int)->Name("write_int_change_1/raw");
BENCHMARK_TEMPLATE(propertyChangeWrite, int)->Name("write_int_change_1/property");
BENCHMARK_TEMPLATE(qtWrite, int, 1)->Name("write_int_change_1/qt");
BENCHMARK_TEMPLATE(rawChangeWrite, std::string)->Name("write_string_change_1/raw");
BENCHMARK_TEMPLATE(propertyChangeWrite, std::string)->Name("write_string_change_1/property");
BENCHMARK_TEMPLATE(qtWrite, std::string, 1)->Name("write_string_change_1/qt");

// --- The thread-safe base: its own write and one call --------------------------------------------

using Atomic = Property<int, property::AtomicGS<int>>;
using NotifyingAtomic = Property<int, NotifyingGS<int, property::AtomicGS<int>>>;

void rawAtomicWrite(benchmark::State& state) {
    struct AtomicRaw {
        Atomic value;
        std::function<void(const int&)> call = &bench::observe<int>;
    } raw;
    Values<int> values;
    writes(state, raw, values, [](AtomicRaw& r, int v) {
        r.value.set(v);
        r.call(v);
    });
}
BENCHMARK(rawAtomicWrite)->Name("write_int_atomic_1/raw");

void propertyAtomicWrite(benchmark::State& state) {
    Values<int> values;
    NotifyingAtomic p;
    p.onWrite(&bench::observe<int>);
    writes(state, p, values, [](NotifyingAtomic& q, int v) { q.set(v); });
}
BENCHMARK(propertyAtomicWrite)->Name("write_int_atomic_1/property");

// --- After the last observer disconnected: the write, and the bytes still held ------------------

/// Runs the measured writes to `object`, whose only observer `connectAndEnd(object)` connects and
/// ends, and sets the user counters "bytes_unwritten" and "bytes_left": what the heap holds for
/// the object beyond what it held before, once the observer has ended, and after the writes.
/// The object holds a value of the written size from the start, so a write allocates nothing.
template <class T, class Object, class ConnectAndEnd, class Write>
void writesAfterObserver(benchmark::State& state, ConnectAndEnd connectAndEnd, Write write) {
    Values<T> values;
    Object object(values.first());
    const bench::heap::Counts before = bench::heap::now();
    connectAndEnd(object);
    const auto held = [&before] {
        return static_cast<double>(bench::heap::now().liveBytes - before.liveBytes);
    };
    const double unwritten = held();
    writes(state, object, values, write);
    const double left = held();  // before the counters, which allocate, are set
    state.counters["bytes_unwritten"] = unwritten;
    state.counters["bytes_left"] = left;
}

template <class T>
void rawDisconnectedWrite(benchmark::State& state) {
    writesAfterObserver<T, T>(
        state, [](T&) {}, [](T& r, const T& v) { r = v; });
}

template <class T>
void propertyDisconnectedWrite(benchmark::State& state) {
    writesAfterObserver<T, Notifying<T>>(
        state, [](Notifying<T>& p) { p.disconnect(p.onWrite(&bench::observe<T>)); },
        [](Notifying<T>& q, const T& v) { q.set(v); });
}

template <class T>
void qtDisconnectedWrite(benchmark::State& state) {
    writesAfterObserver<T, QProperty<T>>(
        state, [](QProperty<T>& q) { const auto handlers = qtHandlers(q, 1); },
        [](QProperty<T>& r, const T& v) { r.setValue(v); });
}

BENCHMARK_TEMPLATE(rawDisconnectedWrite, int)->Name("write_int_disconnected/raw");
BENCHMARK_TEMPLATE(propertyDisconnectedWrite, int)->Name("write_int_disconnected/property");
BENCHMARK_TEMPLATE(qtDisconnectedWrite, int)->Name("write_int_disconnected/qt");
BENCHMARK_TEMPLATE(rawDisconnectedWrite, std::string)->Name("write_string_disconnected/raw");
BENCHMARK_TEMPLATE(propertyDisconnectedWrite, std::string)
    ->Name("write_string_disconnected/property");
BENCHMARK_TEMPLATE(qtDisconnectedWrite, std::string)->Name("write_string_disconnected/qt");

// --- Connecting one observer and disconnecting it -----------------------------------------------

void propertyConnectDisconnect(benchmark::State& state) {
    Notifying<int> p;
    const bench::heap::Counts before = bench::heap::now();
    for (auto _ : state) {
        p.disconnect(p.onChange(&bench::observe<int>));
    }
    bench::heap::perIteration(state, before);
}
BENCHMARK(propertyConnectDisconnect)->Name("connect_disconnect/property");

void scopedConnectDisconnect(benchmark::State& state) {
    Notifying<int> p;
    const bench::heap::Counts before = bench::heap::now();
    for (auto _ : state) {
        const auto connection = p.scopedOnChange(&bench::observe<int>);
        benchmark::DoNotOptimize(&connection);
    }
    bench::heap::perIteration(state, before);
}
BENCHMARK(scopedConnectDisconnect)->Name("connect_disconnect/property_scoped");

void qtConnectDisconnect(benchmark::State& state) {
    QProperty<int> q;
    const auto handler = [&q] { benchmark::DoNotOptimize(q.value()); };
    const bench::heap::Counts before = bench::heap::now();
    for (auto _ : state) {
        const auto connection = q.onValueChanged(handler);
        benchmark::DoNotOptimize(&connection);
    }
    bench::heap::perIteration(state, before);
}
BENCHMARK(qtConnectDisconnect)->Name("connect_disconnect/qt");

// --- What the heap gains when the first observer is connected -----------------------------------
// Each iteration connects the only observer, a callable capturing one reference, and counts what
// that connection alone asks of the heap; it then ends the observer and writes once, which frees
// what the property held for its observers, so that every connection is a first one. The row's
// time is the whole iteration's: its counters are what it measures.

void propertyObservedHeap(benchmark::State& state) {
    Values<int> values;
    Notifying<int> p;
    int seen = 0;
    const auto observer = [&seen](const int& v) { seen += v; };
    bench::heap::Tally tally;
    for (auto _ : state) {
        const bench::heap::Counts before = bench::heap::now();
        const property::Connection connection = p.onWrite(observer);
        tally.add(before);
        p.disconnect(connection);
        p.set(values.next());
    }
    benchmark::DoNotOptimize(seen);
    tally.perIteration(state);
}
BENCHMARK(propertyObservedHeap)->Name("observed_heap/property");

void qtObservedHeap(benchmark::State& state) {
    Values<int> values;
    QProperty<int> q;
    const auto handler = [&q] { benchmark::DoNotOptimize(q.value()); };
    bench::heap::Tally tally;
    for (auto _ : state) {
        {
            const bench::heap::Counts before = bench::heap::now();
            const QPropertyNotifier notifier = q.addNotifier(handler);
            tally.add(before);
        }
        q.setValue(values.next());
    }
    tally.perIteration(state);
}
BENCHMARK(qtObservedHeap)->Name("observed_heap/qt");

// --- Value assignment of a class type: it returns a copy of the stored value --------------------
// "property" is value assignment as users write it (`p = text;`, the returned copy unused),
// "set" the copy-free write, "raw" a plain std::string assignment, with no copy.

template <class P, std::size_t Bytes>
void propertyAssign(benchmark::State& state) {
    Values<std::string> values(Bytes);
    P p;
    static_cast<std::string&>(p) = bench::alignedLike(values.first());
    writes(state, p, values, [](P& q, const std::string& v) { q = v; });
}

template <class P, std::size_t Bytes>
void propertySetString(benchmark::State& state) {
    Values<std::string> values(Bytes);
    P p;
    static_cast<std::string&>(p) = bench::alignedLike(values.first());
    writes(state, p, values, [](P& q, const std::string& v) { q.set(v); });
}

template <std::size_t Bytes>
void rawAssign(benchmark::State& state) {
    Values<std::string> values(Bytes);
    std::string s = bench::alignedLike(values.first());
    writes(state, s, values, [](std::string& r, const std::string& v) { r = v; });
}

void qtAssign(benchmark::State& state) {
    Values<std::string> values;
    QProperty<std::string> q;
    writes(state, q, values, [](QProperty<std::string>& r, const std::string& v) { r = v; });
}

using Plain = Property<std::string>;
using Upper = Property<std::string, property::UpperCaseGS<std::string>>;
BENCHMARK_TEMPLATE(rawAssign, 64)->Name("assign_string/raw");
BENCHMARK_TEMPLATE(propertyAssign, Plain, 64)->Name("assign_string/property");
BENCHMARK_TEMPLATE(propertySetString, Plain, 64)->Name("assign_string/set");
BENCHMARK(qtAssign)->Name("assign_string/qt");
BENCHMARK_TEMPLATE(rawAssign, 64)->Name("assign_string_notifying/raw");
BENCHMARK_TEMPLATE(propertyAssign, Notifying<std::string>, 64)
    ->Name("assign_string_notifying/property");
BENCHMARK_TEMPLATE(propertySetString, Notifying<std::string>, 64)
    ->Name("assign_string_notifying/set");
BENCHMARK_TEMPLATE(rawAssign, 65536)->Name("assign_upper_64k/raw");
BENCHMARK_TEMPLATE(propertyAssign, Upper, 65536)->Name("assign_upper_64k/property");
BENCHMARK_TEMPLATE(propertySetString, Upper, 65536)->Name("assign_upper_64k/set");

}  // namespace
