// expect: F's move constructor may throw and F has no move assignment
#include <property/computed.hpp>

struct Factor {
    int k = 2;
    Factor() = default;
    Factor(const Factor&) = default;
    Factor(Factor&& other) noexcept(false) : k(other.k) {}
    Factor& operator=(const Factor&) = default;
    Factor& operator=(Factor&&) = default;
    ~Factor() = default;
};

int main() {
    property::Property<int, property::NotifyingGS<int>> width(2);
    auto scale = [](Factor f) { return [f](int w) { return f.k * w; }; };
    property::Computed scaled(scale(Factor()), width);
    property::rebind(scaled, scale(Factor()), width);
}
