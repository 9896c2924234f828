/*
 * Performs the one-observer write, on plain data and on a property, in functions kept apart from
 * the loops that time them.
 */
#include "shared/shared_writes.hpp"

namespace bench::shared {

void rawWrite(Raw& r, int v) {
    r.value = v;
    // The callback sees the value already stored. `Raw` gives it no default, so it must be set
    // first: calling an empty `std::function` throws.
    r.call(r.value);
}

void propertyWrite(Notifying& p, int v) {
    p = v;
}

}  // namespace bench::shared
