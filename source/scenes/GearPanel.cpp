/*
 * Paints a still backdrop from a cache and puts needles and lamps on top, driven by a timer. On a
 * tick, engine values go through GearPanelState, which moves the needles and lamps and reports
 * what changed, and only those rectangles are repainted. Setters that change the look or the
 * places drop the backdrop, and the next paint rebuilds it together with the lamp glows. Paint
 * also compares display scale and look with those of the cached picture, so changes that no setter
 * announces are caught there.
 */
#include "scenes/GearPanel.h"

#include "assets/SkinResources.h"
#include "engine/EngineStatus.h"
#include "look/Theme.h"

namespace
{
    constexpr const char* talkHook = "MORVANE_TEST_TALK";
    constexpr int novaSkin = 1;

    // In the order of GearPanelState::Lamp, since the same index picks the picture, the brightness
    // and the position.
    constexpr std::array<const char*, GearPanelState::lampCount> lampColours { "green", "amber", "red", "blue" };

    // A lamp's glow: its colour at 35 % in the middle, fading out 1.3 lamp sides away.
    constexpr float glowAlpha = 0.35f;
    // Must equal the reach in gearMeters::lampGlowBounds, which gives the rectangle these glow
    // pictures are stretched into.
    constexpr float glowReach = 1.3f;
    // A lamp going out halves its brightness each tick and only creeps towards zero. After six
    // ticks it is at about 0.016, below this limit, and its lit picture and glow are skipped.
    constexpr float unlit = 0.02f;

    // Anti-aliased edges reach a pixel past the shapes.
    constexpr float edgeAllowance = 1.0f;

    // Lamp 0 when lit gives "gear_lamp_green_on_png".
    juce::String lampStem (int lamp, bool on)
    {
        return juce::String ("gear_lamp_") + lampColours[(size_t) lamp] + (on ? "_on_png" : "_off_png");
    }
}

// Overlapping rectangles count twice, as the areas are simply added.
int GearPanel::Repainted::totalArea() const noexcept
{
    auto total = 0;

    for (int i = 0; i < count; ++i)
        total += areas[(size_t) i].getWidth() * areas[(size_t) i].getHeight();

    return total;
}

//==============================================================================
GearPanel::GearPanel (const EngineStatus& engineStatus)
    : status (engineStatus)
{
    // An opaque component must cover its whole bounds, which the backdrop does by being rendered
    // for the local bounds.
    setOpaque (true);
    setInterceptsMouseClicks (false, false);

    pictures.logo = skinResources::loadImage ("kb_logo_png");
    loadPictures (0);

    // Any text in the variable turns the hook on, even "0"; only an unset or empty one leaves it
    // off.
    state.talk = juce::SystemStats::getEnvironmentVariable (talkHook, {}).isNotEmpty();
}

GearPanel::~GearPanel()
{
    // The Timer base is destroyed after this class's members, so ticks are stopped here while the
    // members still exist.
    stopTimer();
}

void GearPanel::loadPictures (int skin)
{
    pictures.wood = glass::loadSkinImage (skin, "gear_wood_jpg");
    pictures.face = glass::loadSkinImage (skin, "gear_panel_jpg");
    pictures.screw = glass::loadSkinImage (skin, "gear_screw_png");
    pictures.meter = glass::loadSkinImage (skin, "gear_meter_png");
    meterCap = glass::loadSkinImage (skin, "gear_meter_cap_png");

    for (int k = 0; k < GearPanelState::lampCount; ++k)
    {
        lampsOn[(size_t) k] = glass::loadSkinImage (skin, lampStem (k, true));
        lampsOff[(size_t) k] = glass::loadSkinImage (skin, lampStem (k, false));
    }

    loadedSkin = skin;
}

void GearPanel::finishPictures()
{
    // Set even if finishing yields no picture: the tile then comes from the plain face, and no new
    // attempt is made until the skin or finish changes.
    picturesFinished = true;
    pictures.finishedFace = gearBackdrop::finishFace (pictures.face, finish);
    pictures.faceTile = gearBackdrop::faceTile (pictures.finishedFace.isValid() ? pictures.finishedFace : pictures.face, finish);
}

