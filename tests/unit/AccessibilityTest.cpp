/*
 * Checks what a keyboard or screen reader user gets from the editor: the Tab order, the spoken
 * role, name and value of controls, and the effect of keys and accessibility actions. The tests of
 * the whole window open the editor through the fixture, give it a native window so that handlers
 * exist, and then look controls up by their spoken title. Actions on buttons land asynchronously,
 * so the message queue is emptied by hand before a result is read from the parameters. The other
 * tests call the key rules, pattern editor, timeline, announcer and focus ring colours directly,
 * without a window.
 */
#include "controls/ButtonKeys.h"
#include "controls/KeyboardKnob.h"
#include "controls/PatternEditor.h"
#include "controls/Timeline.h"
#include "editor/MorvaneEditor.h"
#include "editor/StatusAnnouncer.h"
#include "look/FocusRingInks.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"

#include "EditorFixture.h"
#include "WindowManagerAtoms.h"

#include <gtest/gtest.h>

#include <optional>

namespace juce
{
    // JUCE's own message pump, run here so that a button's asynchronous click lands in the test.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    using Role = juce::AccessibilityRole;

    // The editor is given a window of its own, which needs the window manager's atoms.
    const WindowManagerAtoms windowManagerAtoms;

    void deliverMessages()
    {
        // With true the call returns at once when nothing is waiting, so the loop ends on an empty
        // queue, after any messages that the delivered ones posted in turn.
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }

    juce::KeyPress key (int code, juce::ModifierKeys mods = {})
    {
        // The text character is left at 0, so a control under test has to go by the key code and
        // modifiers.
        return juce::KeyPress (code, mods, 0);
    }

    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
    const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };

    /** What a screen reader is given for one control. */
    struct Spoken
    {
        // Not owned: it belongs to the control's component and is valid only while that component
        // keeps it. Null when the lookup failed.
        juce::AccessibilityHandler* handler;
        Role role;
        juce::String title, value;
    };

    Spoken spokenFor (juce::AccessibilityHandler& handler)
    {
        // A control without a value interface is given an empty value, not a failure.
        const auto* value = handler.getValueInterface();
        return { &handler, handler.getRole(), handler.getTitle(), value != nullptr ? value->getCurrentValueAsString() : "" };
    }

    /** The editor's handler tree flattened, in the order a screen reader walks it. */
    void walk (juce::AccessibilityHandler& handler, std::vector<Spoken>& out)
    {
        // Depth first, each control before its own children. The handler passed in is not listed
        // itself, so the editor's own entry is left out.
        for (auto* child : handler.getChildren())
        {
            out.push_back (spokenFor (*child));
            walk (*child, out);
        }
    }

    // Looks controls up by what is spoken, on top of the opened editor. A test calls open() and
    // then giveWindow() before any of these helpers, as they all depend on the handlers.
    struct AccessFixture : EditorFixture
    {
        /** Every control a screen reader is shown on the page. */
        std::vector<Spoken> spoken()
        {
            // Built afresh on each call, so a change of page or view shows in the next lookup, and
            // an earlier result may be out of date.
            std::vector<Spoken> out;

            if (auto* handler = editor->getAccessibilityHandler())
                walk (*handler, out);
            else
                ADD_FAILURE() << "the editor has no accessibility handler";

            return out;
        }

        /** The first control showing with the name (and the role, when one is given). */
        Spoken find (const juce::String& title, std::optional<Role> role = {})
        {
            for (const auto& s : spoken())
                if (s.title == title && (! role || s.role == *role))
                    return s;

            // The failure is recorded but the test goes on, so a caller has to check the handler
            // for null before using it. The unspecified role also fails a comparison with an
            // expected role.
            ADD_FAILURE() << "nothing showing is named " << title;
            return { nullptr, Role::unspecified, {}, {} };
        }

        /** The titles of the controls Tab reaches, in order. */
        juce::StringArray tabOrder()
        {
            juce::StringArray titles;
            // The editor's own traverser gives the order, so this follows the real Tab path
            // without moving the focus.
            auto traverser = editor->createKeyboardFocusTraverser();

            // A component without a handler shows up as "?", which keeps its place in the list and
            // makes a comparison fail visibly.
            for (auto* c : traverser->getAllComponents (editor.get()))
                titles.add (c->getAccessibilityHandler() != nullptr ? c->getAccessibilityHandler()->getTitle() : "?");

            return titles;
        }

        void act (const juce::String& title, juce::AccessibilityActionType action)
        {
            const auto s = find (title);
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_NE (s.handler, nullptr);
            EXPECT_TRUE (s.handler->getActions().invoke (action)) << title;
            // A button's click is posted as a message, so without this the caller would read the
            // parameter before it changed.
            deliverMessages();
        }

        /** Steps a control's value by its own step, as a screen reader's increment does. */
        void increment (const juce::String& title, int steps)
        {
            const auto s = find (title);
            ASSERT_NE (s.handler, nullptr);
            auto* value = s.handler->getValueInterface();
            ASSERT_NE (value, nullptr);
            // A negative count steps down. The step is the range's interval, so a choice moves by
            // whole entries: from 3, minus two steps gives 1.
            value->setValue (value->getCurrentValue() + steps * value->getRange().getInterval());
        }
    };

    /** Gives the editor a window, which alone makes JUCE hand out its accessibility handlers,
        but never maps it: the display belongs to the window tests. */
    void giveWindow (MorvaneEditor& editor)
    {
        editor.addToDesktop (0);
    }
}

