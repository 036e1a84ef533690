#pragma once

#include "processor/Preset.h"
#include "processor/PresetLabel.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <vector>

/** Which preset an instance has loaded and what it held, so that the window can mark any
    difference from it. Message thread and the host's state calls; never the audio thread. */
class PresetSession final
{
public:
    /** Starts on the factory bank's first entry, as a fresh instance sounds. The bank may be
        shared with other instances; nothing changes it. */
    explicit PresetSession (std::shared_ptr<const std::vector<Preset>> factoryBank);

    const std::vector<Preset>& factory() const noexcept { return *bank; }

    /** A factory preset by name, whatever its case; nothing for a name not in the bank. */
    const Preset* findFactory (const juce::String& name) const;

    /** A preset was loaded (or saved): it is now what the instance is compared with. */
    void loaded (const Preset& preset, bool user);

    /** A saved state named this preset. A factory one is found again by name; a user one until
        resolve() hands over its file's contents keeps the modified mark the state carried. */
    void restored (const PresetLabel& label);

    /** Hands over the contents of the user preset the label names, once read. */
    void resolve (const Preset& contents);

    /** True when the label is a user preset whose contents are not known yet. */
    bool needsResolving() const;

    /** The label with the mark worked out against what the instance holds now. */
    PresetLabel current (const juce::AudioProcessorValueTreeState& parameters, const PatternModel& patterns) const;

private:
    const std::shared_ptr<const std::vector<Preset>> bank;
    mutable juce::CriticalSection lock;
    PresetLabel label;
    std::optional<Preset> reference;

    JUCE_DECLARE_NON_COPYABLE (PresetSession)
};
