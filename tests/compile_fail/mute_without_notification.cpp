// expect: ScopedMute mutes the observers of a notifying property
#include <property/property.hpp>
#include <property/scoped_mute.hpp>

void f() {
    property::Property<int> p;
    const property::ScopedMute quiet(p);
}
