// std::format, where the standard library offers it: a property formats exactly as its value,
// format specifier included.

#include <gtest/gtest.h>

#include <string>

#include "property/format.hpp"
#include "property/property.hpp"

#if defined(__cpp_lib_format)
#include <format>
#endif

namespace {

TEST(StdFormat, APropertyFormatsAsItsValue) {
#if defined(__cpp_lib_format)
    using property::Property;
    const Property<int> number(42);
    const Property<std::string> text(std::string("ab"));
    const Property<double> ratio(2.5);
    EXPECT_EQ(std::format("{:04}|{:>4}|{:x}", number, number, number), "0042|  42|2a");
    EXPECT_EQ(std::format("[{:>6}]", text), "[    ab]");
    EXPECT_EQ(std::format("{:8.3f}", ratio), "   2.500");
#else
    GTEST_SKIP() << "this standard library has no std::format";
#endif
}

}  // namespace
