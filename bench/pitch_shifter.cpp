// Cost and cleanliness of Morvane's pitch shifter next to SoundTouch's pitch-only mode.
//
// Both shift the same 10 seconds of stereo music-like signal (plucked chords, a bass line,
// kicks and noise hats, all from a fixed seed) in 512-sample blocks by +7, +12 and -12
// semitones. After the timings the program prints, per interval, the cost ratio (ours over
// SoundTouch's CPU time) and, for a pure 440 Hz sine, how far everything but the shifted
// fundamental lies below it.

#include "engine/PitchShifter.h"

#include "FastestRunReporter.h"

#include <SoundTouch.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int musicSeconds = 10;
    constexpr int blockSize = 512;
    constexpr int stereo = 2;
    constexpr double pi = 3.14159265358979323846;
    constexpr std::array<int, 3> intervals { 7, 12, -12 };

    // Each case runs a few times for at least a second and the fastest run counts, so that a
    // busy machine disturbs the ratios less.
    constexpr double minSecondsPerRun = 1.0;
    constexpr int runsPerCase = 3;

    // The sine for the cleanliness figure, and the part of its output that is measured: one
    // second, after half a second for both shifters to settle.
    constexpr double toneHz = 440.0;
    constexpr double toneSeconds = 2.0;
    constexpr double settleSeconds = 0.5;
    constexpr double fundamentalBandHz = 10.0;

    //==============================================================================
    /** A small deterministic noise source, the same on every machine. */
    struct Noise
    {
        uint32_t state = 0x2545f491u;

        float next() noexcept
        {
            state = state * 1664525u + 1013904223u;
            return (float) (state >> 8) / 8388608.0f - 1.0f;
        }
    };

    /** Ten seconds of plucked chords, a bass, kicks on the beat and noise hats between them. */
    struct Music
    {
        std::array<std::vector<float>, stereo> planar;
        std::vector<float> interleaved;
    };

    Music makeMusic()
    {
        const auto total = (int) sampleRate * musicSeconds;
        constexpr double beatSeconds = 0.5;
        const std::array<std::array<double, 3>, 4> chords { { { 220.0, 261.63, 329.63 },     // A minor
                                                              { 174.61, 220.0, 261.63 },     // F
                                                              { 261.63, 329.63, 392.0 },     // C
                                                              { 196.0, 246.94, 293.66 } } }; // G
        Music music;

        for (auto& channel : music.planar)
            channel.assign ((size_t) total, 0.0f);

        Noise noise;

        for (int i = 0; i < total; ++i)
        {
            const auto t = i / sampleRate;
            const auto beat = (int) (t / beatSeconds);
            const auto sinceBeat = t - beat * beatSeconds;
            const auto& chord = chords[(size_t) ((beat / 4) % 4)];

            double left = 0.0, right = 0.0;

            // Plucked chord notes with three harmonics, spread across the stereo field.
            const auto pluck = std::exp (-sinceBeat / 0.25) * std::min (1.0, sinceBeat / 0.005);

            for (size_t v = 0; v < chord.size(); ++v)
            {
                double note = 0.0;

                for (int harmonic = 1; harmonic <= 3; ++harmonic)
                    note += std::sin (2.0 * pi * chord[v] * harmonic * t) / (harmonic * harmonic);

                const auto pan = 0.25 + 0.25 * (double) v;
                left += 0.12 * pluck * note * (1.0 - pan);
                right += 0.12 * pluck * note * pan;
            }

            // A steady bass an octave below the chord's root.
            const auto bass = 0.15 * std::sin (2.0 * pi * chord[0] * 0.5 * t);

            // A kick on every beat: a falling sine that dies away.
            const auto kickPhase = 2.0 * pi * (50.0 * sinceBeat + 100.0 * 0.03 * (1.0 - std::exp (-sinceBeat / 0.03)));
            const auto kick = 0.4 * std::exp (-sinceBeat / 0.08) * std::sin (kickPhase);

            // A noise hat halfway between beats.
            const auto sinceHat = sinceBeat - beatSeconds * 0.5;
            const auto hatLevel = sinceHat >= 0.0 ? 0.15 * std::exp (-sinceHat / 0.02) : 0.0;
            const auto hat = hatLevel * noise.next();

            music.planar[0][(size_t) i] = (float) (left + bass + kick + hat);
            music.planar[1][(size_t) i] = (float) (right + bass + kick + hat * 0.8);
        }

        music.interleaved.resize ((size_t) total * stereo);

        for (int i = 0; i < total; ++i)
            for (int c = 0; c < stereo; ++c)
                music.interleaved[(size_t) (i * stereo + c)] = music.planar[(size_t) c][(size_t) i];

        return music;
    }

    const Music& music()
    {
        static const Music shared = makeMusic();
        return shared;
    }

    //==============================================================================
    /** Shifts planar channels in blocks, in place. */
    void shiftWithMorvane (std::vector<std::vector<float>>& channels, int semitones)
    {
        PitchShifter shifter;
        shifter.prepare (sampleRate, (int) channels.size());

        const auto total = (int) channels[0].size();
        std::array<float*, PitchShifter::maxChannels> pointers {};

        for (int start = 0; start < total; start += blockSize)
        {
            for (size_t c = 0; c < channels.size(); ++c)
                pointers[c] = channels[c].data() + start;

            shifter.process (pointers.data(), (int) channels.size(), std::min (blockSize, total - start), (float) semitones);
        }
    }

    /** Shifts interleaved samples in blocks; returns what SoundTouch gave back, including its
        start-up latency, flushed at the end. */
    std::vector<float> shiftWithSoundTouch (const std::vector<float>& interleaved, int numChannels, int semitones)
    {
        soundtouch::SoundTouch touch;
        touch.setSampleRate ((unsigned int) sampleRate);
        touch.setChannels ((unsigned int) numChannels);
        touch.setTempo (1.0);
        touch.setPitchSemiTones (semitones);

        const auto frames = (int) interleaved.size() / numChannels;
        std::vector<float> output;
        output.reserve (interleaved.size() + (size_t) sampleRate * (size_t) numChannels);
        std::vector<float> block ((size_t) (blockSize * numChannels));

        const auto drain = [&]
        {
            unsigned int received = 0;

            while ((received = touch.receiveSamples (block.data(), (unsigned int) blockSize)) > 0)
                output.insert (output.end(), block.begin(), block.begin() + (long) (received * (unsigned int) numChannels));
        };

        for (int start = 0; start < frames; start += blockSize)
        {
            touch.putSamples (interleaved.data() + start * numChannels, (unsigned int) std::min (blockSize, frames - start));
            drain();
        }

        touch.flush();
        drain();
        return output;
    }

    //==============================================================================
    void morvaneMusic (benchmark::State& state)
    {
        const auto semitones = (int) state.range (0);

        for (auto _ : state)
        {
            std::vector<std::vector<float>> channels (music().planar.begin(), music().planar.end());
            shiftWithMorvane (channels, semitones);
            benchmark::DoNotOptimize (channels[0].data());
        }
    }

    void soundTouchMusic (benchmark::State& state)
    {
        const auto semitones = (int) state.range (0);

        for (auto _ : state)
        {
            auto output = shiftWithSoundTouch (music().interleaved, stereo, semitones);
            benchmark::DoNotOptimize (output.data());
        }
    }

    void registerBenchmarks()
    {
        for (const auto semitones : intervals)
        {
            for (auto* run : { benchmark::RegisterBenchmark ("Morvane", morvaneMusic),
                               benchmark::RegisterBenchmark ("SoundTouch", soundTouchMusic) })
                run->Arg (semitones)->Unit (benchmark::kMillisecond)->MinTime (minSecondsPerRun)->Repetitions (runsPerCase);
        }
    }


    //==============================================================================
    /** How far everything but the tone at `frequency` lies below it, in dB: a Blackman-Harris
        window over the measured second, the tone taken as the band of +-10 Hz around it. */
    double cleanliness (const std::vector<float>& samples, size_t from, double frequency)
    {
        const auto length = (size_t) sampleRate;
        std::vector<double> windowed (length);
        double total = 0.0;

        for (size_t n = 0; n < length; ++n)
        {
            const auto x = 2.0 * pi * (double) n / (double) (length - 1);
            const auto window = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2.0 * x) - 0.01168 * std::cos (3.0 * x);
            windowed[n] = window * samples[from + n];
            total += windowed[n] * windowed[n];
        }

        // One bin per hertz, since the measured stretch is one second long.
        double tone = 0.0;

        for (auto bin = (int) (frequency - fundamentalBandHz); bin <= (int) (frequency + fundamentalBandHz); ++bin)
        {
            std::complex<double> sum;

            for (size_t n = 0; n < length; ++n)
                sum += windowed[n] * std::polar (1.0, -2.0 * pi * bin * (double) n / (double) length);

            tone += 2.0 * std::norm (sum) / (double) length;
        }

        return 10.0 * std::log10 (tone / std::max (total - tone, 1.0e-30));
    }

    std::vector<float> sineTone()
    {
        std::vector<float> tone ((size_t) (sampleRate * toneSeconds));

        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = (float) (0.5 * std::sin (2.0 * pi * toneHz * (double) i / sampleRate));

        return tone;
    }

    void printFigures (const FastestRunReporter& reporter)
    {
        const auto from = (size_t) (sampleRate * settleSeconds);

        std::printf ("\n%-10s %22s %26s %26s\n", "semitones", "cost ours/SoundTouch",
                     "ours: rest below tone", "SoundTouch: rest below tone");

        for (const auto semitones : intervals)
        {
            const auto ours = reporter.secondsOf ("Morvane", std::to_string (semitones));
            const auto theirs = reporter.secondsOf ("SoundTouch", std::to_string (semitones));
            const auto ratio = theirs > 0.0 ? ours / theirs : std::nan ("");

            std::vector<std::vector<float>> tone { sineTone() };
            shiftWithMorvane (tone, semitones);
            const auto theirTone = shiftWithSoundTouch (sineTone(), 1, semitones);
            const auto shiftedHz = toneHz * std::exp2 (semitones / 12.0);

            std::printf ("%-10d %22.2f %23.1f dB %23.1f dB\n", semitones, ratio,
                         cleanliness (tone[0], from, shiftedHz), cleanliness (theirTone, from, shiftedHz));
        }
    }
}

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    registerBenchmarks();

    FastestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    printFigures (reporter);
    benchmark::Shutdown();
    return 0;
}
