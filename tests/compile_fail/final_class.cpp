// expect: T is a final class
#include <property/property.hpp>

struct Sealed final {};

property::Property<Sealed> p;
