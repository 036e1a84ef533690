/*
 * Keeps undo and redo as two stacks of whole model copies, newest at the back. An edit's earlier
 * state waits in openStep until closeOpenStep finds that the model differs and files it. Undo and
 * redo are one operation with the stacks swapped. The lock isn't recursive: keep, closeOpenStep
 * and move expect it to be held already and must not call the public methods that take it.
 */
#include "model/EditHistory.h"

EditHistory::EditHistory (PatternModel& m)
    : model (m)
{
}

//==============================================================================
void EditHistory::keep (std::deque<Step>& steps, Step step)
{
    steps.push_back (std::move (step));

    // The limit counts both stacks, but only the given one is trimmed; both callers have just
    // cleared redo.
    while ((int) (undoSteps.size() + redoSteps.size()) > stepLimit() && ! steps.empty())
        steps.pop_front();
}

void EditHistory::recordSnapshot (const juce::String& label)
{
    const std::lock_guard hold (lock);
    closeOpenStep();
    redoSteps.clear();
    keep (undoSteps, { label, model.getContents() });
    touched();
}

void EditHistory::beginStep (const juce::String& label)
{
    const std::lock_guard hold (lock);
    closeOpenStep();
    openStep = Step { label, model.getContents() };
}

void EditHistory::endStep()
{
    const std::lock_guard hold (lock);
    closeOpenStep();
}

bool EditHistory::isStepOpen() const
{
    const std::lock_guard hold (lock);
    return openStep.has_value();
}

void EditHistory::closeOpenStep()
{
    if (! openStep)
        return;

    auto step = std::move (*openStep);
    openStep.reset();

    // The step has already left openStep, so an edit that changed nothing simply vanishes and the
    // redo steps survive.
    if (step.contents == model.getContents())
        return;

    redoSteps.clear();
    keep (undoSteps, std::move (step));
    touched();
}

//==============================================================================
bool EditHistory::move (std::deque<Step>& from, std::deque<Step>& to)
{
    // Closing a changed step clears the redo stack, so a redo during such a drag finds nothing and
    // returns false.
    closeOpenStep();

    if (from.empty())
        return false;

    auto step = std::move (from.back());
    from.pop_back();
    // One step out and one in leaves the total unchanged, so no trimming is needed.
    to.push_back ({ step.name, model.getContents() });
    model.setContents (step.contents);
    touched();
    return true;
}

bool EditHistory::undo()
{
    const std::lock_guard hold (lock);
    return move (undoSteps, redoSteps);
}

bool EditHistory::redo()
{
    const std::lock_guard hold (lock);
    return move (redoSteps, undoSteps);
}

// Counts closed steps only; an open drag doesn't show here, although undo would close it and take
// it back.
bool EditHistory::canUndo() const { return undoCount() > 0; }
bool EditHistory::canRedo() const { return redoCount() > 0; }

int EditHistory::undoCount() const
{
    const std::lock_guard hold (lock);
    return (int) undoSteps.size();
}

int EditHistory::redoCount() const
{
    const std::lock_guard hold (lock);
    return (int) redoSteps.size();
}

juce::String EditHistory::undoName() const
{
    const std::lock_guard hold (lock);
    return undoSteps.empty() ? juce::String() : undoSteps.back().name;
}

juce::String EditHistory::redoName() const
{
    const std::lock_guard hold (lock);
    return redoSteps.empty() ? juce::String() : redoSteps.back().name;
}

void EditHistory::clear()
{
    const std::lock_guard hold (lock);
    undoSteps.clear();
    redoSteps.clear();
    openStep.reset();
    touched();
}
