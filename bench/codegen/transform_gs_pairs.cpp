// A property whose TransformGS applies the identity beside the raw value, for class and primitive
// types; check.py compares the machine code of each raw_<name> with its prop_<name>.

#include <string>
#include <utility>

#include "property/property.hpp"
#include "property/transform_gs.hpp"

using property::Property;
using property::TransformGS;

/// Hands back what it is given, as C++20's std::identity does.
struct Identity {
    template <class V>
    constexpr V&& operator()(V&& v) const noexcept {
        return std::forward<V>(v);
    }
};

using SameInt = Property<int, TransformGS<int, Identity>>;
using SameDouble = Property<double, TransformGS<double, Identity>>;
using SameString = Property<std::string, TransformGS<std::string, Identity>>;

void raw_identity_int_set(int& v, int x) {
    v = x;
}
void prop_identity_int_set(SameInt& p, int x) {
    p.set(x);
}

int& raw_identity_int_assign(int& v, int x) {
    return v = x;
}
SameInt& prop_identity_int_assign(SameInt& p, int x) {
    return p = x;
}

int raw_identity_int_get(const int& v) {
    return v;
}
int prop_identity_int_get(const SameInt& p) {
    return p.get();
}

void raw_identity_double_set(double& v, double x) {
    v = x;
}
void prop_identity_double_set(SameDouble& p, double x) {
    p.set(x);
}

void raw_identity_string_set_moved(std::string& v, std::string&& x) {
    v = std::move(x);
}
void prop_identity_string_set_moved(SameString& p, std::string&& x) {
    p.set(std::move(x));
}

std::string raw_identity_string_get(const std::string& v) {
    return v;
}
std::string prop_identity_string_get(const SameString& p) {
    return p.get();
}
