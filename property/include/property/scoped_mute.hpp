#pragma once

/// \file
/// `ScopedMute`: while it lives, the observers of one notifying property are not told of its
/// writes. Writes are stored as usual; computed properties still follow them.
///
///     property::Property<int, property::NotifyingGS<int>> volume;
///     volume.onChange([](const int& v) { std::cout << v << "\n"; });
///     {
///         property::ScopedMute quiet(volume);
///         volume = 7;  // stored, prints nothing
///     }                // prints nothing either: nothing is replayed
///     volume = 8;      // prints 8
///
/// Rules:
/// - A write is muted when it is made while a mute of its property lives, whenever its
///   announcement would come (a write made by an observer waits for its turn; a write held by a
///   batch, until the batch ends): its observers never hear of it, not even after the mute has
///   ended. A write made before the mute began is announced as usual.
/// - Ending a mute replays nothing and announces nothing: the observers next hear of the next
///   write (an observer of old and new values is then told, as the value before it, the value
///   the muted writes left).
/// - Mutes nest, of one property or of several: the property is muted while any of its mutes
///   lives.
/// - Only the property's own observers are muted. Computed properties follow their sources
///   without observing them, so they follow muted writes and announce their own changes to
///   their observers as usual.
/// - Exceptions: making a mute may throw `std::bad_alloc` (a property that never had an
///   observer allocates its observer list), and then nothing is muted; ending one never throws,
///   also while the stack unwinds. A mute must not outlive its property.

#include <type_traits>
#include <utility>

#include "property/notifying_gs.hpp"

namespace property {

namespace detail {
template <class T, class Base>
std::true_type notifying_base(const NotifyingGS<T, Base>*);
std::false_type notifying_base(...);

/// Whether `P` is, or derives from, a `NotifyingGS`.
template <class P>
inline constexpr bool is_notifying_v = decltype(notifying_base(std::declval<P*>()))::value;
}  // namespace detail

/// Mutes the observers of one notifying property from construction to destruction. Neither
/// copyable nor movable: it belongs to the scope that declares it.
class ScopedMute {
public:
    /// Mutes `p`'s observers (`p` is any property whose getter-setter is a `NotifyingGS`, or that
    /// getter-setter). May throw `std::bad_alloc`, and then mutes nothing.
    template <class T, class Base>
    explicit ScopedMute(NotifyingGS<T, Base>& p)
        : target(&p), unmute(&detail::Notifier<T, Base>::unmute) {
        detail::Notifier<T, Base>::mute(p);
    }

    /// Refuses a property whose getter-setter announces nothing, with a message that says so.
    template <class P, std::enable_if_t<!detail::is_notifying_v<P>, int> = 0>
    explicit ScopedMute(P& /*p*/) {
        static_assert(detail::is_notifying_v<P>,
                      "ScopedMute mutes the observers of a notifying property: its getter-setter "
                      "must be, or build on, a NotifyingGS");
    }

    ScopedMute(const ScopedMute&) = delete;
    ScopedMute& operator=(const ScopedMute&) = delete;

    /// Ends the mute; replays nothing.
    ~ScopedMute() { unmute(target); }

private:
    void* target = nullptr;
    void (*unmute)(void*) noexcept = nullptr;
};

}  // namespace property
