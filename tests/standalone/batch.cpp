// <property/batch.hpp> alone: a batch opened and ended, with nothing written.

#include <property/batch.hpp>

int main() {
    property::Batch outer;
    { property::Batch inner; }
    outer.end();
    return 0;
}
