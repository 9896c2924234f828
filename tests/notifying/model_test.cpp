// A notifying property against a small model of its documented rules: random (seeded, bounded)
// sequences of connecting, disconnecting, writing, and observers that themselves disconnect,
// connect and write while being called. The model announces a write to the observers live when
// it starts, in connection order, skipping change-only ones when the value did not change, and
// queues writes made meanwhile to announce them in order afterwards. Every call the property
// makes must be the one the model makes.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace {

using property::Connection;
using property::NotifyingGS;
using property::Property;

/// One call of an observer: its label and the value it was given (as a small number).
using Call = std::pair<int, int>;

template <class V>
V valueOf(int n) {
    if constexpr (std::is_same_v<V, std::string>) {
        return std::string(20, static_cast<char>('a' + n));  // long enough to allocate
    } else {
        return n;
    }
}

template <class V>
int numberOf(const V& v) {
    if constexpr (std::is_same_v<V, std::string>) {
        return v[0] - 'a';
    } else {
        return v;
    }
}

/// What an observer does on its k-th call: the same pure function of the seed, its label and k
/// on both sides, so that the two sides diverge only where their behaviour does.
struct Script {
    std::uint32_t seed;

    std::uint32_t roll(int label, int k, int salt) const {
        std::seed_seq s{seed, static_cast<std::uint32_t>(label), static_cast<std::uint32_t>(k),
                        static_cast<std::uint32_t>(salt)};
        std::uint32_t out = 0;
        s.generate(&out, &out + 1);
        return out;
    }
};

/// The budget of actions observers may take during one operation, so that every run ends.
struct Budget {
    int writes = 0;
    int connects = 0;
};

/// Runs observer `label`'s k-th call on a side (the property or the model).
// Observers' writes call back into the side's write: the budget bounds that recursion.
template <class Side>
void act(  // NOLINT(misc-no-recursion)
    Side& side, const Script& script, Budget& budget, int label, int k) {
    const std::uint32_t r = script.roll(label, k, 0);
    switch (r % 8) {
        case 0:
        case 1:
            if (side.labels() > 0) {
                side.disconnect(static_cast<int>(script.roll(label, k, 1) %
                                                 static_cast<std::uint32_t>(side.labels())));
            }
            break;
        case 2:
            if (budget.connects > 0) {
                --budget.connects;
                side.connect(script.roll(label, k, 2) % 2 == 0);
            }
            break;
        case 3:
        case 4:
            if (budget.writes > 0) {
                --budget.writes;
                side.write(static_cast<int>(script.roll(label, k, 3) % 3));
            }
            break;
        default:
            break;
    }
}

/// The documented rules, written as plainly as possible.
class Model {
public:
    explicit Model(const Script& s) : script(s) {}

    int labels() const { return static_cast<int>(observers.size()); }

    void connect(bool changesOnly) { observers.push_back({changesOnly, true, 0}); }

    void disconnect(int label) { observers[static_cast<std::size_t>(label)].live = false; }

    void write(int v) {  // NOLINT(misc-no-recursion): bounded by the budget
        const bool changed = v != value;
        value = v;
        waiting.emplace_back(v, changed);
        if (announcing) {
            return;  // announced once the announcement in progress has reached everyone
        }
        announcing = true;
        while (!waiting.empty()) {
            const auto [next, nextChanged] = waiting.front();
            waiting.pop_front();
            const std::size_t live = observers.size();  // those connected meanwhile wait
            for (std::size_t i = 0; i < live; ++i) {
                Observer& o = observers[i];
                if (o.live && (nextChanged || !o.changesOnly)) {
                    calls.emplace_back(static_cast<int>(i), next);
                    act(*this, script, budget, static_cast<int>(i), o.calls++);
                }
            }
        }
        announcing = false;
    }

    std::vector<Call> calls;
    Budget budget;

private:
    struct Observer {
        bool changesOnly;
        bool live;
        int calls;
    };
    Script script;
    std::vector<Observer> observers;
    std::deque<std::pair<int, bool>> waiting;
    int value = 0;
    bool announcing = false;
};

/// The property under test, driven the same way.
template <class P>
class Real {
public:
    using V = std::decay_t<decltype(std::declval<P&>().get())>;

    explicit Real(const Script& s) : script(s) {}

    int labels() const { return static_cast<int>(handles.size()); }

    void connect(bool changesOnly) {
        const int label = labels();
        auto observer = [this, label, k = 0](const V& v) mutable {
            calls.emplace_back(label, numberOf(v));
            act(*this, script, budget, label, k++);
        };
        handles.push_back(changesOnly ? p.onChange(observer) : p.onWrite(observer));
    }

    void disconnect(int label) { p.disconnect(handles[static_cast<std::size_t>(label)]); }

    void write(int v) { p = valueOf<V>(v); }

    std::vector<Call> calls;
    Budget budget;

private:
    Script script;
    P p{valueOf<V>(0)};
    std::vector<Connection> handles;
};

template <class P>
void checkAgainstTheModel(std::uint32_t seed) {
    const Script script{seed};
    Model model(script);
    Real<P> real(script);
    std::mt19937 steps(seed);  // 32-bit results, kept in std::uint32_t
    for (int step = 0; step < 60; ++step) {
        const Budget budget{6, 4};
        model.budget = budget;
        real.budget = budget;
        const auto r = static_cast<std::uint32_t>(steps());
        switch (r % 6) {
            case 0:
            case 1:
                model.connect(r % 4 < 2);
                real.connect(r % 4 < 2);
                break;
            case 2:
                if (model.labels() > 0) {
                    const int label =
                        static_cast<int>(steps() % static_cast<std::uint64_t>(model.labels()));
                    model.disconnect(label);
                    real.disconnect(label);
                }
                break;
            default: {
                const auto v = static_cast<int>(steps() % 3);
                model.write(v);
                real.write(v);
                break;
            }
        }
        ASSERT_EQ(real.calls, model.calls) << "seed " << seed << ", step " << step;
    }
}

template <class P>
void checkManySeeds() {
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        checkAgainstTheModel<P>(seed);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

TEST(NotifyingModel, APrimitivePropertyCallsWhatTheRulesSay) {
    checkManySeeds<Property<int, NotifyingGS<int>>>();
}

TEST(NotifyingModel, AStringPropertyCallsWhatTheRulesSay) {
    checkManySeeds<Property<std::string, NotifyingGS<std::string>>>();
}

TEST(NotifyingModel, APropertyOverAThreadSafeBaseCallsWhatTheRulesSay) {
    checkManySeeds<Property<int, NotifyingGS<int, property::AtomicGS<int>>>>();
}

}  // namespace
