// <property/thread_safe_gs.hpp> alone: a getter-setter of one's own marked as thread-safe.

#include <property/thread_safe_gs.hpp>

struct Marked : property::ThreadSafeGS {};

int main() {
    const Marked gs;
    const property::ThreadSafeGS& mark = gs;
    return &mark == &gs ? 0 : 1;
}
