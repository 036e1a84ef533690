/*
 * Drives a preset bar over a real processor through the calls behind its arrows, menu and name
 * field, then checks the shown text, the parameters, the messages and the files on disk. Each
 * fixture test starts with a new processor and a library pointed at a scratch folder, so presets
 * saved by one test are not seen by another. Parameter changes go through a helper that refreshes
 * the bar, because the shown text is read straight afterwards. The layout test at the end needs no
 * fixture and works on computed rectangles alone.
 */
#include "ScratchFolder.h"
#include "controls/PresetBar.h"
#include "editor/EditorLayout.h"
#include "editor/MorvaneEditor.h"
#include "processor/FactoryPresets.h"
#include "processor/MorvaneProcessor.h"

#include <gtest/gtest.h>

namespace
{
    /** A bar over a fresh processor, its user presets in a scratch folder. */
    struct PresetBarFixture : testing::Test
    {
        PresetBarFixture()
        {
            // Comes before anything is saved, so that no test writes into the user's own preset
            // folder. The subfolder is only named here: the test of refused names expects it not
            // to exist yet.
            bar.getLibrary().setFolder (scratch.getFile().getChildFile ("Presets"));
            // Keeps the latest text only, so the test of refused names clears it before each
            // attempt that should fail.
            bar.onMessage = [this] (const juce::String& text) { message = text; };
            bar.setSize (180, 15);
        }

        // Gives the value in the parameter's own units, not as 0 to 1. The id must exist, as the
        // lookup gives null for an unknown one.
        float raw (const char* id) const { return processor.getParameterState().getRawParameterValue (id)->load(); }

        void set (const char* id, float value)
        {
            auto* parameter = processor.getParameterState().getParameter (id);
            // The host side works in 0 to 1, so the value is converted from the parameter's own
            // units first.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
            bar.refresh();
        }

        void saveAs (const juce::String& name)
        {
            // False asks for a new preset, true for a new name for the current one. A name can be
            // committed only while the field is open, so this comes first.
            bar.beginNaming (false);
            bar.commitName (name);
        }

        juce::File userFile (const juce::String& name) const { return bar.getLibrary().fileFor (name, {}); }

        /** Every item of a menu and its sub-menus, with whether it can be picked. */
        static void collect (const juce::PopupMenu& menu, std::vector<std::pair<juce::String, bool>>& into)
        {
            // Adds an item before going into its sub-menu, so the titles of sub-menus, such as the
            // categories, can be found like any other item.
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                const auto& item = it.getItem();
                into.push_back ({ item.text, item.isEnabled });

                if (item.subMenu != nullptr)
                    collect (*item.subMenu, into);
            }
        }

        bool menuHas (const juce::String& text, bool enabled)
        {
            // Builds the menu anew at each call, so files saved just before are in it. Text and
            // state must both match: an item that is there but greyed out does not count as
            // enabled.
            std::vector<std::pair<juce::String, bool>> items;
            collect (bar.buildMenu(), items);
            return std::find (items.begin(), items.end(), std::pair { text, enabled }) != items.end();
        }

        // Members go in reverse order, so the folder outlives the processor and the bar, and the
        // processor outlives the bar that refers to it.
        const ScratchFolder scratch;
        MorvaneProcessor processor;
        PresetBar bar { processor };
        juce::String message;
    };
}

TEST_F (PresetBarFixture, ArrowsStepThroughTheBankAndWrapAround)
{
    EXPECT_EQ (bar.getShownText(), "Init");
    const auto& bank = processor.getPresetSession().factory();

    // Init is the first of the bank, so one step leads to index 1. Matching parameters and
    // patterns shows that the sound was loaded, not just the name.
    bar.stepPreset (1);
    EXPECT_EQ (bar.getLabel().name, bank[1].name);
    EXPECT_TRUE (bank[1].matches (processor.getParameterState(), processor.getPatterns()));

    // From index 1, the first step back reaches Init and the second wraps round to the last
    // preset.
    bar.stepPreset (-1);
    bar.stepPreset (-1);
    EXPECT_EQ (bar.getLabel().name, bank.back().name);
    bar.stepPreset (1);
    EXPECT_EQ (bar.getShownText(), "Init");
}

