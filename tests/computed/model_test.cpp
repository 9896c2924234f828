// Computed properties against a simple reference evaluation: random (seeded, bounded) graphs of
// computed properties in four layers, each reading sources and properties of the layers below,
// driven by random writes, batches of writes, rebinding and destruction of sources and computed
// properties. After every step each live computed property must hold what the reference
// evaluation gives (an orphaned one, whose source was destroyed, keeps its last value); each must
// have run its function exactly once if it depends on a written source and not at all otherwise,
// and been announced as often as it ran; and every observer, whenever it is called, must see
// every computed value agree with the reference. Half the sources have observers of their own.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "property/batch.hpp"
#include "property/computed.hpp"
#include "support/notifying.hpp"

namespace {

using property::Computed;
using test_support::IntProp;

using Fn2 = std::function<int(int, int)>;
using Fn3 = std::function<int(int, int, int)>;
using L1 = Computed<Fn2, IntProp, IntProp>;
using L2 = Computed<Fn3, IntProp, L1, L1>;
using L3 = Computed<Fn3, L1, L2, L2>;
using L4 = Computed<Fn3, IntProp, L2, L3>;

constexpr std::size_t layers = 5;  // 0: sources
// make() repeats these sizes as literals when it resizes l1 to l4, so a change here must be made
// there too.
constexpr std::array<int, layers> counts{4, 4, 3, 3, 2};
// The layer of each source of a property of layer 1, 2, 3 and 4.
const std::array<std::vector<std::size_t>, layers> sourceLayers{
    std::vector<std::size_t>{}, std::vector<std::size_t>{0, 0}, std::vector<std::size_t>{0, 1, 1},
    std::vector<std::size_t>{1, 2, 2}, std::vector<std::size_t>{0, 2, 3}};

// Names a property by position and not by pointer, so it stays usable after the property itself
// has been destroyed.
struct Ref {
    std::size_t layer;
    int index;
};

// Computes c[3] plus each input times its coefficient, reduced to 0..1008 so that values stay
// small from layer to layer. Both the real functions and eval() go through it. Takes at most three
// inputs, since c[3] is the constant; with two, c[2] goes unused.
int combine(const std::array<int, 4>& c, const std::vector<int>& in) {
    long v = c[3];
    for (std::size_t i = 0; i < in.size(); ++i) {
        v += static_cast<long>(c[i]) * in[i];
    }
    // The remainder of a negative number is negative in C++, hence the second step: -39 % 1009 is
    // -39, and adding 1009 gives 970.
    return static_cast<int>(((v % 1009) + 1009) % 1009);
}

/// What the reference knows of one property.
struct ModelNode {
    bool alive = true;
    int value = 0;                // a source's value
    std::vector<Ref> sources;     // a computed property's
    std::array<int, 4> coeffs{};  // its function
    // While set, eval() returns it and dependsOn() and readsNode() stop here, so the sources, one
    // of them destroyed, are not looked at.
    std::optional<int> frozen;    // its last value, once orphaned
};

// Holds the real properties (l0 to l4) beside a model of the same graph. Each step changes both
// and then compares values and run counts. Observers and computing functions keep pointers to this
// object and its counters, so it must not be moved once constructed.
class ModelRun {
public:
    explicit ModelRun(std::uint32_t seed) : rng(seed) {
        for (std::size_t l = 0; l < layers; ++l) {
            // These vectors get their final size here, before any property exists: function() and
            // made() keep pointers to single counters, which a later reallocation would leave
            // dangling.
            model[l].resize(static_cast<std::size_t>(counts[l]));
            runs[l].assign(static_cast<std::size_t>(counts[l]), 0);
            announced[l].assign(static_cast<std::size_t>(counts[l]), 0);
        }
        for (int i = 0; i < counts[0]; ++i) {
            node(Ref{0, i}).value = pick(-50, 50);
            l0.push_back(std::make_unique<IntProp>(node(Ref{0, i}).value));
            if (i % 2 == 0) {  // the others are heard only by computed properties
                l0.back()->onWrite([this](const int&) { checkFromObserver(); });
            }
        }
        // Goes from the lowest layer up, because make() binds each property to the addresses of
        // properties in the layers below.
        for (std::size_t l = 1; l < layers; ++l) {
            for (int i = 0; i < counts[l]; ++i) {
                make(Ref{l, i});
            }
        }
    }

