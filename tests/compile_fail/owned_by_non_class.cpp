// expect: Owner must be the class that holds the property and alone may write it
#include <property/owned.hpp>

property::Owned<int, int> balance;
