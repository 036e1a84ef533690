#include "editor/FrameInks.h"
#include "editor/MorvaneEditor.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

#include "EditorFixture.h"

#include "Pixels.h"

#include <gtest/gtest.h>

namespace
{
    Cue cue (CueKind kind, double start, double length, int pattern = 1)
    {
        return { kind, start, length, pattern };
    }

    bool sameCues (const juce::Array<Cue>& a, const juce::Array<Cue>& b)
    {
        if (a.size() != b.size())
            return false;

        for (int i = 0; i < a.size(); ++i)
        {
            const auto& x = a.getReference (i);
            const auto& y = b.getReference (i);

            if (x.kind != y.kind || x.start != y.start || x.length != y.length || x.pattern != y.pattern)
                return false;
        }

        return true;
    }

    /** A processor and its window, with the Patterns and Cues controls found where the layout puts them. */
    struct PatternPagesFixture : EditorFixture
    {
        /** The button at these bounds; where two pages put buttons in the same place, the visible one. */
        juce::TextButton& button (juce::Rectangle<int> bounds)
        {
            juce::TextButton* found = nullptr;

            for (auto* child : editor->getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getBounds() == bounds)
                    if (found == nullptr || b->isVisible())
                        found = b;

            if (found == nullptr)
                throw std::runtime_error ("no button at " + bounds.toString().toStdString());

            return *found;
        }

        /** A click as the mouse makes it: a radio button turns on first, then its action runs. */
        static void click (juce::TextButton& b)
        {
            if (b.getClickingTogglesState())
                b.setToggleState (true, juce::dontSendNotification);

            if (b.isEnabled() && b.onClick)
                b.onClick();
        }

        juce::Label& cueStatus() { return *childAt<juce::Label> (editor->getPatternCueLayout().cueStatus); }
    };
}

//==============================================================================
// "Off" stops the pattern and keeps the slot on screen; "3" plays pattern 3 and shows slot 2.
// The host moving the pattern lights its button but leaves the edited slot alone.
TEST_F (PatternPagesFixture, PatternButtonsPlayAPatternAndChooseTheSlot)
{
    set (ParameterIds::pattern, 5.0f);
    auto& e = open();
    e.setPage ((int) EditorPage::patterns);
    EXPECT_EQ (e.getEditingSlot(), 4);      // chosen from the pattern that plays
    auto& patternEditor = only<PatternEditor>();
    EXPECT_EQ (patternEditor.getSlot(), 4);

    const auto& p = e.getPatternCueLayout();
    auto& off = button (p.patternButtons[0]);
    auto& three = button (p.patternButtons[3]);
    EXPECT_EQ (off.getButtonText(), "Off");
    EXPECT_EQ (three.getButtonText(), "3");
    ASSERT_TRUE (three.isVisible());

    click (off);
    EXPECT_EQ (choice (ParameterIds::pattern), 0);
    EXPECT_EQ (e.getEditingSlot(), 4);

    click (three);
    EXPECT_EQ (choice (ParameterIds::pattern), 3);
    EXPECT_EQ (e.getEditingSlot(), 2);
    EXPECT_EQ (patternEditor.getSlot(), 2);
    auto& title = *childAt<juce::Label> (p.slotTitle);
    EXPECT_EQ (title.getText(), PatternEditor::titleText (processor.getPatterns(), 2));

    set (ParameterIds::pattern, 7.0f);
    ticks (1);
    EXPECT_TRUE (button (p.patternButtons[7]).getToggleState());
    EXPECT_FALSE (three.getToggleState());
    EXPECT_EQ (e.getEditingSlot(), 2);
}

// "Clear" makes the edited slot flat at once, in the model, the pattern editor and the title;
// an edit in the pattern editor marks the title as edited.
TEST_F (PatternPagesFixture, ClearFlattensTheSlotAndEditsShowInTheTitle)
{
    set (ParameterIds::pattern, 2.0f);
    auto& e = open();
    e.setPage ((int) EditorPage::patterns);
    const auto& p = e.getPatternCueLayout();
    auto& patternEditor = only<PatternEditor>();
    auto& title = *childAt<juce::Label> (p.slotTitle);
    ASSERT_GT (patternEditor.getLine (0).count, 2);

    click (button (p.clear));
    EXPECT_EQ (processor.getPatterns().getPatternSource (1), -1);
    EXPECT_EQ (patternEditor.getLine (0).count, 2);
    EXPECT_EQ (title.getText(), PatternEditor::titleText (processor.getPatterns(), 1));
    EXPECT_FALSE (title.getText().contains ("(edited)"));

    // A click in the middle of the time pane adds a point; the title says so at once.
    const auto pane = patternEditor.getPanes().time;
    patternEditor.press (pane.getCentre(), false, false);
    patternEditor.release();
    EXPECT_EQ (processor.getPatterns().getPatternLine (1, 0).count, 3);
    EXPECT_TRUE (title.getText().endsWith ("  (edited)")) << title.getText();
}

