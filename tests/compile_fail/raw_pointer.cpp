// expect: use a smart pointer (std::unique_ptr, std::shared_ptr) or Box<T*>
#include <property/property.hpp>

property::Property<int*> p;
