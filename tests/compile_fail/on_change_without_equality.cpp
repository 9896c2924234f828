// expect: observe every write with onWrite
#include <property/notifying_gs.hpp>
#include <property/property.hpp>

struct NoEquality {};

void f() {
    property::Property<NoEquality, property::NotifyingGS<NoEquality>> p;
    p.onChange([](const NoEquality&) {});
}
