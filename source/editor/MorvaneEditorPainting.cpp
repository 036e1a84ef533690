/*
 * Paints the editor's own surface below and above its child components. renderFramePictures()
 * makes an opaque background, drawn by paint() under the children, and a transparent caption
 * picture, drawn by paintOverChildren() on top of them. While captions are painted, their boxes
 * are collected in letteringAreas, which later limits what is blended. framePictureScale remembers
 * the scale both pictures were made for: renderFrame() remakes them after a layout, and paint()
 * does so when the actual scale turns out different.
 */
#include "editor/MorvaneEditor.h"

#include "editor/FrameInks.h"
#include "editor/SpeedMeter.h"
#include "look/Palette.h"
#include "look/Theme.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The frame's painting: everything fixed is drawn once per layout into two pictures at the
// display's resolution; only the status lines and the speed meter are drawn live.

namespace
{
    // Kerning is a share of the font's height: at height 15, 0.24 adds 3.6 after each letter.
    constexpr float titleKerning = 0.24f;
    constexpr float statusTitleKerning = 0.03f;
    constexpr float titleDotSize = 5.5f;

    // Glyphs may reach a little past their text box; the blended area allows for it.
    constexpr int letteringOvershoot = 3;

    // Page captions: 10 high at scale 1, never below 7.5 when they are shrunk to fit their slot.
    constexpr float captionHeight = 10.0f;
    constexpr float smallestCaption = 7.5f;
    constexpr float captionGap = 16.0f;          // between neighbouring captions of a row
    constexpr float sectionCaptionLeast = 240.0f;

    // Shrinks a caption in proportion to its excess width: text 120 wide at height 10 in a room of
    // 108 comes out at 9. Once smallestCaption is reached the text may stay wider than its room.
    float fittedHeight (const juce::String& text, float height, float room)
    {
        const auto width = glass::labelFont (height).getStringWidthFloat (text);
        return width > room && width > 0.0f ? juce::jmax (smallestCaption, height * room / width) : height;
    }
}

