#pragma once

#include "SimulatedHost.h"
#include "editor/MorvaneEditor.h"
#include "processor/MorvaneProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

/** The first child of a window of this type, or null. */
template <typename ComponentType>
ComponentType* findChild (juce::Component& window)
{
    for (auto* child : window.getChildren())
        if (auto* found = dynamic_cast<ComponentType*> (child))
            return found;

    return nullptr;
}

/** A processor with its editor opened on it: parameters set in their own units and read back,
    preferences stored before the window opens, children found by type or place. No message loop
    runs in the tests, so the editor's timer is stopped and the tests tick it themselves. */
struct EditorFixture : testing::Test
{
    ~EditorFixture() override
    {
        editor.reset();
        processor.setPlayHead (nullptr);
    }

    MorvaneEditor& open()
    {
        editor = std::make_unique<MorvaneEditor> (processor);
        editor->stopTimer();
        return *editor;
    }

    /** An interface preference, stored as a reopened project has it. */
    void store (const juce::Identifier& key, const juce::var& value)
    {
        processor.getParameterState().state.setProperty (key, value, nullptr);
    }

    /** An interface preference as the editor stored it; void when it stored none. */
    juce::var stored (const juce::Identifier& key) const
    {
        return processor.getParameterState().state.getProperty (key);
    }

    void set (const char* id, float valueInUnits)
    {
        setInUnits (*processor.getParameterState().getParameter (id), valueInUnits);
    }

    float value (const char* id) const
    {
        return processor.getParameterState().getRawParameterValue (id)->load();
    }

    int choice (const char* id) const { return juce::roundToInt (value (id)); }

    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            editor->timerCallback();
    }

    juce::Image snapshot() const
    {
        return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    }

    template <typename ComponentType>
    ComponentType* childAt (juce::Rectangle<int> bounds)
    {
        for (auto* child : editor->getChildren())
            if (auto* c = dynamic_cast<ComponentType*> (child); c != nullptr && c->getBounds() == bounds)
                return c;

        return nullptr;
    }

    template <typename ComponentType>
    ComponentType& only()
    {
        if (auto* found = findChild<ComponentType> (*editor))
            return *found;

        throw std::runtime_error ("no such child");
    }

    MorvaneProcessor processor;
    std::unique_ptr<MorvaneEditor> editor;
};
