#include "scenes/DjScene.h"

#include "assets/SkinResources.h"
#include "look/Palette.h"
#include "look/Skin.h"
#include "look/Theme.h"
#include "scenes/SceneGeometry.h"

#include <cmath>

namespace desk = sceneGeometry::desk;

namespace
{
    constexpr int timerIntervalMs = 33;

    constexpr const char* tooltipText =
        "The records turn with the sound. Click one to stop the track; right-click for how to automate Stop. "
        "Point at any control to zoom in on the turntables.";

    // The whole desk is fitted at zoom 0; at zoom 1 the turntables fill the area but for a margin.
    constexpr float smallestScale = 0.05f;
    constexpr float turntableMargin = 0.96f;
    constexpr float deskCentreX = desk::unitWidth * 0.5f;
    constexpr float deskCentreY = desk::unitHeight * 0.5f;
    constexpr float zoomedCentreLift = desk::turntableCentre.y - deskCentreY;

    // The light theme shows the desk as a card with rounded corners and a soft shadow.
    constexpr float cardInsetShare = 0.04f, cardInsetLimit = 22.0f, cardInsetY = 2.0f;
    constexpr float cardCornerShare = 0.06f, cardCornerLimit = 14.0f;
    constexpr int shadowAlpha = 76, shadowRadius = 22, shadowOffsetY = 8;

    // The dark theme lets the desk run out into the black frame.
    constexpr float bottomFadeStart = 22.0f, bottomFadeEnd = 44.0f;
    constexpr float rightFadeRoom = 40.0f, rightFadeStart = 30.0f, rightFadeEnd = 10.0f;
    constexpr float topFadeEnd = 34.0f, topFadeHold = 4.0f;
    constexpr float topFadeHoldAlpha = 230.0f / 255.0f;

    // Pixels per picture unit above which the half and the full desk picture are drawn.
    constexpr float quarterPictureLimit = 1.62f, halfPictureLimit = 3.3f;

    // The disc drawings, as shares of the disc's radius.
    constexpr float labelWidth = 0.86f, labelLift = 0.2f, labelOpacity = 0.9f;
    constexpr float ringRadius = 0.84f, ringStart = 0.55f, ringEnd = 5.73f;
    constexpr float platterRingWidth = 0.03f, iconRingWidth = 0.06f, thinnestRing = 0.25f;
    constexpr float platterRingAlpha = 0.5f, iconRingAlpha = 0.6f;
    constexpr float markerDiameter = 0.13f;
    constexpr juce::uint8 markerAlpha = 242;

    // The bar progress line on the laptop screen.
    constexpr float barLineY = 29.033333f, barLineHeight = 1.3333334f, barLineCorner = 0.6666667f;
    constexpr float barHaloCorner = 1.3333334f;
    constexpr juce::uint32 barTrackColour = 0xff2c2a33;
    constexpr juce::uint8 barHaloAlpha = 0x59;
    constexpr float barLineLighten = 0.86956525f;
    constexpr float barDotY = 28.633331f, barDotSize = 2.1333334f;

    // The pad glow.
    constexpr float visibleGlow = 0.01f;
    constexpr float glowHaloAlpha = 0.42f, glowFaceAlpha = 0.12f, glowFaceCorner = 2.0f;

    // Sub-pixel turns are not worth a repaint.
    constexpr double invisibleTurn = 1.0e-4;

    constexpr std::array<juce::uint32, 2> barAccents { palette::normalViolet, palette::novaPink };
    constexpr std::array<juce::uint32, 2> leftPadColours { palette::normalViolet, 0xff27d9cf };
    constexpr std::array<juce::uint32, 2> rightPadColours { palette::normalBlue, palette::novaPink };

    struct Disc
    {
        sceneGeometry::Ellipse shape;   // desk pixels
        bool platter;                   // platters carry the label; the laptop icons do not
    };

    constexpr std::array<Disc, 4> discs { {
        { desk::leftPlatterLabel, true },
        { desk::rightPlatterLabel, true },
        { desk::leftLaptopDisc, false },
        { desk::rightLaptopDisc, false } } };

    juce::Rectangle<float> toRectangle (sceneGeometry::Box b) noexcept
    {
        return { b.x, b.y, b.w, b.h };
    }

