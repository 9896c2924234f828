// A property shared between threads: AtomicGS makes each read and write atomic, and each
// increment one atomic step; a NotifyingGS above it calls its observers on whichever thread
// writes.

#include <atomic>
#include <iostream>
#include <thread>
#include <vector>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"

using property::AtomicGS;
using property::NotifyingGS;
using property::Property;

int main() {
    constexpr int workers = 4;
    constexpr int stepsEach = 1000;

    Property<int, NotifyingGS<int, AtomicGS<int>>> lastStep;
    Property<int, AtomicGS<int>> stepsDone;  // counted by every thread at once
    std::atomic<int> announced{0};
    // Connect before the threads start: connecting is not synchronised with writes.
    lastStep.onWrite([&announced](const int&) { announced.fetch_add(1); });

    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&lastStep, &stepsDone, w] {
            for (int i = 1; i <= stepsEach; ++i) {
                lastStep = w * stepsEach + i;  // an atomic store, then the observers
                ++stepsDone;                   // an atomic read-modify-write: none is lost
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }

    const int last = lastStep;  // an atomic load
    std::cout << "writes announced: " << announced.load() << '\n';
    std::cout << "steps counted: " << stepsDone << '\n';
    std::cout << "last value is some worker's final step: " << std::boolalpha
              << (last % stepsEach == 0) << '\n';
}
