#pragma once

#include <juce_core/juce_core.h>

/** The names a saved state and a preset file share. A preset is written in the state's own
    words, so that one reader's checks serve both and a name changed here changes both. */
namespace stateVocabulary
{
    // The parameter tree as the framework writes it: one element a parameter.
    inline const juce::Identifier parameter { "PARAM" };
    inline const juce::Identifier parameterId { "id" };
    inline const juce::Identifier parameterValue { "value" };

    inline const juce::Identifier patterns { "Patterns" };

    inline const juce::Identifier version { "version" };
    inline const juce::Identifier name { "name" };
    inline const juce::Identifier category { "category" };
}
