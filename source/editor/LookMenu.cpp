/*
 * Builds the Look menu as a list of entries and turns a picked id into changed preferences,
 * without touching a window. Both directions share the item ids and the finish names, so what is
 * ticked and what a pick does must be kept in step. The caller shows the entries, passes the
 * result back and stores the outcome.
 */
#include "editor/LookMenu.h"

namespace lookMenu
{
    namespace
    {
        // Below this the view-on-top layout has given nearly all its height to the controls.
        constexpr float bigControlsShare = 0.05f;

        // Headers use id 0, the same value as a dismissed menu, so they never stand for a choice.
        Entry header (const char* text)              { return { Entry::Kind::header, 0, text, true, false }; }
        Entry item (int id, const juce::String& text, bool ticked) { return { Entry::Kind::item, id, text, true, ticked }; }

        // Big controls is not a stored mode but is derived from the layout and the share: on top
        // with a share of 0.03 counts, 0.06 does not. Dragging the split can therefore tick it
        // too.
        bool bigControlsChosen (const InterfacePreferences& p)
        {
            return p.layout == LayoutMode::viewOnTop && p.shareTop <= bigControlsShare;
        }
    }

    // The position of a name is the stored finish number and its offset from firstFinish, so
    // reordering the names would change what saved states mean.
    const juce::StringArray& finishNames()
    {
        static const juce::StringArray names { "Bronze", "Black", "Silver", "Cream", "Navy" };
        return names;
    }

    std::vector<Entry> entries (const InterfacePreferences& p)
    {
        std::vector<Entry> menu;
        menu.push_back (header ("Skin"));
        menu.push_back (item (normalSkin, "Normal: black & white, purple and blue light", p.skin == (int) Skin::normal));
        menu.push_back (item (novaSkin, "Nova Edition (limited): sunset and neon", p.skin == (int) Skin::nova));
        menu.push_back (header ("Theme (Disc and Car; Gear follows its finish)"));
        menu.push_back (item (dark, "Dark", p.theme == 0));
        menu.push_back (item (light, "Light", p.theme == 1));
        // Ticked independently of Dark and Light, because mono is a switch of its own.
        menu.push_back (item (blackAndWhite, "Black & white", p.mono));
        menu.push_back (header ("Layout"));
        // Excludes the derived choice, so that two layout rows are not ticked together.
        menu.push_back (item (viewOnTop, "View on top", p.layout == LayoutMode::viewOnTop && ! bigControlsChosen (p)));
        menu.push_back (item (viewAtSide, "View at the side", p.layout == LayoutMode::viewAtSide));
        menu.push_back (item (bigControls, "Big controls", bigControlsChosen (p)));
        menu.push_back (header ("Gear panel finish"));

        for (int i = 0; i < finishNames().size(); ++i)
            menu.push_back (item (firstFinish + i, finishNames()[i], p.finish == i));

        menu.push_back ({ Entry::Kind::separator, 0, {}, false, false });
        menu.push_back ({ Entry::Kind::item, resizeTip, "Tip: drag the line under the view to resize; double-click it to reset", false, false });
        return menu;
    }

    // Works on its own copy of the preferences, so the caller can still compare the outcome with
    // what it had.
    Outcome apply (InterfacePreferences p, int result, bool gearShowing)
    {
        Outcome outcome;
        outcome.chosen = result > 0;

        switch (result)
        {
            case normalSkin: case novaSkin: p.skin = result - normalSkin; break;
            case dark: case light:          p.theme = result - dark; break;
            case blackAndWhite:             p.mono = ! p.mono; break;
            // The share must go back to 1 here: left at 0 after Big controls, the menu would go on
            // ticking that item. The side layout leaves both shares alone.
            case viewOnTop:                 p.layout = LayoutMode::viewOnTop; p.shareTop = 1.0f; break;
            case viewAtSide:                p.layout = LayoutMode::viewAtSide; break;
            case bigControls:               p.layout = LayoutMode::viewOnTop; p.shareTop = 0.0f; break;
            default:
                // With five names the range is 20 to 24, so 23 gives finish 3, Cream. Other ids,
                // such as the resize tip's 30, change nothing.
                if (result >= firstFinish && result < firstFinish + finishNames().size())
                {
                    p.finish = result - firstFinish;
                    outcome.showGear = ! gearShowing;
                }
                break;
        }

        outcome.preferences = p;
        return outcome;
    }
}
