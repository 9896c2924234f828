// <property/version.hpp> alone: the version macros.

#include <property/version.hpp>

static_assert(PROPERTY_VERSION == PROPERTY_VERSION_MAJOR * 10000 + PROPERTY_VERSION_MINOR * 100 +
                                      PROPERTY_VERSION_PATCH);

int main() {
    // Three one-digit numbers and two dots make five characters; sizeof adds the terminating null.
    return sizeof(PROPERTY_VERSION_STRING) >= 6 ? 0 : 1;
}
