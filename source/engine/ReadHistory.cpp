#include "engine/ReadHistory.h"

#include "engine/ReadKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace
{
    constexpr double kaiserBeta = 9.0;
    constexpr int besselTerms = 40;

    // Reading up to 2 % fast still counts as normal speed: no widening, exact samples returned.
    constexpr double normalRateLimit = 1.02;

    // Samples of future over which the cubic hands over to the sinc.
    constexpr double sincBlendSamples = 16.0;

    // Positions beyond this cannot be turned into a 64-bit sample index.
    constexpr double largestIndex = 4.0e18;

    // Below this a double holds a sample index exactly, so its quotient by the ring's length is
    // within one of the true one.
    constexpr int64_t exactDoubleIndex = int64_t { 1 } << 52;

    // Reads widened by 1 (normal speed), 2, 4 or 8 place every tap on an entry of the same
    // phase, so each has a polyphase table: a read twice as fast is half the phases and twice
    // the taps. Other widenings interpolate the entries tap by tap.
    constexpr std::array<int, 4> wholeWidenings { 1, 2, 4, 8 };

    // A widening this close to a whole number moves no tap by a noticeable part of an entry.
    constexpr double wholeWideningTolerance = 1.0e-12;

    /** One phase per entry step: the taps of phase p lie |k - p / phases| zero crossings out. */
    template <int Widening>
    struct Polyphase
    {
        static constexpr size_t phases = sincStepsPerCrossing / Widening;
        static constexpr size_t taps = polyphaseTaps * Widening;

        alignas (64) std::array<float, taps * (phases + 1)> rows;
        alignas (64) std::array<float, taps * phases> steps;

        void build (const float* entries) noexcept
        {
            constexpr auto firstTap = 1 - (int) taps / 2;

            for (size_t p = 0; p <= phases; ++p)
                for (size_t i = 0; i < taps; ++i)
                    rows[p * taps + i] = entries[std::abs ((firstTap + (int) i) * (int) phases - (int) p)];

            for (size_t p = 0; p < phases; ++p)
                for (size_t i = 0; i < taps; ++i)
                    steps[p * taps + i] = rows[(p + 1) * taps + i] - rows[p * taps + i];
        }

        WidenedSincRows view() const noexcept
        {
            return { rows.data(), steps.data(), (int) phases, (int) taps, (int) taps / 2, (double) Widening };
        }
    };

    /** The kernel, tabulated two ways: as entries over its zero crossings, with zeros past the
        end, for the widened reads that interpolate it at any spacing; and as polyphase rows for
        the whole-number widenings, each row holding the taps of one phase side by side, with
        the step to the next row, so that such a read interpolates between two rows instead of
        looking up every tap on its own. */
    struct SincTables
    {
        std::array<float, (size_t) sincLastIndex + 3> entries;
        std::array<float, 2 * ((size_t) sincLastIndex + 2)> entriesAndSteps;
        Polyphase<1> normal;
        Polyphase<2> twice;
        Polyphase<4> fourTimes;
        Polyphase<8> eightTimes;

        // The four as the reads see them, in the order of wholeWidenings.
        std::array<WidenedSincRows, wholeWidenings.size()> wholeRows;
    };

    /** Modified Bessel function of the first kind, order 0, as its power series, for a run of
        arguments side by side: each term waits on a division by the one before, so a run of
        independent series keeps the divider busy where one series would wait on it. Every
        argument gets the same operations in the same order as a series on its own. */
    template <size_t Count>
    void besselI0 (const std::array<double, Count>& z, std::array<double, Count>& sum) noexcept
    {
        std::array<double, Count> term;   // (z/2)^k / k!
        term.fill (1.0);
        sum.fill (0.0);

        for (int k = 0; k < besselTerms; ++k)
        {
            for (size_t i = 0; i < Count; ++i)
            {
                if (k > 0)
                    term[i] *= (z[i] * 0.5) / k;

                sum[i] += term[i] * term[i];
            }
        }
    }

    double besselI0 (double z) noexcept
    {
        std::array<double, 1> sum;
        besselI0 (std::array<double, 1> { z }, sum);
        return sum[0];
    }

    void buildEntries (SincTables& tables) noexcept
    {
        constexpr size_t together = 32;
        const auto windowNormaliser = besselI0 (kaiserBeta);
        constexpr auto zeroCrossings = (double) sincLastIndex / sincStepsPerCrossing;

        for (int first = 0; first <= sincLastIndex; first += (int) together)
        {
            std::array<double, together> z {}, window {};

            for (size_t i = 0; i < together; ++i)
            {
                const auto edge = (double) (first + (int) i) / sincStepsPerCrossing / zeroCrossings;
                z[i] = kaiserBeta * std::sqrt (std::fmax (0.0, 1.0 - edge * edge));
            }

            besselI0 (z, window);

            for (int j = first; j < std::min (first + (int) together, sincLastIndex + 1); ++j)
            {
                const auto x = (double) j / sincStepsPerCrossing;
                const auto sinc = j == 0 ? 1.0 : std::sin (std::numbers::pi * x) / (std::numbers::pi * x);
                const auto normalised = window[(size_t) (j - first)] / windowNormaliser;
                tables.entries[(size_t) j] = (float) (sinc * normalised);
            }
        }

        tables.entries[(size_t) sincLastIndex + 1] = 0.0f;
        tables.entries[(size_t) sincLastIndex + 2] = 0.0f;
    }

    SincTables* buildTables() noexcept
    {
        static SincTables tables;
        buildEntries (tables);

        // Each entry beside the step to the next, so that a widened read's lookup is one place.
        for (size_t j = 0; j <= (size_t) sincLastIndex + 1; ++j)
        {
            tables.entriesAndSteps[2 * j] = tables.entries[j];
            tables.entriesAndSteps[2 * j + 1] = tables.entries[j + 1] - tables.entries[j];
        }

        tables.normal.build (tables.entries.data());
        tables.twice.build (tables.entries.data());
        tables.fourTimes.build (tables.entries.data());
        tables.eightTimes.build (tables.entries.data());
        tables.wholeRows = { tables.normal.view(), tables.twice.view(), tables.fourTimes.view(), tables.eightTimes.view() };
        return &tables;
    }

    const SincTables& sincTables() noexcept
    {
        // A function-local static is initialised exactly once, even when threads race for it.
        static const SincTables* const tables = buildTables();
        return *tables;
    }

    struct Ring
    {
        const float* samples;
        int64_t length;
        int64_t base;

        int64_t indexOf (int64_t offset) const noexcept
        {
            const auto n = base + offset;

            // A ring a power of two long (the pitch shifter's) needs only the low bits.
            if ((length & (length - 1)) == 0)
                return n & (length - 1);

            // A floating division and one correction cost far less than a 64-bit integer one.
            if (n > -exactDoubleIndex && n < exactDoubleIndex)
            {
                auto index = n - (int64_t) ((double) n / (double) length) * length;

                if (index < 0)
                    index += length;
                else if (index >= length)
                    index -= length;

                return index;
            }

            const auto index = n % length;
            return index < 0 ? index + length : index;
        }

        float at (int64_t offset) const noexcept { return samples[indexOf (offset)]; }
    };

    float catmullRom (const Ring& y, float t) noexcept
    {
        const auto ym1 = y.at (-1), y0 = y.at (0), y1 = y.at (1), y2 = y.at (2);
        return ((((y0 - y1) * 1.5f + (y2 - ym1) * 0.5f) * t
                 + (ym1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2)) * t
                + (y1 - ym1) * 0.5f) * t
               + y0;
    }

    /** Where one read lies: the same for every channel, as they share one position. */
    struct ReadPoint
    {
        int64_t whole;
        double t;
        double ahead;
    };

    /** Points each channel's run of taps at its ring, or, where the run crosses the ring's
        end, at a copy of it put together from both ends. */
    void gatherRuns (const float* const* rings, int channels, int length, int64_t start, int taps,
                     const float** runs, float (*scratch)[widestKernelTaps]) noexcept
    {
        const auto first = (int) start;

        if (first + taps <= length)
        {
            for (int c = 0; c < channels; ++c)
                runs[c] = rings[c] + first;

            return;
        }

        // A ring shorter than the kernel wraps more than once: step the index round it.
        for (int c = 0; c < channels; ++c)
        {
            auto index = first;

            for (int i = 0; i < taps; ++i)
            {
                scratch[c][i] = rings[c][index];

                if (++index == length)
                    index = 0;
            }

            runs[c] = scratch[c];
        }
    }

    /** Which of wholeWidenings a widening is, or -1 when it is none of those with a table. */
    int wholeWideningIndex (double widening) noexcept
    {
        for (size_t w = 0; w < wholeWidenings.size(); ++w)
            if (std::abs (widening - wholeWidenings[w]) <= wholeWidenings[w] * wholeWideningTolerance)
                return (int) w;

        return -1;
    }

    /** The polyphase rows a read at this widening weighs from: the whole widenings' own, or the
        tuned rows where they are for exactly this widening; null where every tap is looked up. */
    const WidenedSincRows* rowsFor (double widening, const WidenedSincRows* tuned) noexcept
    {
        // Tuned rows are only ever for a widening between the whole ones, so they are looked
        // for first: a held shift's reads then skip the whole widenings' tests.
        if (tuned != nullptr && tuned->widening == widening)
            return tuned;

        if (const auto whole = wholeWideningIndex (widening); whole >= 0)
            return &sincTables().wholeRows[(size_t) whole];

        return nullptr;
    }

    float weighFromRows (const WidenedSincRows& table, const float* const* runs, int channels, double t,
                         float* sums) noexcept
    {
        const auto phase = t * (double) table.phases;
        const auto row = std::clamp ((int) phase, 0, table.phases - 1);
        const auto offset = (size_t) row * (size_t) table.taps;
        return readKernels().polyphase (runs, channels, table.taps, table.rows + offset, table.steps + offset,
                                        (float) (phase - row), sums);
    }

    /** The windowed sinc around the read point for up to readKernelChannels channels, widened
        by the read speed, from the rows chosen for this widening, or tap by tap where there are
        none; false where the weights cancel out. */
    bool windowedSinc (const float* const* rings, int channels, int length, const ReadPoint& point,
                       double widening, double halfWidth, const WidenedSincRows* rows, float* sums) noexcept
    {
        const auto reach = rows != nullptr ? rows->reach : (int) std::ceil (halfWidth);
        const auto taps = rows != nullptr ? rows->taps : 2 * reach;
        const Ring first { rings[0], length, point.whole };

        std::array<const float*, readKernelChannels> runs {};
        float scratch[readKernelChannels][widestKernelTaps];
        gatherRuns (rings, channels, length, first.indexOf (1 - reach), taps, runs.data(), scratch);

        float weights = 0.0f;

        if (rows != nullptr)
            weights = weighFromRows (*rows, runs.data(), channels, point.t, sums);
        else
            weights = readKernels().widened (runs.data(), channels, taps, (double) (1 - reach), point.t,
                                             sincStepsPerCrossing / widening, sincTables().entriesAndSteps.data(), sums);

        if (weights == 0.0f)
            return false;

        const auto normaliser = 1.0f / weights;

        for (int c = 0; c < channels; ++c)
            sums[c] *= normaliser;

        return true;
    }

    /** Reads up to readKernelChannels channels at one point. */
    void readChannels (const float* const* rings, int channels, int length, const ReadPoint& point, double rate,
                       const WidenedSincRows* tuned, float* out) noexcept
    {
        const auto atZero = [&] (int c) { return Ring { rings[c], length, point.whole }; };

        if (! (point.ahead > 0.0) || (point.t == 0.0 && rate <= normalRateLimit))
        {
            for (int c = 0; c < channels; ++c)
                out[c] = atZero (c).at (0);

            return;
        }

        if (point.ahead < 2.0)
        {
            for (int c = 0; c < channels; ++c)
            {
                const auto y = atZero (c);
                out[c] = y.at (0) + (y.at (1) - y.at (0)) * (float) point.t;
            }

            return;
        }

        const auto widening = readerWideningFor (rate);
        const auto halfWidth = readerKernelHalfWidth * widening;
        const auto blend = (point.ahead - (halfWidth + 1.0)) / sincBlendSamples;

        std::array<float, readKernelChannels> sinc {};
        const auto sincRead = blend > 0.0 && windowedSinc (rings, channels, length, point, widening, halfWidth,
                                                           rowsFor (widening, tuned), sinc.data());

        for (int c = 0; c < channels; ++c)
        {
            if (sincRead && blend >= 1.0)
            {
                out[c] = sinc[(size_t) c];
                continue;
            }

            const auto cubic = catmullRom (atZero (c), (float) point.t);
            out[c] = sincRead ? cubic + (sinc[(size_t) c] - cubic) * (float) blend : cubic;
        }
    }
}

