// Writes made in a loop, for bench/instructions.py to count the instructions each takes under
// valgrind's callgrind: `writes <case> <n>` makes n writes of one case of the table in `main`
// (bench/instructions.expected says what each is, and what it should cost). Every write goes
// through a pointer the compiler cannot see through, and memory is clobbered after each, as in
// the benchmarks; an observer stores what it is given to a global. Not a benchmark: instruction
// counts do not depend on the machine's load, so two builds can be compared exactly.

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "property/atomic_gs.hpp"
#include "property/computed.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace {

int seen;

__attribute__((noinline)) void observe(const int& v) {
    seen = v;
    asm volatile("" ::: "memory");
}

using Notifying = property::Property<int, property::NotifyingGS<int>>;
using NotifyingAtomic =
    property::Property<int, property::NotifyingGS<int, property::AtomicGS<int>>>;

/// Writes 0, 1, 2, ... to `p`, `n` times: each write stores a value unequal to the one before.
template <class P>
void writes(P& p, long n) {
    P* volatile escaped = &p;
    for (long i = 0; i < n; ++i) {
        const int v = static_cast<int>(i);
        escaped->set(v);
        asm volatile("" ::: "memory");
    }
}

/// The same to a plain `int`, followed by `Calls` callbacks through `std::function`, as the raw
/// rows of the benchmarks.
template <std::size_t Calls>
void raw(long n) {
    struct Raw {
        int value = 0;
        std::array<std::function<void(const int&)>, Calls> calls;
    } r;
    r.calls.fill(&observe);
    Raw* volatile escaped = &r;
    for (long i = 0; i < n; ++i) {
        Raw& q = *escaped;
        q.value = static_cast<int>(i);
        for (const auto& call : q.calls) {
            call(q.value);
        }
        asm volatile("" ::: "memory");
    }
}

void notifying(long n, int observers) {
    Notifying p;
    for (int i = 0; i < observers; ++i) {
        p.onWrite(&observe);
    }
    writes(p, n);
}

void changes(long n) {
    Notifying p;
    p.onChange(&observe);
    writes(p, n);
}

void atomic(long n) {
    NotifyingAtomic p;
    p.onWrite(&observe);
    writes(p, n);
}

void oldAndNew(long n) {
    Notifying p;
    p.onWrite([](const int& before, const int& now) { observe(before + now); });
    writes(p, n);
}

void computed(long n) {
    Notifying a;
    Notifying b;
    property::Computed c([](int x, int y) { return x + y; }, a, b);
    c.onWrite(&observe);
    writes(a, n);
}

/// A diamond a -> b, a -> c, b + c -> d, one observer of d: written at a.
void diamond(long n) {
    Notifying a;
    property::Computed b([](int v) { return v + 1; }, a);
    property::Computed c([](int v) { return v * 2; }, a);
    property::Computed d([](int x, int y) { return x + y; }, b, c);
    d.onWrite(&observe);
    writes(a, n);
}

}  // namespace

int main(int argc, char** argv) {
    struct Case {
        const char* name;
        void (*run)(long n);
    };
    static constexpr Case cases[] = {
        {"raw_0", &raw<0>},
        {"raw_1", &raw<1>},
        {"raw_2", &raw<2>},
        {"raw_10", &raw<10>},
        {"property_0", [](long n) { notifying(n, 0); }},
        {"property_1", [](long n) { notifying(n, 1); }},
        {"property_2", [](long n) { notifying(n, 2); }},
        {"property_10", [](long n) { notifying(n, 10); }},
        {"change_1", &changes},
        {"atomic_1", &atomic},
        {"old_and_new", &oldAndNew},
        {"computed_single", &computed},
        {"computed_diamond", &diamond},
    };
    if (argc != 3) {
        return 2;
    }
    for (const Case& c : cases) {
        if (std::strcmp(argv[1], c.name) == 0) {
            c.run(std::atol(argv[2]));
            return seen == -1 ? 1 : 0;
        }
    }
    return 2;
}
