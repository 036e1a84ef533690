#include "engine/ReadKernels.h"

// The one place that says how wide the kernels of a binary may go. Every build uses the widest
// set the processor runs; the test build of the baseline module compiles this file alone again
// with MORVANE_WIDEST_READ_KERNELS=baseline and links it ahead of the engine, so that module
// plays a song the way an older PC does. Nothing outside the binary chooses.
#ifndef MORVANE_WIDEST_READ_KERNELS
 #define MORVANE_WIDEST_READ_KERNELS avx512
#endif

const ReadKernels& readKernels() noexcept
{
    // Chosen once, even when threads race for it.
    static const ReadKernels chosen = chooseReadKernels (ReadKernelLevel::MORVANE_WIDEST_READ_KERNELS);
    return chosen;
}
