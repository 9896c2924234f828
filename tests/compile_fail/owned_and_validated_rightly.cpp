// expect: nothing: owner-only and validated properties compile when written by their owner
#include <string>

#include <property/atomic_gs.hpp>
#include <property/notifying_gs.hpp>
#include <property/owned.hpp>
#include <property/transform_gs.hpp>
#include <property/upper_case_gs.hpp>
#include <property/validating_gs.hpp>

// Exercises owner-only properties from both sides. Account::write makes its writes as a member of
// the owning class, through assignment, compound operators, modify and trySet, while the free
// function read needs no ownership to get at the values. The properties combine ownership with
// upper-casing, notifying, atomic, validating and transforming getter-setters.
struct NonNegative {
    bool operator()(int v) const { return v >= 0; }
};
struct NonEmpty {
    bool operator()(const std::string& s) const { return !s.empty(); }
};
struct Trim {
    std::string operator()(std::string s) const { return s; }
};

class Account {
public:
    property::Owned<Account, int> balance;
    property::Owned<Account, std::string, property::UpperCaseGS<std::string>> name;
    property::Owned<Account, int, property::NotifyingGS<int, property::AtomicGS<int>>> shared;
    property::Owned<Account, int,
                    property::ValidatingGS<int, NonNegative, property::OnInvalid::throwError>>
        checked;
    // Getter-setters nest: the transforming one stores through a validating one.
    property::Owned<
        Account, std::string,
        property::TransformGS<
            std::string, Trim,
            property::ValidatingGS<std::string, NonEmpty, property::OnInvalid::assertInDebug>>>
        trimmed;

    void write(const Account& other) {
        balance = 1;
        balance.set(2);
        // The source belongs to another Account, but the write still happens inside the owner
        // class.
        balance = other.balance;
        balance += 3;
        ++balance;
        name += "z";
        name = std::string("x");
        name.modify([](std::string& s) { s += "w"; });
        checked.modify([](int& v) { ++v; });
        shared = 3;
        checked = 4;
        // The cast discards the result of trySet explicitly, so an ignored result draws no
        // warning.
        static_cast<void>(checked.trySet(5));
        static_cast<void>(trimmed.trySet(std::string(" y ")));
    }
};

int read(const Account& account) {
    return account.balance + account.checked.get() + static_cast<int>(account.name.size());
}