    int skinIndex (int skin) noexcept
    {
        return skin == (int) Skin::nova ? 1 : 0;
    }

    /** Half the size: each pixel the channel-by-channel mean of a 2 x 2 block, edges repeated. */
    juce::Image halved (const juce::Image& source)
    {
        const auto w = source.getWidth(), h = source.getHeight();
        juce::Image result (source.getFormat(), juce::jmax (1, w / 2), juce::jmax (1, h / 2), false);
        const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
        const auto bytes = in.pixelStride;

        for (int j = 0; j < result.getHeight(); ++j)
        {
            const auto* row0 = in.getLinePointer (2 * j);
            const auto* row1 = in.getLinePointer (juce::jmin (2 * j + 1, h - 1));
            auto* target = out.getLinePointer (j);

            for (int i = 0; i < result.getWidth(); ++i)
            {
                const auto left = 2 * i * bytes, right = juce::jmin (2 * i + 1, w - 1) * bytes;

                for (int c = 0; c < bytes; ++c)
                    target[i * out.pixelStride + c] = (juce::uint8) ((row0[left + c] + row0[right + c] + row1[left + c] + row1[right + c] + 2) >> 2);
            }
        }

        return result;
    }

    /** Rotates by the angle, squashes by the slant and moves to the disc's centre (picture units). */
    juce::AffineTransform discFrame (sceneGeometry::Ellipse disc, float angle) noexcept
    {
        return juce::AffineTransform::rotation (angle)
            .scaled (1.0f, disc.ry / disc.rx)
            .translated (disc.cx / desk::pixelsPerUnit, disc.cy / desk::pixelsPerUnit);
    }

    juce::Path ring (float radius, float widthShare)
    {
        juce::Path arc;
        arc.addCentredArc (0.0f, 0.0f, ringRadius * radius, ringRadius * radius, 0.0f, ringStart, ringEnd, true);

        juce::Path outline;
        juce::PathStrokeType (juce::jmax (thinnestRing, radius * widthShare)).createStrokedPath (outline, arc);
        return outline;
    }

    juce::Path marker (float radius)
    {
        juce::Path dot;
        const auto d = markerDiameter * radius;
        dot.addEllipse (-d * 0.5f, -ringRadius * radius - d * 0.5f, d, d);
        return dot;
    }

    /** How many component pixels one picture unit covers. */
    float pixelsPerUnit (const juce::AffineTransform& t) noexcept
    {
        return std::sqrt (std::abs (t.getDeterminant()));
    }

    /** Every Disc view of the process shares one bundle of desk pictures while any view lives. */
    std::shared_ptr<DjScene::Pictures> sharedPictures()
    {
        static juce::SpinLock lock;
        static std::weak_ptr<DjScene::Pictures> shared;

        const juce::SpinLock::ScopedLockType held (lock);
        auto bundle = shared.lock();

        if (bundle == nullptr)
        {
            bundle = std::make_shared<DjScene::Pictures>();
            shared = bundle;
        }

        return bundle;
    }
}

//==============================================================================
namespace discMotion
{
    double turn (std::optional<double> lastPosition, double position, bool moving) noexcept
    {
        if (! lastPosition.has_value() || ! moving || ! std::isfinite (position))
            return 0.0;

        const auto played = position - *lastPosition;
        return std::abs (played) < jumpSeconds ? played * radiansPerSecond : 0.0;
    }

    double followAngle (double drawnAngle, double angle) noexcept
    {
        drawnAngle += (angle - drawnAngle) * angleFollow;
        return std::abs (angle - drawnAngle) > snapRadians ? angle : drawnAngle;
    }

    float followGlow (float glow, float level) noexcept
    {
        const auto target = std::isfinite (level) && level > 0.0f ? juce::jmin (1.0f, std::sqrt (level) * glowGain) : 0.0f;
        return glow + (target - glow) * (target > glow ? glowRise : glowFall);
    }

    float followZoom (float zoom, float target) noexcept
    {
        zoom += (target - zoom) * zoomStep;
        return isZooming (zoom, target) ? zoom : target;
    }

    bool isZooming (float zoom, float target) noexcept
    {
        return std::abs (zoom - target) >= zoomSettled;
    }

