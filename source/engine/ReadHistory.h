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

/** Builds the sinc tables and picks the instruction set if not done yet, so that the first read
    on the audio thread does not pay for it. */
void prepareHistoryReader() noexcept;