TEST_F (PresetBarFixture, TheMarkFollowsEveryChange)
{
    // The mark comes from comparing the sound with the preset, not from noting that something was
    // touched: putting the pitch back to 0 removes it.
    set (ParameterIds::pitch, 3.0f);
    EXPECT_EQ (bar.getShownText(), "Init *");
    set (ParameterIds::pitch, 0.0f);
    EXPECT_EQ (bar.getShownText(), "Init");
}

TEST_F (PresetBarFixture, SaveAsSaveRenameAndDeleteWorkOnTheUsersFiles)
{
    set (ParameterIds::drive, 40.0f);
    saveAs ("Crunch");
    EXPECT_TRUE (message.isEmpty()) << message;
    EXPECT_TRUE (userFile ("Crunch").existsAsFile());
    EXPECT_FALSE (bar.isNaming());
    EXPECT_EQ (bar.getShownText(), "Crunch");
    EXPECT_TRUE (bar.getLabel().user);

    // A description written into the file by hand survives a Save over it.
    auto described = PresetLibrary::readFile (userFile ("Crunch"), processor.getParameterState());
    // Stops the test here if the file could not be read, since the next line reaches into the
    // optional.
    ASSERT_TRUE (described.preset.has_value());
    described.preset->description = "Crunchy.";
    ASSERT_TRUE (bar.getLibrary().save (*described.preset).wasOk());

    set (ParameterIds::drive, 60.0f);
    EXPECT_EQ (bar.getShownText(), "Crunch *");
    EXPECT_TRUE (menuHas ("Save \"Crunch\"", true));
    bar.save();
    EXPECT_EQ (bar.getShownText(), "Crunch");
    EXPECT_EQ (PresetLibrary::readFile (userFile ("Crunch"), processor.getParameterState()).preset->description, "Crunchy.");

    // What was saved is what loads: Init, then the user preset again.
    bar.menuChosen (PresetMenu::idForItem (0));
    EXPECT_EQ (raw (ParameterIds::drive), 0.0f);
    // The scratch folder holds one user preset, so the first user item found is the one saved
    // above.
    const auto& items = bar.getMenu().getItems();
    const auto user = std::find_if (items.begin(), items.end(), [] (const PresetMenu::Item& item) { return item.user; });
    ASSERT_NE (user, items.end());
    bar.loadItem (*user);
    // Allows a small difference, as the value has been converted to 0 to 1 and back on its way.
    EXPECT_NEAR (raw (ParameterIds::drive), 60.0f, 1.0e-4f);

    bar.beginNaming (true);
    bar.commitName ("Crunch Two");
    EXPECT_FALSE (userFile ("Crunch").exists());
    EXPECT_TRUE (userFile ("Crunch Two").existsAsFile());
    EXPECT_EQ (bar.getShownText(), "Crunch Two");

    bar.deleteCurrent();
    EXPECT_FALSE (userFile ("Crunch Two").exists());
    EXPECT_EQ (bar.getShownText(), "No preset");
    EXPECT_NEAR (raw (ParameterIds::drive), 60.0f, 1.0e-4f) << "deleting a file leaves the sound";
}

TEST_F (PresetBarFixture, RefusedNamesAndTakenNamesSayWhyAndWriteNothing)
{
    // An empty name, one with a path separator, a device name reserved by Windows, and one ending
    // in a dot, which Windows drops from file names.
    for (const auto* name : { "", "a/b", "CON", "trail." })
    {
        SCOPED_TRACE (name);
        message.clear();
        saveAs (name);
        EXPECT_TRUE (message.isNotEmpty());
        EXPECT_TRUE (bar.isNaming()) << "the field stays open to be corrected";
        bar.cancelNaming();
    }

    // Even the folder must be missing: a refused name is turned down before anything is created.
    EXPECT_FALSE (bar.getLibrary().getFolder().exists());

    saveAs ("Mine");
    set (ParameterIds::pitch, 7.0f);
    message.clear();
    saveAs ("Mine");
    EXPECT_TRUE (message.contains ("already"));
    bar.cancelNaming();
}

