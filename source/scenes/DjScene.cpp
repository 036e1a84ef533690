/*
 * Shows the turning discs and turns clicks on them into callbacks. Each timer tick reads the
 * engine's status, steps the motion and repaints only what moved; paint then draws from the
 * motion's current state. Painting lays the backdrop first, from a cached picture when the view is
 * settled, and the discs, bar line, halos, pad faces and ladders over it. The drawing area, zoom
 * and theme give one transform, which painting, hit testing and repainting share, so they agree on
 * where things sit.
 */
#include "scenes/DjScene.h"

#include "look/Theme.h"

namespace
{
    constexpr const char* tooltipText =
        "The records turn with the sound. Click one to stop the track; right-click for how to automate Stop. "
        "Point at any control to zoom in on the turntables.";
}

//==============================================================================
DjScene::DjScene (const EngineStatus& engineStatus)
    : status (engineStatus)
{
    setTooltip (tooltipText);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // The view spans the whole editor but draws only its area, so what lies around shows through.
    setOpaque (false);
}

DjScene::~DjScene()
{
    // Ends the callbacks before the members that timerCallback uses are destroyed.
    stopTimer();
}

//==============================================================================
juce::Rectangle<float> DjScene::drawingArea() const noexcept
{
    // Until a view area with a real size is set, the whole component is the drawing area.
    return viewArea.getWidth() > 0.0f && viewArea.getHeight() > 0.0f ? viewArea : getLocalBounds().toFloat();
}

juce::AffineTransform DjScene::viewTransform() const noexcept
{
    return discMotion::viewTransform (discMotion::sceneArea (drawingArea(), glass::isLight (*this)), motion.getZoom());
}

juce::Rectangle<int> DjScene::paintBounds() const noexcept
{
    return discPaint::paintBounds (drawingArea(), glass::isLight (*this), getLocalBounds());
}

//==============================================================================
void DjScene::paintBackdrop (juce::Graphics& g, const juce::AffineTransform& t, float pixelScale)
{
    const auto bounds = paintBounds();
    // The key holds only what changes the desk. Disc angle, bar progress and glow are left out, so
    // a settled view can animate without rendering the desk again.
    BackdropCache::Key key;
    key.look = BackdropCache::lookKey (glass::isLight (*this), glass::isMono (*this), DiscPictures::skinIndex (glass::skinOf (*this)));
    key.pixelWidth = juce::jmax (1, juce::roundToInt ((float) bounds.getWidth() * pixelScale));
    key.pixelHeight = juce::jmax (1, juce::roundToInt ((float) bounds.getHeight() * pixelScale));
    key.zoom = motion.getZoom();
    key.bounds = bounds;

    // While the view zooms every frame is a new desk, made on the picture's rows; the settled
    // desk is rendered once at high quality and then only copied.
    if (discMotion::isZooming (motion.getZoom(), zoomTarget))
    {
        // Called for its sizing and its new key; the answer is ignored because a zoom frame is
        // drawn in any case.
        backdrop.needsRender (key);
        painter.drawBackdropOnRows (backdrop.image, *this, pictures, t, pixelScale, drawingArea(), bounds);

        if (halosOnRows())
            painter.layPadHalosOnRows (backdrop.image, *this, motion.getGlow(), t.followedBy (DiscPainter::rowsTransform (backdrop.image, bounds)),
                                       largestPixelsPerUnit() * pixelScale);
    }
    else if (backdrop.needsRender (key))
    {
        juce::Graphics cacheGraphics (backdrop.image);
        // The scale comes from the rounded picture size, not from pixelScale, so the bounds fill
        // the picture exactly: 333 wide at 1.25 makes 416 pixels, and the scale is 416 / 333. The
        // translation comes first, to bring the bounds' corner to the picture's origin.
        cacheGraphics.addTransform (juce::AffineTransform::translation ((float) -bounds.getX(), (float) -bounds.getY())
                                        .scaled ((float) key.pixelWidth / (float) juce::jmax (1, bounds.getWidth()),
                                                 (float) key.pixelHeight / (float) juce::jmax (1, bounds.getHeight())));
        painter.drawBackdrop (cacheGraphics, *this, pictures, t, pixelScale, drawingArea(), true);
    }

    g.drawImage (backdrop.image, bounds.toFloat());
}

