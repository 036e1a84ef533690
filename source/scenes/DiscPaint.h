#pragma once

#include "scenes/CardShadow.h"
#include "scenes/CarPixels.h"
#include "scenes/DeskRows.h"
#include "scenes/DiscGlow.h"
#include "scenes/DiscPictures.h"
#include "scenes/SceneGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** How the Disc view is drawn: the desk with the light theme's card or the dark theme's fades,
    and over it the turning discs, the bar line and the pad glow. The look (theme, skin, black
    and white) is read from the component drawn for; the geometry is plain arithmetic.
*/
namespace discPaint
{
    /** How many component pixels one picture unit covers. */
    float pixelsPerUnit (const juce::AffineTransform& t) noexcept;

    /** What a paint may touch: the drawing area, and in the light theme the card's shadow round it. */
    juce::Rectangle<int> paintBounds (juce::Rectangle<float> drawingArea, bool light, juce::Rectangle<int> localBounds) noexcept;

    /** The light theme's card: the desk cut to the inset scene area, with rounded corners. */
    juce::Rectangle<float> cardBox (juce::Rectangle<float> drawingArea, const juce::AffineTransform& t) noexcept;
    float cardCorner (juce::Rectangle<float> card) noexcept;

    /** What the bar line and its dot may cover at any progress, in picture units. */
    juce::Rectangle<float> barBox() noexcept;

    /** What a pad's glow covers, in picture units. */
    juce::Rectangle<float> glowBox (sceneGeometry::Box pad) noexcept;

    /** What the mixer's two level ladders cover, in picture units. */
    juce::Rectangle<float> ladderBox() noexcept;

    /** What moves with the output level, in picture units: each pad's glow, left and right, and
        the level ladders. */
    std::array<juce::Rectangle<float>, 3> glowBoxes() noexcept;
}

/** Draws the Disc view, keeping the outlines it fills so a paint allocates nothing new. */
class DiscPainter
{
public:
    DiscPainter();

    /** The background, the card's shadow or the fades, and the desk resampled through t. */
    void drawBackdrop (juce::Graphics& g, const juce::Component& look, DiscPictures& pictures, const juce::AffineTransform& t,
                       float pixelScale, juce::Rectangle<float> drawingArea, bool highQuality);

    /** The same backdrop made on a picture's rows while the view zooms: the desk resampled by
        carPixels (bilinear, as JUCE's medium quality is) rather than through JUCE's image fill,
        reading only the part of the desk that reaches the picture. The picture covers the
        component's bounds at its own pixel density.
    */
    void drawBackdropOnRows (juce::Image& target, const juce::Component& look, DiscPictures& pictures, const juce::AffineTransform& t,
                             float pixelScale, juce::Rectangle<float> drawingArea, juce::Rectangle<int> bounds);

    /** The card's outline under the transform, for clipping the overlays to it. */
    const juce::Path& cardShape (juce::Rectangle<float> drawingArea, const juce::AffineTransform& t);

    /** The overlays, drawn in picture units: the labels and rings at an angle, the bar line and the glow. */
    void drawDiscs (juce::Graphics& g, const juce::Component& look, const DiscPictures& pictures, double angle, float devicePixelsPerUnit);
    void drawBarProgress (juce::Graphics& g, const juce::Component& look, float barProgress);
    /** The pads' halos, drawn in component pixels: pictures laid at whole device pixels
        (unitsToComponent and pixelScale place them; largestScale, the most device pixels per
        unit the zoom reaches, is what a zoom's halos are stretched from; exact for the settled
        drawing).
    */
    void drawPadHalos (juce::Graphics& g, const juce::Component& look, float glow, const juce::AffineTransform& unitsToComponent,
                       float pixelScale, float largestScale, bool exact);

    /** A zoom's halos laid straight on the rows of the dark theme's backdrop, after its fades
        as the overlays come after them (nothing else drawn over the desk reaches the pads).
    */
    void layPadHalosOnRows (juce::Image& target, const juce::Component& look, float glow, const juce::AffineTransform& unitsToPixels,
                            float largestScale);

    /** The pads' lit faces over the halos, drawn in picture units. */
    void drawPadFaces (juce::Graphics& g, float glow);
    void drawLevelLadders (juce::Graphics& g, const juce::Component& look, float glow);

    /** Component pixels to the pixels of a picture of the paint bounds. */
    static juce::AffineTransform rowsTransform (const juce::Image& target, juce::Rectangle<int> bounds) noexcept;

private:
    const DiscGlow& prepareHalo (size_t side, const juce::Component& look, const juce::AffineTransform& unitsToPixels, float largestScale,
                                 bool exact, juce::Point<int>& topLeft);
    void drawDeskOnRows (juce::Image& target, const juce::Image& picture, juce::Rectangle<float> deskOnPixels,
                         juce::Rectangle<int> covered, const juce::Path* card, const juce::AffineTransform& toPixels);
    void drawCardShadow (juce::Graphics& g, juce::Rectangle<float> drawingArea, const juce::AffineTransform& t);

    /** The light theme's ground of a picture of the paint bounds: the background and the card's
        drop shadow, copied from a picture kept while the card, the picture's size and toPixels
        stay (through most of a zoom the desk overfills the view, whose area is then the card).
        The pixels the desk will cover whole inside `covered` are left as they are.
    */
    void layCardGround (juce::Image& target, juce::Rectangle<float> drawingArea, const juce::AffineTransform& t,
                        const juce::AffineTransform& toPixels, juce::Rectangle<int> covered);
    void drawFades (juce::Graphics& g, juce::Rectangle<float> drawingArea, juce::Rectangle<int> localBounds);

    /** The same fades laid on the rows of a picture of the paint bounds (toPixels: component
        pixels to its pixels), from a layer kept while the area and the picture's size last.
    */
    void layFadesOnRows (juce::Image& target, juce::Rectangle<float> drawingArea, juce::Rectangle<int> localBounds,
                         const juce::AffineTransform& toPixels);
    void fillRounded (juce::Graphics& g, juce::Rectangle<float> box, float corner);
    void fillEllipse (juce::Graphics& g, juce::Rectangle<float> box);

    juce::Path platterRing, iconRing, platterMarker, iconMarker;
    juce::Path cardPath, shapePath;     // rebuilt in place on every paint, so their storage is reused
    std::array<DiscGlow, 2> glows;      // the left and the right pads' halos
    juce::Image deskOnRows;             // the resampled desk where it cannot be written in place
    carPixels::EdgeFades fades;         // the dark theme's fades as a layer
    CardShadow cardShadow;              // the light theme's card shadow, blurred small
    juce::Image cardGround;             // the light theme's background and card shadow, kept
    juce::Rectangle<float> cardGroundCard;
    juce::AffineTransform cardGroundToPixels;
    std::vector<std::uint16_t> fadeKeepAcross, fadeKeepDown;
    DeskRows deskRows;
};