TEST_F (PresetBarFixture, ABadFileChangesNothing)
{
    const auto folder = bar.getLibrary().getFolder();
    // Nothing has been saved yet, so the folder has to be made by hand.
    ASSERT_TRUE (folder.createDirectory());
    const auto bad = folder.getChildFile (juce::String ("Broken") + PresetLibrary::fileExtension);
    // The text breaks off inside a tag, so it cannot be parsed as XML, yet it already names a
    // pitch of 5. A loader that applied what it had read so far would be caught by the pitch check
    // below.
    ASSERT_TRUE (bad.replaceWithText ("<MorvanePreset name=\"x\"><Parameters><PARAM id=\"pitch\" value=\"5\""));

    // Neither the default 0 nor the 5 in the file, so a reset and a half-done load would both
    // show.
    set (ParameterIds::pitch, -2.0f);
    const auto before = processor.getPresetLabel();
    // Lists the folder again, which brings the new file among the items. It appears under its file
    // name, not under the name written inside it.
    bar.buildMenu();
    const auto& items = bar.getMenu().getItems();
    const auto broken = std::find_if (items.begin(), items.end(), [] (const PresetMenu::Item& item) { return item.name == "Broken"; });
    ASSERT_NE (broken, items.end());

    bar.loadItem (*broken);
    EXPECT_TRUE (message.contains ("Broken")) << message;
    EXPECT_EQ (raw (ParameterIds::pitch), -2.0f);
    EXPECT_EQ (processor.getPresetLabel(), before);
}

TEST_F (PresetBarFixture, TheMenuListsCategoriesFoldersAndActions)
{
    EXPECT_TRUE (menuHas ("Init", true));

    for (const auto& category : factoryCategories())
        EXPECT_TRUE (menuHas (category, true)) << category;

    EXPECT_TRUE (menuHas ("None saved yet: use Save as", false));
    EXPECT_TRUE (menuHas ("Save", false)) << "Init is no file of the user's";
    EXPECT_TRUE (menuHas ("Rename...", false));
    EXPECT_TRUE (menuHas ("Delete...", false));
    EXPECT_TRUE (menuHas ("Save as...", true));
    EXPECT_TRUE (menuHas ("Show the preset folder", true));

    // A copy, so the new name and category leave the factory bank as it was.
    auto preset = processor.getPresetSession().factory()[4];
    preset.name = "Night";
    preset.category = "Gigs";
    ASSERT_TRUE (bar.getLibrary().save (preset).wasOk());
    EXPECT_TRUE (menuHas ("Gigs", true));
    EXPECT_TRUE (menuHas ("Night", true));
}

TEST (PresetBarLayout, FitsBesideTheLogoAtEverySizeLayoutAndPageWithoutMovingAnything)
{
    for (const auto size : { juce::Point<int> { 740, 520 }, juce::Point<int> { 840, 580 }, juce::Point<int> { 1800, 1300 } })
        for (const auto mode : { LayoutMode::viewOnTop, LayoutMode::viewAtSide })
            for (const auto page : { EditorPage::deck, EditorPage::patterns, EditorPage::cues, EditorPage::sound })
                for (const auto view : { EditorView::disc, EditorView::car, EditorView::gear })
                {
                    // Goes through 72 combinations: three sizes, two layouts, four pages and three
                    // views.
                    LayoutInput input;
                    input.width = size.x;
                    input.height = size.y;
                    input.layout = mode;
                    input.page = page;
                    input.view = view;
                    const auto l = EditorLayout::compute (input);
                    SCOPED_TRACE (juce::String (size.x) + "x" + juce::String (size.y) + " page " + juce::String ((int) page));

                    EXPECT_GE (l.presetBar.getWidth(), 110);
                    // The area is widened sideways only, so the bar may reach a little past its
                    // left or right end but never above or below it.
                    EXPECT_TRUE (l.topBarArea.expanded (l.framed (2), 0).contains (l.presetBar));
                    EXPECT_LE (l.presetBar.getRight(), l.pageTabs[0].getX());

                    // Rectangles that merely share an edge do not intersect, so the bar may touch
                    // its neighbours.
                    for (const auto& other : { l.lookButton, l.viewButtons[0], l.mainArea, l.viewArea, l.controlsArea, l.controlsBand })
                        EXPECT_FALSE (l.presetBar.intersects (other));
                }
}
