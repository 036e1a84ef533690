// carPixels' plain loops, compiled for the instruction set the whole interface is built for.
#include "scenes/PixelKernelLoops.h"

PixelKernels scalarPixelKernels() noexcept
{
    return ScalarPixelLoops::kernels();
}