void DjScene::paint (juce::Graphics& g)
{
    showing.update();
    const auto t = viewTransform();
    const auto pixelScale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto bounds = paintBounds();

    if (! g.reduceClipRegion (bounds))
        return;

    // Drawn before the clip narrows, since in the light theme the paint bounds also take in the
    // card's shadow outside the drawing area.
    paintBackdrop (g, t, pixelScale);

    // The overlays never leave the view, nor, in the light theme, the card.
    g.reduceClipRegion (drawingArea().getSmallestIntegerContainer());

    if (glass::isLight (*this))
        g.reduceClipRegion (painter.cardShape (drawingArea(), t));

    {
        // The saved state takes the unit transform off again, because drawPadHalos works in
        // component pixels. It is added once more below for the faces and ladders, which are in
        // picture units.
        const juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (t);
        painter.drawDiscs (g, *this, pictures, motion.getDrawnAngle(), discPaint::pixelsPerUnit (t) * pixelScale);
        painter.drawBarProgress (g, *this, motion.getBarProgress());
    }

    // paintBackdrop asks the same question, so the halos are drawn once per paint, either into the
    // backdrop or here.
    if (! halosOnRows())
        painter.drawPadHalos (g, *this, motion.getGlow(), t, pixelScale, largestPixelsPerUnit() * pixelScale,
                              ! discMotion::isZooming (motion.getZoom(), zoomTarget));

    g.addTransform (t);
    painter.drawPadFaces (g, motion.getGlow());
    painter.drawLevelLadders (g, *this, motion.getGlow());
}

bool DjScene::halosOnRows() const noexcept
{
    // A zoom makes the dark theme's backdrop on every frame, halos and all; the light theme's
    // card clips them, which JUCE's clip does.
    return discMotion::isZooming (motion.getZoom(), zoomTarget) && ! glass::isLight (*this);
}

float DjScene::largestPixelsPerUnit() const noexcept
{
    const auto area = discMotion::sceneArea (drawingArea(), glass::isLight (*this));
    // Taking the larger of the two zoom ends gives a figure that stays put through a zoom,
    // whichever way it runs.
    return juce::jmax (discPaint::pixelsPerUnit (discMotion::viewTransform (area, 0.0f)),
                       discPaint::pixelsPerUnit (discMotion::viewTransform (area, 1.0f)));
}

//==============================================================================
void DjScene::resized()
{
    // Dropping the picture also resets its key, so the next paint renders the desk at the new
    // size.
    backdrop.drop();
}

bool DjScene::hitTest (int x, int y)
{
    const auto point = juce::Point<int> (x, y).toFloat();
    // The test follows the current zoom, and points off the platters are left to whatever
    // component lies beneath.
    return drawingArea().contains (point) && discMotion::hitsPlatter (viewTransform(), point);
}

void DjScene::mouseDown (const juce::MouseEvent& e)
{
    // A finger on the record stops it as it lands, so a stop tapped in time is not late.
    if (! e.mods.isPopupMenu() && onClick != nullptr)
        onClick();
}

void DjScene::mouseUp (const juce::MouseEvent& e)
{
    // The menu click waits for the release and is ignored after a drag, unlike the plain click,
    // which acts on the press.
    if (e.mods.isPopupMenu() && ! e.mouseWasDraggedSinceMouseDown() && onRightClick != nullptr)
        onRightClick();
}

//==============================================================================
DiscStatus DjScene::readStatus() const noexcept
{
    DiscStatus s;
    s.playSeconds = status.playSeconds.load();
    // A stop or reverse still counts as movement when the host is not playing. The fields are
    // loaded one by one, so they need not come from the same instant.
    s.moving = status.hostPlaying.load() || status.stopState.load() != (int) StopState::playing || status.reversing.load();
    s.level = status.level.load();
    s.positionInBar = status.positionInBar.load();
    return s;
}

void DjScene::timerCallback()
{
    // While this returns false the motion is not stepped either, and picks up from where it was
    // left.
    if (! showing.update())
        return;

    repaintMoved (motion.step (readStatus(), zoomTarget));
}

void DjScene::repaintMoved (const DiscMoves& moves)
{
    const auto bounds = paintBounds();

    // A zoom shifts the desk and everything on it, so no smaller region would do.
    if (moves.zooming)
    {
        repaint (bounds);
        return;
    }

    const auto t = viewTransform();

    if (moves.turned)
    {
        for (const auto& region : discMotion::movingRegions (t))
            repaint (region.getIntersection (bounds));

        // Glow and bar get no repaint of their own on a turning frame, so the moving regions have
        // to take in whatever they change.
        return;
    }

    // The glow and the bar alone repaint only what they cover, a pixel wider for the edges.
    const auto repaintUnits = [&] (juce::Rectangle<float> units)
    {
        // The box is rounded outward before it grows: an edge pair of 10.2 and 20.6 becomes 10 and
        // 21, then 9 and 22.
        repaint (units.transformedBy (t).getSmallestIntegerContainer().expanded (1).getIntersection (bounds));
    };

    if (moves.glowMoved)
        for (const auto& box : discPaint::glowBoxes())
            repaintUnits (box);

    if (moves.barMoved)
        repaintUnits (discPaint::barBox());
}
