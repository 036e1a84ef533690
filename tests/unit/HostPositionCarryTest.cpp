#include "processor/HostPosition.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

#include "SimulatedHost.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double sampleRate = 48000.0;

    /** A processor as the LV2 wrapper makes it. */
    std::unique_ptr<MorvaneProcessor> makeLv2Processor()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
        auto processor = std::make_unique<MorvaneProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return processor;
    }

    /** A rising ramp, so that any bend of time shows in the output. */
    void fillRamp (juce::AudioBuffer<float>& buffer, int firstSample)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, (float) ((firstSample + i) % 4800) / 4800.0f - 0.5f);
    }

    void expectSamePosition (const HostPosition& a, const HostPosition& b)
    {
        EXPECT_EQ (a.hasPosition, b.hasPosition);
        EXPECT_EQ (a.transport.playing, b.transport.playing);
        EXPECT_EQ (a.transport.bpm, b.transport.bpm);
        EXPECT_EQ (a.transport.ppq, b.transport.ppq);
        EXPECT_EQ (a.transport.beatsPerBar, b.transport.beatsPerBar);
        EXPECT_EQ (a.reportedTempo, b.reportedTempo);
        EXPECT_EQ (a.songPosition, b.songPosition);
    }
}

TEST (HostPositionCarry, ABlockWithoutAPositionContinuesTheLastOne)
{
    HostPositionReader reader (true);
    SimulatedTransport head;

    // Before the host gave any position there is nothing to carry.
    EXPECT_FALSE (reader.read (&head, 256, sampleRate).hasPosition);
    EXPECT_FALSE (reader.read (nullptr, 256, sampleRate).hasPosition);

    head.answer (SimulatedTransport::playingAt (8.0, 90.0, 6, 8));
    const auto first = reader.read (&head, 100, sampleRate);
    EXPECT_EQ (first.transport.ppq, 8.0);
    head.answer ({});

    // Varied block sizes, as LV2 hosts give: each block starts where the last one ended.
    const int blockSizes[] = { 333, 1, 4096, 17 };
    auto expectedPpq = 8.0 + 100 * 90.0 / (60.0 * sampleRate);

    for (const auto blockSize : blockSizes)
    {
        const auto carried = reader.read (&head, blockSize, sampleRate);
        EXPECT_TRUE (carried.hasPosition);
        EXPECT_TRUE (carried.transport.playing);
        EXPECT_EQ (carried.transport.bpm, 90.0);
        EXPECT_EQ (carried.reportedTempo, 90.0f);
        EXPECT_EQ (carried.transport.beatsPerBar, 3.0);
        EXPECT_NEAR (carried.transport.ppq, expectedPpq, 1e-9);
        EXPECT_NEAR (carried.songPosition, expectedPpq, 1e-9);
        expectedPpq += blockSize * 90.0 / (60.0 * sampleRate);
    }

    // A new position from the host (a locate, a tempo change) is taken as it is.
    head.answer (SimulatedTransport::playingAt (64.0, 140.0, 4, 4));
    EXPECT_EQ (reader.read (&head, 256, sampleRate).transport.ppq, 64.0);
    head.answer ({});
    EXPECT_NEAR (reader.read (&head, 256, sampleRate).transport.ppq, 64.0 + 256 * 140.0 / (60.0 * sampleRate), 1e-9);

    // A stopped transport stays where it stopped.
    auto stopped = SimulatedTransport::playingAt (70.0, 140.0, 4, 4);
    stopped.setIsPlaying (false);
    head.answer (stopped);
    reader.read (&head, 256, sampleRate);
    head.answer ({});

    for (int block = 0; block < 3; ++block)
    {
        const auto held = reader.read (&head, 256, sampleRate);
        EXPECT_TRUE (held.hasPosition);
        EXPECT_FALSE (held.transport.playing);
        EXPECT_EQ (held.transport.ppq, 70.0);
        EXPECT_EQ (held.songPosition, 70.0);
    }
}