void GearPanel::setSkin (int skin)
{
    skin = skin == novaSkin ? novaSkin : 0;

    // Testing the face as well lets a later call try again when this skin's pictures failed to
    // load.
    if (skin == loadedSkin && pictures.face.isValid())
        return;

    loadPictures (skin);
    // The finished face was made from the old skin's picture, so it has to be made again before
    // the next backdrop.
    picturesFinished = false;
    dropBackdrop();
}

void GearPanel::setFinish (int newFinish)
{
    newFinish = juce::jlimit (0, gearBackdrop::finishCount - 1, newFinish);

    // The editor hands the finish over on every change of look; theme and black and white are
    // checked when painting, so only a new finish costs a new picture.
    if (newFinish == finish)
        return;

    finish = newFinish;
    picturesFinished = false;
    dropBackdrop();
}

void GearPanel::setAreas (const GearPanelAreas& newAreas)
{
    if (newAreas == areas)
        return;

    areas = newAreas;
    // The meters must be placed before the next paint, because backdrop, glows, needles and lamps
    // all read them.
    meters = gearMeters::layout (areas.viewArea.toFloat());
    dropBackdrop();
}

void GearPanel::dropBackdrop()
{
    // An empty image is the sign for paint to render again, so several changes in a row cost one
    // rendering.
    backdrop = {};
    repaint();
}

//==============================================================================
GearLook GearPanel::currentLook() const
{
    return { loadedSkin, finish, glass::isLight (*this), glass::isMono (*this) };
}

float GearPanel::displayScale() const
{
    // Never below 1, so a shrunken panel still gets pictures at full resolution.
    return juce::jmax (1.0f, juce::Component::getApproximateScaleFactorForComponent (this));
}

void GearPanel::renderBackdrop (float scale, const GearLook& look)
{
    backdrop = gearBackdrop::render (getLocalBounds(), scale, areas, meters, look, pictures);
    backdropLook = look;
    backdropScale = scale;
    ++backdropRenders;
    // The glows depend on the same scale and look as the backdrop, and on the lamp size that
    // setAreas may change, so they are renewed with it.
    renderGlows (scale, look);
}

void GearPanel::renderGlows (float scale, const GearLook& look)
{
    const auto lamp = gearMeters::lampSize (meters.lamps);
    const auto reach = glowReach * lamp;
    // A lamp side of 20 at display scale 2 reaches 26 units, which makes a picture of 104 pixels
    // with the fade ending 52 from its centre. At least one pixel is kept, as an image needs a
    // size.
    const auto pixels = juce::jmax (1, juce::roundToInt (2.0f * reach * scale));

    for (int k = 0; k < GearPanelState::lampCount; ++k)
    {
        auto colour = gearBackdrop::lampGlow (k);

        if (look.mono)
            colour = glass::monoColour (*this, colour);

        juce::Image glow (juce::Image::ARGB, pixels, pixels, true);
        juce::Graphics g (glow);
        const auto centre = (float) pixels / 2.0f;
        g.setGradientFill ({ colour.withAlpha (glowAlpha), centre, centre, colour.withAlpha (0.0f), centre + reach * scale, centre, true });
        g.fillEllipse (0.0f, 0.0f, (float) pixels, (float) pixels);
        lampGlows[(size_t) k] = glow;
    }
}

void GearPanel::paint (juce::Graphics& g)
{
    showing.update();
    const auto scale = displayScale();
    const auto look = currentLook();

    // The face is recoloured when it is first needed, so a panel that is never shown costs nothing.
    if (! picturesFinished)
        finishPictures();

    // This has to follow finishPictures, since the rendering uses the finished face and tile.
    if (backdrop.isNull() || scale != backdropScale || ! (look == backdropLook))
        renderBackdrop (scale, look);

    // The backdrop is held in display pixels; dividing by the scale brings it back to component
    // units.
    g.drawImageTransformed (backdrop, juce::AffineTransform::scale (1.0f / scale));

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    const auto cap = glass::monoImage (*this, meterCap);
    needles.draw (g, meters.speed, state.speedNeedle, cap);
    needles.draw (g, meters.level, state.levelNeedle, cap);
    paintLamps (g);
}

