// carPixels' loops for AVX2, compiled with those instructions enabled.
#include "scenes/PixelKernelLoops.h"

#if XSIMD_WITH_AVX2
PixelKernels avx2PixelKernels() noexcept
{
    return VectorPixelLoops<xsimd::avx2>::kernels();
}
#else
PixelKernels avx2PixelKernels() noexcept
{
    return scalarPixelKernels();
}
#endif
