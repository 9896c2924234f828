#pragma once

// The demonstration's own classes and helpers: the holders whose properties the sections of
// main exercise, the text builder they print with and the two newline callables.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "property/box.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"

namespace demo {

/// Writes "\n" to standard output.
extern const std::function<void()> emitNewline;
/// Writes "\n" to standard output `n` times (nothing for 0).
extern const std::function<void(std::size_t)> emitNewlines;

/// A class with a name that announces on standard output when it is created or copied.
class Widget {
public:
    /// Writes "\n  creating Widget".
    Widget();
    /// Writes "\n  copying Widget", then copies the source's name (without going through set).
    Widget(const Widget& other);
    Widget& operator=(const Widget&) = default;
    Widget(Widget&&) = delete;
    Widget& operator=(Widget&&) = delete;
    ~Widget() = default;

    property::Property<std::string> name;
};

/// Holds one property of each kind: a class type and the two primitive specialisations.
struct Test {
    property::Property<Widget> widgetProp;
    property::Property<int> intProp;
    property::Property<double> doubleProp;
};

/// Holds standard-library containers as properties.
struct Test2 {
    /// Leaves `sPtrVecOfStr` the only owner of a new, empty vector.
    Test2();

    property::Property<std::vector<std::string>> vos;
    property::Property<std::shared_ptr<std::vector<std::string>>> sPtrVecOfStr;
};

/// Holds a name that is stored in upper case.
struct TR {
    property::Property<std::string, property::UpperCaseGS<std::string>> name;
};

/// Returns the elements of `c` separated by ", " (empty for an empty container).
template <class Container>
std::string joinWithCommas(const Container& c) {
    std::string result;
    if (c.size() == 0) {
        return result;
    }
    auto it = c.begin();
    result = *it;
    for (++it; it != c.end(); ++it) {
        result += ", ";
        result += *it;
    }
    return result;
}

/// Runs the demonstration's seven sections, writing the transcript to standard output.
void run();

}  // namespace demo
