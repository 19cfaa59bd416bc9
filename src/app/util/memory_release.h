#pragma once
// Freed memory given back to the system. The allocator keeps what the
// program frees for its next allocations, in the middle of its heap too:
// after a long reply, or once the views of a conversation left have gone,
// that is tens of megabytes that nothing asks for again soon, and the
// program's resident memory would only ever grow. Given back a moment after
// the last such change, while the program idles.

#include <chrono>

namespace tavro {

/// Blocks of 128 KiB or more (a reply's text as it grows, a response body,
/// a drawing) come from the system and go back to it as soon as they are
/// freed. That is the allocator's own bound at start; left to itself it
/// raises the bound each time such a block is freed (up to 32 MiB), after
/// which they stay in its heap, freed but resident, and the heap only grows
/// with the replies read. Called once at start-up.
void keepLargeBlocksApart();

/// Gives back now what the allocator holds free (nothing where the
/// allocator cannot).
void releaseFreedMemory();

/// The same once `delay` has passed without another call, so that a burst
/// of changes gives back once, after the views they dropped are deleted.
void releaseFreedMemoryLater(std::chrono::milliseconds delay = std::chrono::seconds(2));

}  // namespace tavro