// The timer hands the pattern editor its playhead and the timeline the grid, the stop's
// lengths, the bar and the song.
TEST_F (PatternPagesFixture, TheTimerFeedsBothSurfaces)
{
    set (ParameterIds::start, 1.0f);
    set (ParameterIds::startLength, 4.0f);      // a bar
    auto& e = open();
    e.setPage ((int) EditorPage::cues);
    auto& timeline = only<Timeline>();

    processor.getStatus().beatsPerBar = 3.0;
    processor.getStatus().songPosition = 100.0;
    processor.getStatus().hostPlaying = true;
    click (button (e.getPatternCueLayout().gridButtons[2]));    // Bar
    ticks (1);
    EXPECT_DOUBLE_EQ (timeline.getStep(), 3.0);
    EXPECT_DOUBLE_EQ (timeline.getBeatsPerBar(), 3.0);
    EXPECT_DOUBLE_EQ (timeline.getPlayhead(), 100.0);
    EXPECT_DOUBLE_EQ (timeline.getViewStart(), 96.0);   // the song's bar is the second one shown

    click (button (e.getPatternCueLayout().gridButtons[0]));    // 1/16
    EXPECT_DOUBLE_EQ (timeline.getStep(), 0.25);

    // The pattern editor's playhead shows in the accent only for the slot that plays.
    processor.getStatus().patternProgress = 0.5f;
    processor.getStatus().patternNumber = e.getEditingSlot() + 2;
    ticks (1);
    e.setPage ((int) EditorPage::patterns);
    const auto& patternEditor = only<PatternEditor>();
    const auto x = juce::roundToInt (patternEditor.getPanes().time.getX() + 0.5f * patternEditor.getPanes().time.getWidth());
    const auto at = patternEditor.getBounds().getTopLeft()
                  + juce::Point<int> (x, juce::roundToInt (patternEditor.getPanes().time.getCentreY()));
    const auto grey = e.createComponentSnapshot (e.getLocalBounds()).getPixelAt (at.x, at.y);
    processor.getStatus().patternNumber = e.getEditingSlot() + 1;
    ticks (1);
    const auto lit = e.createComponentSnapshot (e.getLocalBounds()).getPixelAt (at.x, at.y);
    EXPECT_NE (grey, lit);
    EXPECT_GT (lit.getSaturation(), grey.getSaturation());
}

// "Add at playhead..." pins on the grid line at or left of the song: on the Bar grid at the
// bar's start; a song a hair before a grid line is on it.
TEST_F (PatternPagesFixture, AddAtPlayheadSnapsDownToTheGrid)
{
    auto& e = open();
    e.setPage ((int) EditorPage::cues);
    auto& timeline = only<Timeline>();
    const auto& p = e.getPatternCueLayout();

    struct Case
    {
        int grid;
        double beatsPerBar, song, pinned;
    };

    const Case cases[] = {
        { 2, 4.0, 6.5, 4.0 },
        { 2, 3.0, 8.9, 6.0 },
        { 1, 4.0, 5.9, 5.0 },
        { 0, 4.0, 5.9, 5.75 },
        { 2, 4.0, 8.0 - 1.0e-10, 8.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.song);
        processor.getStatus().beatsPerBar = c.beatsPerBar;
        processor.getStatus().songPosition = c.song;
        ticks (1);
        click (button (p.gridButtons[(size_t) c.grid]));
        EXPECT_DOUBLE_EQ (timeline.playheadPinPosition(), c.pinned);
    }

    // No song position: the pin goes to the start of the view.
    processor.getStatus().songPosition = -1.0;
    ticks (1);
    EXPECT_DOUBLE_EQ (timeline.playheadPinPosition(), timeline.getViewStart());

    // The menu's "A stop" pins a bar-long stop there and picks it.
    timeline.applyPinMenuChoice (1, timeline.playheadPinPosition());
    ASSERT_EQ (processor.getPatterns().getCues().size(), 1);
    EXPECT_EQ (processor.getPatterns().getCues()[0].kind, CueKind::stop);
    EXPECT_TRUE (cueStatus().getText().startsWith ("Stop at bar 1, beat 1")) << cueStatus().getText();
}