    // Of 100 equally likely rolls, 55 write one source, 25 write a batch, 13 rebind a layer 1
    // property and 7 destroy something. After three destructions those last 7 change nothing.
    void step() {
        const int roll = pick(0, 99);
        snapshot();
        if (roll < 55) {
            const int s = aliveSource();
            if (s < 0) {
                return;
            }
            write(s, pick(-50, 50));
            expectCounts({s});
        } else if (roll < 80) {
            std::vector<int> written;
            {
                // The inner block ends the batch before expectCounts() looks at the counters. A
                // source may be drawn twice, and its readers are still expected to run once.
                property::Batch batch;
                for (int k = pick(2, 4); k > 0; --k) {
                    const int s = aliveSource();
                    if (s >= 0) {
                        write(s, pick(-50, 50));
                        written.push_back(s);
                    }
                }
            }
            expectCounts(written);
        } else if (roll < 93) {
            rebindLayer1(pick(0, counts[1] - 1));
        } else if (destroyed < 3) {
            // Counts attempts, including those that hit a property already destroyed. With three
            // at most, one of the four sources is left alive.
            ++destroyed;
            const auto l = static_cast<std::size_t>(pick(0, static_cast<int>(layers) - 1));
            destroy(Ref{l, pick(0, counts[l] - 1)});
        }
        expectAll("after a step");
    }

private:
    ModelNode& node(Ref r) { return model[r.layer][static_cast<std::size_t>(r.index)]; }

    // The engine's sequence is fixed by the standard but the distribution's mapping is not, so a
    // seed repeats the same run only with the same standard library.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Gives up with -1 after eight draws, which can happen even though a live source exists;
    // callers then skip the write.
    int aliveSource() {
        for (int tries = 0; tries < 8; ++tries) {
            const int s = pick(0, counts[0] - 1);
            if (node(Ref{0, s}).alive) {
                return s;
            }
        }
        return -1;
    }

    /// The reference value of `r`.
    int eval(Ref r) {  // NOLINT(misc-no-recursion): as deep as the layers
        ModelNode& n = node(r);
        if (r.layer == 0) {
            return n.value;
        }
        if (n.frozen) {
            return *n.frozen;
        }
        std::vector<int> in;
        for (Ref s : n.sources) {
            in.push_back(eval(s));
        }
        return combine(n.coeffs, in);
    }

    /// Whether computed `r` depends, directly or not, on live source `s`.
    bool dependsOn(Ref r, int s) {  // NOLINT(misc-no-recursion): as deep as the layers
        // An orphan depends on nothing any more, not even on those of its sources that are still
        // alive, so the search ends at it.
        const ModelNode& n = node(r);
        if (r.layer == 0) {
            return r.index == s;
        }
        if (n.frozen) {
            return false;
        }
        for (Ref src : n.sources) {
            if (dependsOn(src, s)) {
                return true;
            }
        }
        return false;
    }

    // Only for live properties: destroy() leaves a null pointer in the slot. The callers get their
    // Ref from forEachLiveComputed().
    int actual(Ref r) {
        const auto i = static_cast<std::size_t>(r.index);
        switch (r.layer) {
            case 0:
                return l0[i]->get();
            case 1:
                return l1[i]->get();
            case 2:
                return l2[i]->get();
            case 3:
                return l3[i]->get();
            default:
                return l4[i]->get();
        }
    }

    void forEachLiveComputed(const std::function<void(Ref)>& f) {
        for (std::size_t l = 1; l < layers; ++l) {
            for (int i = 0; i < counts[l]; ++i) {
                if (node(Ref{l, i}).alive) {
                    f(Ref{l, i});
                }
            }
        }
    }

    // Runs in the middle of a propagation and compares the whole graph, not just the property
    // announced, so a value not yet recomputed when an observer is called shows up as a failure.
    void checkFromObserver() {
        ++observerCalls;
        forEachLiveComputed([this](Ref r) {
            if (actual(r) != eval(r)) {
                ADD_FAILURE() << "an observer saw layer " << r.layer << " #" << r.index << " hold "
                              << actual(r) << ", not " << eval(r);
            }
        });
    }

