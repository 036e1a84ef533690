/*
 * Hands each parameter's unchanged normalised value (0 to 1) to its listeners.
 */
#include "processor/ParameterAnnouncement.h"

void announceParameterValues (juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}