void prepareHistoryReader() noexcept
{
    sincTables();
    readKernels();
}

namespace
{
    void readFrame (const float* const* rings, int numChannels, int length, double position, double newest,
                    double rate, const WidenedSincRows* tuned, float* out) noexcept
    {
        if (out == nullptr || numChannels <= 0)
            return;

        if (rings == nullptr || length <= 0)
        {
            std::fill (out, out + numChannels, 0.0f);
            return;
        }

        // A position that is not a number, or too far out to be an index, has no sample to read:
        // fall back to the newest one.
        if (! std::isfinite (newest) || std::abs (newest) > largestIndex)
            newest = 0.0;

        if (! std::isfinite (position) || std::abs (position) > largestIndex)
            position = newest;

        const auto whole = std::floor (position);
        const ReadPoint point { (int64_t) whole, position - whole, newest - whole };

        for (int first = 0; first < numChannels; first += readKernelChannels)
            readChannels (rings + first, std::min (readKernelChannels, numChannels - first), length, point, rate, tuned,
                          out + first);
    }
}

namespace
{
    /** A read that is all sinc from polyphase rows, placed: its channels' runs and its rows. */
    struct RowsRead
    {
        std::array<const float*, readKernelChannels> runs;
        float scratch[readKernelChannels][widestKernelTaps];
        const float* below;
        const float* step;
        float fraction;
        int taps;
    };

