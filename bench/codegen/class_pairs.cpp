// Raw std::string, vector-of-string and shared-pointer access beside the same access through a
// property; check.py compares the machine code of each raw_<name> with its prop_<name>.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "property/property.hpp"

using property::Property;
using Strings = std::vector<std::string>;
using SharedStrings = std::shared_ptr<Strings>;

std::string raw_string_get(const std::string& v) {
    return v;
}
std::string prop_string_get(const Property<std::string>& p) {
    return p.get();
}

void raw_string_set(std::string& v, const std::string& x) {
    v = x;
}
void prop_string_set(Property<std::string>& p, const std::string& x) {
    p.set(x);
}

void raw_string_set_moved(std::string& v, std::string&& x) {
    v = std::move(x);
}
void prop_string_set_moved(Property<std::string>& p, std::string&& x) {
    p.set(std::move(x));
}

// Value assignment of a class-type property returns a copy of the stored value, made before the
// value is stored so that a copy that throws leaves the value as it was.
std::string raw_string_assign(std::string& v, const std::string& x) {
    std::string result(x);
    v = x;
    return result;
}
std::string prop_string_assign(Property<std::string>& p, const std::string& x) {
    return p = x;
}

// Compound assignment over the default getter-setter is the value's own, on the stored value.
void raw_string_append(std::string& v, const std::string& x) {
    v += x;
}
void prop_string_append(Property<std::string>& p, const std::string& x) {
    p += x;
}

Strings raw_strings_get(const Strings& v) {
    return v;
}
Strings prop_strings_get(const Property<Strings>& p) {
    return p.get();
}

void raw_strings_set(Strings& v, const Strings& x) {
    v = x;
}
void prop_strings_set(Property<Strings>& p, const Strings& x) {
    p.set(x);
}

void raw_strings_set_moved(Strings& v, Strings&& x) {
    v = std::move(x);
}
void prop_strings_set_moved(Property<Strings>& p, Strings&& x) {
    p.set(std::move(x));
}

// Operations inherited from the value type.
std::size_t raw_string_size(const std::string& v) {
    return v.size();
}
std::size_t prop_string_size(const Property<std::string>& p) {
    return p.size();
}

std::size_t raw_shared_arrow(const SharedStrings& v) {
    return v->size();
}
std::size_t prop_shared_arrow(const Property<SharedStrings>& p) {
    return p->size();
}

const std::string& raw_shared_deref(const SharedStrings& v) {
    return (*v)[1];
}
const std::string& prop_shared_deref(const Property<SharedStrings>& p) {
    return (*p)[1];
}

std::string& raw_string_bind(std::string& v) {
    return v;
}
std::string& prop_string_bind(Property<std::string>& p) {
    return p;
}