    juce::Rectangle<float> sceneArea (juce::Rectangle<float> area, bool light) noexcept
    {
        if (! light)
            return area;

        const auto m = juce::jmin (cardInsetShare * area.getWidth(), cardInsetLimit);
        return { area.getX() + m, area.getY() + cardInsetY,
                 juce::jmax (0.0f, area.getWidth() - 2.0f * m), juce::jmax (0.0f, area.getHeight() - 2.0f * cardInsetY) };
    }

    juce::AffineTransform viewTransform (juce::Rectangle<float> a, float zoom) noexcept
    {
        const auto w = a.getWidth(), h = a.getHeight();
        const auto fit = juce::jmax (smallestScale, juce::jmin (h / desk::unitHeight, w / desk::unitWidth));
        const auto close = juce::jmax (smallestScale, turntableMargin * juce::jmin (h / desk::turntableHeight, w / desk::turntableWidth));
        const auto e = (3.0f - 2.0f * zoom) * zoom * zoom;
        const auto s = std::exp (std::log (fit) + (std::log (close) - std::log (fit)) * e);

        return juce::AffineTransform::scale (s).translated (a.getCentreX() - deskCentreX * s,
                                                            a.getCentreY() - (deskCentreY + zoomedCentreLift * e) * s);
    }

    juce::Rectangle<float> cardBounds (juce::Rectangle<float> a, const juce::AffineTransform& t) noexcept
    {
        return a.getIntersection (juce::Rectangle<float> (desk::unitWidth, desk::unitHeight).transformedBy (t));
    }

    bool hitsPlatter (const juce::AffineTransform& t, juce::Point<float> point) noexcept
    {
        const auto p = point.transformedBy (t.inverted());
        return desk::leftPlatter.contains (p.x, p.y) || desk::rightPlatter.contains (p.x, p.y);
    }

    std::array<juce::Rectangle<int>, 2> movingRegions (const juce::AffineTransform& t) noexcept
    {
        return { toRectangle (desk::controller).transformedBy (t).getSmallestIntegerContainer(),
                 toRectangle (desk::laptopScreen).transformedBy (t).getSmallestIntegerContainer() };
    }
}

//==============================================================================
DjScene::DjScene (const EngineStatus& engineStatus)
    : pictures (sharedPictures()),
      status (engineStatus),
      platterRing (ring (desk::leftPlatterLabel.rx / desk::pixelsPerUnit, platterRingWidth)),
      iconRing (ring (desk::leftLaptopDisc.rx / desk::pixelsPerUnit, iconRingWidth)),
      platterMarker (marker (desk::leftPlatterLabel.rx / desk::pixelsPerUnit)),
      iconMarker (marker (desk::leftLaptopDisc.rx / desk::pixelsPerUnit))
{
    setTooltip (tooltipText);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // The view spans the whole editor but draws only its area, so what lies around shows through.
    setOpaque (false);

    logo[0] = skinResources::loadImage ("kb_logo_png");

    for (size_t level = 1; level < logo.size() && logo[level - 1].isValid(); ++level)
        logo[level] = halved (logo[level - 1]);
}

DjScene::~DjScene()
{
    stopTimer();
}

//==============================================================================
juce::Rectangle<float> DjScene::drawingArea() const noexcept
{
    return viewArea.getWidth() > 0.0f && viewArea.getHeight() > 0.0f ? viewArea : getLocalBounds().toFloat();
}

juce::AffineTransform DjScene::viewTransform() const noexcept
{
    return discMotion::viewTransform (discMotion::sceneArea (drawingArea(), glass::isLight (*this)), zoom);
}

juce::Rectangle<int> DjScene::paintBounds() const noexcept
{
    auto area = drawingArea();

    // The card's shadow is the one thing allowed past the area, and only by its own reach.
    if (glass::isLight (*this))
        area = area.withTrimmedBottom ((float) -shadowOffsetY).expanded ((float) shadowRadius);

    return area.getSmallestIntegerContainer().getIntersection (getLocalBounds());
}

const juce::Path& DjScene::cardShape (const juce::AffineTransform& t)
{
    const auto card = discMotion::cardBounds (discMotion::sceneArea (drawingArea(), true), t);
    cardPath.clear();

    if (! card.isEmpty())
        cardPath.addRoundedRectangle (card, juce::jmin (cardCornerShare * card.getHeight(), cardCornerLimit));

    return cardPath;
}

