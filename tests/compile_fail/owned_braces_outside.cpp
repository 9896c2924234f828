// expect: only Owner writes an Owned<Owner, T>
#include <string>

#include <property/owned.hpp>

class Account {
public:
    property::Owned<Account, std::string> holder;
};

void clear(Account& account) {
    account.holder = {};
}
