#pragma once

/** The inner loops of the history reader: one position's taps weighted against the contiguous
    runs of up to readKernelChannels rings in one pass; the pitch shifter's match search; and the
    exponentials of the machine filter and the drive, a run of samples at a time. Each instruction set the processor may
    have gets its own compiled copy; readKernels() picks the widest one this processor runs. */

/** The taps of the sinc at normal speed: 16 each side of the read point. */
inline constexpr int polyphaseTaps = 32;

/** The sinc kernel is tabulated over 16 zero crossings, 512 entries per crossing. */
inline constexpr int sincStepsPerCrossing = 512;
inline constexpr int sincLastIndex = 16 * sincStepsPerCrossing;

/** Channels one kernel call reads; more are read eight at a time. */
inline constexpr int readKernelChannels = 8;

/** The most taps a widened read takes: 2 x 16 x the widest rate. */
inline constexpr int widestKernelTaps = 256;

/** One polyphase read as ReadKernels::polyphaseReads takes it: the channels' runs, the rows and
    the fraction between them, and where its weighted sums go. */
struct PolyphaseRead
{
    const float* const* runs;
    const float* below;
    const float* step;
    float fraction;
    float* weighted;
};

struct ReadKernels
{
    /** Normal speed, or widened by a whole number: the weights are the polyphase row of the
        read point's phase plus fraction times the step to the next row (taps each, a multiple
        of 16, 64-byte aligned). Writes each channel's weighted sum to weighted[] and returns
        the sum of the weights. */
    float (*polyphase) (const float* const* runs, int channels, int taps, const float* below, const float* step,
                        float fraction, float* weighted) noexcept;

    /** count polyphase reads of the same channels and taps (a run of a held shift's outputs),
        several side by side so that their sums do not wait on one another: each exactly what
        polyphase gives for it, the sums of its weights into totals[0 .. count). */
    void (*polyphaseReads) (const PolyphaseRead* reads, int count, int channels, int taps, float* totals) noexcept;

    /** Widened: the weight of tap i is the sinc table (zero from sincLastIndex + 1 on)
        interpolated at |firstTap + i - t| * scale, for taps taps; table holds each entry beside
        the step to the next one. Writes each channel's weighted sum to weighted[] and returns
        the sum of the weights. */
    float (*widened) (const float* const* runs, int channels, int taps, double firstTap, double t, double scale,
                      const float* table, float* weighted) noexcept;

    /** The pitch shifter's match scores: for each of candidates windows b + q, the sum of
        a[i] * b[q + i] over count taps, added in the order of four running sums side by side,
        so that the result is the same on every instruction set. */
    void (*matchProducts) (const double* a, const double* b, int count, int candidates, double* out) noexcept;

    /** exp of each of count values, side by side (the machine filter's coefficients); each
        value the same whatever its place in the run. */
    void (*exponentials) (const double* x, int count, double* out) noexcept;

    /** log cosh of each of count values without overflow, |x| + log1p (exp (-2 |x|)) - ln 2 (the
        drive's antiderivative of tanh), side by side; each the same whatever its place in the run. */
    void (*logCoshes) (const double* x, int count, double* out) noexcept;
};

/** The instruction sets the kernels are compiled for, narrowest first. */
enum class ReadKernelLevel { baseline, avx2, avx512 };

/** The kernels for the processor that runs this, chosen once, no wider than the widest level
    the binary was built to use (ReadKernelChoice.cpp). */
const ReadKernels& readKernels() noexcept;

/** The kernels of the widest set this processor runs and its system saves the registers of,
    no wider than widest. */
ReadKernels chooseReadKernels (ReadKernelLevel widest) noexcept;

ReadKernels baselineReadKernels() noexcept;
ReadKernels avx2ReadKernels() noexcept;
ReadKernels avx512ReadKernels() noexcept;
