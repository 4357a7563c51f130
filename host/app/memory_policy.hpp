#pragma once

namespace drelko::host {

// How the process's allocator treats the large images a game makes and drops: card art, the
// felt, and the toolkit's per-frame buffers of the repainted part of the window. Where the C
// library allows it (glibc), blocks from 1 MiB up are mapped from the system one by one, so
// freeing one gives its pages straight back instead of leaving a hole in the heap, while up to
// 8 MiB of smaller freed blocks stay for the next frames; elsewhere the system allocator decides.
void returnLargeBlocksToSystem();

// While falling effects run (`keep`), every frame repaints scattered spots all over the window, so
// the toolkit's buffer for a frame spans most of it: such buffers then stay in the heap and are
// reused, a few MiB cleared each frame, instead of being mapped afresh and faulted in page by
// page, which costs several times more. Without effects the policy above returns and the heap
// gives back what it held.
void keepFrameBuffers(bool keep);

// Asks the allocator to give back freed pages it still holds (after a window size settles).
void releaseFreedMemory();

}  // namespace drelko::host
