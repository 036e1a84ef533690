#include "controls/StopCurve.h"
#include "editor/FrameInks.h"
#include "editor/SpeedMeter.h"
#include "look/AccentTable.h"
#include "look/Contrast.h"
#include "look/Palette.h"
#include "look/Skin.h"
#include "look/SleeveLook.h"
#include "look/SurfaceInks.h"
#include "look/Theme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One text (or control edge) and what lies behind it: a ground, or the two ends of a gradient.
struct Reading
{
    std::string role;
    juce::Colour ink, ground, otherGround;
    double needed;
};

std::string nameOf (const glass::LookChoice& c)
{
    static const char* views[] = { "disc", "car", "gear" };
    static const char* finishes[] = { "bronze", "black", "silver", "cream", "navy" };
    std::string name = c.skin == (int) Skin::nova ? "nova" : "normal";
    name += c.lightTheme ? " light" : " dark";
    name += c.mono ? " mono " : " colour ";
    name += views[c.view];

    if (c.view == (int) EditorView::gear)
        name += std::string (" ") + finishes[c.finish];

    return name;
}

// Every look the window can show: both skins, both themes, black and white or colour, the
// three views and, in the Gear view, the five finishes.
std::vector<glass::LookChoice> everyLook()
{
    std::vector<glass::LookChoice> looks;

    for (int skin = 0; skin < 2; ++skin)
        for (const auto light : { false, true })
            for (const auto mono : { false, true })
                for (int view = 0; view < 3; ++view)
                    for (int finish = 0; finish < (view == (int) EditorView::gear ? 5 : 1); ++finish)
                        looks.push_back ({ skin, light, mono, view, finish });

    return looks;
}

// An editor carrying a look's theme properties, with a button of each style inside it.
struct ThemedEditor
{
    explicit ThemedEditor (const glass::LookChoice& choice)
    {
        glass::storeTheme (editor, choice);
        editor.getProperties().set (glass::themeKey::gear, choice.view == (int) EditorView::gear);

        for (auto* b : { &segment, &tab, &plain, &primary })
            editor.addChildComponent (*b);

        segment.getProperties().set (sleeve::styleKey::sleeveStyle, "segment");
        tab.getProperties().set (sleeve::styleKey::sleeveStyle, "nav");
        primary.getProperties().set (sleeve::styleKey::primary, true);
    }

    juce::Component editor;
    juce::TextButton segment, tab, plain, primary;
};

// The ground under an unlit button: the frame's ground with the button's faint fill over it,
// or on the Gear panel the machined key's body.
std::pair<juce::Colour, juce::Colour> unlitGround (const juce::Component& editor, float fillAlpha, bool hovered,
                                                   bool accentFill = false)
{
    if (glass::isGear (editor))
    {
        const auto top = juce::Colour (palette::panelKeyTop);
        return { hovered ? top.brighter (0.18f) : top, juce::Colour (palette::panelKeyBottom) };
    }

    const auto plainInk = glass::isLight (editor) ? juce::Colour (palette::lightThemeInk) : glass::white;
    const auto ink = accentFill ? glass::accentOf (editor) : plainInk;
    const auto ground = contrast::over (ink.withAlpha (fillAlpha), frameInk::ground (editor));
    return { ground, ground };
}

