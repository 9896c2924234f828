// expect: only Owner writes an Owned<Owner, T>
#include <property/owned.hpp>
#include <property/validating_gs.hpp>

// Calls trySet from a free function, which must be refused at compile time even though 0 would
// satisfy NonNegative.
struct NonNegative {
    bool operator()(int v) const { return v >= 0; }
};

class Account {
public:
    property::Owned<Account, int,
                    property::ValidatingGS<int, NonNegative, property::OnInvalid::reject>>
        balance;
};

bool tryToSteal(Account& account) {
    return account.balance.trySet(0);
}
