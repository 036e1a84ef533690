#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <optional>

/** The host's transport as the tools, tests and benchmarks simulate it: a song at a tempo and
    time signature whose position moves on with the audio played into it, or, when a test says
    so, a fixed answer (none at all included, as from a host without a transport). Header-only,
    so that the host tests, which share no code with the plug-in, use it too. */
class SimulatedTransport final : public juce::AudioPlayHead
{
public:
    /** The song the transport plays; a loop length wraps the song position, as a host's loop does. */
    struct Song
    {
        double sampleRate = 48000.0;
        double tempo = 120.0;
        double startBeat = 0.0;
        int numerator = 4;
        int denominator = 4;
        bool playing = true;
        std::optional<double> loopBeats;

        /** A song at 120 bpm in 4/4 from its start, played at this sample rate. */
        static Song at (double rate)
        {
            Song song;
            song.sampleRate = rate;
            return song;
        }
    };

    /** A host that gives no position until it is given an answer or a song. */
    SimulatedTransport() : fixed (juce::Optional<PositionInfo>()) {}

    explicit SimulatedTransport (const Song& first) { start (first); }

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (fixed.has_value())
            return *fixed;

        return positionAt (currentSample);
    }

    /** The bare answer of a playing host: a song position, tempo and time signature, nothing more. */
    static PositionInfo playingAt (double ppq, double bpm, int numerator, int denominator)
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { numerator, denominator });
        return info;
    }

    /** Plays a song from its first sample on, after any answer the transport gave before. */
    void start (const Song& newSong)
    {
        song = newSong;
        originSample = currentSample = 0;
        fixed.reset();
    }

    /** Plays the same song again from a song position, playing or stopped there. */
    void restart (bool playing, double fromBeat)
    {
        auto again = song;
        again.playing = playing;
        again.startBeat = fromBeat;
        start (again);
    }

    /** Answers with this, whatever the song, until it follows the song again; an empty one is
        a host that gives no position at all. */
    void answer (const juce::Optional<PositionInfo>& info) { fixed = info; }
    void follow() noexcept { fixed.reset(); }
    bool followsTheSong() const noexcept { return ! fixed.has_value(); }

    /** Puts the transport at a sample of the song, as a host does before each block. */
    void moveTo (juce::int64 sample) noexcept { currentSample = sample; }

    /** Moves the transport on by a block. */
    void advance (int numSamples) noexcept { currentSample += numSamples; }

    /** Moves the song position, as the user does in the host. */
    void jumpTo (double beat) noexcept
    {
        song.startBeat = beat;
        originSample = currentSample;
    }

    /** Changes the tempo, the time signature or whether the transport plays, from the song
        position it has reached. */
    void setTempo (double bpm) noexcept { jumpTo (beatNow()); song.tempo = bpm; }
    void setPlaying (bool playing) noexcept { jumpTo (beatNow()); song.playing = playing; }
    void setTimeSignature (int numerator, int denominator) noexcept
    {
        song.numerator = numerator;
        song.denominator = denominator;
    }

    const Song& getSong() const noexcept { return song; }
    juce::int64 sampleNow() const noexcept { return currentSample; }
    double beatNow() const noexcept { return beatAt (currentSample); }

    /** The song's sample at a song position; positions before the start map to sample 0. */
    juce::int64 sampleAtBeat (double beat) const noexcept
    {
        return std::max ((juce::int64) 0, originSample + (juce::int64) std::llround ((beat - song.startBeat) * samplesPerBeat()));
    }

    double samplesPerBeat() const noexcept { return song.sampleRate * 60.0 / song.tempo; }
    double beatsPerBar() const noexcept { return song.numerator * 4.0 / song.denominator; }

private:
    PositionInfo positionAt (juce::int64 sample) const
    {
        const auto beat = beatAt (sample);
        const auto barLength = beatsPerBar();

        PositionInfo info;
        info.setIsPlaying (song.playing);
        info.setBpm (song.tempo);
        info.setTimeSignature (TimeSignature { song.numerator, song.denominator });
        info.setPpqPosition (beat);
        info.setPpqPositionOfLastBarStart (std::floor (beat / barLength) * barLength);
        info.setBarCount ((int64_t) std::floor (beat / barLength));
        info.setTimeInSamples (song.playing ? sample : 0);
        info.setTimeInSeconds (song.playing ? (double) sample / song.sampleRate : 0.0);
        return info;
    }

    double beatAt (juce::int64 sample) const noexcept
    {
        const auto beat = song.startBeat + (song.playing ? (double) (sample - originSample) / samplesPerBeat() : 0.0);
        return song.loopBeats.has_value() ? std::fmod (beat, *song.loopBeats) : beat;
    }

    Song song;
    juce::int64 originSample = 0, currentSample = 0;
    std::optional<juce::Optional<PositionInfo>> fixed;
};
