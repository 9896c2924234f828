#pragma once

/// \file
/// `ThreadSafeGS`: the mark of a getter-setter whose `get` and `set` may run on several threads
/// at once. `AtomicGS` carries it; `NotifyingGS` looks for it to decide whether its bookkeeping
/// is kept per thread.

namespace property {

/// Marks a getter-setter whose `get` and `set` may run on several threads at once. Getter-setters
/// built on a marked one (`TransformGS`, `NotifyingGS`) are marked too, by inheritance, and
/// `NotifyingGS` over a marked one keeps its bookkeeping per thread. Derive a getter-setter of
/// your own from it only when that promise holds.
struct ThreadSafeGS {};

}  // namespace property
