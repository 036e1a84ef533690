// Morvane.lv2 in a small host of our own, written against lilv as Linux hosts not built on JUCE
// are: the description it declares, the values it reports, its sound against the transport,
// parameters and notes sent as LV2 events, and its state through the LV2 state interface.

#include "Lv2Host.h"

#include <gtest/gtest.h>
#include <lv2/core/lv2.h>
#include <lv2/atom/atom.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>
#include <lv2/time/time.h>
#include <lv2/units/units.h>

#include <cmath>
#include <functional>
#include <random>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr float pi = 3.14159265f;

    /** Stereo audio held as two channels of equal length. */
    struct Stereo
    {
        std::vector<float> left, right;

        explicit Stereo (size_t length) : left (length), right (length) {}
        size_t size() const { return left.size(); }
    };

    Stereo noise (double seconds, unsigned seed)
    {
        Stereo signal ((size_t) (seconds * sampleRate));
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> level (-0.5f, 0.5f);

        for (size_t i = 0; i < signal.size(); ++i)
        {
            signal.left[i] = level (random);
            signal.right[i] = level (random);
        }

        return signal;
    }

    Stereo sine (double seconds, float amplitude)
    {
        Stereo signal ((size_t) (seconds * sampleRate));

        for (size_t i = 0; i < signal.size(); ++i)
            signal.left[i] = signal.right[i] = amplitude * std::sin (2.0f * pi * 440.0f * (float) i / (float) sampleRate);

        return signal;
    }

    /** Block sizes as a host gives them: all one size, or varying from 1 to the maximum. */
    std::function<int()> fixedBlocks (int size) { return [size] { return size; }; }

    std::function<int()> randomBlocks (unsigned seed)
    {
        auto random = std::make_shared<std::mt19937> (seed);
        return [random] { return std::uniform_int_distribution<int> (1, MorvaneLv2::maxBlockSize) (*random); };
    }

    /** Runs the signal through in blocks; before each block, beforeBlock (plug-in, first frame)
        may queue events for it. Returns the output. */
    Stereo play (MorvaneLv2& plugin, const Stereo& input, const std::function<int()>& nextBlockSize,
                 const std::function<void (MorvaneLv2&, int64_t)>& beforeBlock)
    {
        auto output = input;
        size_t done = 0;

        while (done < output.size())
        {
            const auto length = std::min ((size_t) nextBlockSize(), output.size() - done);
            beforeBlock (plugin, (int64_t) done);
            plugin.run (output.left.data() + done, output.right.data() + done, (int) length);
            done += length;
        }

        return output;
    }

    float largestDifference (const Stereo& a, const Stereo& b, size_t from = 0, size_t to = SIZE_MAX)
    {
        float largest = 0.0f;

        for (size_t i = from; i < std::min ({ to, a.size(), b.size() }); ++i)
            largest = std::max ({ largest, std::abs (a.left[i] - b.left[i]), std::abs (a.right[i] - b.right[i]) });

        return largest;
    }

    float peak (const Stereo& signal, double fromSeconds, double toSeconds)
    {
        float largest = 0.0f;

        for (auto i = (size_t) (fromSeconds * sampleRate); i < (size_t) (toSeconds * sampleRate); ++i)
            largest = std::max ({ largest, std::abs (signal.left[i]), std::abs (signal.right[i]) });

        return largest;
    }

    /** A lilv node freed when it goes. */
    struct Node
    {
        explicit Node (LilvNode* n) : node (n) {}
        ~Node() { lilv_node_free (node); }
        Node (const Node&) = delete;
        Node& operator= (const Node&) = delete;
        LilvNode* node;
    };

    bool declares (LilvWorld* world, const LilvNode* subject, const char* predicate, const char* object)
    {
        const Node p (lilv_new_uri (world, predicate)), o (lilv_new_uri (world, object));
        return lilv_world_ask (world, subject, p.node, o.node);
    }

    float declaredNumber (LilvWorld* world, const LilvNode* subject, const char* predicate)
    {
        const Node p (lilv_new_uri (world, predicate));
        const Node value (lilv_world_get (world, subject, p.node, nullptr));
        return value.node != nullptr ? lilv_node_as_float (value.node) : std::nanf ("");
    }

    /** The parameter IDs the bundle declares writable, in its order. */
    std::vector<std::string> declaredParameters (MorvaneLv2& plugin)
    {
        const Node writable (lilv_new_uri (plugin.lilvWorld(), LV2_PATCH__writable));
        auto* properties = lilv_world_find_nodes (plugin.lilvWorld(), lilv_plugin_get_uri (plugin.plugin()),
                                                  writable.node, nullptr);
        std::vector<std::string> ids;

        LILV_FOREACH (nodes, i, properties)
        {
            const std::string uri = lilv_node_as_uri (lilv_nodes_get (properties, i));
            ids.push_back (uri.substr (plugin.parameterUri ("").size()));
        }

        lilv_nodes_free (properties);
        return ids;
    }

    float declaredDefault (MorvaneLv2& plugin, const std::string& id)
    {
        const Node property (lilv_new_uri (plugin.lilvWorld(), plugin.parameterUri (id).c_str()));
        return declaredNumber (plugin.lilvWorld(), property.node, LV2_CORE__default);
    }

    /** A state as a host writes it into its session. */
    std::string stateText (MorvaneLv2& plugin, const LilvState* state)
    {
        auto& urids = UridMap::forThisHost();
        auto* text = lilv_state_to_string (plugin.lilvWorld(), &urids.mapFeature, &urids.unmapFeature, state,
                                           "urn:morvane:state", nullptr);
        std::string result (text != nullptr ? text : "");
        lilv_free (text);
        return result;
    }

    const char* const rdfValue = "http://www.w3.org/1999/02/22-rdf-syntax-ns#value";
    const char* const rdfsRange = "http://www.w3.org/2000/01/rdf-schema#range";
}

