// The reader's loops for AVX-512 F, compiled with those instructions enabled (and DQ's, which
// xsimd's horizontal sum uses).
#include "engine/ReadKernelLoops.h"

#if XSIMD_WITH_AVX512F
ReadKernels avx512ReadKernels() noexcept
{
    return ReadLoops<xsimd::avx512f, xsimd::fma3<xsimd::avx2>>::kernels();
}
#else
ReadKernels avx512ReadKernels() noexcept
{
    return baselineReadKernels();
}
#endif