void GearPanel::paintLamps (juce::Graphics& g)
{
    const auto column = meters.lamps;

    if (column.getWidth() < 1.0f || column.getHeight() < 1.0f)
        return;

    const auto side = gearMeters::lampSize (column);

    // Each lamp is layered as glow, unlit picture, then lit picture faded in by its brightness. A
    // glow reaches past its own quarter, so a lower lamp's glow can fall on the lamp above it.
    for (int k = 0; k < GearPanelState::lampCount; ++k)
    {
        const auto brightness = state.lamps[(size_t) k];
        const auto square = juce::Rectangle<float> (side, side).withCentre (gearMeters::lampCentre (column, k));

        if (brightness > unlit && lampGlows[(size_t) k].isValid())
        {
            g.setOpacity (juce::jmin (1.0f, brightness));
            g.drawImage (lampGlows[(size_t) k], gearMeters::lampGlowBounds (column, k));
        }

        // Images take the current opacity, so without this the glow's brightness would also fade
        // the unlit picture.
        g.setOpacity (1.0f);

        if (const auto off = glass::monoImage (*this, lampsOff[(size_t) k]); off.isValid())
            g.drawImage (off, square);

        if (brightness > unlit)
        {
            g.setOpacity (juce::jmin (1.0f, brightness));

            if (const auto on = glass::monoImage (*this, lampsOn[(size_t) k]); on.isValid())
                g.drawImage (on, square);

            g.setOpacity (1.0f);
        }
    }
}

void GearPanel::resized()
{
    dropBackdrop();
}

//==============================================================================
void GearPanel::timerCallback()
{
    // While this reports false the needles and lamps stand still and no engine values are read.
    if (! showing.update())
        return;

    tick();
}

juce::Rectangle<int> GearPanel::meterRepaintArea (juce::Rectangle<float> meter) const noexcept
{
    // Rounded outwards, so pixels that are only partly covered are repainted too.
    return meter.expanded (edgeAllowance).getSmallestIntegerContainer();
}

juce::Rectangle<int> GearPanel::lampRepaintArea() const noexcept
{
    const auto column = meters.lamps;
    // The lamps share one x and one size, so the union of the first and last glow also covers the
    // two between. One moving lamp therefore repaints the whole column.
    return gearMeters::lampGlowBounds (column, 0).getUnion (gearMeters::lampGlowBounds (column, GearPanelState::lampCount - 1))
               .expanded (edgeAllowance).getSmallestIntegerContainer();
}

GearPanel::Repainted GearPanel::tick()
{
    // Each value is loaded on its own, so a reading may mix two engine updates; a later tick evens
    // that out.
    GearStatusReading reading;
    reading.speed = status.speed.load();
    reading.stopState = (StopState) status.stopState.load();
    reading.reversing = status.reversing.load();
    reading.level = status.level.load();

    const auto moved = state.tick (reading);

    Repainted repainted;
    const auto add = [this, &repainted] (bool didMove, juce::Rectangle<int> area)
    {
        // Clipped first, so totalArea counts only what lies inside the panel, and a part that
        // moved outside it is not listed.
        area = area.getIntersection (getLocalBounds());

        if (! didMove || area.isEmpty())
            return;

        repaint (area);
        // The array has room for exactly the three calls below; another moving part needs a larger
        // one.
        repainted.areas[(size_t) repainted.count++] = area;
    };

    add (moved.speedNeedle, meterRepaintArea (meters.speed));
    add (moved.levelNeedle, meterRepaintArea (meters.level));
    add (moved.lamps, lampRepaintArea());
    return repainted;
}