void DjScene::fillRounded (juce::Graphics& g, juce::Rectangle<float> box, float corner)
{
    shapePath.clear();
    shapePath.addRoundedRectangle (box, corner);
    g.fillPath (shapePath);
}

void DjScene::fillEllipse (juce::Graphics& g, juce::Rectangle<float> box)
{
    shapePath.clear();
    shapePath.addEllipse (box);
    g.fillPath (shapePath);
}

//==============================================================================
void DjScene::makePictures (int skin)
{
    auto& levels = pictures->desk[(size_t) skinIndex (skin)];

    if (levels[0].isValid())
        return;

    levels[0] = glass::loadSkinImage (skinIndex (skin), "disc_scene_jpg");

    if (levels[0].isNull())
        return;

    levels[1] = halved (levels[0].convertedToFormat (juce::Image::RGB));
    levels[2] = halved (levels[1]);
}

void DjScene::drawBackdrop (juce::Graphics& g, const juce::AffineTransform& t, float pixelScale, bool highQuality)
{
    const auto light = glass::isLight (*this);
    g.fillAll (light ? juce::Colour (palette::lightBackground) : juce::Colour (palette::darkBackground));

    const auto k = pixelsPerUnit (t) * pixelScale;
    const auto level = k <= quarterPictureLimit ? 2 : (k <= halfPictureLimit ? 1 : 0);

    const juce::Graphics::ScopedSaveState saved (g);

    if (light)
        drawCardShadow (g, t);

    const auto& picture = pictures->desk[(size_t) skinIndex (glass::skinOf (*this))][(size_t) level];

    if (picture.isValid())
    {
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (highQuality ? juce::Graphics::highResamplingQuality : juce::Graphics::mediumResamplingQuality);
        g.drawImageTransformed (glass::monoImage (*this, picture),
                                juce::AffineTransform::scale ((float) (1 << level) / desk::pixelsPerUnit).followedBy (t));
    }

    if (! light)
        drawFades (g);
}

void DjScene::drawCardShadow (juce::Graphics& g, const juce::AffineTransform& t)
{
    const auto& shape = cardShape (t);
    juce::DropShadow (glass::black.withAlpha ((juce::uint8) shadowAlpha), shadowRadius, { 0, shadowOffsetY }).drawForPath (g, shape);
    g.reduceClipRegion (shape);
}

void DjScene::drawFades (juce::Graphics& g)
{
    const auto a = drawingArea();
    const auto width = (float) getWidth(), height = (float) getHeight();
    const auto clear = glass::black.withAlpha ((juce::uint8) 0);

    const auto bottomStart = a.getBottom() - bottomFadeStart;
    g.setGradientFill ({ clear, 0.0f, bottomStart, glass::black, 0.0f, a.getBottom() + bottomFadeEnd, false });
    g.fillRect (juce::Rectangle<float> (0.0f, bottomStart, width, juce::jmax (0.0f, height - bottomStart)));

    if (a.getRight() < width - rightFadeRoom)
    {
        const auto rightStart = a.getRight() - rightFadeStart;
        g.setGradientFill ({ clear, rightStart, 0.0f, glass::black, a.getRight() + rightFadeEnd, 0.0f, false });
        g.fillRect (juce::Rectangle<float> (rightStart, 0.0f, juce::jmax (0.0f, width - rightStart), height));
    }

    const auto topEnd = a.getY() + topFadeEnd;

    if (topEnd > 0.0f)
    {
        juce::ColourGradient top (glass::black, 0.0f, 0.0f, clear, 0.0f, topEnd, false);
        top.addColour (juce::jlimit (0.0, 1.0, (double) ((a.getY() - topFadeHold) / juce::jmax (1.0f, topEnd))),
                       glass::black.withAlpha (topFadeHoldAlpha));
        g.setGradientFill (top);
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, width, topEnd));
    }
}

