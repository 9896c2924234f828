// expect: only Owner writes an Owned<Owner, T>
#include <property/owned.hpp>

class Account {
public:
    property::Owned<Account, int> balance;
};

void copyBalance(Account& to, const Account& from) {
    to.balance = from.balance;
}