void MorvaneEditor::paint (juce::Graphics& g)
{
    showing.update();

    // Before the first renderFrame() there is no picture to draw.
    if (backgroundImage.isNull())
    {
        g.fillAll (juce::Colour (palette::darkBackground));
        return;
    }

    // A host may change the window's scale with a transform, which lays nothing out again: the
    // pictures are made again here whenever they no longer match the scale they are drawn at.
    const auto drawnAt = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());

    // The tolerance keeps rounding in the scale from remaking the pictures on every paint.
    // renderFrame() would not do here: it uses an estimated scale and asks for another repaint
    // from inside this one.
    if (std::abs (drawnAt - framePictureScale) > 0.001f)
        renderFramePictures (drawnAt);

    // The Disc view covers its area with a picture of its own: the frame under it would be
    // copied to the screen only to be covered again.
    if (djScene.isVisible())
        g.excludeClipRegion (djScene.coveredBounds());

    // The picture is in physical pixels and the bounds in logical ones: at scale 1.5 an editor 800
    // wide has a picture of 1200, which lands pixel for pixel.
    g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void MorvaneEditor::paintOverChildren (juce::Graphics& g)
{
    // The caption picture is transparent but for its lettering, so only those boxes are blended.
    if (captionImage.isValid())
    {
        // Takes the lettering clip off again at the end of the block; otherwise the status lines
        // and meter below would be cut to the caption boxes.
        const juce::Graphics::ScopedSaveState saved (g);

        // False means that no lettering lies in the part being redrawn, so the blend is skipped.
        if (g.reduceClipRegion (letteringAreas))
            g.drawImage (captionImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    paintStatus (g);

    if (view != EditorView::gear)
        SpeedMeter::place (layout.meterArea, layout.uiScale, smoothedSpeed).paint (g, *this);

    paintFocusRing (g);
}

void MorvaneEditor::renderFrame()
{
    // No Graphics exists at layout time, so the scale is an estimate; paint() compares it with the
    // real one and corrects it.
    renderFramePictures (juce::jmax (1.0f, juce::Component::getApproximateScaleFactorForComponent (this)));
    repaint();
}

void MorvaneEditor::renderFramePictures (float k)
{
    framePictureScale = k;
    const auto pixelWidth = juce::jmax (1, juce::roundToInt ((float) getWidth() * k));
    const auto pixelHeight = juce::jmax (1, juce::roundToInt ((float) getHeight() * k));

    // Left uncleared because the next statement fills every pixel.
    backgroundImage = juce::Image (juce::Image::RGB, pixelWidth, pixelHeight, false);
    backgroundImage.clear (backgroundImage.getBounds(),
                           juce::Colour (glass::isLight (*this) ? palette::lightBackground : palette::darkBackground));

    // This one must start out cleared: whatever is not lettering has to stay transparent over the
    // controls.
    captionImage = juce::Image (juce::Image::ARGB, pixelWidth, pixelHeight, true);
    // The captions are about to add their boxes again; those of the old layout would only widen
    // the blended area.
    letteringAreas.clear();
    {
        juce::Graphics g (captionImage);
        // Lets the caption methods work in the editor's logical coordinates, so the boxes they
        // record can be used unchanged as a clip in paintOverChildren().
        g.addTransform (juce::AffineTransform::scale (k));
        paintCaptions (g);
        paintPageCaptions (g);
    }
}

void MorvaneEditor::paintCaptions (juce::Graphics& g)
{
    const auto& bar = layout.topBarArea;
    const auto s = [this] (float n) { return layout.scaled (n); };
    const auto u = layout.uiScale;
    const auto gearShows = view == EditorView::gear;
    const auto titleInk = frameInk::title (*this);
    const auto accent = glass::accentOf (*this);
    const auto accent2 = glass::accent2Of (*this);

    // The name, and a dot in the accent gradient right after it, at the top bar's scale.
    const auto k = layout.frameScale;
    const auto titleFont = glass::boldFont (15.0f * k).withExtraKerningFactor (titleKerning);
    g.setFont (titleFont);
    g.setColour (titleInk);
    drawLettering (g, "MORVANE", juce::Rectangle<float> ((float) bar.getX(), (float) bar.getY() + k, 240.0f * k, 18.0f * k),
                   juce::Justification::centredLeft);

    // Placed by the measured width of the name, so it must use the same font as the lettering
    // above.
    const auto dot = juce::Rectangle<float> (titleFont.getStringWidthFloat ("MORVANE") + (float) bar.getX() + 3.0f * k,
                                             (float) bar.getY() + 3.0f * k, titleDotSize * k, titleDotSize * k);
    g.setGradientFill (juce::ColourGradient (accent, dot.getTopLeft(), accent2, dot.getBottomRight(), false));
    fillLetteringDot (g, dot);

    g.setFont (glass::labelFont (9.5f * u));
    g.setColour (frameInk::grey (*this));
    drawLettering (g, "NOW", juce::Rectangle<int> (layout.statusArea.getX(), layout.statusArea.getY() + 2, 100, s (12)).toFloat(),
                   juce::Justification::centredLeft);

    const auto captionInk = frameInk::captionAccent (*this);

    if (! gearShows)
    {
        g.setFont (glass::labelFont (10.0f * u));
        g.setColour (captionInk);
        const auto& meter = layout.meterArea;
        drawLettering (g, "SPEED", juce::Rectangle<int> (meter.getX(), meter.getY() + 2, meter.getWidth(), s (12)).toFloat(),
                       juce::Justification::centred);
    }

    // The captions under STOP and REVERSE, wider than the buttons so that they never cut.
    g.setFont (glass::labelFont (10.0f * u));
    g.setColour (gearShows ? glass::monoColour (*this, titleInk) : captionInk);

    for (const auto& [text, button] : { std::pair { "STOP", layout.stopButton }, std::pair { "REVERSE", layout.reverseButton } })
    {
        // withCentre() sets both directions, so withY() has to follow it to move the box under the
        // button. A button 60 wide gets a box of 128, reaching 34 past each side.
        const auto box = juce::Rectangle<int> (button.getWidth() + 68, s (12))
                             .withCentre (button.getCentre())
                             .withY (button.getBottom() + s (2));
        drawLettering (g, text, box.toFloat(), juce::Justification::centred);
    }
}

void MorvaneEditor::paintPageCaptions (juce::Graphics& g)
{
    const auto& p = pageLayout;
    g.setColour (frameInk::pageCaption (*this));
    paintPatternCueCaptions (g);

    if (page == EditorPage::sound)
    {
        const auto machine = view == EditorView::gear
                               ? p.machineKnob
                               : p.machineButtons[0].getUnion (p.machineButtons[1]).getUnion (p.machineButtons[2]);
        // captionRoom() takes entries next to each other as neighbours, so the machine is listed
        // between pitch and drive, although drive is number 1 in soundKnobs. The captions below
        // must follow the same order.
        const std::vector<juce::Rectangle<int>> controls { p.soundKnobs[0], machine, p.soundKnobs[1], p.soundKnobs[2] };
        drawKnobCaptions (g, { "PITCH", "MACHINE", "DRIVE", "SCRATCH VOLUME" }, controls, captionRoom (controls), true);
        return;
    }

    if (page != EditorPage::deck)
        return;

    const juce::StringArray dialNames { "SLOW-DOWN", "SHAPE", "STAY STOPPED", "SPIN-UP" };
    std::vector<juce::Rectangle<int>> controls (p.dials.begin(), p.dials.end());
    std::vector<int> widths (4, p.dialSlotWidth);

    if (view == EditorView::gear)
    {
        auto names = dialNames;
        names.addArray ({ "STARTS ON", "COMES BACK", "PATTERN" });
        // Names, controls and widths grow together from four entries to seven; drawKnobCaptions()
        // matches them by index.
        controls.insert (controls.end(), p.selectors.begin(), p.selectors.end());
        widths.insert (widths.end(), 3, p.selectorSlotWidth);
        drawKnobCaptions (g, names, controls, widths, true);
        return;
    }

    drawKnobCaptions (g, dialNames, controls, widths, true);
    drawSectionCaption (g, "THE STOP", p.stopCurve);
    drawSectionCaption (g, "STOP & REVERSE ON", p.quantizeButtons[0]);
    drawSectionCaption (g, "AFTER A STOP", p.startButtons[0]);
}

// The loop runs over controls and indexes texts and slotWidths with the same number, so neither
// may be shorter. With fitCommonHeight, slotWidths must not be empty, because its smallest entry
// is read.
void MorvaneEditor::drawKnobCaptions (juce::Graphics& g, const juce::StringArray& texts,
                                      const std::vector<juce::Rectangle<int>>& controls, const std::vector<int>& slotWidths,
                                      bool fitCommonHeight)
{
    const auto s = [this] (float n) { return layout.scaled (n); };
    auto common = captionHeight * layout.uiScale;

    // The page's captions share one height, lowered until the widest fits its slot.
    if (fitCommonHeight)
    {
        const auto narrowest = (float) *std::min_element (slotWidths.begin(), slotWidths.end()) + 2.0f;
        auto widest = 0.0f;

        for (const auto& text : texts)
            widest = juce::jmax (widest, glass::labelFont (common).getStringWidthFloat (text));

        // With a narrowest slot of 70, so 72 with the allowance, and a widest caption of 90 at
        // height 10, all captions drop to height 8.
        if (widest > narrowest && widest > 0.0f)
            common = juce::jmax (smallestCaption, common * narrowest / widest);
    }

    // A row's captions stand on one line, over the highest of the controls beside each other
    // in it, however their heights differ.
    const auto rowTopOf = [&controls] (const juce::Rectangle<int>& control)
    {
        auto top = control.getY();

        // Two controls share a row when their vertical spans overlap. One from 100 to 160 and one
        // from 120 to 150 both get top 100; a control starting exactly at 160 belongs to another
        // row.
        for (const auto& other : controls)
            if (other.getY() < control.getBottom() && control.getY() < other.getBottom())
                top = juce::jmin (top, other.getY());

        return top;
    };

    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto& control = controls[i];
        const auto rowTop = rowTopOf (control);
        const auto slot = slotWidths[i];
        // The box reaches past the slot on both sides, while the text is fitted to the slot alone.
        // The spare width keeps a caption whole when it is already at its smallest height.
        const auto box = juce::Rectangle<int> (control.getCentreX() - slot / 2 - s (34), rowTop - s (17),
                                               slot + 2 * s (34), s (12));
        g.setFont (glass::labelFont (fittedHeight (texts[(int) i], common, (float) slot + 2.0f)));
        drawLettering (g, texts[(int) i], box.toFloat(), juce::Justification::centred);
    }
}

std::vector<int> MorvaneEditor::captionRoom (const std::vector<juce::Rectangle<int>>& controls) const
{
    // Each caption may take the room to its neighbours' centres, less a gap, and at least its
    // own control's width.
    std::vector<int> room;

    for (size_t i = 0; i < controls.size(); ++i)
    {
        auto width = controls[i].getWidth();
        auto nearest = std::numeric_limits<int>::max();

        // For the first control i - 1 wraps round to the largest size_t, and the size check drops
        // it just as it drops i + 1 after the last.
        for (const auto j : { i - 1, i + 1 })
            if (j < controls.size())
                nearest = juce::jmin (nearest, std::abs (controls[j].getCentreX() - controls[i].getCentreX()));

        // A lone control has no neighbour and keeps its own width. With centres at 100, 180 and
        // 300 and a scaled gap of 16, the middle caption gets 80 - 16 = 64, or its control's width
        // if that is larger.
        if (nearest != std::numeric_limits<int>::max())
            width = juce::jmax (width, nearest - layout.scaled (captionGap));

        room.push_back (width);
    }

    return room;
}

void MorvaneEditor::drawSectionCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> control)
{
    const auto s = [this] (float n) { return layout.scaled (n); };
    // The caption starts at the control's left edge and gets at least sectionCaptionLeast of
    // width, so a narrow button does not cut it.
    const auto box = juce::Rectangle<float> ((float) control.getX(), (float) (control.getY() - s (17)),
                                             juce::jmax ((float) control.getWidth(), sectionCaptionLeast), (float) s (12));
    g.setFont (glass::labelFont (captionHeight * layout.uiScale));
    drawLettering (g, text, box, juce::Justification::centredLeft);
}