void DjScene::paintBackdrop (juce::Graphics& g, const juce::AffineTransform& t, float pixelScale)
{
    if (discMotion::isZooming (zoom, zoomTarget))
    {
        drawBackdrop (g, t, pixelScale, false);
        return;
    }

    const auto key = (glass::isLight (*this) ? 1 : 0) + (glass::isMono (*this) ? 2 : 0) + 4 * skinIndex (glass::skinOf (*this));

    if (key != cacheKey)
    {
        backdropCache = {};
        cacheKey = key;
    }

    const auto bounds = paintBounds();
    const auto pixelWidth = juce::jmax (1, juce::roundToInt ((float) bounds.getWidth() * pixelScale));
    const auto pixelHeight = juce::jmax (1, juce::roundToInt ((float) bounds.getHeight() * pixelScale));
    const auto sizeMatches = backdropCache.getWidth() == pixelWidth && backdropCache.getHeight() == pixelHeight;

    if (! sizeMatches || cachedZoom != zoom || cachedBounds != bounds)
    {
        if (! sizeMatches)
            backdropCache = juce::Image (juce::Image::RGB, pixelWidth, pixelHeight, false);

        juce::Graphics cacheGraphics (backdropCache);
        cacheGraphics.addTransform (juce::AffineTransform::translation ((float) -bounds.getX(), (float) -bounds.getY())
                                        .scaled ((float) pixelWidth / (float) juce::jmax (1, bounds.getWidth()),
                                                 (float) pixelHeight / (float) juce::jmax (1, bounds.getHeight())));
        drawBackdrop (cacheGraphics, t, pixelScale, true);
        cachedZoom = zoom;
        cachedBounds = bounds;
    }

    g.drawImage (backdropCache, bounds.toFloat());
}

void DjScene::paint (juce::Graphics& g)
{
    makePictures (glass::skinOf (*this));

    const auto t = viewTransform();
    const auto pixelScale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const auto bounds = paintBounds();

    if (! g.reduceClipRegion (bounds))
        return;

    paintBackdrop (g, t, pixelScale);

    // The overlays never leave the view, nor, in the light theme, the card.
    g.reduceClipRegion (drawingArea().getSmallestIntegerContainer());

    if (glass::isLight (*this))
        g.reduceClipRegion (cardShape (t));

    g.addTransform (t);
    drawDiscs (g, pixelsPerUnit (t) * pixelScale);
    drawBarProgress (g);
    drawPadGlow (g);
}

void DjScene::drawDiscs (juce::Graphics& g, float devicePixelsPerUnit)
{
    const auto a = (float) std::fmod (drawnAngle, juce::MathConstants<double>::twoPi);
    const auto& label = logo[0];

    for (const auto& disc : discs)
    {
        const auto frame = discFrame (disc.shape, a);
        const auto c = disc.shape.rx / desk::pixelsPerUnit;

        if (disc.platter && label.isValid())
        {
            const auto width = labelWidth * c;
            const auto height = width * (float) label.getHeight() / (float) label.getWidth();

            // The smallest copy of the logo that still has a pixel for every pixel it covers.
            auto level = (size_t) 0;

            while (level + 1 < logo.size() && logo[level + 1].isValid() && (float) logo[level + 1].getWidth() >= width * devicePixelsPerUnit)
                ++level;

            const auto& picture = logo[level];
            g.setOpacity (labelOpacity);
            g.drawImageTransformed (glass::monoImage (*this, picture),
                                    juce::AffineTransform::scale (width / (float) picture.getWidth())
                                        .translated (-width * 0.5f, -labelLift * c - height)
                                        .followedBy (frame));
        }

        g.setColour (glass::white.withAlpha (disc.platter ? platterRingAlpha : iconRingAlpha));
        g.fillPath (disc.platter ? platterRing : iconRing, frame);

        g.setColour (glass::white.withAlpha (markerAlpha));
        g.fillPath (disc.platter ? platterMarker : iconMarker, frame);
    }
}