//==============================================================================
TEST_F (AccessFixture, TabReachesEveryControlOfEachPageInReadingOrder)
{
    // The controls before and after the page's own are the same in each case, so the table lists
    // only what lies between them.
    const juce::String top = "Preset|Deck|Sound|Patterns|Cues|Look|Disc|Car|Gear|";
    const juce::String band = "|Stop|Reverse";
    constexpr int onTop = 0, atSide = 1;

    struct Case
    {
        int layout, view;
        EditorPage page;
        const char* controls;
    };

    // The view changes what a page holds: view 1 puts Car, Paint and Camera first, and view 2 has
    // a single Machine control where the others have Clean, Vinyl and Tape.
    const Case cases[] = {
        { onTop, 0, EditorPage::deck, "Slow-down|Shape|Stay stopped|Spin-up|Now|Beat|Bar|Instant|Spin up" },
        { onTop, 2, EditorPage::deck, "Slow-down|Shape|Stay stopped|Spin-up|Starts on|Comes back|Pattern" },
        { onTop, 0, EditorPage::sound, "Pitch|Clean|Vinyl|Tape|Drive|Scratch volume" },
        { onTop, 2, EditorPage::sound, "Pitch|Machine|Drive|Scratch volume" },
        { onTop, 0, EditorPage::patterns, "Off|1|2|3|4|5|6|7|8|Load pattern|Clear|Pattern tools|Pattern editor" },
        { onTop, 1, EditorPage::cues, "Car|Paint|Camera|Add at playhead|1/16|Beat|Bar|Copy|Paste|Song cues" },
        { onTop, 1, EditorPage::sound, "Car|Paint|Camera|Pitch|Clean|Vinyl|Tape|Drive|Scratch volume" },
        // In the side layout the machine sits under the three knobs and is read after them.
        { atSide, 0, EditorPage::sound, "Pitch|Drive|Scratch volume|Clean|Vinyl|Tape" },
        { atSide, 2, EditorPage::sound, "Pitch|Drive|Scratch volume|Machine" },
        { atSide, 1, EditorPage::deck, "Car|Paint|Camera|Slow-down|Shape|Stay stopped|Spin-up|Now|Beat|Bar|Instant|Spin up" },
    };

    for (const auto& c : cases)
    {
        // The layout is stored before the window opens, as a reopened project would have it, so
        // each case opens a new editor. View and page are then switched on the open window.
        store ("layout", c.layout);
        open();
        giveWindow (*editor);
        editor->setView (c.view);
        editor->setPage ((int) c.page);
        EXPECT_EQ (tabOrder().joinIntoString ("|"), top + c.controls + band) << c.layout << " " << c.view << " " << (int) c.page;
    }
}

