#pragma once
// Freed memory given back to the system. The allocator keeps what the
// program frees for its next allocations, in the middle of its heap too:
// after a long reply, or once the views of a conversation left have gone,
// that is tens of megabytes that nothing asks for again soon, and the
// program's resident memory would only ever grow. Given back a moment after
// the last such change, while the program idles.

#include <chrono>

namespace tavro {

/// Blocks of a megabyte or more (a long reply's text, a response body, a
/// large drawing) come from the system and go back to it as soon as they are
/// freed. Left to itself the allocator raises that bound after the first
/// such block is freed, and keeps tens of megabytes free in its heap after a
/// long reply; called once at start-up.
void keepLargeBlocksApart();

/// Gives back now what the allocator holds free (nothing where the
/// allocator cannot).
void releaseFreedMemory();

/// The same once `delay` has passed without another call, so that a burst
/// of changes gives back once, after the views they dropped are deleted.
void releaseFreedMemoryLater(std::chrono::milliseconds delay = std::chrono::seconds(2));

}  // namespace tavro
