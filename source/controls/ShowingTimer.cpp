#include "controls/ShowingTimer.h"

ShowingTimer::ShowingTimer (juce::Component& ownerToWatch, juce::Timer& timerToRun, int interval)
    : owner (ownerToWatch), timer (timerToRun), intervalMs (interval)
{
    listenToParents();
}

ShowingTimer::~ShowingTimer()
{
    stopListening();
}

bool ShowingTimer::canBeSeen (const juce::Component& component)
{
    const auto* top = &component;

    for (; top->getParentComponent() != nullptr; top = top->getParentComponent())
        if (! top->isVisible())
            return false;

    // The outermost component counts only on a window: offscreen it is drawn by hand, shown or not.
    const auto* peer = top->getPeer();
    return peer == nullptr || (top->isVisible() && ! peer->isMinimised());
}

bool ShowingTimer::update()
{
    const auto seen = canBeSeen (owner);

    // Only a timer this stopped (or never started) is started: one its owner stopped stays so.
    if (seen && heldBack)
    {
        heldBack = false;

        if (onResume != nullptr)
            onResume();

        timer.startTimer (intervalMs);
    }
    else if (! seen && ! heldBack && (keepRunning == nullptr || ! keepRunning()))
    {
        heldBack = true;
        timer.stopTimer();
    }

    return seen;
}

void ShowingTimer::componentVisibilityChanged (juce::Component&)
{
    update();
}

void ShowingTimer::componentParentHierarchyChanged (juce::Component&)
{
    // A new parent may be hidden, or on a window of its own: listen to the new chain.
    listenToParents();
    update();
}

void ShowingTimer::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
}

void ShowingTimer::listenToParents()
{
    stopListening();

    for (auto* c = &owner; c != nullptr; c = c->getParentComponent())
    {
        c->addComponentListener (this);
        watched.emplace_back (c);
    }
}

void ShowingTimer::stopListening()
{
    for (auto& c : watched)
        if (c != nullptr)
            c->removeComponentListener (this);

    watched.clear();
}
