#include "LogoArt.h"

#include "ArtTools.h"

namespace art
{
juce::Image drawLogo()
{
    constexpr int width = 480, height = 344;
    constexpr float stroke = 46.0f;
    auto image = transparentCanvas (width, height);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);

    const juce::PathStrokeType strokeType (stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // k: a stem and two arms meeting on it
    juce::Path k;
    k.startNewSubPath (92.0f, 48.0f);
    k.lineTo (92.0f, 292.0f);
    k.startNewSubPath (208.0f, 132.0f);
    k.lineTo (104.0f, 214.0f);
    k.startNewSubPath (138.0f, 190.0f);
    k.lineTo (214.0f, 292.0f);
    g.strokePath (k, strokeType);

    // b: a stem and a round bowl
    juce::Path b;
    b.startNewSubPath (272.0f, 48.0f);
    b.lineTo (272.0f, 292.0f);
    b.addCentredArc (338.0f, 222.0f, 70.0f, 70.0f, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
    g.strokePath (b, strokeType);

    // a thin groove under the letters, like the lead-out of a record
    juce::Path groove;
    groove.addCentredArc (240.0f, 170.0f, 228.0f, 160.0f, 0.0f, 2.05f, 4.23f, true);
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.strokePath (groove, juce::PathStrokeType (9.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}
}
