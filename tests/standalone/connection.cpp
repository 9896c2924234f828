// <property/connection.hpp> alone: handles that refer to no observer.

#include <property/connection.hpp>

int main() {
    const property::Connection none;
    property::ScopedConnection owner;
    const bool empty = !none && !owner.connection() && owner.release() == none;
    owner.reset();
    return empty ? 0 : 1;
}
