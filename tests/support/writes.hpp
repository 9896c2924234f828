#pragma once

// What the tests of notifying writes share: every way of writing a property, and the checks each
// way runs on a property type: every observer is told, in connection order, and an equal value
// reaches write observers but not change observers.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/notifying.hpp"

namespace test_support {

enum class Write { setCopy, setMove, assignValue, copyAssignProperty, moveAssignProperty };

inline const char* const writeNames[] = {"SetCopy", "SetMove", "AssignValue", "CopyAssignProperty",
                                         "MoveAssignProperty"};

template <class P, class V>
void write(Write how, P& p, const V& v) {
    switch (how) {
        case Write::setCopy:
            p.set(v);
            break;
        case Write::setMove:
            p.set(V(v));
            break;
        case Write::assignValue:
            p = v;
            break;
        case Write::copyAssignProperty: {
            const P source(v);
            p = source;
            break;
        }
        case Write::moveAssignProperty: {
            P source(v);
            p = std::move(source);
            break;
        }
    }
}

template <class P, class V>
void checkObserversSeeEachWriteInOrder(Write how, const V& first, const V& second) {
    P p;
    Log log;
    p.onWrite(recorder<V>(log, "a"));
    p.onWrite(recorder<V>(log, "b"));
    p.onWrite(recorder<V>(log, "c"));
    write(how, p, first);
    write(how, p, second);
    EXPECT_EQ(log, (Log{"a=" + text(first), "b=" + text(first), "c=" + text(first),
                        "a=" + text(second), "b=" + text(second), "c=" + text(second)}));
    EXPECT_EQ(p.get(), second);
}

template <class P, class V>
void checkEqualWritesReachOnlyWriteObservers(Write how, const V& first, const V& second) {
    P p(first);
    Log log;
    p.onChange(recorder<V>(log, "change"));
    p.onWrite(recorder<V>(log, "write"));
    write(how, p, first);
    write(how, p, second);
    write(how, p, second);
    const std::string s = text(second);
    EXPECT_EQ(log, (Log{"write=" + text(first), "change=" + s, "write=" + s, "write=" + s}));
}

/// Names each case after its way of writing.
inline std::string writeName(const ::testing::TestParamInfo<Write>& info) {
    return writeNames[static_cast<int>(info.param)];
}

}  // namespace test_support
