// The reader's loops for the instruction set the whole engine is compiled for.
#include "engine/ReadKernelLoops.h"

ReadKernels baselineReadKernels() noexcept
{
    return ReadLoops<xsimd::default_arch, xsimd::default_arch>::kernels();
}
