/*
 * Tests the sets from widest to narrowest, so the first to pass wins; a processor other than
 * x86-64 gets the baseline.
 */
#include "engine/ReadKernels.h"

#include "engine/SavedRegisters.h"

#include <xsimd/xsimd.hpp>

ReadKernels chooseReadKernels ([[maybe_unused]] ReadKernelLevel widest) noexcept
{
#if defined(__x86_64__) || defined(_M_X64)
    const auto available = xsimd::available_architectures();

    // DQ is required as well as F because the AVX-512 loops' horizontal sum uses it.
    if (widest >= ReadKernelLevel::avx512 && available.avx512f && available.avx512dq && systemSavesAvx512Registers())
        return avx512ReadKernels();

    if (widest >= ReadKernelLevel::avx2 && available.fma3_avx2 && systemSavesAvxRegisters())
        return avx2ReadKernels();
#endif
    return baselineReadKernels();
}