//==============================================================================
TEST (Lv2Description, ChoicesSwitchesAndDefaultsAreInTheParametersOwnUnits)
{
    MorvaneLv2 plugin (sampleRate);
    auto* world = plugin.lilvWorld();
    const auto ids = declaredParameters (plugin);
    ASSERT_EQ (ids.size(), 13u);

    const Node portProperty (lilv_new_uri (world, LV2_CORE__portProperty));

    for (const auto& id : ids)
    {
        SCOPED_TRACE (id);
        const Node property (lilv_new_uri (world, plugin.parameterUri (id).c_str()));
        const auto minimum = declaredNumber (world, property.node, LV2_CORE__minimum);
        const auto maximum = declaredNumber (world, property.node, LV2_CORE__maximum);
        const auto fallback = declaredNumber (world, property.node, LV2_CORE__default);
        EXPECT_LE (minimum, fallback);
        EXPECT_LE (fallback, maximum);

        // Parameters are not ports: what kind of value each takes is its range.
        EXPECT_FALSE (lilv_world_ask (world, property.node, portProperty.node, nullptr));

        const Node scalePoint (lilv_new_uri (world, LV2_CORE__scalePoint));
        auto* points = lilv_world_find_nodes (world, property.node, scalePoint.node, nullptr);
        std::vector<float> values;

        LILV_FOREACH (nodes, i, points)
            values.push_back (declaredNumber (world, lilv_nodes_get (points, i), rdfValue));

        lilv_nodes_free (points);
        std::sort (values.begin(), values.end());

        const auto isSwitch = declares (world, property.node, rdfsRange, LV2_ATOM__Bool);
        const auto isChoice = declares (world, property.node, rdfsRange, LV2_ATOM__Int);

        if (values.empty())
        {
            EXPECT_TRUE (declares (world, property.node, rdfsRange, LV2_ATOM__Float));
            continue;
        }

        // One scale point for every value from minimum to maximum, each in the parameter's units.
        ASSERT_EQ (values.size(), (size_t) (maximum - minimum) + 1);

        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ (values[i], minimum + (float) i);

        EXPECT_NE (isSwitch, isChoice);     // a switch is a toggle, a choice a menu of whole numbers
        EXPECT_EQ (isSwitch, id == "stop" || id == "reverse");     // the two bool parameters
    }
}

