/*
 * Keeps a preset's label beside an optional copy of its contents, and works out the modified mark
 * by comparing that copy with the live parameters and patterns. loaded() sets both together, while
 * restored() sets the label and leaves a user preset without a copy until resolve() supplies one.
 * One lock guards both members.
 */
#include "processor/PresetSession.h"

PresetSession::PresetSession (std::shared_ptr<const std::vector<Preset>> factoryBank)
    : bank (factoryBank != nullptr ? std::move (factoryBank) : std::make_shared<const std::vector<Preset>>())
{
    if (! bank->empty())
        loaded (bank->front(), false);
}

const Preset* PresetSession::findFactory (const juce::String& name) const
{
    for (const auto& preset : *bank)
        if (preset.name.equalsIgnoreCase (name))
            return &preset;

    return nullptr;
}

void PresetSession::loaded (const Preset& preset, bool user)
{
    const juce::ScopedLock sl (lock);
    label = { preset.name, preset.category, user, false };
    reference = preset;
}

void PresetSession::restored (const PresetLabel& restoredLabel)
{
    const juce::ScopedLock sl (lock);
    label = restoredLabel;
    reference.reset();

    // The bank is const and never replaced, so findFactory() can read it without relying on the
    // lock held here.
    if (const auto* preset = label.user || label.name.isEmpty() ? nullptr : findFactory (label.name))
        reference = *preset;
}

void PresetSession::resolve (const Preset& contents)
{
    const juce::ScopedLock sl (lock);

    // A file that was changed since the state was saved cannot clear a mark the state carried.
    if (! label.modified)
        reference = contents;
}

bool PresetSession::needsResolving() const
{
    const juce::ScopedLock sl (lock);
    return label.user && label.name.isNotEmpty() && ! reference.has_value() && ! label.modified;
}

PresetLabel PresetSession::current (const juce::AudioProcessorValueTreeState& parameters, const PatternModel& patterns) const
{
    const juce::ScopedLock sl (lock);
    auto now = label;

    // With no contents to compare against, the mark stored in the label is passed on as it stands.
    if (reference.has_value())
        now.modified = ! reference->matches (parameters, patterns);

    return now;
}