TEST_F (AccessFixture, ControlsSayTheirRoleNameAndValueAsTheReadoutsDo)
{
    // These are the parameters' own units. For a choice that is the index of its entry: stopLength
    // 4 reads "1 bar" and machine 2 reads "Tape".
    set ("stopLength", 4.0f);
    set ("pitch", 7.0f);
    set ("machine", 2.0f);
    set ("scratch", 80.0f);
    open();
    giveWindow (*editor);

    struct Case
    {
        int view;
        EditorPage page;
        const char* title;
        Role role;
        const char* value;
    };

    // Some values are checked in two forms: machine 2 is the text "Tape" on the Machine slider of
    // view 2 and "On" for the Tape button of view 0. The preset reads "Init, changed" because
    // parameters were set above.
    const Case cases[] = {
        { 0, EditorPage::deck, "Slow-down", Role::slider, "1 bar" },
        { 0, EditorPage::deck, "Shape", Role::slider, "even" },
        { 0, EditorPage::deck, "Stay stopped", Role::slider, "None" },
        { 0, EditorPage::deck, "Bar", Role::radioButton, "Off" },
        { 0, EditorPage::deck, "Stop", Role::toggleButton, "" },
        { 0, EditorPage::deck, "Reverse", Role::toggleButton, "" },
        { 0, EditorPage::deck, "Deck", Role::radioButton, "On" },
        { 2, EditorPage::deck, "Starts on", Role::slider, "Now" },
        { 2, EditorPage::sound, "Machine", Role::slider, "Tape" },
        { 0, EditorPage::sound, "Pitch", Role::slider, "+7 semitones" },
        { 0, EditorPage::sound, "Drive", Role::slider, "off" },
        { 0, EditorPage::sound, "Scratch volume", Role::slider, "80%" },
        { 0, EditorPage::sound, "Tape", Role::radioButton, "On" },
        { 0, EditorPage::patterns, "Pattern editor", Role::group, "No point picked" },
        { 0, EditorPage::cues, "Song cues", Role::group, "No cues" },
        { 0, EditorPage::cues, "Preset", Role::comboBox, "Init, changed" },
    };

    for (const auto& c : cases)
    {
        editor->setView (c.view);
        editor->setPage ((int) c.page);
        const auto s = find (c.title);
        EXPECT_EQ (s.role, c.role) << c.title;
        EXPECT_EQ (s.value, juce::String (c.value)) << c.title;
    }

    // Every control a screen reader can reach has a name.
    for (const auto& s : spoken())
    {
        // Looks at the page the last case left showing, the cues page in view 0. Handlers that
        // take no keyboard focus may go unnamed.
        if (s.handler->getComponent().getWantsKeyboardFocus())
        {
            EXPECT_TRUE (s.title.isNotEmpty()) << (int) s.role;
        }
    }
}