    void expectAll(const char* when) {
        forEachLiveComputed([&](Ref r) {
            // A failed ASSERT leaves only this lambda, so the other properties are still compared;
            // the test's loop stops on the fatal failure it records.
            ASSERT_EQ(actual(r), eval(r)) << when << ": layer " << r.layer << " #" << r.index;
        });
    }

    void snapshot() {
        runsBefore = runs;
        announcedBefore = announced;
    }

    // Compares the counters with the last snapshot(), which must therefore be taken before the
    // writes. An equal value counts as a write too, so a dependent is expected to run and announce
    // even when nothing changed.
    void expectCounts(const std::vector<int>& written) {
        forEachLiveComputed([&](Ref r) {
            bool depends = false;
            for (int s : written) {
                depends = depends || dependsOn(r, s);
            }
            const auto i = static_cast<std::size_t>(r.index);
            const int ran = runs[r.layer][i] - runsBefore[r.layer][i];
            EXPECT_EQ(ran, depends ? 1 : 0) << "layer " << r.layer << " #" << r.index;
            EXPECT_EQ(announced[r.layer][i] - announcedBefore[r.layer][i], ran);
        });
    }

    void write(int s, int v) {
        node(Ref{0, s}).value = v;  // the reference first, so that observers compare with it
        *l0[static_cast<std::size_t>(s)] = v;
    }

    /// Picks live sources of the layers property `r` reads, and new coefficients.
    bool wire(Ref r) {
        ModelNode& n = node(r);
        // The old sources are gone from here on, so when false is returned the node is incomplete
        // and the caller has to mark it dead or restore it.
        n.sources.clear();
        for (std::size_t sl : sourceLayers[r.layer]) {
            std::vector<int> live;
            for (int i = 0; i < counts[sl]; ++i) {
                if (node(Ref{sl, i}).alive) {
                    live.push_back(i);
                }
            }
            if (live.empty()) {
                return false;
            }
            n.sources.push_back(Ref{
                sl, live[static_cast<std::size_t>(pick(0, static_cast<int>(live.size()) - 1))]});
        }
        for (int& c : n.coeffs) {
            // A coefficient may be 0: the source then has no effect on the value, but a write to
            // it must still cause a run.
            c = pick(-3, 3);
        }
        return true;
    }

    template <class F>
    F function(Ref r) {
        // Copied into the function, so that a later wire() of the node does not alter what the
        // existing property computes.
        const std::array<int, 4> c = node(r).coeffs;
        int* counter = &runs[r.layer][static_cast<std::size_t>(r.index)];
        return [c, counter](auto... in) {
            ++*counter;
            return combine(c, std::vector<int>{in...});
        };
    }

    template <class P>
    std::unique_ptr<P> made(std::unique_ptr<P> p, Ref r) {
        int* counter = &announced[r.layer][static_cast<std::size_t>(r.index)];
        // Connected after construction, so the run that made the property is counted in runs but
        // not in announced. Only differences between snapshots are compared, which hides this
        // offset.
        p->onWrite([this, counter](const int&) {
            ++*counter;
            checkFromObserver();
        });
        return p;
    }

    void make(Ref r) {
        if (!wire(r)) {
            node(r).alive = false;
            return;
        }
        const std::vector<Ref>& s = node(r).sources;
        auto at = [](auto& v, Ref x) -> auto& {
            return *v[static_cast<std::size_t>(x.index)];
        };
        const auto i = static_cast<std::size_t>(r.index);
        switch (r.layer) {
            case 1:
                // Creates empty slots on the layer's first call and has no effect on later ones.
                // Growing would move only the pointers, so addresses already bound stay valid.
                l1.resize(4);
                l1[i] = made(std::make_unique<L1>(function<Fn2>(r), at(l0, s[0]), at(l0, s[1])), r);
                break;
            case 2:
                l2.resize(3);
                l2[i] = made(std::make_unique<L2>(function<Fn3>(r), at(l0, s[0]), at(l1, s[1]),
                                                  at(l1, s[2])),
                             r);
                break;
            case 3:
                l3.resize(3);
                l3[i] = made(std::make_unique<L3>(function<Fn3>(r), at(l1, s[0]), at(l2, s[1]),
                                                  at(l2, s[2])),
                             r);
                break;
            default:
                l4.resize(2);
                l4[i] = made(std::make_unique<L4>(function<Fn3>(r), at(l0, s[0]), at(l2, s[1]),
                                                  at(l3, s[2])),
                             r);
                break;
        }
    }

