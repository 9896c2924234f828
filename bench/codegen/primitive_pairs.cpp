// Raw int, double and boxed-int access beside the same access through a property; check.py
// compares the machine code of each raw_<name> with its prop_<name>.

#include "property/box.hpp"
#include "property/property.hpp"

using property::Box;
using property::Property;

int raw_int_get(const int& v) {
    return v;
}
int prop_int_get(const Property<int>& p) {
    return p.get();
}

void raw_int_set(int& v, int x) {
    v = x;
}
void prop_int_set(Property<int>& p, int x) {
    p.set(x);
}

int& raw_int_assign(int& v, int x) {
    return v = x;
}
Property<int>& prop_int_assign(Property<int>& p, int x) {
    return p = x;
}

int raw_int_convert(const int& v) {
    return v * 3;
}
int prop_int_convert(const Property<int>& p) {
    return p * 3;
}

double raw_double_get(const double& v) {
    return v;
}
double prop_double_get(const Property<double>& p) {
    return p.get();
}

void raw_double_set(double& v, double x) {
    v = x;
}
void prop_double_set(Property<double>& p, double x) {
    p.set(x);
}

double& raw_double_assign(double& v, double x) {
    return v = x;
}
Property<double>& prop_double_assign(Property<double>& p, double x) {
    return p = x;
}

double raw_double_convert(const double& v) {
    return v * 0.5;
}
double prop_double_convert(const Property<double>& p) {
    return p * 0.5;
}

// A boxed int holds one int: raw access is to that int.
int raw_box_get(const int& v) {
    return v;
}
Box<int> prop_box_get(const Property<Box<int>>& p) {
    return p.get();
}

void raw_box_set(int& v, int x) {
    v = x;
}
void prop_box_set(Property<Box<int>>& p, int x) {
    p.set(Box<int>(x));
}

// Value assignment of a class-type property returns a copy of the stored value.
int raw_box_assign(int& v, int x) {
    return v = x;
}
Box<int> prop_box_assign(Property<Box<int>>& p, int x) {
    return p = Box<int>(x);
}

int raw_box_convert(const int& v) {
    return v + 7;
}
int prop_box_convert(const Property<Box<int>>& p) {
    return p + 7;
}
