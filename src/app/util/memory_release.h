#pragma once
// Freed memory given back to the system. The allocator keeps what the
// program frees for its next allocations, in the middle of its heap too:
// after a long reply, or once the views of a conversation left have gone,
// that is tens of megabytes that nothing asks for again soon, and the
// program's resident memory would only ever grow. Given back a moment after
// the last such change, while the program idles.

#include <chrono>

namespace tavro {

/// Gives back now what the allocator holds free (nothing where the
/// allocator cannot).
void releaseFreedMemory();

/// The same once `delay` has passed without another call, so that a burst
/// of changes gives back once, after the views they dropped are deleted.
void releaseFreedMemoryLater(std::chrono::milliseconds delay = std::chrono::seconds(2));

}  // namespace tavro
