#pragma once

// Where an observer list's running announcements are recorded and found, by whether the list is
// written by one thread at a time or by several (PerThread, a ThreadSafeGS's list): FrameBase,
// the chain `innermost`, and ThreadPolicy<PerThread>.
//
// Invariants (the reasons are in docs/internals.md, "thread_policy.hpp"):
// - A list written by one thread at a time records the announcement it runs in its own `running`
//   member (ThreadPolicy<false>::InList): at most one runs at a time, and a write finds it with
//   one load.
// - A PerThread list stores nothing while it announces: each thread keeps the announcements it
//   runs, of every PerThread list, in a chain of frames on its stack, innermost first, each
//   naming its list. So concurrent writers share only what connect, disconnect, mute and unmute
//   change. Such a list is freed by the disconnect that ends its last observer (a write cannot
//   free it without racing other writers), so it keeps the word that finds it
//   (ThreadPolicy<true>::InList).
// - busy is a conservative test of frame: true whenever frame finds an announcement (for a
//   PerThread list, whenever any runs on this thread).
// - enter and leave pair up, innermost first.

namespace property::detail {

struct CallableBox;
class Dependents;

/// One announcement in progress, on the stack of the thread making it.
struct FrameBase {
    bool pending = false;           // the list changed, or writes were queued, during it
    CallableBox* graves = nullptr;  // callables let go of meanwhile, destroyed at its end
    void* writes = nullptr;         // the writes observers made meanwhile (a Backlog<T>, owned)

    /// Marks that the announcement has something to do at its end.
    void open() noexcept { pending = true; }
};

/// An announcement of a PerThread list, in this thread's chain.
struct ChainedFrame : FrameBase {
    const void* list = nullptr;
    ChainedFrame* outer = nullptr;  // the announcement this one runs inside
};

/// The innermost announcement of a PerThread list running on this thread.
inline thread_local ChainedFrame* innermost = nullptr;

/// How a list records and finds its running announcement: frame(l), the announcement of `l`
/// running on this thread or null; busy(l), the cheap, conservative test of frame; enter and
/// leave, around an announcement; Frame, the frame's base; InList, what the list keeps for it.
template <bool PerThread>
struct ThreadPolicy;

/// A list written by one thread at a time: in the list (`running`).
template <>
struct ThreadPolicy<false> {
    using Frame = FrameBase;

    struct InList {
        FrameBase* running = nullptr;  // the announcement of this list in progress
    };

    static FrameBase* frame(const InList& l) noexcept { return l.running; }
    static bool busy(const InList& l) noexcept { return l.running != nullptr; }
    static void enter(InList& l, FrameBase& f) noexcept { l.running = &f; }
    static void leave(InList& l, const FrameBase& /*f*/) noexcept { l.running = nullptr; }
};

/// A list written by several threads: in this thread's chain (`innermost`).
template <>
struct ThreadPolicy<true> {
    using Frame = ChainedFrame;

    struct InList {
        Dependents* word = nullptr;  // the property's word, which the last disconnect clears
    };

    static ChainedFrame* frame(const InList& l) noexcept {
        for (ChainedFrame* f = innermost; f != nullptr; f = f->outer) {
            if (f->list == &l) {
                return f;
            }
        }
        return nullptr;
    }

    static bool busy(const InList& /*l*/) noexcept { return innermost != nullptr; }

    static void enter(const InList& l, ChainedFrame& f) noexcept {
        f.list = &l;
        f.outer = innermost;
        innermost = &f;
    }

    static void leave(const InList& /*l*/, const ChainedFrame& f) noexcept { innermost = f.outer; }
};

}  // namespace property::detail
