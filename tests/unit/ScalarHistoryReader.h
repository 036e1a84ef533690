#pragma once

/** The history reader as it was before its loops were vectorised: every tap looked up in the
    sinc table on its own and summed in double precision. Kept only as the reference the
    vectorised reader is compared against; same arguments and results as readHistory. */
float scalarReadHistory (const float* ring, int length, double position, double newest, double rate) noexcept;
