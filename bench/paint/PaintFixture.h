#pragma once

#include "editor/MorvaneEditor.h"
#include "editor/PatternCuePages.h"
#include "look/SleeveLook.h"
#include "processor/MorvaneProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

/** What the paint benchmarks of every view and page share: the window sizes they run at, an
    open editor or a lone surface with a picture to paint into, and their registration. */
namespace paintBench
{
    struct Size
    {
        int width, height;
    };

    /** The smallest usual window and the largest. */
    inline constexpr Size sizes[] = { { 840, 580 }, { 1800, 1300 } };

    inline constexpr int discView = 0, carView = 1, gearView = 2;

    /** An editor opened at a size on interface preferences stored before it opened, as a
        reopened project has them. No message loop runs, so its timer is stopped and the
        benchmarks tick it themselves. */
    struct OpenEditor
    {
        OpenEditor (Size size, std::initializer_list<std::pair<juce::Identifier, int>> preferences);

        /** Paints what a repaint of these areas asks for: the whole window, clipped to them. */
        void paint (const juce::RectangleList<int>& dirty);
        void paintWhole();

        /** The editor's only child of a type; a benchmark without it is meaningless. */
        template <typename ComponentType>
        ComponentType& child()
        {
            for (auto* c : editor->getChildren())
                if (auto* found = dynamic_cast<ComponentType*> (c))
                    return *found;

            std::abort();
        }

        MorvaneProcessor processor;
        std::unique_ptr<MorvaneEditor> editor;
        juce::Image picture;
    };

    /** An open editor on a page, its meter settled at 0.6x. */
    struct PaintedEditor : OpenEditor
    {
        explicit PaintedEditor (Size size, int theme = 0, EditorPage page = EditorPage::deck, int view = discView);
    };

    /** Whether a surface's benchmark paints all of it or only what a step asked to repaint. */
    enum class Painted
    {
        whole,
        changedArea
    };

    /** A surface in the window's look, painted into a picture of its own size. */
    struct PaintedSurface
    {
        PaintedSurface (juce::Component& surface, juce::Rectangle<int> bounds);
        ~PaintedSurface();

        /** Paints what a repaint of an area asks for: everything, clipped to it. */
        void paint (juce::Rectangle<int> area);

        std::shared_ptr<sleeve::SleeveLook> look;
        juce::Component& component;
        juce::Image picture;
    };

    /** The Patterns and Cues pages' rectangles in a window of a size, the controls at their largest. */
    PatternCuePages pagesAt (Size size, EditorPage page);

    /** The repaint of a page's controls area alone, as a change of any of its values asks for. */
    void controlsAreaRepaint (benchmark::State& state, Size size, EditorPage page);

    using SizedBenchmark = std::function<void (benchmark::State&, Size)>;

    /** Registers each benchmark at every window size, as NAME/WIDTHxHEIGHT, in microseconds.
        Returns true, so that a file registers its own at start-up. */
    bool registerAtEverySize (std::initializer_list<std::pair<const char*, SizedBenchmark>> benchmarks);
}