TEST (Lv2Description, UnitsAndAnEventInputEveryHostFeedsTheTransport)
{
    MorvaneLv2 plugin (sampleRate);
    auto* world = plugin.lilvWorld();

    const std::pair<const char*, const char*> units[] = {
        { "pitch", LV2_UNITS__semitone12TET }, { "drive", LV2_UNITS__pc }, { "scratch", LV2_UNITS__pc },
    };

    for (const auto& [id, unit] : units)
    {
        const Node property (lilv_new_uri (world, plugin.parameterUri (id).c_str()));
        EXPECT_TRUE (declares (world, property.node, LV2_UNITS__unit, unit)) << id;
    }

    // Ardour sends the transport to an event input that claims MIDI only where it has a MIDI
    // stream to connect, which an audio track has not.
    const Node atomPort (lilv_new_uri (world, LV2_ATOM__AtomPort));
    const Node inputPort (lilv_new_uri (world, LV2_CORE__InputPort));
    const Node position (lilv_new_uri (world, LV2_TIME__Position));
    const Node midiEvent (lilv_new_uri (world, LV2_MIDI__MidiEvent));
    int eventInputs = 0;

    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (plugin.plugin()); ++i)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin.plugin(), i);

        if (! lilv_port_is_a (plugin.plugin(), port, atomPort.node) || ! lilv_port_is_a (plugin.plugin(), port, inputPort.node))
            continue;

        ++eventInputs;
        EXPECT_TRUE (lilv_port_supports_event (plugin.plugin(), port, position.node));
        EXPECT_FALSE (lilv_port_supports_event (plugin.plugin(), port, midiEvent.node));
    }

    EXPECT_EQ (eventInputs, 1);
}

TEST (Lv2Host, ReportsEveryValueAfterTheFirstBlock)
{
    // Hosts ask with patch:Get and show what comes back; nothing back reads as 0 everywhere.
    MorvaneLv2 plugin (sampleRate);
    Stereo silence (64);
    plugin.run (silence.left.data(), silence.right.data(), 64);

    const auto& reported = plugin.reportedValues();
    const auto ids = declaredParameters (plugin);
    EXPECT_EQ (reported.size(), ids.size());

    for (const auto& id : ids)
    {
        SCOPED_TRACE (id);
        ASSERT_EQ (reported.count (id), 1u);
        EXPECT_EQ (reported.at (id), declaredDefault (plugin, id));
    }

    // The defaults a host showed as 0.
    EXPECT_EQ (reported.at ("stopLength"), 2.0f);
    EXPECT_EQ (reported.at ("stayStopped"), 1.0f);
    EXPECT_EQ (reported.at ("scratch"), 100.0f);
}

TEST (Lv2Host, PassesAudioThroughBitExactlyWithEveryDefault)
{
    const std::pair<const char*, std::function<int()>> cases[] = {
        { "512-sample blocks", fixedBlocks (512) },
        { "blocks of 1 to 4096 samples", randomBlocks (21) },
    };

    for (const auto& [name, blocks] : cases)
    {
        SCOPED_TRACE (name);
        MorvaneLv2 plugin (sampleRate);
        const auto input = noise (6.0, 7);
        const auto output = play (plugin, input, blocks, [] (MorvaneLv2& p, int64_t frame) {
            if (frame == 0)
                p.sendTransport ({});
        });
        EXPECT_EQ (largestDifference (input, output), 0.0f);
    }
}