void DjScene::drawBarProgress (juce::Graphics& g)
{
    const auto track = desk::barTrack;
    const auto u = juce::jmax (0.0f, barProgress * track.w);
    const auto accent = glass::monoColour (*this, juce::Colour (barAccents[(size_t) skinIndex (glass::skinOf (*this))]));
    const auto lighten = [] (juce::uint8 c) { return (juce::uint8) (255.0f - (255.0f - (float) c) * barLineLighten); };
    const auto line = juce::Colour (lighten (accent.getRed()), lighten (accent.getGreen()), lighten (accent.getBlue()), accent.getAlpha());

    g.setColour (juce::Colour (barTrackColour));
    fillRounded (g, { track.x, barLineY, track.w, barLineHeight }, barLineCorner);

    g.setColour (accent.withAlpha (barHaloAlpha));
    fillRounded (g, { track.x, track.y, u, track.h }, barHaloCorner);

    g.setColour (line);
    fillRounded (g, { track.x, barLineY, u, barLineHeight }, barLineCorner);

    g.setColour (glass::white);
    fillEllipse (g, { track.x + u - barDotSize * 0.5f, barDotY, barDotSize, barDotSize });
}

void DjScene::drawPadGlow (juce::Graphics& g)
{
    if (glow <= visibleGlow)
        return;

    const auto skin = (size_t) skinIndex (glass::skinOf (*this));
    const std::array<std::pair<sceneGeometry::Box, juce::uint32>, 2> pads { { { desk::leftPads, leftPadColours[skin] },
                                                                              { desk::rightPads, rightPadColours[skin] } } };

    for (const auto& [pad, colour] : pads)
    {
        const auto c = glass::monoColour (*this, juce::Colour (colour));
        const auto cx = pad.centreX(), cy = pad.centreY();

        g.setGradientFill ({ c.withAlpha (glow * glowHaloAlpha), cx, cy, c.withAlpha (0.0f), cx + 0.75f * pad.w, cy, true });
        fillEllipse (g, { pad.x - pad.w * 0.25f, pad.y - pad.h * 0.5f, pad.w * 1.5f, pad.h * 2.0f });

        g.setColour (glass::white.withAlpha (glow * glowFaceAlpha));
        fillRounded (g, { pad.x + 0.02f * pad.w, pad.y + 0.08f * pad.h, 0.96f * pad.w, 0.84f * pad.h }, glowFaceCorner);
    }
}

//==============================================================================
void DjScene::resized()
{
    backdropCache = {};
}

bool DjScene::hitTest (int x, int y)
{
    const auto point = juce::Point<int> (x, y).toFloat();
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
    if (e.mods.isPopupMenu() && ! e.mouseWasDraggedSinceMouseDown() && onRightClick != nullptr)
        onRightClick();
}

void DjScene::visibilityChanged()
{
    if (isVisible())
        startTimer (timerIntervalMs);
    else
        stopTimer();
}

void DjScene::timerCallback()
{
    const auto position = status.playSeconds.load();
    const auto moving = status.hostPlaying.load() || status.stopState.load() != (int) StopState::playing || status.reversing.load();

    angle += discMotion::turn (lastPosition, position, moving);

    if (std::isfinite (position))
        lastPosition = position;

    drawnAngle = discMotion::followAngle (drawnAngle, angle);

    const auto oldGlow = glow;
    glow = discMotion::followGlow (glow, status.level.load());

    const auto oldBar = barProgress;
    const auto bar = status.positionInBar.load();
    barProgress = std::isfinite (bar) ? juce::jlimit (0.0f, 1.0f, bar) : 0.0f;

    const auto oldZoom = zoom;
    zoom = discMotion::followZoom (zoom, zoomTarget);

    const auto turned = std::abs (drawnAngle - repaintedAngle) > invisibleTurn;
    const auto glowMoved = oldGlow != glow && juce::jmax (oldGlow, glow) > visibleGlow;
    repaintMoved (oldZoom, turned, glowMoved, oldBar != barProgress);
}

void DjScene::repaintMoved (float oldZoom, bool turned, bool glowMoved, bool barMoved)
{
    if (discMotion::isZooming (oldZoom, zoomTarget) || discMotion::isZooming (zoom, zoomTarget))
    {
        repaintedAngle = drawnAngle;
        repaint (paintBounds());
        return;
    }

    if (turned)
        repaintedAngle = drawnAngle;

    const auto regions = discMotion::movingRegions (viewTransform());
    const auto bounds = paintBounds();

    if (turned || glowMoved)
        repaint (regions[0].getIntersection (bounds));

    if (turned || barMoved)
        repaint (regions[1].getIntersection (bounds));
}
