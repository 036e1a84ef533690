#include "engine/ReadKernels.h"

#include <xsimd/xsimd.hpp>

#include <cstdint>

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
    // for AVX2, and the opmask and ZMM state as well for AVX-512.
    constexpr uint64_t avxState = 0x6;
    constexpr uint64_t avx512State = 0xe6;

    /** What the operating system saves, or nothing where it does not say: a processor may
        offer AVX2 or AVX-512 while a system or hypervisor has them switched off. */
    uint64_t savedRegisterState() noexcept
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
        return ((uint64_t) high << 32) | low;
 #endif
    }
#endif

}

ReadKernels chooseReadKernels ([[maybe_unused]] ReadKernelLevel widest) noexcept
{
#if defined(__x86_64__) || defined(_M_X64)
    const auto available = xsimd::available_architectures();
    const auto saved = savedRegisterState();

    if (widest >= ReadKernelLevel::avx512 && available.avx512f && available.avx512dq && (saved & avx512State) == avx512State)
        return avx512ReadKernels();

    if (widest >= ReadKernelLevel::avx2 && available.fma3_avx2 && (saved & avxState) == avxState)
        return avx2ReadKernels();
#endif
    return baselineReadKernels();
}
