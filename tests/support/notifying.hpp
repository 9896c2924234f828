#pragma once

// What the notifying tests share: the property types they observe and observers that record
// what they are told.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/atomic_gs.hpp"
#include "property/notifying_gs.hpp"
#include "property/property.hpp"

namespace test_support {

using IntProp = property::Property<int, property::NotifyingGS<int>>;
using StringProp = property::Property<std::string, property::NotifyingGS<std::string>>;
/// Over a thread-safe base, whose bookkeeping is kept per thread.
using SharedIntProp = property::Property<int, property::NotifyingGS<int, property::AtomicGS<int>>>;

/// What observers saw, as "name=value" in call order.
using Log = std::vector<std::string>;

template <class V>
std::string text(const V& v) {
    if constexpr (std::is_same_v<V, std::string>) {
        return v;
    } else {
        return std::to_string(v);
    }
}

/// The value numbered `n`: `n` itself, or its digits for a string.
template <class V>
V numbered(int n) {
    if constexpr (std::is_same_v<V, std::string>) {
        return std::to_string(n);
    } else {
        return n;
    }
}

/// An observer that appends "name=value" to `log`.
template <class V>
auto recorder(Log& log, std::string name) {
    return [&log, name = std::move(name)](const V& v) { log.push_back(name + "=" + text(v)); };
}

/// An observer of old and new values that appends "name:before->now" to `log`.
template <class V>
auto pairRecorder(Log& log, std::string name) {
    return [&log, name = std::move(name)](const V& before, const V& now) {
        log.push_back(name + ":" + text(before) + "->" + text(now));
    };
}

/// A script run on a property whose observers were connected before it; `expected` is what
/// they logged.
template <class P>
struct ScriptCase {
    const char* name;
    std::function<void(P&, Log&)> script;
    Log expected;
};

/// Runs each case on a fresh property, after `connect(p, log)`, and checks what was logged.
template <class P, class Connect>
void expectEachScript(const std::vector<ScriptCase<P>>& cases, Connect connect) {
    for (const ScriptCase<P>& c : cases) {
        P p;
        Log log;
        connect(p, log);
        c.script(p, log);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

/// What an observer may do to the property it observes, whatever the property's type.
struct ListOps {
    std::function<void(property::Connection)> disconnect;
    std::function<property::Connection(std::function<void(const int&)>)> connect;
};

template <class P>
ListOps listOpsOf(P& p) {
    return {[&p](property::Connection c) { p.disconnect(c); },
            [&p](std::function<void(const int&)> f) { return p.onWrite(f); }};
}

}  // namespace test_support
