/*
 * Finds, loads and drives the built bundle for the host tests through JUCE's VST3 hosting.
 * loadMorvane scans the bundle, creates an instance and prepares it; the parameter helpers then
 * turn an ID into a list position, and a value in its own units into the normalised one a host
 * sends. One table supplies both the order and the scaling, so its rows must follow the plug-in's
 * parameter order. The last two functions dig out the document inside a saved state and the names
 * in the program lists.
 */
#include "host/PluginHost.h"

#include <gtest/gtest.h>

// Silences these warnings for the two interface headers alone; the closing macro brings them back
// for the code below.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter", "-Wzero-as-null-pointer-constant",
                                     "-Wconversion", "-Wsign-conversion", "-Wextra-semi", "-Wpedantic", "-Wold-style-cast")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

juce::File morvaneBundle()
{
    // The tests run once more against the test tree's baseline module, which ctest names here.
    const auto chosen = juce::SystemStats::getEnvironmentVariable ("MORVANE_TEST_VST3", {});
    // An unset or empty variable falls back to the path compiled in.
    const juce::File bundle (chosen.isNotEmpty() ? chosen : juce::String (MORVANE_VST3_PATH));
   #if JUCE_WINDOWS
    // JUCE 7's VST3 host on Windows loads the module inside the bundle, not the bundle folder.
    return bundle.getChildFile ("Contents/x86_64-win/Morvane.vst3");
   #else
    return bundle;
   #endif
}

std::unique_ptr<juce::AudioPluginInstance> loadMorvane (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, morvaneBundle().getFullPathName());

    if (found.isEmpty())
    {
        // GoogleTest's fatal assertions work only in functions that return void, so this records a
        // failure and returns null; callers have to check for null themselves.
        ADD_FAILURE() << "no plug-in found in " << morvaneBundle().getFullPathName();
        return nullptr;
    }

    juce::String error;
    auto plugin = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);

    if (plugin == nullptr)
    {
        ADD_FAILURE() << "could not load the plug-in: " << error;
        return nullptr;
    }

    // Channel counts, rate and block size are set before prepareToPlay, so that the instance is
    // prepared for stereo.
    plugin->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
    return plugin;
}

namespace
{
    /** The plug-in's parameters in host order, with the range of their own units. A hosted
        VST3 parameter knows only its normalised value, so the host side keeps the ranges. */
    struct HostedRange { const char* id; float start, end; };

    constexpr HostedRange hostedRanges[] = {
        { "stop", 0, 1 },        { "stopLength", 0, 6 }, { "stopShape", -1, 1 },  { "start", 0, 1 },
        { "startLength", 0, 6 }, { "quantize", 0, 2 },   { "pattern", 0, 8 },     { "reverse", 0, 1 },
        { "stayStopped", 0, 8 }, { "pitch", -24, 24 },   { "machine", 0, 2 },     { "drive", 0, 100 },
        { "scratch", 0, 150 },
    };

    // Points into the constant table, so the result stays valid for the whole run; an unknown ID
    // gives null.
    const HostedRange* rangeOf (const juce::String& id)
    {
        for (const auto& range : hostedRanges)
            if (id == range.id)
                return &range;

        return nullptr;
    }
}

const juce::StringArray& parameterIdsInHostOrder()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const juce::StringArray ids = []
    {
        juce::StringArray list;
        for (const auto& range : hostedRanges)
            list.add (range.id);
        return list;
    }();
    return ids;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    const auto index = parameterIdsInHostOrder().indexOf (id);
    const auto& list = plugin.getParameters();
    // An unknown ID has index -1, which the range check turns into null, as it does for a list
    // shorter than the table.
    return juce::isPositiveAndBelow (index, list.size()) ? list[index] : nullptr;
}

void setParameter (juce::AudioPluginInstance& plugin, const juce::String& id, float value)
{
    auto* parameter = findParameter (plugin, id);
    const auto* range = rangeOf (id);
    // A failed assertion here leaves only this function: the test is marked as failed, but its
    // next line still runs.
    ASSERT_TRUE (parameter != nullptr && range != nullptr) << id;
    // Maps the range to 0..1 without clamping, so values must lie inside it: stopShape 0.5 becomes
    // (0.5 + 1) / 2 = 0.75, and pattern 1 becomes 1 / 8 = 0.125.
    parameter->setValueNotifyingHost ((value - range->start) / (range->end - range->start));
}

std::unique_ptr<juce::XmlElement> pluginDocumentOf (const juce::MemoryBlock& hostState)
{
    // Unwraps in layers: the host's envelope, the base64 text of IComponent, then the plug-in's
    // own envelope. A failure in any of them gives null.
    const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (host == nullptr || host->getChildByName ("IComponent") == nullptr)
        return nullptr;

    juce::MemoryBlock component;

    if (! component.fromBase64Encoding (host->getChildByName ("IComponent")->getAllSubText()))
        return nullptr;

    // The wrapper appends data of its own after the document; the envelope's length ends it.
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}

juce::StringArray programNamesOf (juce::AudioPluginInstance& plugin)
{
    struct Reader final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            auto* component = client.getIComponentPtr();
            Steinberg::Vst::IUnitInfo* units = nullptr;

            // A successful queryInterface hands over a reference, which release() gives back after
            // the loops.
            if (component == nullptr
                || component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)) != Steinberg::kResultOk
                || units == nullptr)
                return;

            for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
            {
                Steinberg::Vst::ProgramListInfo info {};

                if (units->getProgramListInfo (list, info) != Steinberg::kResultOk)
                    continue;

                // Names are asked for by the list's id, which need not equal its index.
                for (Steinberg::int32 program = 0; program < info.programCount; ++program)
                {
                    Steinberg::Vst::String128 name {};

                    if (units->getProgramName (info.id, program, name) == Steinberg::kResultOk)
                        names.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))));
                }
            }

            units->release();
        }

        juce::StringArray names;
    };

    Reader reader;
    // The visitor runs during this call, so the names are complete when it returns; they stay
    // empty if the unit information cannot be had.
    plugin.getExtensions (reader);
    return reader.names;
}
