#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** Keeps a component's timer running only while the component can be seen, so that a hidden
    or minimised window ticks and paints nothing.

    It stops the timer when the component or any parent inside the window is hidden, and starts
    it again when they are shown. A minimised window tells its children nothing, so the owner also calls
    update() at the top of each tick (which stops the timer there) and from paint (a window
    that comes back is painted, which starts it again). A component drawn offscreen, on no
    window at all, counts as seen whether or not its outermost parent was ever shown: pictures
    and tests tick it by hand.
*/
class ShowingTimer final : private juce::ComponentListener
{
public:
    ShowingTimer (juce::Component& owner, juce::Timer& timer, int intervalMs);
    ~ShowingTimer() override;

    /** It and every parent visible, and its window, when it has one, shown and not minimised. */
    static bool canBeSeen (const juce::Component& component);

    /** Starts or stops the timer to match what can be seen; true when the component can be seen.
        It starts only a timer it stopped itself (or that never ran), and starting it
        calls onResume first, so the owner can catch up with the present state at once.
    */
    bool update();

    std::function<void()> onResume;

    /** While this says so, the timer runs on when nothing can be seen (a tick of its own to finish). */
    std::function<bool()> keepRunning;

private:
    void componentVisibilityChanged (juce::Component&) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component& component) override;

    void listenToParents();
    void stopListening();

    juce::Component& owner;
    juce::Timer& timer;
    const int intervalMs;
    bool heldBack = true;       // the timer is stopped because nothing could be seen
    std::vector<juce::Component::SafePointer<juce::Component>> watched;   // the owner and its parents
};
