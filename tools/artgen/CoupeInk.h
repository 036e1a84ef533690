#pragma once

#include "ArtTools.h"

namespace art
{
    /** How the coupe's parts are inked, for one of the pictures drawn from the same shapes:
        the body with its lights dark or lit, or the paint mask. In the mask every painted panel
        is white and every other part black, so the mask covers exactly the paint that the body
        shows; `finish` then turns that into white on transparency.
    */
    class CoupeInk final
    {
    public:
        enum class Layer { dark, lit, paintMask };

        CoupeInk (Skin skin, Layer layer);

        bool isMask() const noexcept   { return layer == Layer::paintMask; }
        bool lightsOn() const noexcept { return layer == Layer::lit; }
        Skin getSkin() const noexcept  { return skin; }

        /** The red paint every coupe picture is delivered in. */
        static juce::Colour paint();

        /** A painted panel, shaded by a gradient between two brightness factors of the paint. */
        void paintPanel (juce::Graphics& g, const juce::Path& panel, juce::Point<float> litPoint, float litBrightness,
                         juce::Point<float> shadePoint, float shadeBrightness) const;

        /** A soft white reflection on the paint (kept out of the mask). */
        void paintHighlight (juce::Graphics& g, const juce::Path& shape, float alpha) const;

        /** Anything that is not paint: glass, trim, rubber, lamps, chrome. */
        void part (juce::Graphics& g, const juce::Path& shape, const juce::ColourGradient& fill) const;
        void part (juce::Graphics& g, const juce::Path& shape, juce::Colour fill) const;

        /** A soft dark line on the paint (a fine shut line, a crease): left out of the mask, so
            that a repaint tints it with the new colour. */
        void paintShade (juce::Graphics& g, const juce::Path& path, float thickness, float alpha) const;

        /** Lines over the paint: panel gaps, creases. Black in the mask too, for gaps. */
        void line (juce::Graphics& g, const juce::Path& path, float thickness, juce::Colour colour) const;

        /** Light and shadow that only the body pictures carry (blooms, ground shadow). */
        bool drawsEffects() const noexcept { return ! isMask(); }

        /** Turns a mask drawing (white paint on black parts) into white on transparency. */
        static juce::Image finish (const juce::Image& drawing, bool asMask);

    private:
        Skin skin;
        Layer layer;
    };
}
