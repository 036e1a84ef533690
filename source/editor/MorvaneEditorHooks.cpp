#include "editor/MorvaneEditor.h"

#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

// The MORVANE_TEST_ hooks applied in the window's construction order: first what changes the
// plug-in's state like a user would (stop, cues, parameters), then what only changes what the
// window shows (page, look, view, size). None of them writes the stored interface preferences.

void MorvaneEditor::applyStateHooks (const EnvironmentHooks& hooks)
{
    if (hooks.pattern)
        setChoiceParameter (Param::pattern, *hooks.pattern);

    stopHookTicks = hooks.stopAfterTicks > 0 ? hooks.stopAfterTicks : idleTimer;

    if (hooks.cues)
    {
        morvaneProcessor.getPatterns().setCues (*hooks.cues);
        cuePage.timeline.reloadCues();
        cuePage.timeline.select (hooks.pickAmong (cuePage.timeline.getCues().size()).value_or (-1));
    }

    // The slot shown for editing is the one that plays; "Off" shows the first.
    selectPatternSlot (PatternCuePages::slotAfterPatternButton (choiceIndex (Param::pattern), 0));
    updateCueInfo();

    page = hooks.page;
    zoomHeld = hooks.holdZoom;

    for (const auto& item : hooks.parameters)
    {
        if (auto* parameter = morvaneProcessor.getParameterState().getParameter (item.id))
        {
            const auto& range = parameter->getNormalisableRange();
            const auto value = range.snapToLegalValue (juce::jlimit (range.start, range.end, (float) item.value));
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }
    }
}

void MorvaneEditor::scheduleWindowHooks (const EnvironmentHooks& hooks)
{
    const juce::Component::SafePointer<MorvaneEditor> editor (this);

    if (const auto offset = hooks.drag)
    {
        juce::MessageManager::callAsync ([editor, offset = *offset]
        {
            if (editor != nullptr)
                editor->dragSplitTo ((editor->layout.splitHandle.toFloat().getCentre() + offset).roundToInt());
        });
    }

    if (hooks.openLookMenu)
    {
        juce::MessageManager::callAsync ([editor]
        {
            if (editor != nullptr)
                editor->showLookMenu();
        });
    }
}

void MorvaneEditor::countDownStopHook()
{
    if (stopHookTicks < 0)
        return;

    if (--stopHookTicks <= 0)
    {
        stopHookTicks = idleTimer;
        morvaneProcessor.setStopPressed (true);
    }
}
