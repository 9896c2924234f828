// expect: only Owner writes an Owned<Owner, T>
#include <property/owned.hpp>

struct Json {
    template <class T>
    T get() const {
        return T{};
    }
};

class Account {
public:
    property::Owned<Account, int> balance;
};

void load(const Json& j, Account& account) {
    from_json(j, account.balance);
}
