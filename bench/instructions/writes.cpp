// Writes made in a loop, for bench/instructions.py to count the instructions each takes under
// valgrind's callgrind: `writes <case> <n>` makes n writes of one case. Every write goes through a
// pointer the compiler cannot see through, and memory is clobbered after each, as in the
// benchmarks; an observer stores what it is given to a global. Not a benchmark: instruction
// counts do not depend on the machine's load, so two builds can be compared exactly.

#include <cstdlib>
#include <cstring>
#include <functional>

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

/// Writes 0, 1, 2, ... to `p`, `n` times.
void writes(Notifying& p, long n) {
    Notifying* volatile escaped = &p;
    for (long i = 0; i < n; ++i) {
        const int v = static_cast<int>(i);
        escaped->set(v);
        asm volatile("" ::: "memory");
    }
}

/// The same to a plain `int`, followed by `calls` callbacks through `std::function`, as the raw
/// rows of the benchmarks.
void raw(long n, int calls) {
    struct Raw {
        int value = 0;
        std::function<void(const int&)> call[2] = {&observe, &observe};
    } r;
    Raw* volatile escaped = &r;
    for (long i = 0; i < n; ++i) {
        Raw& q = *escaped;
        q.value = static_cast<int>(i);
        for (int c = 0; c < calls; ++c) {
            q.call[c](q.value);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const char* which = argv[1];
    const long n = std::atol(argv[2]);
    if (std::strcmp(which, "raw_0") == 0) {
        raw(n, 0);
    } else if (std::strcmp(which, "raw_1") == 0) {
        raw(n, 1);
    } else if (std::strcmp(which, "raw_2") == 0) {
        raw(n, 2);
    } else if (std::strcmp(which, "property_0") == 0) {
        notifying(n, 0);
    } else if (std::strcmp(which, "property_1") == 0) {
        notifying(n, 1);
    } else if (std::strcmp(which, "property_2") == 0) {
        notifying(n, 2);
    } else if (std::strcmp(which, "old_and_new") == 0) {
        oldAndNew(n);
    } else if (std::strcmp(which, "computed_single") == 0) {
        computed(n);
    } else {
        return 2;
    }
    return seen == -1 ? 1 : 0;
}
