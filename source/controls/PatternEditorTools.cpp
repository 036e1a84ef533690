/*
 * Turns a chosen tool and line number into a replacement line, and clipboard text into both lines
 * at once. Either way the new content is worked out first, then written to the model inside
 * asStep, and edited() follows, so an edit that yields nothing leaves the slot alone. Menu ids
 * encode the line and the tool together, which lets one result handler serve the single-line menu
 * and the two-submenu one.
 */
#include "controls/PatternEditor.h"

// The pattern editor's line tools, their menu and the clipboard.

namespace
{
    // The bases lie ten apart, so a line can have up to ten tools before its ids run into the next
    // range.
    constexpr int timeToolsBase = 10;       // menu items 11..15: the time line's tools
    constexpr int volumeToolsBase = 20;     // 21..25: the volume line's

    bool isVolume (int line) noexcept
    {
        return line == PatternModel::volumeLine;
    }

    const char* lineName (int line) noexcept
    {
        return isVolume (line) ? "volume line" : "time line";
    }

    const char* toolText (PatternEditor::LineTool tool) noexcept
    {
        switch (tool)
        {
            case PatternEditor::LineTool::randomise:     return "Randomise";
            case PatternEditor::LineTool::shiftEarlier:  return "Shift a step earlier";
            case PatternEditor::LineTool::shiftLater:    return "Shift a step later";
            case PatternEditor::LineTool::reverse:       return "Reverse";
            // Leaves the switch for the return below it, so the function returns a text on every
            // path.
            case PatternEditor::LineTool::clear:         break;
        }

        return "Clear";
    }

    void addToolItems (juce::PopupMenu& menu, int line)
    {
        for (const auto tool : PatternEditor::lineTools)
            menu.addItem (PatternEditor::lineToolsMenuItem (line, tool), toolText (tool));
    }
}

patternTools::Grid PatternEditor::snapGrid (int line) noexcept
{
    return { (int) xSnap, (int) (isVolume (line) ? volumeSnap : timeSnap) };
}

juce::String PatternEditor::lineToolStepName (int line, LineTool tool)
{
    switch (tool)
    {
        case LineTool::randomise:     return juce::String ("randomise ") + lineName (line);
        case LineTool::shiftEarlier:  return juce::String ("shift ") + lineName (line) + " earlier";
        case LineTool::shiftLater:    return juce::String ("shift ") + lineName (line) + " later";
        case LineTool::reverse:       return juce::String ("reverse ") + lineName (line);
        case LineTool::clear:         break;
    }

    return juce::String ("clear ") + lineName (line);
}

bool PatternEditor::applyLineTool (int line, LineTool tool)
{
    // Any number but volumeLine becomes the time line here, so the line read, the snap grid and
    // the line written agree.
    line = isVolume (line) ? PatternModel::volumeLine : PatternModel::timeLine;
    const auto& before = getLine (line);
    std::optional<PatternLine> after;

    switch (tool)
    {
        case LineTool::clear:         after = patternTools::cleared (isVolume (line)); break;
        case LineTool::randomise:     after = patternTools::randomised (isVolume (line), snapGrid (line), random); break;
        case LineTool::shiftEarlier:  after = patternTools::shifted (before, -1, snapGrid (line)); break;
        case LineTool::shiftLater:    after = patternTools::shifted (before, 1, snapGrid (line)); break;
        case LineTool::reverse:       after = patternTools::reversed (before); break;
    }

    // No result, or one equal to the present line, returns before asStep: no undo step is made and
    // edited() is not called.
    if (! after || *after == before)
        return false;

    asStep (lineToolStepName (line, tool), [this, line, &after] { model.setPatternLine (slot, line, *after); });
    edited();
    return true;
}

int PatternEditor::lineToolsMenuItem (int line, LineTool tool) noexcept
{
    // The added 1 keeps ids off the base; shiftLater is 3 in the enum, so it is 14 for the time
    // line and 24 for the volume line.
    return (isVolume (line) ? volumeToolsBase : timeToolsBase) + (int) tool + 1;
}

juce::PopupMenu PatternEditor::lineToolsMenu (int line)
{
    juce::PopupMenu menu;

    // Both shapes use the same ids, so the handler need not know which menu was open.
    if (line >= 0)
    {
        menu.addSectionHeader (isVolume (line) ? "Volume line" : "Time line");
        addToolItems (menu, line);
        return menu;
    }

    for (const auto shown : { PatternModel::timeLine, PatternModel::volumeLine })
    {
        juce::PopupMenu tools;
        addToolItems (tools, shown);
        menu.addSubMenu (isVolume (shown) ? "Volume line" : "Time line", tools);
    }

    return menu;
}

void PatternEditor::applyLineToolsChoice (int menuResult)
{
    // Ids are distinct, so one pair matches at most: 23 is shiftEarlier on the volume line, and 0
    // from a dismissed menu matches none.
    for (const auto line : { PatternModel::timeLine, PatternModel::volumeLine })
        for (const auto tool : lineTools)
            if (menuResult == lineToolsMenuItem (line, tool))
                applyLineTool (line, tool);
}

std::function<void (int)> PatternEditor::lineToolsHandler (juce::Component::SafePointer<PatternEditor> editor)
{
    // The menu answers later, when the editor may be gone; the pointer is then null and the result
    // is dropped.
    return [editor] (int result)
    {
        if (auto* e = editor.getComponent())
            e->applyLineToolsChoice (result);
    };
}

void PatternEditor::showLineToolsMenu (int line, juce::Component* target)
{
    // withMousePosition comes last because it replaces the screen area that withTargetComponent
    // sets.
    lineToolsMenu (line).showMenuAsync (juce::PopupMenu::Options()
                                            .withTargetComponent (target != nullptr ? target : this)
                                            .withMousePosition(),
                                        lineToolsHandler (this));
}

//==============================================================================
juce::String PatternEditor::copyText() const
{
    Pattern pattern;
    pattern.time = getLine (PatternModel::timeLine);
    pattern.volume = getLine (PatternModel::volumeLine);
    return clipboardText::patternToText (pattern);
}

bool PatternEditor::pasteText (const juce::String& text)
{
    const auto pattern = clipboardText::patternFromText (text);

    // Refused text returns before either line is written, so a paste is never half done.
    if (! pattern)
        return false;

    // Both writes share one edit, so a single undo covers the two lines. The slot's present
    // pattern is not compared: pasting an identical one still calls edited() and returns true.
    asStep ("paste pattern", [this, &pattern]
    {
        model.setPatternLine (slot, PatternModel::timeLine, pattern->time);
        model.setPatternLine (slot, PatternModel::volumeLine, pattern->volume);
    });
    edited();
    return true;
}
