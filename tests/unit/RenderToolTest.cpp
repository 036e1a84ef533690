#include "RenderOptions.h"
#include "RenderTool.h"
#include "ScratchFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{
    constexpr int failureStatus = 2;

    /** A scratch folder per test, and the tool run in-process inside it. */
    class RenderToolTest : public testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (folder.isDirectory()) << folder.getFullPathName(); }

        int run (juce::StringArray arguments)
        {
            std::ostringstream out, err;
            const auto status = runRenderTool (arguments, out, err);
            printed = out.str();
            errors = err.str();
            return status;
        }

        juce::String path (const char* name) const { return folder.getChildFile (name).getFullPathName(); }

        /** Writes a test tone file: a 220 Hz sine with a little of its octave, so that any
            change of speed or position shows in the samples. */
        juce::File writeTone (const char* name, juce::AudioFormat& format, double sampleRate, int bits,
                              int channels, int numSamples) const
        {
            juce::AudioBuffer<float> tone (channels, numSamples);

            for (int channel = 0; channel < channels; ++channel)
                for (int i = 0; i < numSamples; ++i)
                {
                    const auto t = i / sampleRate;
                    tone.setSample (channel, i, (float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t)
                                                         + 0.2 * std::sin (juce::MathConstants<double>::twoPi * 440.0 * t + channel)));
                }

            const auto file = folder.getChildFile (name);
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
                new juce::FileOutputStream (file), sampleRate, (unsigned int) channels, bits, {}, 0));
            EXPECT_NE (writer, nullptr);

            if (writer != nullptr)
                writer->writeFromAudioSampleBuffer (tone, 0, numSamples);

            return file;
        }

        const ScratchFolder scratch;
        const juce::File folder = scratch.getFile();
        std::string printed, errors;
    };

    struct ReadBack
    {
        double sampleRate = 0.0;
        int bits = 0;
        int channels = 0;
        juce::AudioBuffer<float> audio;
    };

    ReadBack readWith (juce::AudioFormat& format, const juce::File& file)
    {
        ReadBack result;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));

        if (reader == nullptr)
            return result;

        result.sampleRate = reader->sampleRate;
        result.bits = (int) reader->bitsPerSample;
        result.channels = (int) reader->numChannels;
        result.audio.setSize (result.channels, (int) reader->lengthInSamples);
        reader->read (&result.audio, 0, (int) reader->lengthInSamples, 0, true, true);
        return result;
    }

    ReadBack readWav (const juce::File& file)
    {
        juce::WavAudioFormat wav;
        return readWith (wav, file);
    }

    /** RMS over a span of song positions, at 120 bpm (a beat is half a second). */
    float rmsBetweenBeats (const ReadBack& rendered, double fromBeat, double toBeat)
    {
        const auto samplesPerBeat = rendered.sampleRate * 0.5;
        const auto first = (int) (fromBeat * samplesPerBeat);
        const auto count = (int) ((toBeat - fromBeat) * samplesPerBeat);
        return rendered.audio.getRMSLevel (0, first, count);
    }

    /** Every file the folder holds, by name. */
    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
            names.add (file.getFileName());

        names.sort (false);
        return names;
    }
}

