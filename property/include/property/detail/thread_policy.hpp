#pragma once

// Where an observer list's running announcements are recorded and found, by whether the list is
// written by one thread at a time or by several (PerThread, a ThreadSafeGS's list): FrameBase,
// the chain `innermost`, and ThreadPolicy<PerThread>.
//
// Invariants (the reasons are in docs/internals.md, "thread_policy.hpp"):
// - A list written by one thread at a time records the announcement it runs in its own `running`
//   member: at most one runs at a time, and a write of the list finds it with one load.
//   (Observers::usual and the inlined announcement read and set `running` directly.)
// - A PerThread list stores nothing while it announces: each thread keeps the announcements it
//   runs, of every PerThread list, in a chain of frames on its stack, innermost first, each
//   naming its list. So concurrent writers share only what connect, disconnect, mute and unmute
//   change.
// - busy is a conservative test of frame: true whenever frame finds an announcement (for a
//   PerThread list, whenever any runs on this thread).
// - enter and leave pair up, innermost first. `outermost`, for a PerThread list, says that no
//   announcement runs on this thread, so that the chain is started and ended without reading it.

namespace property::detail {

/// One announcement in progress: in its list (the usual one of a primitive value's list that is
/// not PerThread), or on the stack of the thread making it.
struct FrameBase {
    const void* list;
    FrameBase* outer;  // the announcement this one runs inside, on this thread (PerThread)
    bool pending;      // the list changed, or writes were queued, during it
};

/// The innermost announcement of a PerThread list running on this thread.
inline thread_local FrameBase* innermost = nullptr;

/// How a list records and finds its running announcement: frame(l), the announcement of `l`
/// running on this thread or null; busy(l), the cheap, conservative test of frame; enter and
/// leave, around an announcement (`outermost`: no announcement runs on this thread, for a
/// PerThread list of any list). Observers calls them as Threads::frame and so on.
template <bool PerThread>
struct ThreadPolicy;

/// A list written by one thread at a time: in the list (`running`).
template <>
struct ThreadPolicy<false> {
    template <class List>
    static FrameBase* frame(const List& l) noexcept {
        return l.running;
    }

    template <class List>
    static bool busy(const List& l) noexcept {
        return l.running != nullptr;
    }

    template <class List, class Frame>
    static void enter(List& l, Frame& f, bool /*outermost*/ = false) noexcept {
        l.running = &f;
    }

    template <class List, class Frame>
    static void leave(List& l, Frame& /*f*/, bool /*outermost*/ = false) noexcept {
        l.running = nullptr;
    }
};

/// A list written by several threads: in this thread's chain (`innermost`).
template <>
struct ThreadPolicy<true> {
    template <class List>
    static FrameBase* frame(const List& l) noexcept {
        for (FrameBase* f = innermost; f != nullptr; f = f->outer) {
            if (f->list == &l) {
                return f;
            }
        }
        return nullptr;
    }

    template <class List>
    static bool busy(const List& /*l*/) noexcept {
        return innermost != nullptr;
    }

    template <class List>
    static void enter(List& l, FrameBase& f, bool outermost = false) noexcept {
        f.list = &l;
        f.outer = outermost ? nullptr : innermost;
        innermost = &f;
    }

    template <class List>
    static void leave(List& /*l*/, const FrameBase& f, bool outermost = false) noexcept {
        innermost = outermost ? nullptr : f.outer;
    }
};

}  // namespace property::detail
