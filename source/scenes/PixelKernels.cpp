#include "scenes/PixelKernels.h"

#include <xsimd/xsimd.hpp>

#if defined(__x86_64__) || defined(_M_X64)
 #if defined(_MSC_VER)
  #include <immintrin.h>
  #include <intrin.h>
 #else
  #include <cpuid.h>
 #endif
#endif

namespace
{
#if defined(__x86_64__) || defined(_M_X64)
    // The register state the operating system saves across task switches (XCR0): the YMM halves
    // for AVX2, and the opmask and ZMM state as well for AVX-512. A processor may offer the
    // instructions while a system or hypervisor has them switched off.
    constexpr std::uint64_t avxState = 0x6;
    constexpr std::uint64_t avx512State = 0xe6;

    std::uint64_t savedRegisterState() noexcept
    {
        constexpr unsigned osSavesState = 1u << 27;   // CPUID 1, ECX: the system uses XSAVE

 #if defined(_MSC_VER)
        int info[4] {};
        __cpuid (info, 1);

        if (((unsigned) info[2] & osSavesState) == 0)
            return 0;

        return _xgetbv (0);
 #else
        unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;

        if (__get_cpuid (1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & osSavesState) == 0)
            return 0;

        unsigned low = 0, high = 0;
        __asm__ volatile ("xgetbv" : "=a" (low), "=d" (high) : "c" (0));
        return ((std::uint64_t) high << 32) | low;
 #endif
    }
#endif
}

PixelKernelLevel widestPixelKernelLevel() noexcept
{
#if defined(__x86_64__) || defined(_M_X64)
    const auto available = xsimd::available_architectures();
    const auto saved = savedRegisterState();

    if (available.avx512f && available.avx512cd && available.avx512dq && available.avx512bw && (saved & avx512State) == avx512State)
        return PixelKernelLevel::avx512;

    if (available.avx2 && (saved & avxState) == avxState)
        return PixelKernelLevel::avx2;
#endif
    return PixelKernelLevel::scalar;
}

PixelKernels choosePixelKernels (PixelKernelLevel widest) noexcept
{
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
