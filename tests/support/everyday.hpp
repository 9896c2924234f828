#pragma once

// What the tests of everyday expressions share: a table row (an expression, the value type and
// getter-setter it is written on, what running it shows and what it should show), how values are
// shown, and a count of the writes announced.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

using Ints = std::vector<int>;

inline std::string show(const std::string& s) {
    return '"' + s + '"';
}
inline std::string show(const Ints& v) {
    std::ostringstream out;
    out << '{';
    for (std::size_t i = 0; i < v.size(); ++i) {
        out << (i == 0 ? "" : ", ") << v[i];
    }
    out << '}';
    return out.str();
}

/// Counts the writes announced to a notifying property's observers.
template <class P>
struct Told {
    explicit Told(P& p) {
        p.onWrite([this](const auto& /*v*/) { ++count; });
    }
    int count = 0;
};

struct ExpressionRow {
    const char* expression;
    const char* valueType;
    const char* getterSetter;
    std::function<std::string()> run;
    std::string expected;
};

inline void PrintTo(const ExpressionRow& r, std::ostream* os) {
    *os << r.expression << " on " << r.valueType << " with " << r.getterSetter;
}

}  // namespace test_support
