// Managing many connections of one property, at 1,000 and 100,000 observers: each row times the
// operation on all of them (connecting them first is not timed), so that a cost per connection
// that grows with the list shows as a row that grows faster than its count. "qt" is the same
// with QProperty's change handlers, where Qt has the operation: a handler is ended by destroying
// it, and has no equivalent of `connected` or of a handle an observer ends itself with.

#include <QtCore/QProperty>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "peers/peers.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace {

using property::Connection;
using property::ScopedConnection;
using Notifying = property::Property<int, property::NotifyingGS<int>>;

/// `n` handles of observers of `p`, in the order they were connected.
std::vector<Connection> connectAll(Notifying& p, std::size_t n) {
    std::vector<Connection> handles;
    handles.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        handles.push_back(p.onChange(&bench::observe<int>));
    }
    return handles;
}

/// Reports the observers handled per second, `n` per iteration.
void finish(benchmark::State& state, std::size_t n) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(n));
}

/// Runs `op` on what `setup()` makes (a std::unique_ptr), once per iteration; only `op` is timed.
template <class Setup, class Op>
void timedOnly(benchmark::State& state, std::size_t n, Setup setup, Op op) {
    for (auto _ : state) {
        state.PauseTiming();
        auto made = setup();
        state.ResumeTiming();
        op(*made);
        state.PauseTiming();
        made.reset();
        state.ResumeTiming();
    }
    finish(state, n);
}

/// A property and the handles of its observers, in the order they were connected.
struct Observed {
    Notifying p;
    std::vector<Connection> handles;
};

// --- Disconnecting every observer in the order they were connected ------------------------------

template <std::size_t N>
void propertyDisconnectInOrder(benchmark::State& state) {
    timedOnly(
        state, N,
        [] {
            auto o = std::make_unique<Observed>();
            o->handles = connectAll(o->p, N);
            return o;
        },
        [](Observed& o) {
            for (const Connection c : o.handles) {
                o.p.disconnect(c);
            }
        });
}

/// A QProperty and its change handlers.
struct QtObserved {
    static void handle() { benchmark::ClobberMemory(); }
    using Handler = QPropertyChangeHandler<decltype(&handle)>;
    QProperty<int> q;
    std::vector<Handler> handlers;
};

template <std::size_t N>
void qtDisconnectInOrder(benchmark::State& state) {
    timedOnly(
        state, N,
        [] {
            auto o = std::make_unique<QtObserved>();
            o->handlers.reserve(N);
            for (std::size_t i = 0; i < N; ++i) {
                o->handlers.push_back(o->q.onValueChanged(&QtObserved::handle));
            }
            return o;
        },
        [](QtObserved& o) { std::vector<QtObserved::Handler>().swap(o.handlers); });
}

// --- Filling a std::vector of scoped connections (which grows), then destroying it --------------

template <std::size_t N>
void propertyScopedVector(benchmark::State& state) {
    Notifying p;
    for (auto _ : state) {
        std::vector<ScopedConnection> scoped;
        for (std::size_t i = 0; i < N; ++i) {
            scoped.push_back(p.scopedOnChange(&bench::observe<int>));
        }
        benchmark::DoNotOptimize(scoped.data());
    }
    finish(state, N);
}

template <std::size_t N>
void qtScopedVector(benchmark::State& state) {
    QProperty<int> q;
    for (auto _ : state) {
        std::vector<QtObserved::Handler> handlers;
        for (std::size_t i = 0; i < N; ++i) {
            handlers.push_back(q.onValueChanged(&QtObserved::handle));
        }
        benchmark::DoNotOptimize(handlers.data());
    }
    finish(state, N);
}

// --- One write during which each observer disconnects itself ------------------------------------

template <std::size_t N>
void propertySelfDisconnect(benchmark::State& state) {
    timedOnly(
        state, N,
        [] {
            auto o = std::make_unique<Observed>();
            o->handles.resize(N);
            for (std::size_t i = 0; i < o->handles.size(); ++i) {
                Observed* const self = o.get();
                o->handles[i] =
                    o->p.onWrite([self, i](const int&) { self->p.disconnect(self->handles[i]); });
            }
            return o;
        },
        [](Observed& o) { o.p = 1; });
}

// --- connected() on every handle
// ------------------------------------------------------------------

template <std::size_t N>
void propertyConnected(benchmark::State& state) {
    Notifying p;
    const std::vector<Connection> handles = connectAll(p, N);
    for (auto _ : state) {
        std::size_t connected = 0;
        for (const Connection c : handles) {
            connected += static_cast<std::size_t>(p.connected(c));
        }
        benchmark::DoNotOptimize(connected);
    }
    finish(state, N);
}

#define BENCH_CONNECTIONS(function, row, variant, n) \
    BENCHMARK_TEMPLATE(function, n)->Unit(benchmark::kMicrosecond)->Name(row "_" #n "/" variant)

BENCH_CONNECTIONS(propertyDisconnectInOrder, "disconnect_in_order", "property", 1000);
BENCH_CONNECTIONS(qtDisconnectInOrder, "disconnect_in_order", "qt", 1000);
BENCH_CONNECTIONS(propertyDisconnectInOrder, "disconnect_in_order", "property", 100000);
BENCH_CONNECTIONS(qtDisconnectInOrder, "disconnect_in_order", "qt", 100000);
BENCH_CONNECTIONS(propertyScopedVector, "scoped_vector", "property", 1000);
BENCH_CONNECTIONS(qtScopedVector, "scoped_vector", "qt", 1000);
BENCH_CONNECTIONS(propertyScopedVector, "scoped_vector", "property", 100000);
BENCH_CONNECTIONS(qtScopedVector, "scoped_vector", "qt", 100000);
BENCH_CONNECTIONS(propertySelfDisconnect, "self_disconnect_in_write", "property", 1000);
BENCH_CONNECTIONS(propertySelfDisconnect, "self_disconnect_in_write", "property", 100000);
BENCH_CONNECTIONS(propertyConnected, "connected_each", "property", 1000);
BENCH_CONNECTIONS(propertyConnected, "connected_each", "property", 100000);

}  // namespace
