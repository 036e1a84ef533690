/*
 * Tests processor and system from the widest instruction set down, caps the result at the caller's
 * limit, and keeps one chosen table of loops for the whole run.
 */
#include "scenes/PixelKernels.h"

#include "engine/SavedRegisters.h"

#include <xsimd/xsimd.hpp>

PixelKernelLevel widestPixelKernelLevel() noexcept
{
#if defined(__x86_64__) || defined(_M_X64)
    const auto available = xsimd::available_architectures();

    // The system must also save these registers, or a thread switch could corrupt their contents.
    if (available.avx512f && available.avx512cd && available.avx512dq && available.avx512bw && systemSavesAvx512Registers())
        return PixelKernelLevel::avx512;

    if (available.avx2 && systemSavesAvxRegisters())
        return PixelKernelLevel::avx2;
#endif
    return PixelKernelLevel::scalar;
}

PixelKernels choosePixelKernels (PixelKernelLevel widest) noexcept
{
    // Levels compare in declaration order, narrowest first: asking for avx512 where only avx2 runs
    // gives avx2.
    const auto level = widest < widestPixelKernelLevel() ? widest : widestPixelKernelLevel();

    if (level == PixelKernelLevel::avx512)
        return avx512PixelKernels();

    if (level == PixelKernelLevel::avx2)
        return avx2PixelKernels();

    return scalarPixelKernels();
}

const PixelKernels& pixelKernels() noexcept
{
    // Chosen once, even when threads race for it.
    static const PixelKernels chosen = choosePixelKernels (PixelKernelLevel::avx512);
    return chosen;
}