std::vector<Reading> readingsOf (ThemedEditor& themed)
{
    using contrast::bodyText;
    using contrast::controlEdge;
    const auto& editor = themed.editor;
    const auto ground = frameInk::ground (editor);
    std::vector<Reading> readings;

    // Segments and tabs: lit, at rest and hovered.
    for (auto* button : { &themed.segment, &themed.tab })
    {
        const auto name = std::string (button == &themed.tab ? "tab" : "segment");
        button->setToggleState (true, juce::dontSendNotification);
        const auto lit = contrast::litFill (glass::accentOf (*button), glass::accent2Of (*button));
        readings.push_back ({ name + " lit", sleeve::SleeveLook::buttonTextColour (*button, false), lit.from, lit.to, bodyText });
        readings.push_back ({ name + " lit, hovered", sleeve::SleeveLook::buttonTextColour (*button, true), lit.from, lit.to, bodyText });

        button->setToggleState (false, juce::dontSendNotification);
        const auto rest = unlitGround (editor, glass::isLight (editor) ? 0.06f : 0.045f, false);
        const auto hover = unlitGround (editor, 0.1f, true);
        readings.push_back ({ name + " at rest", sleeve::SleeveLook::buttonTextColour (*button, false), rest.first, rest.second, bodyText });
        readings.push_back ({ name + " hovered", sleeve::SleeveLook::buttonTextColour (*button, true), hover.first, hover.second, bodyText });
    }

    for (auto* button : { &themed.plain, &themed.primary })
    {
        const auto name = std::string (button == &themed.primary ? "primary button" : "button");
        const auto accentFill = button == &themed.primary;
        const auto rest = unlitGround (editor, 0.04f, false, accentFill);
        const auto hover = unlitGround (editor, 0.13f, true, accentFill);
        readings.push_back ({ name + " at rest", sleeve::SleeveLook::buttonTextColour (*button, false), rest.first, rest.second, bodyText });
        readings.push_back ({ name + " hovered", sleeve::SleeveLook::buttonTextColour (*button, true), hover.first, hover.second, bodyText });
    }

    // The frame's own lettering.
    readings.push_back ({ "title", frameInk::title (editor), ground, ground, bodyText });
    readings.push_back ({ "text", frameInk::text (editor), ground, ground, bodyText });
    readings.push_back ({ "grey lettering", frameInk::grey (editor), ground, ground, bodyText });
    readings.push_back ({ "page caption", frameInk::pageCaption (editor), ground, ground, bodyText });
    readings.push_back ({ "caption in the accent", frameInk::captionAccent (editor), ground, ground, bodyText });

    // The drawing surfaces: their labels on their ground and, beside the panes, on the page.
    const auto& surface = surfaceInk::of (editor);
    readings.push_back ({ "surface label", surface.dimText, surface.ground, surface.ground, bodyText });
    readings.push_back ({ "surface line", surface.brightText, surface.ground, surface.ground, bodyText });
    readings.push_back ({ "ruler and axis label beside the pane", surface.pageText, ground, ground, bodyText });
    readings.push_back ({ "surface edge", surface.border, ground, ground, controlEdge });

    // The Car view's controls on their plate of the window's ground, over the darkest and the
    // brightest the road picture gets.
    const auto light = glass::isLight (editor);
    const auto plate = juce::Colour (light ? palette::lightBackground : palette::darkBackground).withAlpha (0.86f);
    const auto carText = juce::Colour (light ? palette::lightThemeText : palette::darkThemeText);
    readings.push_back ({ "car control", carText, contrast::over (plate, glass::black), contrast::over (plate, glass::white), bodyText });

    // The stop curve: its axis and phase captions, and the curve's line in both accents.
    readings.push_back ({ "stop curve axis", StopCurve::axisInk (editor), ground, ground, bodyText });
    readings.push_back ({ "stop curve caption", StopCurve::captionInk (editor), ground, ground, bodyText });
    const auto line = StopCurve::lineInks (editor);
    readings.push_back ({ "stop curve line, start", line.from, ground, ground, controlEdge });
    readings.push_back ({ "stop curve line, end", line.to, ground, ground, controlEdge });

    // The speed meter over the Disc and Car views: its track and the arc of the speed along it
    // in both accents, its ticks, "BACK" and "1X", and the readout.
    if (! glass::isGear (editor))
    {
        readings.push_back ({ "speed meter track", SpeedMeter::trackInk (editor), ground, ground, controlEdge });
        const auto arc = SpeedMeter::arcInks (editor);
        readings.push_back ({ "speed meter arc, start", arc.from, ground, ground, controlEdge });
        readings.push_back ({ "speed meter arc, end", arc.to, ground, ground, controlEdge });
        readings.push_back ({ "speed meter tick", SpeedMeter::tickInk (editor, true), ground, ground, controlEdge });
        readings.push_back ({ "speed meter small tick", SpeedMeter::tickInk (editor, false), ground, ground, controlEdge });
        readings.push_back ({ "speed meter end marks", frameInk::grey (editor), ground, ground, bodyText });
        readings.push_back ({ "speed meter readout", frameInk::text (editor), ground, ground, bodyText });
    }

    // The status under the controls, in every view, the Gear panel's too: the title (large
    // lettering) at both ends of its gradient, and the detail under it.
    const auto status = frameInk::statusTitle (editor);
    readings.push_back ({ "status title", status.from, ground, ground, contrast::largeText });
    readings.push_back ({ "status title, end", status.to, ground, ground, contrast::largeText });
    readings.push_back ({ "status detail", frameInk::statusDetail (editor), ground, ground, bodyText });

    // A readout whose setting is not in use ("1/2 beat" with Spin-up off): dimmer than the
    // others, and still read as large text is.
    const auto dimmed = frameInk::title (editor).withMultipliedAlpha (frameInk::dimmedAlpha (editor));
    readings.push_back ({ "readout not in use", dimmed, ground, ground, contrast::largeText });

    // A stop cue's label on its block.
    const auto stopBlock = contrast::litFill (glass::accentOf (editor), glass::accentOf (editor));
    readings.push_back ({ "stop cue label", stopBlock.ink, stopBlock.from, stopBlock.from, bodyText });

    return readings;
}
} // namespace

