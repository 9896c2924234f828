#pragma once

/// \file
/// `std::hash` for properties comes with property.hpp, so that a property is a key of an unordered
/// container wherever it is declared. This header remains for code that includes it.

#include "property/property.hpp"