    /** Where a read that is all sinc lies, how wide it is and the rows it weighs from (null
        where every tap is looked up), worked out once for either kind of read. */
    struct SincPlace
    {
        ReadPoint point;
        double widening;
        const WidenedSincRows* rows;
    };

    /** Places a read that is all sinc (from polyphase rows, a whole widening's or the tuned ones,
        or widened tap by tap), with every test the full read makes along the way decided as it
        would decide it; false where it is not such a read. */
    bool placeSinc (const float* const* rings, int channels, int length, double position, double newest,
                    double rate, const WidenedSincRows* tuned, SincPlace& place) noexcept
    {
        if (rings == nullptr || channels <= 0 || channels > readKernelChannels || length <= 0
            || ! (std::abs (position) <= largestIndex) || ! (std::abs (newest) <= largestIndex))
            return false;

        place.widening = readerWideningFor (rate);
        place.rows = rowsFor (place.widening, tuned);

        const auto whole = std::floor (position);
        place.point = { (int64_t) whole, position - whole, newest - whole };

        // A whole-number position at normal speed is the stored sample; the blend into the sinc
        // must be complete (x / 16 >= 1 exactly where x >= 16).
        return ! (place.point.t == 0.0 && rate <= normalRateLimit)
               && place.point.ahead - (readerKernelHalfWidth * place.widening + 1.0) >= sincBlendSamples;
    }