TEST_F (AccessFixture, ActionsDoWhatAClickDoes)
{
    open();
    giveWindow (*editor);

    act ("Bar", juce::AccessibilityActionType::press);
    // Now, Beat and Bar are entries 0, 1 and 2 of the choice.
    EXPECT_EQ (choice ("quantize"), 2);

    increment ("Slow-down", 1);
    // One step up gives 3, so the choice opened on 2; two steps down from there give 1.
    EXPECT_EQ (choice ("stopLength"), 3);
    increment ("Slow-down", -2);
    EXPECT_EQ (choice ("stopLength"), 1);

    // Stay stopped "Until let go": STOP's toggle switches the stop on and off, as a click does.
    set ("stayStopped", 0.0f);
    act ("Stop", juce::AccessibilityActionType::toggle);
    EXPECT_EQ (choice ("stop"), 1);
    act ("Stop", juce::AccessibilityActionType::toggle);
    EXPECT_EQ (choice ("stop"), 0);

    // REVERSE is latched by a screen reader, as nobody can hold its action down.
    act ("Reverse", juce::AccessibilityActionType::toggle);
    EXPECT_EQ (choice ("reverse"), 1);
    act ("Reverse", juce::AccessibilityActionType::toggle);
    EXPECT_EQ (choice ("reverse"), 0);

    // A control is found only while its page is showing, so the page button is pressed before
    // Pitch and Vinyl are looked up.
    act ("Sound", juce::AccessibilityActionType::press);
    increment ("Pitch", 3);
    EXPECT_FLOAT_EQ (value ("pitch"), 3.0f);
    act ("Vinyl", juce::AccessibilityActionType::press);
    EXPECT_EQ (choice ("machine"), 1);

    act ("Patterns", juce::AccessibilityActionType::press);
    act ("4", juce::AccessibilityActionType::press);
    EXPECT_EQ (choice ("pattern"), 4);
    // The parameter counts patterns from 1, the editor's slots from 0, so button 4 means pattern 4
    // and slot 3.
    EXPECT_EQ (editor->getEditingSlot(), 3);
}

TEST_F (AccessFixture, KeysWorkTheFocusedControlAndLeaveTheRestToTheHost)
{
    open();
    giveWindow (*editor);
    auto& stop = only<RoundButton>();    // STOP comes before REVERSE among the children
    set ("stayStopped", 0.0f);

    // The key is handed straight to the button, so the test needs no real focus. True means the
    // key was used; the click itself arrives with the messages.
    EXPECT_TRUE (stop.keyPressed (key (juce::KeyPress::spaceKey)));
    deliverMessages();
    EXPECT_EQ (choice ("stop"), 1);
    // False lets the key travel on to the host. A modifier is enough for that: plain space works
    // the button, ctrl and space does not.
    EXPECT_FALSE (stop.keyPressed (key ('a')));
    EXPECT_FALSE (stop.keyPressed (key (juce::KeyPress::spaceKey, ctrl)));
    EXPECT_FALSE (editor->keyPressed (key ('a')));
    // Space counts only on a focused control; the editor itself passes it on, so the host can
    // still use it.
    EXPECT_FALSE (editor->keyPressed (key (juce::KeyPress::spaceKey)));

    // The arrows pick a segment, as a click on it does.
    editor->setPage ((int) EditorPage::deck);
    juce::TextButton* now = nullptr;

    // The visibility check skips a button of this name that is not showing on the current page.
    for (auto* c : editor->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (c); b != nullptr && b->isVisible() && b->getButtonText() == "Now")
            now = b;

    ASSERT_NE (now, nullptr);
    ButtonKeys keys;
    // End goes to the last segment of the button's own row, Now, Beat, Bar, and so to entry 2. The
    // button is passed along because the listener itself is not tied to one.
    EXPECT_TRUE (keys.keyPressed (key (juce::KeyPress::endKey), now));
    deliverMessages();
    EXPECT_EQ (choice ("quantize"), 2);
    EXPECT_FALSE (keys.keyPressed (key ('q'), now));
}

