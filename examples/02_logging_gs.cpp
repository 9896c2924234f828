// A getter-setter written from scratch: it logs every write that goes through it. For a class
// type it must derive publicly from the value type and offer get() and set(const T&); for a
// primitive type it holds the value itself and offers get() and set(T).

#include <iostream>
#include <string>

#include "property/property.hpp"

/// Logs each write through set, then stores the value. `T` is a class type: the getter-setter
/// is the value, so a property using it keeps all of the value's operations.
template <class T>
class LoggingGS : public T {
public:
    T get() const { return *this; }

    void set(const T& v) {
        std::cout << "  set \"" << v << "\" (was \"" << static_cast<const T&>(*this) << "\")\n";
        static_cast<T&>(*this) = v;
    }
};

/// The same idea for an int, which cannot be derived from: the getter-setter holds it.
class LoggingIntGS {
public:
    int get() const { return value; }

    void set(int v) {
        std::cout << "  set " << v << " (was " << value << ")\n";
        value = v;
    }

private:
    int value = 0;
};

int main() {
    std::cout << "constructing:\n";
    property::Property<std::string, LoggingGS<std::string>> name(std::string("Ada"));
    property::Property<int, LoggingIntGS> count(1);

    std::cout << "writing through the getter-setter:\n";
    name = std::string("Grace");
    name.set("Barbara");
    count = 2;
    count = count + 1;

    std::cout << "writing past it (no log line):\n";
    name.append(" Liskov");  // the string's own operation
    std::string& raw = name;
    raw += "!";
    std::cout << "  name is now \"" << name << "\", count is " << count << '\n';
}