    void rebindLayer1(int index) {
        const Ref r{1, index};
        if (!node(r).alive) {
            return;
        }
        // Kept because wire() clears the sources before it can fail.
        const ModelNode before = node(r);
        if (!wire(r)) {
            node(r) = before;
            return;
        }
        // A rebound orphan follows its sources again. The model must be complete before rebind(),
        // since observers called from it compare against the model.
        node(r).frozen.reset();
        const std::vector<Ref>& s = node(r).sources;
        snapshot();
        property::rebind(*l1[static_cast<std::size_t>(index)], function<Fn2>(r),
                         *l0[static_cast<std::size_t>(s[0].index)],
                         *l0[static_cast<std::size_t>(s[1].index)]);
        // It ran once and was announced once; what reads it ran once each.
        forEachLiveComputed([&](Ref x) {
            const auto i = static_cast<std::size_t>(x.index);
            // In layer 1 only the rebound property itself may run, as properties of that layer
            // read nothing but sources.
            const bool reads = x.layer == 1 ? x.index == index : readsNode(x, r);
            EXPECT_EQ(runs[x.layer][i] - runsBefore[x.layer][i], reads ? 1 : 0);
        });
    }

    // Like dependsOn(), but looks for a computed property on the way down and not for a source at
    // the end.
    bool readsNode(Ref x, Ref target) {  // NOLINT(misc-no-recursion): as above
        const ModelNode& n = node(x);
        if (x.layer == 0 || n.frozen) {
            return false;
        }
        for (Ref s : n.sources) {
            if ((s.layer == target.layer && s.index == target.index) || readsNode(s, target)) {
                return true;
            }
        }
        return false;
    }

    void destroy(Ref r) {
        if (!node(r).alive) {
            return;
        }
        // Those reading it directly keep the value they hold now.
        forEachLiveComputed([&](Ref x) {
            ModelNode& n = node(x);
            for (Ref s : n.sources) {
                // Skipping frozen nodes keeps an earlier orphan's value and handles a reader that
                // has the property in two slots. Indirect readers are not frozen: they go on
                // following their other sources and read the orphan's last value.
                if (!n.frozen && s.layer == r.layer && s.index == r.index) {
                    n.frozen = eval(x);
                }
            }
        });
        node(r).alive = false;
        const auto i = static_cast<std::size_t>(r.index);
        switch (r.layer) {
            case 0:
                l0[i].reset();
                break;
            case 1:
                l1[i].reset();
                break;
            case 2:
                l2[i].reset();
                break;
            case 3:
                l3[i].reset();
                break;
            default:
                l4[i].reset();
                break;
        }
    }

    std::mt19937 rng;
    std::array<std::vector<ModelNode>, layers> model;
    // Declared before the properties, and so destroyed after them: the functions and observers
    // point into these counters. Likewise l4 goes first and l0 last, readers before what they
    // read.
    std::array<std::vector<int>, layers> runs;
    std::array<std::vector<int>, layers> announced;
    std::array<std::vector<int>, layers> runsBefore;
    std::array<std::vector<int>, layers> announcedBefore;
    std::vector<std::unique_ptr<IntProp>> l0;
    std::vector<std::unique_ptr<L1>> l1;
    std::vector<std::unique_ptr<L2>> l2;
    std::vector<std::unique_ptr<L3>> l3;
    std::vector<std::unique_ptr<L4>> l4;
    int destroyed = 0;

public:
    int observerCalls = 0;
};

// Runs 40 graphs of up to 150 steps each. A fatal failure ends the steps at once, other failures
// are caught after the graph's last step, and either way the seed is printed.
TEST(ComputedModel, RandomGraphsAndWritesMatchTheReferenceEvaluation) {
    int calls = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        ModelRun run(seed);
        for (int i = 0; i < 150 && !::testing::Test::HasFatalFailure(); ++i) {
            run.step();
        }
        ASSERT_FALSE(::testing::Test::HasFailure()) << "seed " << seed;
        calls += run.observerCalls;
    }
    // Guards against passing with observers that are hardly ever called, which would leave the
    // checks made during propagation untested.
    EXPECT_GT(calls, 1000);
}

}  // namespace
