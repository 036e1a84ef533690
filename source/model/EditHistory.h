#pragma once

#include "model/PatternModel.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

/** The undo and redo history of the patterns and cues. Each step keeps a whole copy of the
    model from before the edit and a short name for it ("move point"); undoing puts that copy
    back through the model's own hand-over, so the audio thread picks it up as it picks up any
    edit and never waits.

    It lives with the processor, so closing and opening the window keeps it. It holds at most
    stepLimit() steps, the oldest going first: a few hundred, and never more copies than fit in
    memoryLimit. The window's thread edits; a project load may clear it from another thread, so
    every call takes a short lock (never the audio thread's).
*/
class EditHistory final
{
public:
    static constexpr int maxSteps = 300;
    static constexpr size_t memoryLimit = 4u << 20;    // bytes of kept copies, undo and redo together

    explicit EditHistory (PatternModel& model);

    /** The steps kept: maxSteps, or fewer when that many copies would pass memoryLimit. */
    static constexpr int stepLimit() noexcept
    {
        return (int) juce::jmin ((size_t) maxSteps, memoryLimit / sizeof (PatternModel::Contents));
    }

    //==============================================================================
    /** Remembers the model as it is now as one step named label, before an edit that is about
        to change it (a preset load); the redo steps go. */
    void recordSnapshot (const juce::String& label);

    /** Opens a step for an edit made in several changes (a drag): the model as it is now. An
        open step is closed first. */
    void beginStep (const juce::String& label);

    /** Closes the open step: kept when the model changed since it opened, dropped otherwise. */
    void endStep();

    bool isStepOpen() const;

    /** One edit as one step, kept only when it changed the model. */
    template <typename Edit>
    void perform (const juce::String& label, Edit&& edit)
    {
        beginStep (label);
        edit();
        endStep();
    }

    //==============================================================================
    /** Puts the model back as it was before the last step; false when there is none. An open
        step is closed first, so a drag under way is undone as a whole. */
    bool undo();

    /** Makes the last undone step again; false when there is none. */
    bool redo();

    bool canUndo() const;
    bool canRedo() const;
    int undoCount() const;
    int redoCount() const;

    /** The names of the steps undo and redo would take, empty when none. */
    juce::String undoName() const;
    juce::String redoName() const;

    /** Forgets every step, for a project load. */
    void clear();

    /** Counts every change of the history, so a window can tell when to refresh its buttons. */
    int getChangeCount() const noexcept { return changeCount.load(); }

private:
    struct Step
    {
        juce::String name;
        PatternModel::Contents contents;
    };

    void keep (std::deque<Step>& steps, Step step);
    void closeOpenStep();
    bool move (std::deque<Step>& from, std::deque<Step>& to);
    void touched() noexcept { changeCount.fetch_add (1); }

    PatternModel& model;
    mutable std::mutex lock;
    std::deque<Step> undoSteps, redoSteps;
    std::optional<Step> openStep;
    std::atomic<int> changeCount { 0 };

    JUCE_DECLARE_NON_COPYABLE (EditHistory)
};
