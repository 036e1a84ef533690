// carPixels' loops for AVX-512 with its byte and word instructions (BW), compiled with those
// instructions enabled.
#include "scenes/PixelKernelLoops.h"

#if XSIMD_WITH_AVX512BW
PixelKernels avx512PixelKernels() noexcept
{
    return VectorPixelLoops<xsimd::avx512bw>::kernels();
}
#else
PixelKernels avx512PixelKernels() noexcept
{
    return scalarPixelKernels();
}
#endif
