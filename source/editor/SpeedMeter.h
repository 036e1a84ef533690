#pragma once

#include "editor/FrameInks.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The bottom band's speed meter: a half-circle scale from BACK (full reverse, left) through
    standstill (straight up) to 1X (normal speed, right), with a needle and a readout.
*/
struct SpeedMeter
{
    /** Where the scale sits in the meter area, and where the needle points for a speed. */
    static SpeedMeter place (juce::Rectangle<int> area, float uiScale, float speed);

    /** "stopped" near standstill, else the speed's magnitude with two decimals and an x. */
    static juce::String readoutText (float speed);

    /** The ink of the scale's ticks: the whole and half marks (major) stronger than the rest. */
    static juce::Colour tickInk (const juce::Component& themeSource, bool major);

    /** The ink of the half-circle track the speed's arc runs along: faint beside the arc, but
        read as the scale's edge on the ground. */
    static juce::Colour trackInk (const juce::Component& themeSource);

    /** The two ends of the speed's arc: the accents, deepened or lifted only as far as they need
        to stand off the ground. */
    static frameInk::Gradient arcInks (const juce::Component& themeSource);

    /** Draws the meter in the theme of the component it belongs to. */
    void paint (juce::Graphics& g, const juce::Component& themeSource) const;

    juce::Rectangle<int> area;
    float uiScale = 1.0f;
    float speed = 1.0f;
    float centreX = 0.0f, centreY = 0.0f;
    float radius = 20.0f;
    float needleAngle = 0.0f;           // radians, 0 up, clockwise; the speed pinned to -1..1

    /** The point at an angle and distance from the scale's centre. */
    juce::Point<float> pointAt (float angle, float distance) const noexcept;
};