    /** The runs and the rows of a placed read that has rows. */
    void placeRows (const float* const* rings, int channels, int length, const SincPlace& place, RowsRead& read) noexcept
    {
        const auto& rows = *place.rows;
        const Ring first { rings[0], length, place.point.whole };
        gatherRuns (rings, channels, length, first.indexOf (1 - rows.reach), rows.taps, read.runs.data(), read.scratch);

        const auto phase = place.point.t * (double) rows.phases;
        const auto row = std::clamp ((int) phase, 0, rows.phases - 1);
        const auto offset = (size_t) row * (size_t) rows.taps;
        read.below = rows.rows + offset;
        read.step = rows.steps + offset;
        read.fraction = (float) (phase - row);
        read.taps = rows.taps;
    }

    /** The weighed sums normalised by the weights; false where the weights cancel out. */
    bool normalise (float weights, int channels, float* out) noexcept
    {
        if (weights == 0.0f)
            return false;

        const auto normaliser = 1.0f / weights;

        for (int c = 0; c < channels; ++c)
            out[c] *= normaliser;

        return true;
    }

    /** A read that is all sinc, straight to its kernel; false where it is not such a read, or
        its weights cancel out, and the full read is to be made. */
    bool readAllSinc (const float* const* rings, int channels, int length, double position, double newest,
                      double rate, const WidenedSincRows* tuned, float* out) noexcept
    {
        SincPlace place;

        if (out == nullptr || ! placeSinc (rings, channels, length, position, newest, rate, tuned, place))
            return false;

        if (place.rows == nullptr)
            return windowedSinc (rings, channels, length, place.point, place.widening,
                                 readerKernelHalfWidth * place.widening, nullptr, out);

        RowsRead read;
        placeRows (rings, channels, length, place, read);
        const auto weights = readKernels().polyphase (read.runs.data(), channels, read.taps, read.below, read.step,
                                                      read.fraction, out);
        return normalise (weights, channels, out);
    }
}

