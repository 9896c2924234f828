// UpperCaseGS::set against a plain string assignment of the same text ("raw"), the
// straightforward per-character loop after the assignment ("loop"), upper-casing while copying
// ("one_pass") and the per-character standard mapping over a copy, then assigned ("toupper"),
// all in the same run.

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "property/detail/ascii.hpp"
#include "property/property.hpp"
#include "property/upper_case_gs.hpp"
#include "support.hpp"

namespace {

using UpperString = property::Property<std::string, property::UpperCaseGS<std::string>>;

// Must stay above `registered`: objects in one source file are initialised in order of definition,
// and the registration below reads this list while it is itself being initialised.
const std::vector<std::size_t> upperSizes = {8, 16, 32, 64, 512, 4096, 65536, 1u << 20};

[[maybe_unused]] const bool registered = [] {
    bench::registerSized("upper.set", "raw", upperSizes, [](benchmark::State& s, std::size_t n) {
        const std::string source = bench::text(n);
        std::string stored = bench::alignedLike(source);
        // A copy with no case mapping at all, so a ratio to this row shows what upper-casing adds
        // to the assignment.
        bench::measure(s, stored, [&source](std::string& r) { r = source; });
    });
    bench::registerSized("upper.set", "property", upperSizes,
                         [](benchmark::State& s, std::size_t n) {
                             const std::string source = bench::text(n);
                             UpperString p;
                             // Moves the prepared buffer straight into the stored string, past the
                             // getter-setter, so that this row starts with the same alignment to
                             // `source` as the raw one.
                             static_cast<std::string&>(p) = bench::alignedLike(source);
                             bench::measure(s, p, [&source](UpperString& q) { q.set(source); });
                         });
    bench::registerSized("upper.set", "loop", upperSizes, [](benchmark::State& s, std::size_t n) {
        const std::string source = bench::text(n);
        std::string stored = bench::alignedLike(source);
        bench::measure(s, stored, [&source](std::string& r) {
            // The copy has to be repeated in each iteration: it brings back the lower-case letters
            // that the in-place loop after it turns into capitals. Without it, every iteration but
            // the first would run over text already converted.
            r = source;
            property::detail::asciiUpperLoop(r.data(), r.size(), r.data());
        });
    });
    // What set would cost if it upper-cased while copying, in one pass over the text.
    bench::registerSized(
        "upper.set", "one_pass", upperSizes, [](benchmark::State& s, std::size_t n) {
            const std::string source = bench::text(n);
            std::string stored = bench::alignedLike(source);
            bench::measure(s, stored, [&source](std::string& r) {
                // The length must be set before writing through `data()`, since filling reserved
                // space alone would leave the string empty. The first iteration grows it from 0 to
                // `source.size()`, normally within the reserved buffer; later ones find the length
                // unchanged and do no work here.
                r.resize(source.size());
                property::detail::asciiUpperCopy(source.data(), source.size(), r.data());
            });
        });
    bench::registerSized(
        "upper.set", "toupper", upperSizes, [](benchmark::State& s, std::size_t n) {
            const std::string source = bench::text(n);
            std::string stored = bench::alignedLike(source);
            bench::measure(s, stored, [&source](std::string& r) {
                // A second string, so the text is copied twice per iteration, and a long one also
                // costs an allocation.
                std::string copy = source;
                std::transform(copy.begin(), copy.end(), copy.begin(), [](char c) {
                    // `std::toupper` takes an `int` that must be EOF or fit an `unsigned char`.
                    // Where `char` is signed, the byte 0xE9 would arrive as -23 without the inner
                    // cast; with it, the argument is 233.
                    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                });
                // Copied rather than moved, so `stored` keeps its aligned buffer instead of taking
                // over the one belonging to `copy`.
                r = copy;
            });
        });

    // Moving a fresh copy in: the text is upper-cased in its own buffer, which is then adopted.
    bench::registerSized("upper.set_moved", "raw", upperSizes,
                         [](benchmark::State& s, std::size_t n) {
                             const std::string source = bench::text(n);
                             std::string stored = bench::alignedLike(source);
                             bench::measure(s, stored, [&source](std::string& r) {
                                 // The move consumes this string, so each iteration needs its own,
                                 // and `source` keeps its mixed case. The property row makes the
                                 // same copy, which leaves the upper-casing and the setter as the
                                 // difference.
                                 std::string fresh = source;
                                 r = std::move(fresh);
                             });
                         });
    bench::registerSized("upper.set_moved", "property", upperSizes,
                         [](benchmark::State& s, std::size_t n) {
                             const std::string source = bench::text(n);
                             UpperString p;
                             static_cast<std::string&>(p) = bench::alignedLike(source);
                             bench::measure(s, p, [&source](UpperString& q) {
                                 std::string fresh = source;
                                 q.set(std::move(fresh));
                             });
                         });
    return true;
}();

}  // namespace