TEST (Lv2Host, PatternOneFollowsATransportSentOnlyWhenItChanges)
{
    // Pattern 1 bends time against the song position. A host that sends the position only once,
    // at the start of a rolling transport, must hear what a host sending it every block hears.
    const std::pair<const char*, bool> hosts[] = {
        { "bar, beat in the bar and sample (Ardour, Jalv)", false },
        { "with the song position in beats too (Carla)", true },
    };

    const auto input = noise (8.0, 11);

    for (const auto& [name, withBeats] : hosts)
    {
        SCOPED_TRACE (name);
        const auto transportAt = [withBeats = withBeats] (int64_t frame) {
            TransportMessage message;
            message.frame = frame;
            message.withBeats = withBeats;
            return message;
        };

        MorvaneLv2 everyBlock (sampleRate), onlyOnce (sampleRate);
        const auto reference = play (everyBlock, input, fixedBlocks (512), [&] (MorvaneLv2& p, int64_t frame) {
            p.sendTransport (transportAt (frame));
            if (frame == 0)
                p.sendParameter ("pattern", 1.0f);
        });
        const auto output = play (onlyOnce, input, randomBlocks (5), [&] (MorvaneLv2& p, int64_t frame) {
            if (frame != 0)
                return;
            p.sendTransport (transportAt (frame));
            p.sendParameter ("pattern", 1.0f);
        });

        EXPECT_GT (largestDifference (reference, input), 0.1f);    // the pattern does bend the sound
        EXPECT_LT (largestDifference (output, reference), 1e-4f);
    }
}

TEST (Lv2Host, StopsByPatchSetAndByNote60)
{
    // "Until let go" keeps it stopped while held; "1 beat" at the 120 bpm of a host without a
    // transport slows it to silence half a second after the press; "Instant" brings it straight back.
    const std::pair<const char*, bool> presses[] = { { "patch:Set of stop", false }, { "note 60", true } };
    constexpr double pressAt = 1.0, releaseAt = 2.5;

    for (const auto& [name, byNote] : presses)
    {
        SCOPED_TRACE (name);
        MorvaneLv2 plugin (sampleRate);
        const auto input = sine (3.5, 0.5f);
        const auto press = [byNote = byNote] (MorvaneLv2& p, bool on) {
            if (byNote)
                p.sendMidi (0, on ? 0x90 : 0x80, 60, on ? 100 : 0);
            else
                p.sendParameter ("stop", on ? 1.0f : 0.0f);
        };

        const auto output = play (plugin, input, fixedBlocks (480), [&] (MorvaneLv2& p, int64_t frame) {
            if (frame == 0)
                p.sendParameter ("stayStopped", 0.0f);
            if (frame == (int64_t) (pressAt * sampleRate))
                press (p, true);
            if (frame == (int64_t) (releaseAt * sampleRate))
                press (p, false);
        });

        EXPECT_EQ (largestDifference (output, input, 0, (size_t) (pressAt * sampleRate)), 0.0f);
        EXPECT_GT (largestDifference (output, input, (size_t) (pressAt * sampleRate), (size_t) ((pressAt + 0.5) * sampleRate)), 0.1f);
        EXPECT_LT (peak (output, pressAt + 0.6, releaseAt), 1e-6f);
        EXPECT_GT (peak (output, releaseAt + 0.05, releaseAt + 0.5), 0.45f);
    }
}

TEST (Lv2Host, StateRoundTripsThroughTheStateInterface)
{
    MorvaneLv2 edited (sampleRate);
    edited.sendParameter ("pitch", 5.0f);
    edited.sendParameter ("drive", 30.0f);
    edited.sendParameter ("stopLength", 4.0f);
    Stereo block (256);
    edited.run (block.left.data(), block.right.data(), 256);
    auto* saved = edited.saveState();
    ASSERT_NE (saved, nullptr);

    MorvaneLv2 restored (sampleRate);
    restored.run (block.left.data(), block.right.data(), 256);
    restored.restoreState (saved);
    restored.run (block.left.data(), block.right.data(), 256);

    // The host hears the restored values, and saving again gives the same state.
    EXPECT_EQ (restored.reportedValues().at ("pitch"), 5.0f);
    EXPECT_EQ (restored.reportedValues().at ("drive"), 30.0f);
    EXPECT_EQ (restored.reportedValues().at ("stopLength"), 4.0f);

    auto* savedAgain = restored.saveState();
    EXPECT_EQ (stateText (restored, saved), stateText (restored, savedAgain));
    lilv_state_free (savedAgain);
    lilv_state_free (saved);
}