void readHistoryFrame (const float* const* rings, int numChannels, int length, double position, double newest,
                       double rate, float* out) noexcept
{
    if (! readAllSinc (rings, numChannels, length, position, newest, rate, nullptr, out))
        readFrame (rings, numChannels, length, position, newest, rate, nullptr, out);
}

void readHistoryFrame (const float* const* rings, int numChannels, int length, double position, double newest,
                       double rate, const WidenedSincRows& rows, float* out) noexcept
{
    if (! readAllSinc (rings, numChannels, length, position, newest, rate, &rows, out))
        readFrame (rings, numChannels, length, position, newest, rate, &rows, out);
}

double readerWideningFor (double rate) noexcept
{
    // Past the first test the rate is a number, so a comparison is all fmin would do.
    return rate > normalRateLimit ? (rate < readerWidestRate ? rate : readerWidestRate) : 1.0;
}

namespace
{
    /** Reads placed and weighed side by side: enough to keep the multiply-adds and the
        horizontal sums of several reads in flight. */
    constexpr int readsPlacedTogether = 8;

    /** Where up to readsPlacedTogether reads lie in the rings and their rows, each worked out
        as placeSinc and placeRows work it out, the arithmetic of all of them side by side; a read
        that is not all sinc from rows, or whose run crosses the ring's end, is left unplaced. */
    struct PlacedReads
    {
        std::array<std::array<const float*, readKernelChannels>, readsPlacedTogether> runs;
        std::array<PolyphaseRead, readsPlacedTogether> reads;
        std::array<int, readsPlacedTogether> which;   // each placed read's place in the run
        int placed = 0;