//==============================================================================
// Every wrong start ends with status 2, a one-line message that names the culprit, and no
// output or plot file (nor a temporary one) left in the folder.
TEST_F (RenderToolTest, WrongOptionsAndFilesFailWithStatusTwoAndLeaveNothing)
{
    const auto notAudio = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (notAudio.replaceWithText ("this is not audio"));

    struct Case { juce::StringArray arguments; const char* named; };
    const Case cases[] = {
        { { path ("missing.wav") }, "missing.wav" },
        { { notAudio.getFullPathName() }, "not a WAV, AIFF or FLAC" },
        { { "--out", path ("no-such-folder/out.wav") }, "no-such-folder" },
        { { "--plot", path ("no-such-folder/out.png") }, "no-such-folder" },
        { { "--save-state", path ("no-such-folder/out.state") }, "no-such-folder" },
        { { "--set", "noSuchThing=1" }, "noSuchThing" },
        { { "--set", "stopLength=9" }, "out of range" },
        { { "--set", "start=Sideways" }, "Sideways" },
        { { "--set", "pitch=high" }, "pitch" },
        { { "--set", "stop=maybe" }, "on or off" },
        { { "--set", "stopLength" }, "ID=VALUE" },
        { { "--stop", "soon" }, "--stop" },
        { { "--reverse", "8:6" }, "after the press" },
        { { "--note", "200:4" }, "0..127" },
        { { "--cue", "stop:4" }, "stop:4" },
        { { "--cue", "pattern:9:4:4" }, "1..8" },
        { { "--tempo", "0" }, "--tempo" },
        { { "--block", "0" }, "--block" },
        { { "--time-signature", "4-4" }, "N/D" },
        { { "--state", notAudio.getFullPathName() }, "not a saved Morvane state" },
        { { "--state", path ("missing.state") }, "missing.state" },
        { { "--frobnicate" }, "--frobnicate" },
        { { "--out" }, "missing value" },
        { { path ("a.wav"), path ("b.wav") }, "only one input" },
    };

    for (const auto& c : cases)
    {
        auto arguments = c.arguments;

        if (! arguments.contains ("--out"))
            arguments.addArray ({ "--out", path ("out.wav"), "--bars", "1" });

        SCOPED_TRACE (arguments.joinIntoString (" "));
        EXPECT_EQ (run (arguments), failureStatus);
        EXPECT_NE (errors.find (c.named), std::string::npos) << errors;
        EXPECT_EQ (std::count (errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ (std::count (errors.begin(), errors.end(), '\r'), 0) << errors;
        EXPECT_EQ (namesIn (folder), juce::StringArray ("notes.wav"));
    }
}

TEST_F (RenderToolTest, DemoRendersWithPlot)
{
    const auto output = folder.getChildFile ("demo.wav");
    const auto plot = folder.getChildFile ("demo.png");

    ASSERT_EQ (run ({ "--bars", "2", "--stop", "3:3.5", "--out", output.getFullPathName(), "--plot", plot.getFullPathName() }), 0)
        << errors;

    const auto rendered = readWav (output);
    EXPECT_EQ (rendered.sampleRate, 48000.0);
    EXPECT_EQ (rendered.bits, 24);
    EXPECT_EQ (rendered.channels, 2);
    EXPECT_EQ (rendered.audio.getNumSamples(), 2 * 4 * 24000);   // two bars of four half-second beats
    EXPECT_GT (rmsBetweenBeats (rendered, 0.0, 2.0), 0.05f);

    const auto picture = juce::ImageFileFormat::loadFrom (plot);
    EXPECT_EQ (picture.getWidth(), 1600);
    EXPECT_EQ (picture.getHeight(), 900);
    EXPECT_EQ (namesIn (folder), juce::StringArray ({ "demo.png", "demo.wav" }));
}

// The output keeps the input's rate, width and channels, and with every parameter at its
// default (host stopped) it is the input, sample for sample.
TEST_F (RenderToolTest, OutputKeepsTheInputFormatAndPassesItThrough)
{
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;

    struct Case { const char* name; juce::AudioFormat& format; double sampleRate; int bits; int channels; };
    const Case cases[] = {
        { "mono-44k-16.wav", wav, 44100.0, 16, 1 },
        { "stereo-96k-24.aif", aiff, 96000.0, 24, 2 },
        { "stereo-48k-16.flac", flac, 48000.0, 16, 2 },
        { "stereo-22k-32.wav", wav, 22050.0, 32, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto numSamples = (int) c.sampleRate / 2 + 123;   // not a whole number of blocks
        const auto input = writeTone (c.name, c.format, c.sampleRate, c.bits, c.channels, numSamples);
        const auto output = folder.getChildFile (juce::String (c.name) + ".out.wav");

        ASSERT_EQ (run ({ input.getFullPathName(), "--host-stopped", "--block", "333", "--out", output.getFullPathName() }), 0)
            << errors;

        const auto original = readWith (c.format, input);
        const auto rendered = readWav (output);
        EXPECT_EQ (rendered.sampleRate, c.sampleRate);
        EXPECT_EQ (rendered.bits, c.bits);
        EXPECT_EQ (rendered.channels, c.channels);
        ASSERT_EQ (rendered.audio.getNumSamples(), numSamples);

        for (int channel = 0; channel < c.channels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                ASSERT_EQ (rendered.audio.getSample (channel, i), original.audio.getSample (channel, i)) << i;
    }
}

// A held STOP with a bar of standstill: the sound plays, slows over beat 5, stands silent for a
// bar, then cuts back in. A value text and the same value in the parameter's units agree.
TEST_F (RenderToolTest, StopStandsStillWhereExpected)
{
    const auto byText = folder.getChildFile ("text.wav");
    const auto byIndex = folder.getChildFile ("index.wav");
    const auto byNote = folder.getChildFile ("note.wav");

    ASSERT_EQ (run ({ "--bars", "4", "--stop", "4:4.25", "--set", "stayStopped=1 bar", "--out", byText.getFullPathName() }), 0)
        << errors;
    ASSERT_EQ (run ({ "--bars", "4", "--stop", "4:4.25", "--set", "stayStopped=6", "--out", byIndex.getFullPathName() }), 0)
        << errors;
    ASSERT_EQ (run ({ "--bars", "4", "--note", "60:4:4.25", "--set", "stayStopped=6", "--out", byNote.getFullPathName() }), 0)
        << errors;

    const auto rendered = readWav (byText);
    EXPECT_GT (rmsBetweenBeats (rendered, 0.0, 4.0), 0.05f);
    EXPECT_LT (rmsBetweenBeats (rendered, 5.1, 8.9), 1.0e-4f);
    EXPECT_GT (rmsBetweenBeats (rendered, 9.2, 16.0), 0.05f);

    // A MIDI note at the same beat lands inside a block at its own sample, where the parameter
    // press cut the block: the two renders are the same.
    for (const auto& other : { byIndex, byNote })
    {
        const auto same = readWav (other);
        ASSERT_EQ (same.audio.getNumSamples(), rendered.audio.getNumSamples());

        for (int i = 0; i < rendered.audio.getNumSamples(); ++i)
            ASSERT_EQ (same.audio.getSample (0, i), rendered.audio.getSample (0, i)) << other.getFileName() << " at " << i;
    }
}

// A stop cue does what a held STOP does, on the song's schedule: a cue of 4 beats at beat 4 slows
// over one beat, stands still to beat 8 and cuts back in. Its settings and cue travel through a
// saved state: a render started from that state sounds the same.
TEST_F (RenderToolTest, CuesAndSavedStatesReachTheProcessor)
{
    const auto cued = folder.getChildFile ("cued.wav");
    const auto restored = folder.getChildFile ("restored.wav");
    const auto state = folder.getChildFile ("after.state");

    ASSERT_EQ (run ({ "--bars", "4", "--cue", "stop:4:4", "--set", "drive=30", "--out", cued.getFullPathName(),
                      "--save-state", state.getFullPathName() }), 0)
        << errors;
    ASSERT_EQ (run ({ "--bars", "4", "--state", state.getFullPathName(), "--out", restored.getFullPathName() }), 0)
        << errors;

    const auto first = readWav (cued);
    EXPECT_GT (rmsBetweenBeats (first, 0.0, 4.0), 0.05f);
    EXPECT_LT (rmsBetweenBeats (first, 5.1, 7.9), 1.0e-4f);
    EXPECT_GT (rmsBetweenBeats (first, 8.1, 16.0), 0.05f);

    const auto second = readWav (restored);
    ASSERT_EQ (second.audio.getNumSamples(), first.audio.getNumSamples());

    for (int i = 0; i < first.audio.getNumSamples(); ++i)
        ASSERT_EQ (second.audio.getSample (1, i), first.audio.getSample (1, i)) << i;
}

TEST (RenderOptionsTest, ReadsBothOptionFormsAndNamesTheDefaultOutput)
{
    const auto parsed = parseCommandLine ({ "song.flac", "--stop=4:6", "--reverse", "8", "--cue", "stop:16:2;pattern:3:8:4",
                                            "--time-signature", "6/8", "--set", "start = Spin up" });
    ASSERT_FALSE (parsed.failed()) << parsed.error;

    const auto& options = parsed.options;
    EXPECT_EQ (options.output.getFileName(), "song-morvane.wav");
    ASSERT_EQ (options.presses.size(), 2u);
    EXPECT_EQ (options.presses[0].pressBeat, 4.0);
    EXPECT_EQ (options.presses[0].releaseBeat, 6.0);
    EXPECT_EQ (options.presses[1].button, TimedPress::Button::reverse);
    EXPECT_FALSE (options.presses[1].releaseBeat.has_value());
    ASSERT_TRUE (options.cues.has_value());
    ASSERT_EQ (options.cues->size(), 2u);
    EXPECT_EQ ((*options.cues)[1].kind, CueKind::pattern);
    EXPECT_EQ ((*options.cues)[1].pattern, 3);
    EXPECT_EQ ((*options.cues)[1].start, 8.0);
    EXPECT_EQ ((*options.cues)[1].length, 4.0);
    EXPECT_EQ (options.host.numerator, 6);
    EXPECT_EQ (options.host.denominator, 8);
    ASSERT_EQ (options.settings.size(), 1u);
    EXPECT_EQ (options.settings[0].id, "start");
    EXPECT_EQ (options.settings[0].value, "Spin up");
}
