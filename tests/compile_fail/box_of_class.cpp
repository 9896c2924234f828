// expect: Box<T> holds a scalar
#include <string>

#include <property/box.hpp>

property::Box<std::string> b;