// Lettering for the caption picture has to go through here: paintOverChildren() draws only inside
// letteringAreas, so text drawn directly would be missing on screen.
void MorvaneEditor::drawLettering (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box,
                                   juce::Justification justification)
{
    g.drawText (text, box, justification, false);
    letteringAreas.add (box.getSmallestIntegerContainer().expanded (letteringOvershoot));
}

void MorvaneEditor::fillLetteringDot (juce::Graphics& g, juce::Rectangle<float> dot)
{
    g.fillEllipse (dot);
    letteringAreas.add (dot.getSmallestIntegerContainer().expanded (1));
}

void MorvaneEditor::paintStatus (juce::Graphics& g)
{
    const auto& area = layout.statusArea;
    const auto s = [this] (float n) { return layout.scaled (n); };
    const auto u = layout.uiScale;

    if (statusTitle.isNotEmpty())
    {
        const auto title = statusTitle.toUpperCase();
        const auto font = glass::boldFont (25.0f * u).withExtraKerningFactor (statusTitleKerning);
        const auto [from, to] = frameInk::statusTitle (*this);
        // The gradient spans the text as drawn: a title 400 wide in an area of 300 uses 300, and
        // one 40 wide uses 60, so the colours do not crowd together in a very short word.
        const auto span = juce::jmax (juce::jmin (font.getStringWidthFloat (title), (float) area.getWidth()), 60.0f);
        const auto left = (float) area.getX();

        g.setFont (font);
        g.setGradientFill (juce::ColourGradient (from, left, 0.0f, to, left + span, 0.0f, false));
        g.drawText (title, juce::Rectangle<int> (area.getX(), area.getY() + s (16), area.getWidth(), s (30)),
                    juce::Justification::centredLeft, true);
    }

    if (statusDetail.isNotEmpty())
    {
        g.setFont (juce::Font (13.5f * u));
        g.setColour (frameInk::statusDetail (*this));
        // Where scaled() leaves its numbers unchanged, the rows below the area's top are NOW from
        // 2 to 14, the title from 16 to 46 and this line from 47 to 65, so a larger title would
        // run into it.
        g.drawText (statusDetail, juce::Rectangle<int> (area.getX(), area.getY() + s (47), area.getWidth(), s (18)),
                    juce::Justification::centredLeft, true);
    }
}