        void place (const float* const* rings, int channels, int length, const FrameRead* frames, int count,
                    double rate, const WidenedSincRows& table) noexcept
        {
            std::array<double, readsPlacedTogether> wholes, fractions, aheads;
            std::array<bool, readsPlacedTogether> inRange;
            const auto widening = readerWideningFor (rate);
            const auto sincAfter = readerKernelHalfWidth * widening + 1.0;

            for (int r = 0; r < count; ++r)
            {
                const auto position = frames[r].position, newest = frames[r].newest;
                inRange[(size_t) r] = std::abs (position) <= largestIndex && std::abs (newest) <= largestIndex;
                const auto usable = inRange[(size_t) r] ? position : 0.0;
                wholes[(size_t) r] = std::floor (usable);
                fractions[(size_t) r] = usable - wholes[(size_t) r];
                aheads[(size_t) r] = newest - wholes[(size_t) r];
            }

            // Counted in a local, which stays in a register where the member would go through
            // memory on every read (the runs' stores might alias it).
            auto placing = 0;

            for (int r = 0; r < count; ++r)
            {
                const auto t = fractions[(size_t) r];

                if (frames[r].out == nullptr || ! inRange[(size_t) r] || (t == 0.0 && rate <= normalRateLimit)
                    || ! (aheads[(size_t) r] - sincAfter >= sincBlendSamples))
                    continue;

                const Ring first { rings[0], length, (int64_t) wholes[(size_t) r] };
                const auto start = (int) first.indexOf (1 - table.reach);

                if (start + table.taps > length)
                    continue;

                auto& channelRuns = runs[(size_t) placing];

                for (int c = 0; c < channels; ++c)
                    channelRuns[(size_t) c] = rings[c] + start;

                const auto phase = t * (double) table.phases;
                const auto row = std::clamp ((int) phase, 0, table.phases - 1);
                const auto offset = (size_t) row * (size_t) table.taps;
                reads[(size_t) placing] = { channelRuns.data(), table.rows + offset, table.steps + offset,
                                            (float) (phase - row), frames[r].out };
                which[(size_t) placing++] = r;
            }

            placed = placing;
        }
    };
}

void readHistoryFrames (const float* const* rings, int numChannels, int length, const FrameRead* reads, int count,
                        double rate, const WidenedSincRows& rows) noexcept
{
    const auto* table = rings != nullptr && numChannels > 0 && numChannels <= readKernelChannels && length > 0
                            ? rowsFor (readerWideningFor (rate), &rows)
                            : nullptr;

    for (int first = 0; first < count; first += readsPlacedTogether)
    {
        const auto* frames = reads + first;
        const auto together = std::min (readsPlacedTogether, count - first);
        std::array<bool, readsPlacedTogether> done {};

        if (table != nullptr)
        {
            PlacedReads placed;
            placed.place (rings, numChannels, length, frames, together, rate, *table);

            std::array<float, readsPlacedTogether> weights {};
            readKernels().polyphaseReads (placed.reads.data(), placed.placed, numChannels, table->taps, weights.data());

            // Weights that cancel out take the full read, as they would on their own.
            for (int p = 0; p < placed.placed; ++p)
                done[(size_t) placed.which[(size_t) p]] = normalise (weights[(size_t) p], numChannels, placed.reads[(size_t) p].weighted);
        }

        for (int r = 0; r < together; ++r)
            if (! done[(size_t) r] && frames[r].out != nullptr)
                readHistoryFrame (rings, numChannels, length, frames[r].position, frames[r].newest, rate, rows, frames[r].out);
    }
}

bool readerHasTableFor (double widening) noexcept
{
    return wholeWideningIndex (widening) >= 0;
}

int widenedSincTaps (double widening) noexcept
{
    const auto reach = (int) std::ceil (readerKernelHalfWidth * std::clamp (widening, 1.0, readerWidestRate));
    constexpr int lanes = 16;
    return (2 * reach + lanes - 1) / lanes * lanes;
}

int widenedSincWeights (double widening, double t, int taps, float* weights) noexcept
{
    // Tap by tap as the widened read's loops work them out, in double precision up to the lookup.
    const auto& entries = sincTables().entries;
    const auto reach = (int) std::ceil (readerKernelHalfWidth * widening);
    const auto scale = sincStepsPerCrossing / widening;
    const auto firstTap = (double) (1 - reach);

    for (int i = 0; i < taps; ++i)
    {
        if (i >= 2 * reach)
        {
            weights[i] = 0.0f;
            continue;
        }

        const auto u = std::abs (firstTap + i - t) * scale;
        const auto clamped = u >= (double) sincLastIndex ? (double) (sincLastIndex + 1) : u;
        const auto index = std::floor (clamped);
        const auto* entry = entries.data() + (size_t) index;
        weights[i] = entry[0] + (entry[1] - entry[0]) * (float) (clamped - index);
    }

    return reach;
}

float readHistory (const float* ring, int length, double position, double newest, double rate) noexcept
{
    if (ring == nullptr)
        return 0.0f;

    float sample = 0.0f;
    readHistoryFrame (&ring, 1, length, position, newest, rate, &sample);
    return sample;
}
