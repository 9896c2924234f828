#pragma once

/// \file
/// `std::hash` for properties: a `Property<T, GS>` hashes as its value does, wherever
/// `std::hash<T>` exists, so properties work as keys of unordered containers.
///
///     std::unordered_set<property::Property<std::string>> names;
///
/// Kept out of property.hpp because it needs <functional>.

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "property/property.hpp"

namespace property::detail {

template <class T, class GS, class = void>
struct PropertyHash {
    // Disabled, as std::hash<T> is: not constructible, no call operator.
    PropertyHash() = delete;
    PropertyHash(const PropertyHash&) = delete;
    PropertyHash& operator=(const PropertyHash&) = delete;
    PropertyHash(PropertyHash&&) = delete;
    PropertyHash& operator=(PropertyHash&&) = delete;
    ~PropertyHash() = delete;
};

template <class T, class GS>
struct PropertyHash<T, GS, std::enable_if_t<std::is_default_constructible_v<std::hash<T>>>> {
    /// Returns `std::hash<T>` of the property's value: the stored one for class types, the one
    /// `get()` returns for primitive types.
    std::size_t operator()(const Property<T, GS>& p) const
        noexcept(noexcept(std::hash<T>{}(std::declval<const T&>()))) {
        if constexpr (std::is_class_v<T>) {
            return std::hash<T>{}(static_cast<const T&>(p));
        } else {
            return std::hash<T>{}(p.get());
        }
    }
};

}  // namespace property::detail

namespace std {
template <class T, class GS>
struct hash<property::Property<T, GS>> : property::detail::PropertyHash<T, GS> {};
}  // namespace std
