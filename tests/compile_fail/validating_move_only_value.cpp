// expect: T cannot be copied, so the exception holds no value
#include <memory>

#include <property/property.hpp>
#include <property/validating_gs.hpp>

struct NotNull {
    bool operator()(const std::unique_ptr<int>& p) const { return p != nullptr; }
};

using Pointer = property::Property<
    std::unique_ptr<int>,
    property::ValidatingGS<std::unique_ptr<int>, NotNull, property::OnInvalid::throwError>>;

bool rejected_null(Pointer& p) {
    try {
        p = nullptr;
    } catch (const property::InvalidValue<std::unique_ptr<int>>& e) {
        return e.value() == nullptr;
    }
    return false;
}