//==============================================================================
TEST (Contrast, RatiosOfKnownPairs)
{
    EXPECT_NEAR (contrast::ratio (glass::black, glass::white), 21.0, 1.0e-6);
    EXPECT_NEAR (contrast::ratio (glass::white, glass::white), 1.0, 1.0e-6);
    EXPECT_NEAR (contrast::ratio (juce::Colour (0xff777777), glass::white), 4.48, 0.01);

    // A translucent ink reads as what it becomes on its ground.
    EXPECT_NEAR (contrast::ratio (glass::black.withAlpha (0.0f), glass::white), 1.0, 0.01);
}

TEST (Contrast, AwayFromReachesTheRatioAndKeepsWhatAlreadyReads)
{
    const juce::Colour mid { 0xff8a6a4a };

    for (const auto other : { glass::white, glass::black, juce::Colour (0xfff2efea) })
    {
        const auto moved = contrast::awayFrom (mid, other);
        EXPECT_GE (contrast::ratio (moved, other), contrast::bodyText);
    }

    const juce::Colour deep { 0xff2a1a10 };
    EXPECT_EQ (contrast::awayFrom (deep, glass::white), deep);
}

TEST (Contrast, EveryTextReadsInEveryLook)
{
    for (const auto& choice : everyLook())
    {
        ThemedEditor themed (choice);

        for (const auto& r : readingsOf (themed))
        {
            const auto worst = std::min (contrast::ratio (r.ink, r.ground), contrast::ratio (r.ink, r.otherGround));
            EXPECT_GE (worst, r.needed) << nameOf (choice) << ": " << r.role << " " << r.ink.toDisplayString (true)
                                        << " on " << r.ground.toDisplayString (true);
        }
    }
}

TEST (Contrast, LitRoundButtonOutshinesAnUnlitOne)
{
    // In black and white the lit disc lights in the pale greys on both themes.
    const auto lit = contrast::litFill (juce::Colour (palette::monoAccentOnDark), juce::Colour (palette::monoAccent2OnDark));
    EXPECT_GT (contrast::luminance (lit.to), 0.3);
    EXPECT_GE (contrast::ratio (lit.ink, lit.from), contrast::bodyText);
    EXPECT_GE (contrast::ratio (lit.ink, lit.to), contrast::largeText);
}
