#pragma once

#include "engine/EngineStatus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** What the stop curve draws: one stop as the dials are set, and where the running stop is. */
struct StopCurveValues
{
    double stopBeats = 1.0;     // slow-down length
    double stayBeats = 0.0;     // standstill: 0 none, below 0 until STOP is let go
    double spinBeats = 0.0;     // spin-up length; 0 when the track cuts straight back in
    float shape = 0.0f;         // -1 drops early .. +1 drops late
    float speed = 1.0f;         // the engine's current speed
    StopState stopState = StopState::playing;
    juce::String slowCaption, stayCaption, spinCaption;

    /** True when the curve would look different: any value changed, the speed by 0.004 or more. */
    bool differsFrom (const StopCurveValues& other) const noexcept;
};

/** Where everything of the stop curve lies in a component of a given size. The horizontal axis
    is not to scale: each phase is as wide as the square root of its length in beats. */
struct StopCurveGeometry
{
    static constexpr int curveSteps = 40;

    static StopCurveGeometry compute (const StopCurveValues& values, float width, float height) noexcept;

    /** The height of the curve at a speed (0..1). */
    float yForSpeed (float speed) const noexcept { return y0 - e * juce::jlimit (0.0f, 1.0f, speed); }

    /** The slow-down's speed at a fraction t of it: 1 - t^k. */
    float slowDownSpeed (float t) const noexcept;

    /** The point of step i (0..curveSteps) of the slow-down. */
    juce::Point<float> slowDownPoint (int i) const noexcept;

    /** Where the dot sits for the stop's state and speed. */
    juce::Point<float> dot (StopState stopState, float speed) const noexcept;

    /** Where the captions of the slow-down, the standstill and the spin-up stand, given their
        text widths (0 for one left out) and the component's width: each centred on its phase,
        moved aside only as far as it must to stand clear of the others and inside the
        component, and left out (an empty range) where even that leaves no room. */
    std::array<juce::Range<float>, 3> captionSpans (std::array<float, 3> textWidths, float width) const noexcept;

    float textScale = 1.0f;             // the lettering's and its strips' scale, 1 up to the default height
    float x0 = 17.0f, plotWidth = 0.0f;
    float y1 = 6.0f, y0 = 0.0f, e = 0.0f;
    float stripY = 0.0f, stripHeight = 0.0f;
    float xa = 0.0f, xb = 0.0f, xc = 0.0f, xd = 0.0f, xe = 0.0f;
    float k = 1.0f;
    bool untilLetGo = false;
};

/** A small graph of the speed over one stop beside the stop dials: full speed, the slow-down
    along the chosen shape, the standstill, the way back up, and a dot riding along it while a
    stop is under way. It takes no mouse input. */
class StopCurve final : public juce::Component,
                        public juce::SettableTooltipClient
{
public:
    StopCurve();

    /** Stores the values and repaints when they would look different; true when it did. */
    bool update (const StopCurveValues& newValues);

    const StopCurveValues& getValues() const noexcept { return values; }
    StopCurveGeometry geometry() const noexcept;

    void paint (juce::Graphics&) override;

    /** The inks of the curve's lettering: the "1x" and "0" of its axis, and the phases' captions. */
    static juce::Colour axisInk (const juce::Component& themeSource);
    static juce::Colour captionInk (const juce::Component& themeSource);

    /** The curve's line, a gradient from the accent to the second accent, each clear of the ground. */
    struct LineInks
    {
        juce::Colour from, to;
    };

    static LineInks lineInks (const juce::Component& themeSource);

private:
    void buildCurve (const StopCurveGeometry&);
    void paintGrid (juce::Graphics&, const StopCurveGeometry&);
    void paintCaptions (juce::Graphics&, const StopCurveGeometry&);
    void paintDot (juce::Graphics&, const StopCurveGeometry&);

    StopCurveValues values;
    juce::Path curve, area;     // rebuilt in place on every paint

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StopCurve)
};
