// Each property operation beside the same operation on the raw value, in the same run.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "property/box.hpp"
#include "property/property.hpp"
#include "support.hpp"

namespace {

using property::Box;
using property::Property;
using Strings = std::vector<std::string>;

/// Short words (in the string's own buffer), as many as fill `bytes` of element storage.
Strings words(std::size_t bytes) {
    // Integer division drops the remainder, and the lower bound of one keeps the vector from being
    // empty when `bytes` is less than one string. Where a string object takes 32 bytes, 512 gives
    // 16 elements and 8 still gives 1.
    Strings v(std::max<std::size_t>(1, bytes / sizeof(std::string)));
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The remainder caps a word at 7 characters ("word999"), short enough for the in-object
        // buffer of the common standard libraries, so copying a vector allocates for its elements
        // but not for each text. Words repeat after 1000: element 1234 is "word234".
        v[i] = "word" + std::to_string(i % 1000);
    }
    return v;
}

/// The storage a set copies `source` into: for strings, a buffer aligned as the source's.
template <class T>
T storageFor(const T& source) {
    // The choice has to be made at compile time: `alignedLike` returns a `std::string`, which
    // cannot be returned as a vector, so an ordinary `if` would not compile for `Strings`.
    if constexpr (std::is_same_v<T, std::string>) {
        return bench::alignedLike(source);
    } else {
        // A vector starts without capacity. The first plain assignment into it allocates, and
        // later ones of the same length reuse that storage.
        return T();
    }
}

/// get, set (from an lvalue and by moving a fresh copy in) and value assignment of a `T` made by
/// `make(size)`, raw and through `Property<T>`. Value assignment returns a copy of the stored
/// value, by design; its baseline is a plain assignment, which copies nothing out.
template <class T, class Make>
void registerValueOps(const std::string& type, const std::vector<std::size_t>& sizes, Make make) {
    using P = Property<T>;
    // `make` is captured by value because the body runs long after this function has returned; a
    // reference to the parameter would dangle by then.
    bench::registerSized(type + ".get", "raw", sizes, [make](benchmark::State& s, std::size_t n) {
        T raw = make(n);
        bench::measure(s, raw, [](const T& r) {
            // The copy is the cost being measured. For a text too long for the string's own buffer
            // it includes an allocation and, at the end of the iteration, its release.
            // `DoNotOptimize` keeps the unused copy from being removed.
            T copy = r;
            benchmark::DoNotOptimize(copy);
        });
    });
    bench::registerSized(type + ".get", "property", sizes,
                         [make](benchmark::State& s, std::size_t n) {
                             P p(make(n));
                             bench::measure(s, p, [](const P& q) {
                                 // Initialising a `T` makes this row end with a value of its own,
                                 // as the raw row does, whether `get` hands out a reference or a
                                 // value.
                                 T copy = q.get();
                                 benchmark::DoNotOptimize(copy);
                             });
                         });
    bench::registerSized(type + ".set", "raw", sizes, [make](benchmark::State& s, std::size_t n) {
        // Built before the measured loop, so making the value is not timed. The operation may
        // capture it by reference because `measure` finishes before it goes out of scope.
        const T source = make(n);
        T raw = storageFor(source);
        // The destination keeps its capacity from one iteration to the next, so for strings this
        // measures copying the characters rather than allocating.
        bench::measure(s, raw, [&source](T& r) { r = source; });
    });
    bench::registerSized(type + ".set", "property", sizes,
                         [make](benchmark::State& s, std::size_t n) {
                             const T source = make(n);
                             P p;
                             // The cast reaches the stored value directly, so this is the move
                             // assignment of `T` and a long string takes over the prepared buffer
                             // itself. Going through `set` or the property's own assignment could
                             // leave the text in a different buffer, and the alignment with
                             // `source` would be lost.
                             static_cast<T&>(p) = storageFor(source);
                             bench::measure(s, p, [&source](P& q) { q.set(source); });
                         });
    bench::registerSized(type + ".set_moved", "raw", sizes,
                         [make](benchmark::State& s, std::size_t n) {
                             const T source = make(n);
                             T raw = storageFor(source);
                             bench::measure(s, raw, [&source](T& r) {
                                 // Made anew in each iteration because a moved-from value can't be
                                 // relied on to hold the text again. Both variants pay for this
                                 // copy, so their ratio understates the relative difference
                                 // between the moves alone.
                                 T fresh = source;
                                 r = std::move(fresh);
                             });
                         });
    bench::registerSized(type + ".set_moved", "property", sizes,
                         [make](benchmark::State& s, std::size_t n) {
                             const T source = make(n);
                             P p;
                             static_cast<T&>(p) = storageFor(source);
                             bench::measure(s, p, [&source](P& q) {
                                 T fresh = source;
                                 q.set(std::move(fresh));
                             });
                         });
    bench::registerSized(type + ".assign", "raw", sizes,
                         [make](benchmark::State& s, std::size_t n) {
                             const T source = make(n);
                             T raw = storageFor(source);
                             // The same statement as in the raw ".set" row, registered again
                             // because results are compared only within one operation name.
                             bench::measure(s, raw, [&source](T& r) { r = source; });
                         });
    bench::registerSized(type + ".assign", "property", sizes,
                         [make](benchmark::State& s, std::size_t n) {
                             const T source = make(n);
                             P p;
                             static_cast<T&>(p) = storageFor(source);
                             // As users write it: the returned copy is unused.
                             bench::measure(s, p, [&source](P& q) { q = source; });
                         });
}

