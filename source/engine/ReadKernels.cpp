#include "engine/ReadKernels.h"

#include <xsimd/xsimd.hpp>

namespace
{
    ReadKernels chooseReadKernels() noexcept
    {
#if defined(__x86_64__) || defined(_M_X64)
        const auto available = xsimd::available_architectures();

        if (available.avx512f && available.avx512dq)
            return avx512ReadKernels();

        if (available.fma3_avx2)
            return avx2ReadKernels();
#endif
        return baselineReadKernels();
    }
}

const ReadKernels& readKernels() noexcept
{
    // Chosen once, even when threads race for it.
    static const ReadKernels chosen = chooseReadKernels();
    return chosen;
}