TEST_F (AccessFixture, TheCarViewsDrawnControlsAreSpokenAndWorkedFromTheKeys)
{
    // Stored before the window opens; the spoken names checked below show that it took up these
    // picks.
    store ("car", 6);
    store ("paint", 5);
    open();
    giveWindow (*editor);
    editor->setView (1);

    // The car's own name shares "Car" with its view button: the picker is the slider.
    const auto control = [this] (const char* title) -> juce::Component&
    {
        // Looked up again for each key, so no component is kept from one step to the next.
        const auto s = find (title, Role::slider);
        EXPECT_NE (s.handler, nullptr) << title;
        return s.handler->getComponent();
    };

    EXPECT_EQ (find ("Car", Role::slider).value, "Electric");
    EXPECT_EQ (find ("Paint", Role::slider).value, "Blue");
    EXPECT_EQ (find ("Camera", Role::slider).value, "Top");

    // Each key from the pick the one before left: what it picks, as the preferences store it.
    struct Case
    {
        const char* title;
        juce::KeyPress key;
        bool taken;
        const char* spoken;
        const char* preference;
        int stored;
    };

    // The order of the rows matters, as each starts from the last pick. Arrows stop at the ends
    // while a press wraps: from car 7 the right arrow is refused, but space leads to car 0. Paint
    // runs from 0 to 9 and Camera from 0 to 2 in the same way.
    const Case cases[] = {
        { "Car", key (juce::KeyPress::rightKey), true, "Off-road truck", "car", 7 },
        { "Car", key (juce::KeyPress::rightKey), false, "Off-road truck", "car", 7 },   // the last car: the key goes on
        { "Car", key (juce::KeyPress::spaceKey), true, "Supercar", "car", 0 },          // a press goes round
        { "Car", key (juce::KeyPress::downKey), true, "Hypercar", "car", 1 },
        { "Paint", key (juce::KeyPress::leftKey), true, "Teal", "paint", 4 },
        { "Paint", key (juce::KeyPress::endKey), true, "White", "paint", 9 },
        { "Paint", key (juce::KeyPress::returnKey), true, "Red", "paint", 0 },
        { "Paint", key ('a'), false, "Red", "paint", 0 },
        { "Paint", key (juce::KeyPress::rightKey, shift), false, "Red", "paint", 0 },
        { "Camera", key (juce::KeyPress::rightKey), true, "Chase", "carCamera", 1 },
        { "Camera", key (juce::KeyPress::endKey), true, "Side", "carCamera", 2 },
        { "Camera", key (juce::KeyPress::spaceKey), true, "Top", "carCamera", 0 },
    };

    for (const auto& c : cases)
    {
        // The editor's timer is stopped, so a tick by hand before and after the key gives it the
        // updates it would get while running.
        ticks (1);
        EXPECT_EQ (control (c.title).keyPressed (c.key), c.taken) << c.title << " " << c.key.getTextDescription();
        ticks (1);
        EXPECT_EQ (find (c.title, Role::slider).value, juce::String (c.spoken)) << c.title;
        EXPECT_EQ ((int) stored (c.preference), c.stored) << c.title;
    }

    // A screen reader steps and presses them as the keys do; the chase camera shows one car,
    // so the car's picker leaves the Tab order and the tree with its arrows.
    act ("Paint", juce::AccessibilityActionType::press);
    // The table left the paint at Red, entry 0, so one press moves it to the next entry.
    EXPECT_EQ (find ("Paint", Role::slider).value, "Orange");
    increment ("Camera", 1);
    EXPECT_EQ (find ("Camera", Role::slider).value, "Chase");
    // Gear directly followed by Paint shows that nothing is left in the place where the car picker
    // stood.
    EXPECT_TRUE (tabOrder().joinIntoString ("|").contains ("|Gear|Paint|Camera|"));

    for (const auto& s : spoken())
        EXPECT_FALSE (s.title == "Car" && s.role == Role::slider);
}

