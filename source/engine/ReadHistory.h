#pragma once

/** The sinc reader's half width in samples at normal speed; reading faster widens it by the rate. */
inline constexpr double readerKernelHalfWidth = 16.0;

/** The fastest read rate the reader widens its kernel for; faster reads keep that width. */
inline constexpr double readerWidestRate = 8.0;

/** Reads one interpolated sample from a channel ring of recent audio.

    ring:     one channel's samples; absolute sample index n sits at n mod length.
    position: the fractional absolute sample index to read (in units of samples written).
    newest:   the absolute index of the newest sample written to the ring.
    rate:     how fast the reader moves through the ring (its magnitude; 1 = normal speed).

    A whole-number position at normal speed returns the stored sample unchanged. Close to the
    newest sample the reader falls back to linear and then Catmull-Rom interpolation, because a
    wide kernel would need samples that do not exist yet; with enough samples ahead it blends
    into a Kaiser-windowed sinc, widened when reading faster than 1.02 so that it also filters
    out what would alias. Never allocates; the sinc table is built once, thread-safely. */
float readHistory (const float* ring, int length, double position, double newest, double rate) noexcept;

/** Reads numChannels rings of the same length at one position, into out[0 .. numChannels):
    what readHistory gives for each, with the kernel's weights worked out once for them all
    and each ring's taps read as one contiguous run. */
void readHistoryFrame (const float* const* rings, int numChannels, int length, double position, double newest,
                       double rate, float* out) noexcept;

/** How much the reader widens its kernel at this read rate: 1 up to 2 % fast, then the rate, up to
    readerWidestRate. */
double readerWideningFor (double rate) noexcept;

/** True where the reader has a polyphase table of its own for this widening (1, 2, 4 and 8). */
bool readerHasTableFor (double widening) noexcept;

/** A polyphase table of the kernel for one widening (the reader's own for the whole ones, or a
    WidenedSincTable's for one between them): row p holds the weights of taps taps at read
    point p / phases, the first reach - 1 samples before the read point's whole sample, with
    the step to the next row beside it; taps is a multiple of 16 and past 2 x reach the weights
    are zero. */
struct WidenedSincRows
{
    const float* rows = nullptr;    // phases + 1 rows of taps
    const float* steps = nullptr;   // phases rows of taps
    int phases = 0;
    int taps = 0;
    int reach = 0;
    double widening = 0.0;
};

/** The kernel's weights for taps taps (a multiple of 16, at least 2 x reach) at read point t
    (0 <= t <= 1) for a widening between the whole ones: the same weights a widened read works
    out tap by tap, with zeros past the kernel's own 2 x reach taps. Returns reach. */
int widenedSincWeights (double widening, double t, int taps, float* weights) noexcept;

/** The taps a widened read takes at this widening (readerWidestRate at most), rounded up to a
    multiple of 16. */
int widenedSincTaps (double widening) noexcept;

/** As readHistoryFrame, but a widened sinc read whose widening is exactly rows' reads that
    table's rows instead of working out every tap's weight on its own. */
void readHistoryFrame (const float* const* rings, int numChannels, int length, double position, double newest,
                       double rate, const WidenedSincRows& rows, float* out) noexcept;

/** One of a run of reads for readHistoryFrames: where it reads, the newest sample written when
    it reads, and where its channels' samples go. */
struct FrameRead
{
    double position;
    double newest;
    float* out;
};

/** count reads of the same rings at the same rate and table (a held shift's outputs over a
    block, a splice's two voices among them): exactly what readHistoryFrame gives for each. The
    reads are placed several at a time, side by side, and their kernels weighed together, so that
    one read's arithmetic does not wait on the one before. */
void readHistoryFrames (const float* const* rings, int numChannels, int length, const FrameRead* reads, int count,
                        double rate, const WidenedSincRows& rows) noexcept;

/** Builds the sinc tables and picks the instruction set if not done yet, so that the first read
    on the audio thread does not pay for it. */
void prepareHistoryReader() noexcept;