// With no cue picked the five cue buttons are disabled and do nothing; with one picked they
// move and resize it by the grid step, never before 0 and never shorter than 1/16.
TEST_F (PatternPagesFixture, CueButtonsActOnlyOnThePickedCueWithinTheLimits)
{
    processor.getPatterns().setCues ({ cue (CueKind::stop, 0.5, 0.5), cue (CueKind::reverse, 16.0, 1.0) });
    auto& e = open();
    e.setPage ((int) EditorPage::cues);
    auto& timeline = only<Timeline>();
    const auto& p = e.getPatternCueLayout();
    const auto before = processor.getPatterns().getCues();

    auto& earlier = button (p.earlier);
    auto& later = button (p.later);
    auto& shorter = button (p.shorter);
    auto& longer = button (p.longer);
    auto& remove = button (p.deleteCue);
    const std::array<juce::TextButton*, 5> cueButtons { &earlier, &later, &shorter, &longer, &remove };

    EXPECT_EQ (cueStatus().getText(), "Pick a block to move it, or click the timeline to add one.");

    for (auto* b : cueButtons)
    {
        EXPECT_FALSE (b->isEnabled()) << b->getButtonText();
        b->onClick();       // even called directly, nothing happens
    }

    EXPECT_TRUE (sameCues (processor.getPatterns().getCues(), before));

    struct Case
    {
        juce::TextButton* button;
        int grid;
        double start, length;       // of the picked cue afterwards, from 0.5 for 0.5
    };

    const Case cases[] = {
        { &earlier, 1, 0.0, 0.5 },      // not before 0
        { &later, 1, 1.5, 0.5 },
        { &later, 0, 0.75, 0.5 },
        { &shorter, 1, 0.5, 0.25 },     // not below 1/16
        { &shorter, 0, 0.5, 0.25 },
        { &longer, 2, 0.5, 4.5 },       // a bar of 4/4
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button->getButtonText() + " " + juce::String (c.grid));
        processor.getPatterns().setCues (before);
        timeline.reloadCues();
        timeline.select (0);
        ticks (1);

        for (auto* b : cueButtons)
            EXPECT_TRUE (b->isEnabled());

        click (button (p.gridButtons[(size_t) c.grid]));
        click (*c.button);
        const auto& moved = timeline.getCues().getReference (timeline.getSelected());
        EXPECT_DOUBLE_EQ (moved.start, c.start);
        EXPECT_DOUBLE_EQ (moved.length, c.length);
        EXPECT_TRUE (sameCues (processor.getPatterns().getCues(), timeline.getCues()));
    }

    click (remove);
    EXPECT_EQ (processor.getPatterns().getCues().size(), 1);
    EXPECT_EQ (timeline.getSelected(), -1);
    EXPECT_FALSE (remove.isEnabled());
}

// Off their pages the controls are hidden but laid out, so that a page switch shows them in place.
TEST_F (PatternPagesFixture, PagesShowTheirControlsLaidOutInAdvance)
{
    auto& e = open();
    const auto& p = e.getPatternCueLayout();

    for (const auto page : { EditorPage::deck, EditorPage::patterns, EditorPage::cues, EditorPage::sound })
    {
        e.setPage ((int) page);
        const juce::Rectangle<int> patternsControls[] = { p.patternButtons[0], p.loadPattern, p.patternEditor };
        const juce::Rectangle<int> cueControls[] = { p.addAtPlayhead, p.gridButtons[1], p.later, p.timeline };

        for (const auto& bounds : patternsControls)
        {
            auto* c = childAt<juce::Component> (bounds);
            ASSERT_NE (c, nullptr);
            EXPECT_FALSE (bounds.isEmpty());
            EXPECT_EQ (c->isVisible(), page == EditorPage::patterns);
        }

        for (const auto& bounds : cueControls)
        {
            auto* c = childAt<juce::Component> (bounds);
            ASSERT_NE (c, nullptr);
            EXPECT_EQ (c->isVisible(), page == EditorPage::cues);
        }
    }

    EXPECT_TRUE (button (p.gridButtons[1]).getToggleState());      // "Beat" when the window opens
    EXPECT_TRUE ((bool) button (p.addAtPlayhead).getProperties()[sleeve::styleKey::primary]);
    EXPECT_TRUE (only<Timeline>().getWantsKeyboardFocus());

    // The page's buttons leave the keyboard with the timeline when clicked.
    e.setPage ((int) EditorPage::cues);

    for (const auto& bounds : { p.addAtPlayhead, p.gridButtons[0], p.earlier, p.later, p.shorter, p.longer, p.deleteCue })
        EXPECT_FALSE (button (bounds).getMouseClickGrabsKeyboardFocus()) << bounds.toString();
}

// The two pages' captions are lettered into the frame above their first controls, in the page
// caption ink; the help line and the cue status take the theme's inks.
TEST_F (PatternPagesFixture, CaptionsAndInksFollowTheLook)
{
    for (const auto theme : { 0, 1 })
    {
        SCOPED_TRACE (theme);
        store ("theme", theme);
        auto& e = open();

        for (const auto page : { EditorPage::patterns, EditorPage::cues })
        {
            e.setPage ((int) page);
            const auto& p = e.getPatternCueLayout();
            const auto control = page == EditorPage::patterns ? p.patternButtons[0] : p.addAtPlayhead;
            const auto box = juce::Rectangle<int> (control.getX(), control.getY() - 17, 90, 12);
            const auto image = snapshot();
            const auto ink = frameInk::pageCaption (e);
            const auto inked = countPixels (image, box, [&] (juce::Colour c, int, int)
            {
                return std::abs (c.getRed() - ink.getRed()) + std::abs (c.getGreen() - ink.getGreen())
                     + std::abs (c.getBlue() - ink.getBlue()) < 60;
            });

            EXPECT_GT (inked, 20);
        }

        const auto& p = e.getPatternCueLayout();
        EXPECT_EQ (childAt<juce::Label> (p.cueStatus)->findColour (juce::Label::textColourId), frameInk::title (e));
        EXPECT_EQ (childAt<juce::Label> (p.help)->findColour (juce::Label::textColourId), frameInk::grey (e));
        editor.reset();
    }
}
