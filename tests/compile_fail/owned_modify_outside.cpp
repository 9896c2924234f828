// expect: only Owner writes an Owned<Owner, T>
#include <property/owned.hpp>

#include <string>

class Account {
public:
    property::Owned<Account, std::string> holder;
};

void rename(Account& account) {
    account.holder.modify([](std::string& s) { s += "!"; });
}
