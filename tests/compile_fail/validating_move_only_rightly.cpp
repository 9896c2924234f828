// expect: nothing: a validated move-only property throws an exception that holds no value
#include <memory>
#include <string>

#include <property/property.hpp>
#include <property/validating_gs.hpp>

struct NotNull {
    // Takes the pointer by const reference, because a unique_ptr cannot be copied and the check
    // must leave ownership with the caller.
    bool operator()(const std::unique_ptr<int>& p) const { return p != nullptr; }
};

using Pointer = property::Property<
    std::unique_ptr<int>,
    property::ValidatingGS<std::unique_ptr<int>, NotNull, property::OnInvalid::throwError>>;

std::string rejected_null(Pointer& p) {
    std::unique_ptr<int> none;
    try {
        // With throwError this null already throws, so the two assignments below only have to
        // compile.
        p.set(std::move(none));
        p = std::make_unique<int>(1);
        p = nullptr;
    } catch (const property::InvalidValue<std::unique_ptr<int>>& e) {
        // Reads what() and not value(), which needs a copyable T.
        return e.what();
    }
    return {};
}

bool refused(Pointer& p) {
    return p.trySet(nullptr);
}
