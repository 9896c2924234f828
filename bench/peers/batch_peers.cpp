// A batch that writes many observed properties, then ends ("batch_<n>"): n notifying `int`
// properties with one observer each, each written once in one `property::Batch` and announced
// once when it ends, one iteration per batch. Beside it, in the same run: the same writes made
// outside a batch, each announced at once ("unbatched"); Qt 6's update group
// (`Qt::beginPropertyUpdateGroup`) over n `QProperty<int>` with one notifier each ("qt"); and
// the plain code, n stores each followed by one call through `std::function` ("raw"). A batch's
// cost per write must not grow with n: the rows for 1,000 and 16,000 properties show it.

#include <QtCore/QProperty>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "peers/peers.hpp"
#include "property/batch.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace {

using Source = property::Property<int, property::NotifyingGS<int>>;

/// Reports the writes made per second: n per iteration.
void countWrites(benchmark::State& state, std::size_t n) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(n));
}

template <std::size_t N>
void propertyBatch(benchmark::State& state) {
    std::vector<Source> props(N);
    for (Source& p : props) {
        p.onWrite(&bench::observe<int>);
    }
    int v = 0;
    for (auto _ : state) {
        ++v;
        property::Batch batch;
        for (Source& p : props) {
            p.set(v);
        }
        batch.end();
        benchmark::ClobberMemory();
    }
    countWrites(state, N);
}

template <std::size_t N>
void propertyUnbatched(benchmark::State& state) {
    std::vector<Source> props(N);
    for (Source& p : props) {
        p.onWrite(&bench::observe<int>);
    }
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (Source& p : props) {
            p.set(v);
        }
        benchmark::ClobberMemory();
    }
    countWrites(state, N);
}

template <std::size_t N>
void qtBatch(benchmark::State& state) {
    const std::unique_ptr<QProperty<int>[]> props(new QProperty<int>[N]);
    std::vector<QPropertyNotifier> notifiers;
    notifiers.reserve(N);
    for (std::size_t i = 0; i < N; ++i) {
        QProperty<int>& p = props[i];
        notifiers.push_back(p.addNotifier([&p] { benchmark::DoNotOptimize(p.value()); }));
    }
    int v = 0;
    for (auto _ : state) {
        ++v;
        Qt::beginPropertyUpdateGroup();
        for (std::size_t i = 0; i < N; ++i) {
            props[i].setValue(v);
        }
        Qt::endPropertyUpdateGroup();
        benchmark::ClobberMemory();
    }
    countWrites(state, N);
}

template <std::size_t N>
void rawWrites(benchmark::State& state) {
    std::vector<int> values(N);
    const std::vector<std::function<void(const int&)>> calls(N, &bench::observe<int>);
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (std::size_t i = 0; i < N; ++i) {
            values[i] = v;
            calls[i](values[i]);
        }
        benchmark::ClobberMemory();
    }
    countWrites(state, N);
}

}  // namespace

BENCHMARK(propertyBatch<1000>)->Name("batch_1000/property");
BENCHMARK(propertyUnbatched<1000>)->Name("batch_1000/unbatched");
BENCHMARK(qtBatch<1000>)->Name("batch_1000/qt");
BENCHMARK(rawWrites<1000>)->Name("batch_1000/raw");
BENCHMARK(propertyBatch<16000>)->Name("batch_16000/property");
BENCHMARK(propertyUnbatched<16000>)->Name("batch_16000/unbatched");
BENCHMARK(qtBatch<16000>)->Name("batch_16000/qt");
BENCHMARK(rawWrites<16000>)->Name("batch_16000/raw");