/// get, set, assignment and conversion of a primitive or boxed value, raw and as a property.
template <class T, class P>
void registerScalarOps(const std::string& type) {
    // The size serves only for the row's name and the bytes reported; the bodies ignore it. With a
    // 4-byte `int` the first row is "int.get/raw/4", and the boxed rows say 4 as well because `T`
    // is `int` there too.
    const std::vector<std::size_t> size = {sizeof(T)};
    bench::registerSized(type + ".get", "raw", size, [](benchmark::State& s, std::size_t) {
        T raw{};
        bench::measure(s, raw, [](const T& r) {
            T copy = r;
            benchmark::DoNotOptimize(copy);
        });
    });
    bench::registerSized(type + ".get", "property", size, [](benchmark::State& s, std::size_t) {
        P p;
        bench::measure(s, p, [](const P& q) {
            // For the boxed rows `T` is `int` while the property holds a `Box<int>`, so this line
            // also includes the conversion out of the box.
            T copy = q.get();
            benchmark::DoNotOptimize(copy);
        });
    });
    bench::registerSized(type + ".set", "raw", size, [](benchmark::State& s, std::size_t) {
        T raw{};
        T source{};
        bench::measure(s, raw, [&source](T& r) {
            // `measure` hides only the object written to from the optimiser. Without this line the
            // compiler could see that `source` is zero and store a constant instead of loading a
            // value in each iteration.
            benchmark::DoNotOptimize(source);
            r = source;
        });
    });
    bench::registerSized(type + ".set", "property", size, [](benchmark::State& s, std::size_t) {
        P p;
        T source{};
        bench::measure(s, p, [&source](P& q) {
            benchmark::DoNotOptimize(source);
            q.set(source);
        });
    });
    bench::registerSized(type + ".convert", "raw", size, [](benchmark::State& s, std::size_t) {
        T raw{};
        bench::measure(s, raw, [](const T& r) {
            // `auto` keeps the type of the sum, `int` or `double`, so no further conversion is
            // added to the measurement.
            auto value = r + 1;
            benchmark::DoNotOptimize(value);
        });
    });
    bench::registerSized(type + ".convert", "property", size, [](benchmark::State& s, std::size_t) {
        P p;
        bench::measure(s, p, [](const P& q) {
            // There is no call to `get` here: the property itself has to act as an arithmetic
            // operand, and that conversion is what the row measures against the plain addition.
            auto value = q + 1;
            benchmark::DoNotOptimize(value);
        });
    });
}

/// Operations a property inherits from its value: a string's size(), a shared pointer's -> and *.
void registerInheritedOps() {
    using Shared = std::shared_ptr<Strings>;
    // These sizes are those of the string and pointer objects, not of what they hold. The text is
    // 100 characters long whatever the row's name says.
    const std::vector<std::size_t> sizeofString = {sizeof(std::string)};
    const std::vector<std::size_t> sizeofShared = {sizeof(Shared)};
    bench::registerSized("string.size", "raw", sizeofString, [](benchmark::State& s, std::size_t) {
        std::string raw = bench::text(100);
        bench::measure(s, raw, [](const std::string& r) { benchmark::DoNotOptimize(r.size()); });
    });
    bench::registerSized(
        "string.size", "property", sizeofString, [](benchmark::State& s, std::size_t) {
            Property<std::string> p(bench::text(100));
            bench::measure(
                s, p, [](const Property<std::string>& q) { benchmark::DoNotOptimize(q.size()); });
        });
    bench::registerSized(
        "shared_ptr.arrow", "raw", sizeofShared, [](benchmark::State& s, std::size_t) {
            Shared raw = std::make_shared<Strings>(words(64));
            // The pointer is taken by reference, so no reference count changes; the work is
            // following the pointer and reading the vector's size.
            bench::measure(s, raw, [](const Shared& r) { benchmark::DoNotOptimize(r->size()); });
        });
    bench::registerSized(
        "shared_ptr.arrow", "property", sizeofShared, [](benchmark::State& s, std::size_t) {
            Property<Shared> p(std::make_shared<Strings>(words(64)));
            bench::measure(s, p,
                           [](const Property<Shared>& q) { benchmark::DoNotOptimize(q->size()); });
        });
    bench::registerSized(
        "shared_ptr.deref", "raw", sizeofShared, [](benchmark::State& s, std::size_t) {
            Shared raw = std::make_shared<Strings>(words(64));
            bench::measure(s, raw,
                           [](const Shared& r) { benchmark::DoNotOptimize((*r)[3].size()); });
        });
    bench::registerSized(
        "shared_ptr.deref", "property", sizeofShared, [](benchmark::State& s, std::size_t) {
            Property<Shared> p(std::make_shared<Strings>(words(64)));
            bench::measure(
                s, p, [](const Property<Shared>& q) { benchmark::DoNotOptimize((*q)[3].size()); });
        });
}

// The lambda is called on the spot to initialise the constant, so the rows are registered during
// static initialisation, without a call from elsewhere. `bench::valueSizes` is defined in a header
// included above and is therefore filled before this runs.
[[maybe_unused]] const bool registered = [] {
    registerValueOps<std::string>("string", bench::valueSizes, bench::text);
    // The sizes count element storage, so they start at 32 rather than 8: with 32-byte strings
    // that is one element, and the largest, 1 MiB, is 32768.
    registerValueOps<Strings>("vector_string", {32, 512, 4096, 65536, 1u << 20}, words);
    registerScalarOps<int, Property<int>>("int");
    registerScalarOps<double, Property<double>>("double");
    // The baseline is a plain `int`, not a `Box<int>`, so these rows show the cost of the box and
    // the property together.
    registerScalarOps<int, Property<Box<int>>>("box_int");
    registerInheritedOps();
    return true;
}();

}  // namespace
