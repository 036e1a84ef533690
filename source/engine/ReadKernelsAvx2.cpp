// The reader's loops for AVX2 with FMA, compiled with those instructions enabled.
#include "engine/ReadKernelLoops.h"

#if XSIMD_WITH_AVX2 && XSIMD_WITH_FMA3_AVX2
ReadKernels avx2ReadKernels() noexcept
{
    return ReadLoops<xsimd::fma3<xsimd::avx2>, xsimd::fma3<xsimd::avx2>>::kernels();
}
#else
ReadKernels avx2ReadKernels() noexcept
{
    return baselineReadKernels();
}
#endif
