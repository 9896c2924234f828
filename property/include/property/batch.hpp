#pragma once

/// \file
/// `Batch`: a scope in which writes are stored at once and announced later, once per property,
/// with computed properties recomputed once, when the outermost batch ends.
///
///     {
///         property::Batch batch;
///         width = 5;      // stored; area keeps its value for now
///         height = 6;
///         batch.end();    // area is recomputed once, then width's, height's and area's
///     }                   // observers are called once each
///
/// Rules, for the properties of the thread that opened it:
/// - A notifying property written during a batch stores each value at once (`get()` sees it)
///   and is announced once, with its last value, when the outermost batch ends: to `onChange`
///   observers if one of the batch's writes changed it. Computed properties keep their value
///   until then, are recomputed once each, after those they read, and announced after the
///   written properties. Properties over a thread-safe getter-setter are announced at once,
///   as outside a batch, and so is a property observed with old and new values (a batch keeps
///   no value from before a write); what is computed from the latter still waits for the end.
///   A computed property rebound in a batch is announced once when it ends.
/// - Batches nest: only the end of the outermost one recomputes and announces.
/// - Ending: `end()` ends the batch (once; later calls do nothing). At the end of the outermost
///   batch, an exception thrown by an observer stops the announcements (those not made yet are
///   dropped; every value stays stored) and leaves `end()`; one thrown by a computing function
///   leaves that property with its last value, the rest is recomputed and announced, and the
///   exception then leaves `end()`. The destructor ends a batch that `end()` did not: when the
///   scope is left normally, as `end()` would, letting such an exception out of the destructor;
///   when the scope is left by an exception, it recomputes and announces as well but drops
///   any exception raised meanwhile, so that the one in flight carries on. So ending a batch
///   never calls std::terminate.
/// - Threads: a batch belongs to the thread that made it; it holds back only that thread's
///   writes. End it on that thread.
///
/// Cost: a write during a batch to a property that is observed or has dependents notes the
/// property (one look-up in an index of the batch's notes by the property's address, which grow
/// with the batch: amortised constant time) and, where its value type has `==`, compares the old
/// and new values (copying the old one first where its getter-setter transforms what it is
/// given). Writes to other properties cost what they cost outside.

#include <exception>
#include <utility>

#include "property/detail/graph.hpp"

namespace property {

/// Holds back announcements and recomputation on this thread from its construction until it
/// ends (see the file comment). Neither copyable nor movable.
class Batch {
public:
    /// Opens a batch, inside any batch already open on this thread.
    Batch() noexcept : exceptions(std::uncaught_exceptions()) { detail::openBatch(detail::graph); }

    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    Batch(Batch&&) = delete;
    Batch& operator=(Batch&&) = delete;

    /// Ends the batch if `end()` has not; see the file comment for what may leave it.
    // NOLINTNEXTLINE(bugprone-exception-escape): lets an exception out only when none is in flight
    ~Batch() noexcept(false) {
        if (!ended) {
            if (std::uncaught_exceptions() > exceptions) {
                try {
                    end();
                } catch (...) {  // NOLINT(bugprone-empty-catch): the exception in flight wins
                }
            } else {
                end();
            }
        }
    }

    /// Ends the batch: the outermost one recomputes what depends on the properties written in
    /// it and announces them. Later calls do nothing. Throws what an observer or a computing
    /// function throws (the batch has ended all the same).
    void end() {
        if (!std::exchange(ended, true) && --detail::graph.batches == 0) {
            detail::endBatch();
        }
    }

private:
    int exceptions;  // in flight when it was made
    bool ended = false;
};

}  // namespace property
