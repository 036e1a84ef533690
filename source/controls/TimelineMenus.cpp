/*
 * Builds the two popup menus and turns their result numbers into cue edits. The menus open without
 * blocking, so a choice comes back later through a handler. The item numbers are the only link
 * between a menu and the function applying its result, so both have to change together. A
 * dismissed menu returns 0, which matches no branch and changes nothing.
 */
#include "controls/Timeline.h"

namespace
{
    void addPatternItems (juce::PopupMenu& menu, const PatternModel& model)
    {
        // Slot numbers are offset by the base to stay clear of the fixed items: pattern 3 is item
        // 13.
        for (int n = 1; n <= PatternModel::numSlots; ++n)
            menu.addItem (Timeline::menuPatternBase + n, "Pattern " + juce::String (n) + ":  " + Timeline::patternNameOf (model, n));
    }
}

//==============================================================================
juce::PopupMenu Timeline::cueMenu() const
{
    juce::PopupMenu patterns;
    addPatternItems (patterns, model);

    juce::PopupMenu menu;
    menu.addItem (1, "Remove it");
    menu.addSeparator();
    menu.addItem (2, "Make it a stop");
    menu.addItem (3, "Make it a reverse");
    menu.addSubMenu ("Make it a pattern", patterns);
    return menu;
}

juce::PopupMenu Timeline::pinMenu (double position) const
{
    juce::PopupMenu patterns;
    addPatternItems (patterns, model);

    juce::PopupMenu menu;
    menu.addSectionHeader ("Pin to the song at " + cuePositionText (position, beatsPerBar));
    menu.addItem (1, "A stop");
    menu.addItem (2, "A reverse");
    menu.addSubMenu ("A pattern", patterns);
    return menu;
}

void Timeline::applyCueMenuChoice (int menuResult)
{
    if (menuResult == 1)
        deleteSelected();
    else if (menuResult == 2)
        setSelectedKind (CueKind::stop, 1);
    else if (menuResult == 3)
        setSelectedKind (CueKind::reverse, 1);
    else if (menuResult > menuPatternBase && menuResult <= menuPatternBase + PatternModel::numSlots)
        setSelectedKind (CueKind::pattern, menuResult - menuPatternBase);
}

// The low numbers differ from the cue menu's: 2 is a reverse here but a stop there, so each menu
// needs its own handler.
void Timeline::applyPinMenuChoice (int menuResult, double position)
{
    if (menuResult == 1)
        addCue (CueKind::stop, 1, position);
    else if (menuResult == 2)
        addCue (CueKind::reverse, 1, position);
    else if (menuResult > menuPatternBase && menuResult <= menuPatternBase + PatternModel::numSlots)
        addCue (CueKind::pattern, menuResult - menuPatternBase, position);
}

std::function<void (int)> Timeline::cueMenuHandler (juce::Component::SafePointer<Timeline> timeline)
{
    return [timeline] (int result)
    {
        // The pointer reads null once the timeline is deleted, which can happen while the menu is
        // still open.
        if (auto* t = timeline.getComponent())
            t->applyCueMenuChoice (result);
    };
}

std::function<void (int)> Timeline::pinMenuHandler (juce::Component::SafePointer<Timeline> timeline, double position)
{
    // The position is copied into the handler, so the cue is pinned where the menu's header said
    // even if the song or the view has moved on.
    return [timeline, position] (int result)
    {
        if (auto* t = timeline.getComponent())
            t->applyPinMenuChoice (result, position);
    };
}

void Timeline::showCueMenu()
{
    // The handler carries no cue index: the choice goes to the cue that is picked when it arrives.
    cueMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(), cueMenuHandler (this));
}

void Timeline::showPinMenu (double position, juce::Component* target)
{
    pinMenu (position).showMenuAsync (juce::PopupMenu::Options()
                                          .withTargetComponent (target != nullptr ? target : this)
                                          .withMousePosition(),
                                      pinMenuHandler (this, position));
}
