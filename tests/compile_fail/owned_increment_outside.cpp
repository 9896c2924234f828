// expect: only Owner writes an Owned<Owner, T>
#include <property/owned.hpp>

class Account {
public:
    property::Owned<Account, int> balance;
};

void bump(Account& account) {
    ++account.balance;
}
