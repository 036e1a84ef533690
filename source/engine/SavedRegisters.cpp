/*
 * Reads the system's XCR0 mask afresh on each query and tests it for the bits a register set
 * needs; zero, for unknown, fails both tests.
 */
#include "engine/SavedRegisters.h"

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
    constexpr uint64_t avxState = 0x6;
    // The AVX bits 1 and 2 plus bits 5 to 7, opmask and ZMM: 0x6 | 0xe0.
    constexpr uint64_t avx512State = 0xe6;

    /** What the operating system saves, or nothing where it does not say. */
    uint64_t savedRegisterState() noexcept
    {
#if defined(__x86_64__) || defined(_M_X64)
        // XGETBV is an invalid instruction while this bit is clear, so it must be tested first.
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
#else
        return 0;
#endif
    }
}

bool systemSavesAvxRegisters() noexcept
{
    // Every bit must be set: a state of 0x3, x87 and SSE only, leaves 0x2 and fails.
    return (savedRegisterState() & avxState) == avxState;
}

bool systemSavesAvx512Registers() noexcept
{
    return (savedRegisterState() & avx512State) == avx512State;
}
