// expect: NotifyOn::change> compares the old and new values with ==
#include <property/notifying_gs.hpp>
#include <property/property.hpp>

struct NoEquality {};

property::Property<NoEquality, property::NotifyingGS<NoEquality, property::DefaultGS<NoEquality>,
                                                     property::NotifyOn::change>>
    p;