TEST (HostPositionCarry, APositionWithoutBeatsTakesThemFromItsSample)
{
    // As an LV2 host that sends bar, beat in the bar and sample gets through the wrapper.
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setTimeInSamples (96000);
    info.setBpm (90.0);
    info.setBarCount (0);
    SimulatedTransport head;
    head.answer (info);

    HostPositionReader carrying (true);
    const auto first = carrying.read (&head, 480, sampleRate);
    EXPECT_TRUE (first.transport.playing);
    EXPECT_EQ (first.transport.ppq, 3.0);     // two seconds at 90 bpm
    EXPECT_EQ (first.songPosition, 3.0);

    head.answer ({});
    EXPECT_NEAR (carrying.read (&head, 480, sampleRate).transport.ppq, 3.0 + 480 * 90.0 / (60.0 * sampleRate), 1e-12);

    // A beat position the host gives wins over the sample.
    info.setPpqPosition (5.0);
    head.answer (info);
    EXPECT_EQ (carrying.read (&head, 480, sampleRate).transport.ppq, 5.0);

    // Without carrying, a position without beats stays a stopped host, as before.
    info.setPpqPosition ({});
    head.answer (info);
    HostPositionReader plain (false);
    EXPECT_FALSE (plain.read (&head, 480, sampleRate).transport.playing);
}

TEST (HostPositionCarry, WithoutCarryingEveryBlockReadsThePlayHeadAsItIs)
{
    HostPositionReader reader (false);
    SimulatedTransport head;

    const juce::Optional<juce::AudioPlayHead::PositionInfo> answers[] = {
        SimulatedTransport::playingAt (8.0, 90.0, 6, 8), {}, {}, SimulatedTransport::playingAt (9.0, 0.0, 0, 4), {}
    };

    for (const auto& answer : answers)
    {
        head.answer (answer);
        expectSamePosition (reader.read (&head, 512, sampleRate), HostPosition::read (&head));
    }
}

TEST (HostPositionCarry, AnLv2ProcessorFollowsATransportSentOnlyOnce)
{
    // Pattern 1 bends time over a rolling transport. An LV2 processor told the position once must
    // play exactly what a processor told it every block plays; a VST3 processor keeps treating
    // the blocks without a position as a stopped host.
    constexpr int blockSize = 480;
    constexpr int numBlocks = 200;   // five seconds, ten beats at 120 bpm

    auto lv2 = makeLv2Processor();
    MorvaneProcessor everyBlock;
    MorvaneProcessor vst3;
    SimulatedTransport lv2Head, fullHead, vst3Head;
    MorvaneProcessor* processors[] = { lv2.get(), &everyBlock, &vst3 };
    SimulatedTransport* heads[] = { &lv2Head, &fullHead, &vst3Head };

    for (size_t i = 0; i < 3; ++i)
    {
        processors[i]->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processors[i]->prepareToPlay (sampleRate, blockSize);
        processors[i]->setPlayHead (heads[i]);
        setInUnits (*processors[i]->getParameterState().getParameter (ParameterIds::pattern), 1.0f);
        heads[i]->answer (SimulatedTransport::playingAt (0.0, 120.0, 4, 4));
    }

    double maxLv2Difference = 0.0, maxVst3Difference = 0.0;
    double songPosition = 0.0;
    juce::MidiBuffer midi;

    for (int block = 0; block < numBlocks; ++block)
    {
        juce::AudioBuffer<float> outputs[3] = { { 2, blockSize }, { 2, blockSize }, { 2, blockSize } };

        for (size_t i = 0; i < 3; ++i)
        {
            fillRamp (outputs[i], block * blockSize);
            processors[i]->processBlock (outputs[i], midi);
        }

        for (int s = 0; s < blockSize; ++s)
        {
            maxLv2Difference = std::max (maxLv2Difference, (double) std::abs (outputs[0].getSample (0, s) - outputs[1].getSample (0, s)));
            maxVst3Difference = std::max (maxVst3Difference, (double) std::abs (outputs[2].getSample (0, s) - outputs[1].getSample (0, s)));
        }

        lv2Head.answer ({});
        vst3Head.answer ({});
        // A host counts its position from the samples it has played.
        songPosition = (block + 1) * blockSize * 120.0 / (60.0 * sampleRate);
        fullHead.answer (SimulatedTransport::playingAt (songPosition, 120.0, 4, 4));
    }

    EXPECT_EQ (maxLv2Difference, 0.0);
    EXPECT_GT (maxVst3Difference, 0.01);   // the fault the carrying mends, seen without it
    EXPECT_TRUE (lv2->getStatus().hostPlaying.load());
    const auto lastBlockStart = songPosition - blockSize * 120.0 / (60.0 * sampleRate);
    EXPECT_NEAR (lv2->getStatus().songPosition.load(), lastBlockStart, 1e-9);
    EXPECT_FALSE (vst3.getStatus().hostPlaying.load());

    for (auto* processor : processors)
        processor->setPlayHead (nullptr);
}
