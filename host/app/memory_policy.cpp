#include "host/app/memory_policy.hpp"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace drelko::host {

void returnLargeBlocksToSystem() {
#ifdef __GLIBC__
    // A fixed threshold also stops glibc from raising it after each large free, which otherwise
    // sends every later frame buffer below 32 MiB into the heap, where it stays resident.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // The toolkit makes and drops a buffer for the repainted part of the window every frame;
    // giving those pages back at once would cost a page fault for each of them on the next
    // frame, so up to this much freed at the heap's top stays for reuse: enough for the
    // repaints of cards moving, which stay below the threshold above.
    mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
#endif
}

void keepFrameBuffers(bool keep) {
#ifdef __GLIBC__
    if (keep) {
        // glibc's largest threshold; a frame of a 1920 x 1080 window at scale 2 still fits.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return;
    }
    returnLargeBlocksToSystem();
    malloc_trim(0);
#else
    (void)keep;
#endif
}

void releaseFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace drelko::host