//==============================================================================
TEST (KeyboardKnob, KeysStepTurnAndPassOn)
{
    const juce::Range<double> ends { -1.0, 1.0 };

    struct Case
    {
        juce::KeyPress key;
        double from;
        // Empty when the key is not the knob's and has to be passed on.
        std::optional<double> to;
    };

    // The plain step is 0.1 and shift makes it 0.01. A step that would overshoot is cut at the
    // end: 0.95 plus 0.1 would be 1.05 and becomes 1.0.
    const Case cases[] = {
        { key (juce::KeyPress::upKey), 0.0, 0.1 },
        { key (juce::KeyPress::rightKey), 0.0, 0.1 },
        { key (juce::KeyPress::downKey), 0.0, -0.1 },
        { key (juce::KeyPress::leftKey, shift), 0.0, -0.01 },
        { key (juce::KeyPress::upKey), 0.95, 1.0 },         // never past the end
        { key (juce::KeyPress::homeKey), 0.3, -1.0 },
        { key (juce::KeyPress::endKey), 0.3, 1.0 },
        { key (juce::KeyPress::upKey, ctrl), 0.0, std::nullopt },
        { key ('a'), 0.0, std::nullopt },
        { key (juce::KeyPress::spaceKey), 0.0, std::nullopt },
    };

    for (const auto& c : cases)
    {
        const auto to = KeyboardKnob::valueAfterKey (c.key, c.from, ends, 0.1, 0.01);
        // Has to stop the test on a mismatch, as the expected value is read below whenever the
        // knob returned one.
        ASSERT_EQ (to.has_value(), c.to.has_value()) << c.key.getTextDescription();

        if (to)
        {
            EXPECT_NEAR (*to, *c.to, 1e-9) << c.key.getTextDescription();
        }
    }
}

