// expect: only Owner writes an Owned<Owner, T>
#include <string>

#include <property/owned.hpp>

class Account {
public:
    property::Owned<Account, std::string> holder;
};

void sign(Account& account) {
    account.holder += {'!', '?'};  // a write through the getter-setter, as `holder += "!"`
}