TEST (ButtonKeys, ArrowsPickTheNeighbourSegmentWithinTheRow)
{
    struct Case
    {
        juce::KeyPress key;
        int from, to;
    };

    // The row has three segments, 0 to 2, and -1 means the key picks nothing. Arrows do not go
    // round: left from 0 and right from 2 both give -1.
    const Case cases[] = {
        { key (juce::KeyPress::rightKey), 0, 1 }, { key (juce::KeyPress::downKey), 1, 2 },
        { key (juce::KeyPress::leftKey), 2, 1 },  { key (juce::KeyPress::upKey), 1, 0 },
        { key (juce::KeyPress::leftKey), 0, -1 }, { key (juce::KeyPress::rightKey), 2, -1 },
        { key (juce::KeyPress::homeKey), 2, 0 },  { key (juce::KeyPress::endKey), 0, 2 },
        { key (juce::KeyPress::rightKey, shift), 0, -1 }, { key ('x'), 0, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ButtonKeys::segmentAfterKey (c.key, c.from, 3), c.to) << c.key.getTextDescription() << " from " << c.from;
}

TEST (PatternEditorKeys, ArrowsPickShiftMovesInsertAndDeleteEdit)
{
    PatternModel model;
    PatternEditor editor (model);
    editor.setSize (600, 300);
    editor.setSlot (0);
    // Both lines are made flat with two points each, so the counts and texts below do not depend
    // on the pattern the model starts with.
    model.setPatternLine (0, PatternModel::timeLine, PatternLine::flat (0.0f));
    model.setPatternLine (0, PatternModel::volumeLine, PatternLine::flat (1.0f));
    // The model was changed directly, not through the editor, so the editor is told to take up the
    // new lines.
    editor.reload();

    EXPECT_EQ (editor.keyPointText(), "No point picked");
    EXPECT_FALSE (editor.handleKey (key ('a')));
    EXPECT_FALSE (editor.handleKey (key (juce::KeyPress::leftKey, ctrl)));

    EXPECT_TRUE (editor.handleKey (key (juce::KeyPress::rightKey)));      // the first key picks the first point
    EXPECT_EQ (editor.keyPointText(), "Time point 1 of 2: at 0 beats, live");

    // The new point goes halfway to the next one and becomes the picked point: between 0 and 4
    // beats it lands at 2.
    EXPECT_TRUE (editor.handleKey (key (juce::KeyPress::insertKey)));
    EXPECT_EQ (model.getPatternLine (0, PatternModel::timeLine).count, 3);
    EXPECT_EQ (editor.keyPointText(), "Time point 2 of 3: at 2 beats, live");

    // Down on the screen is more lag: four steps of 1/64 bar are a quarter beat.
    for (int i = 0; i < 4; ++i)
        editor.handleKey (key (juce::KeyPress::downKey, shift));

    // One step to the right is a quarter beat, from 2 to 2.25. Without shift the same key would
    // pick another point instead.
    editor.handleKey (key (juce::KeyPress::rightKey, shift));
    EXPECT_EQ (editor.keyPointText(), "Time point 2 of 3: at 2.25 beats, lag 0.25 beats");
    // The model keeps the lag in bars: 4/64 is 0.0625 of a bar, which the text gives as 0.25
    // beats.
    EXPECT_NEAR (model.getPatternLine (0, PatternModel::timeLine).points[1].y, 4.0f / 64.0f, 1e-6f);

    editor.handleKey (key (juce::KeyPress::downKey));                      // to the volume line
    editor.handleKey (key (juce::KeyPress::endKey));
    // One step on the volume line is 5 %, so full volume drops to 95 %.
    editor.handleKey (key (juce::KeyPress::downKey, shift));
    EXPECT_EQ (editor.keyPointText(), "Volume point 2 of 2: at 4 beats, volume 95 %");

    editor.handleKey (key (juce::KeyPress::upKey));                        // back to the time line's nearest point
    // Home and then right picks the second point, the inserted one, whichever point the change of
    // line had picked.
    editor.handleKey (key (juce::KeyPress::homeKey));
    editor.handleKey (key (juce::KeyPress::rightKey));
    EXPECT_TRUE (editor.handleKey (key (juce::KeyPress::deleteKey)));
    EXPECT_EQ (model.getPatternLine (0, PatternModel::timeLine).count, 2);

    // The ends stay.
    editor.handleKey (key (juce::KeyPress::homeKey));
    // Delete on the first point takes nothing away, so the line keeps its two end points.
    editor.handleKey (key (juce::KeyPress::deleteKey));
    EXPECT_EQ (model.getPatternLine (0, PatternModel::timeLine).count, 2);
}

TEST (PatternEditorKeys, EachKeyEditIsOneUndoStep)
{
    PatternModel model;
    // Declared before the editor, which holds a pointer to it, so that the history is destroyed
    // after the editor.
    EditHistory history (model);
    PatternEditor editor (model);
    editor.setSize (600, 300);
    editor.setHistory (&history);
    editor.setSlot (0);
    // A copy taken before the first key, to compare with after both undos.
    const auto before = model.getPatternLine (0, PatternModel::timeLine);

    editor.handleKey (key (juce::KeyPress::rightKey));                    // picks; no edit
    EXPECT_EQ (history.undoCount(), 0);
    editor.handleKey (key (juce::KeyPress::insertKey));
    editor.handleKey (key (juce::KeyPress::downKey, shift));
    // Two steps: one for the inserted point and one for its move.
    EXPECT_EQ (history.undoCount(), 2);

    ASSERT_TRUE (history.undo());
    ASSERT_TRUE (history.undo());
    EXPECT_TRUE (model.getPatternLine (0, PatternModel::timeLine) == before);
}

TEST (TimelineSpoken, ThePickedCueInOneLineAndUpDownPickCues)
{
    PatternModel model;
    Timeline timeline (model);
    timeline.setSize (600, 200);
    EXPECT_EQ (timeline.spokenText(), "No cues");

    // The position is in beats from 0, while the text counts bars and beats from 1. Beat 8 is two
    // full bars of four, so bar 3, beat 1; beat 17 is four bars and one beat, so bar 5, beat 2.
    timeline.addCue (CueKind::stop, 0, 8.0);
    timeline.addCue (CueKind::reverse, 0, 17.0);
    // Minus one clears the pick, so that the first key below starts from no cue.
    timeline.select (-1);
    EXPECT_EQ (timeline.spokenText(), "No cue picked, 2 cues");

    // With nothing picked, down takes the first cue; the next press goes on to the second.
    EXPECT_TRUE (timeline.keyPressed (key (juce::KeyPress::downKey)));
    EXPECT_EQ (timeline.spokenText(), "Stop cue 1 of 2 at bar 3, beat 1, 1 bar");
    timeline.keyPressed (key (juce::KeyPress::downKey));
    EXPECT_EQ (timeline.spokenText(), "Reverse cue 2 of 2 at bar 5, beat 2, 1 beat");
    EXPECT_FALSE (timeline.keyPressed (key ('z')));
}

//==============================================================================
TEST (StatusAnnouncer, EachNewStatusOnceAtMostOneASecond)
{
    StatusAnnouncer announcer;

    struct Step
    {
        const char* status;
        // The time is passed in, so the test runs through five seconds without waiting.
        double ms;
        const char* told;       // empty: nothing told
    };

    // The second counts from the last status told, not the last one seen: after 1500, the status
    // at 1900 is held back and at 2500, exactly 1000 ms later, it is told. The "Playing" at 3700
    // is never told, because the status has changed back before its second is up.
    const Step steps[] = {
        { "Playing", 0.0, "" },             // the status the window opens on
        { "Stopping", 1500.0, "Stopping" },
        { "Stopping", 1600.0, "" },
        { "Stopped", 1900.0, "" },          // within the second: held back
        { "Stopped", 2500.0, "Stopped" },
        { "Reverse", 3600.0, "Playing backwards" },
        { "Playing", 3700.0, "" },
        { "Reverse", 4200.0, "" },          // back to what was told: never told again
        { "Reverse", 5000.0, "" },
    };

    for (const auto& s : steps)
    {
        const auto told = announcer.update (s.status, s.ms);
        // Nothing told comes back as an empty optional, which is turned into the empty string the
        // table uses.
        EXPECT_EQ (told.value_or (juce::String()), juce::String (s.told)) << s.status << " at " << s.ms;
    }
}

TEST_F (AccessFixture, FocusRingReadsOnAnyGroundInEveryLook)
{
    // Two skins, two themes, colour or mono and three views make 24 looks, each with a freshly
    // opened window.
    for (int skin : { 0, 1 })
        for (int theme : { 0, 1 })
            for (bool mono : { false, true })
                for (int view : { 0, 1, 2 })
                {
                    // Preferences are stored while no window is open, so the editor starts in the
                    // look under test.
                    store ("skin", skin);
                    store ("theme", theme);
                    store ("mono", mono);
                    store ("view", view);
                    open();
                    const auto inks = editor->focusRingInks();
                    EXPECT_GE (focusRing::worstOverAnyGround (inks), contrast::controlEdge) << skin << theme << mono << view;

                    // The promise checked against grounds from black to white and the accents.
                    for (int grey = 0; grey < 256; grey += 5)
                    {
                        const auto ground = juce::Colour::greyLevel ((float) grey / 255.0f);
                        // Only one of the two inks has to stand out on a given ground: where the
                        // ring is too close to it, the halo must carry the contrast, and the other
                        // way round.
                        EXPECT_GE (juce::jmax (contrast::ratio (inks.ring, ground), contrast::ratio (inks.halo, ground)),
                                   contrast::controlEdge);
                    }

                    // Closes this look's window before the next preferences are stored.
                    editor.reset();
                }
}

TEST (FocusRingInks, AMidGreyIsLiftedUntilThePairReadsAnywhere)
{
    // The hard ground for a pair lies between its two inks in brightness, where it is near to
    // both. A mid grey ring is not far from a black halo, so this colour puts the lifting to the
    // test.
    const auto inks = focusRing::inksFor (juce::Colour (0xff808080));
    EXPECT_GE (focusRing::worstOverAnyGround (inks), contrast::controlEdge);
    // The halo is still black, so the contrast has to come from a changed ring.
    EXPECT_EQ (inks.halo, juce::Colours::black);
}
