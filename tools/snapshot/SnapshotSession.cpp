#include "SnapshotSession.h"

#include "EnvironmentVariables.h"
#include "PictureFile.h"
#include "SimulatedHost.h"

#include "editor/InterfacePreferences.h"
#include "editor/MorvaneEditor.h"
#include "processor/MorvaneProcessor.h"
#include "processor/Parameters.h"
#include "scenes/CarScene.h"
#include "scenes/DjScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double toneHz = 220.0;
    constexpr float toneLevel = 0.25f;

    SimulatedTransport::Song songFor (const SnapshotOptions& o)
    {
        auto song = o.host;
        song.sampleRate = sampleRate;
        return song;
    }

    void storePreferences (MorvaneProcessor& processor, const SnapshotOptions& o)
    {
        auto& state = processor.getParameterState().state;
        state.setProperty (preferenceKey::theme, o.theme, nullptr);
        state.setProperty (preferenceKey::mono, o.mono, nullptr);
        state.setProperty (preferenceKey::layout, o.layout, nullptr);
        state.setProperty (preferenceKey::shareTop, (double) o.shareTop, nullptr);
        state.setProperty (preferenceKey::shareSide, (double) o.shareSide, nullptr);
        state.setProperty (preferenceKey::finish, o.finish, nullptr);
        state.setProperty (preferenceKey::skin, o.skin, nullptr);
        state.setProperty (preferenceKey::view, o.view, nullptr);
        state.setProperty (preferenceKey::car, o.car, nullptr);
        state.setProperty (preferenceKey::paint, o.paint, nullptr);
        state.setProperty (preferenceKey::carCamera, o.camera, nullptr);
    }

    void applySettings (MorvaneProcessor& processor, const SnapshotOptions& o)
    {
        for (const auto& setting : o.settings)
            if (auto* parameter = processor.getParameterState().getParameter (setting.id))
                setInUnits (*parameter, setting.value);
    }

    /** The views run timers of their own while visible; no message loop runs here, so tick them
        too. With --zoom the Disc view heads for the turntables as if a control were pointed at. */
    void tickVisibleViews (juce::Component& editor, bool zoomed)
    {
        for (auto* child : editor.getChildren())
        {
            if (auto* disc = dynamic_cast<DjScene*> (child); disc != nullptr && zoomed)
                disc->zoomTarget = 1.0f;

            if (auto* timer = dynamic_cast<juce::Timer*> (child); timer != nullptr && child->isVisible())
                timer->timerCallback();
        }
    }

    /** Rests the mouse over the visible button with this text or name; false when there is none. */
    bool hoverOver (juce::Component& editor, const juce::String& name)
    {
        for (auto* child : editor.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->isVisible()
                && (button->getButtonText().equalsIgnoreCase (name) || button->getName().equalsIgnoreCase (name)))
            {
                button->setState (juce::Button::buttonOver);
                return true;
            }

        return false;
    }

    bool ringAround (MorvaneEditor& editor, const juce::String& name)
    {
        for (auto* child : editor.getChildren())
        {
            auto* button = dynamic_cast<juce::Button*> (child);
            const auto named = child->getTitle().equalsIgnoreCase (name)
                               || (button != nullptr && button->getButtonText().equalsIgnoreCase (name));

            if (child->isVisible() && named)
            {
                editor.ringControl (child);
                return true;
            }
        }

        // The Car view's pickers are drawn in the view, with stand-ins of its own over them.
        for (auto* child : editor.getChildren())
            for (auto* inner : child->getChildren())
                if (auto* standIn = dynamic_cast<CarControlFocus*> (inner); standIn != nullptr && child->isVisible()
                                                                            && standIn->isVisible() && standIn->getTitle().equalsIgnoreCase (name))
                {
                    standIn->setRinged (true);
                    return true;
                }

        return false;
    }

    /** Opens the window with a pattern slot shown and the cues in place, the way the editor's
        own hooks open it, and draws any points into the shown slot before. */
    struct PatternAndCueHooks
    {
        PatternAndCueHooks (MorvaneProcessor& processor, const SnapshotOptions& o)
            : cues ("MORVANE_TEST_CUES", o.cues.toRawUTF8()),
              pick ("MORVANE_TEST_PICK", o.pick.has_value() ? juce::String (*o.pick).toRawUTF8() : "")
        {
            if (o.slot.has_value())
                if (auto* pattern = processor.getParameterState().getParameter (ParameterIds::pattern))
                    setInUnits (*pattern, (float) *o.slot);

            if (! o.points.empty())
            {
                const auto playing = juce::roundToInt (processor.getParameterState().getRawParameterValue (ParameterIds::pattern)->load());
                const auto shown = juce::jlimit (0, PatternModel::numSlots - 1, playing - 1);
                auto line = processor.getPatterns().getPatternLine (shown, 0);

                for (const auto& point : o.points)
                    line.addPoint (point.x, point.y);

                processor.getPatterns().setPatternLine (shown, 0, line);
            }
        }

        const ScopedEnvironmentVariable cues, pick;
    };

}

namespace
{
    /** Opens the preset menu and draws its window into the picture where it opens: the menu is
        a window of its own on the desktop, over the editor's place there. */
    void drawPresetMenu (MorvaneEditor& editor, juce::Image& picture, float scale)
    {
        auto& desktop = juce::Desktop::getInstance();
        const auto before = desktop.getNumComponents();
        editor.getPresetBar().showMenu();

        if (desktop.getNumComponents() <= before)
        {
            std::fprintf (stderr, "morvane-snapshot: the preset menu did not open (no display?)\n");
            return;
        }

        auto* menu = desktop.getComponent (desktop.getNumComponents() - 1);
        const auto menuPicture = menu->createComponentSnapshot (menu->getLocalBounds(), true, scale);
        const auto at = editor.getLocalPoint (nullptr, menu->getScreenPosition()).toFloat() * scale;

        juce::Graphics g (picture);
        g.drawImageAt (menuPicture, juce::roundToInt (at.x), juce::roundToInt (at.y));
        juce::PopupMenu::dismissAllActiveMenus();
    }
}

juce::Image takeSnapshot (const SnapshotOptions& options)
{
    MorvaneProcessor processor;
    SimulatedHost host (processor, songFor (options));
    host.prepare (blockSize);

    for (const auto& setting : options.settings)
        if (processor.getParameterState().getParameter (setting.id) == nullptr)
            std::fprintf (stderr, "morvane-snapshot: no parameter \"%s\", skipped\n", setting.id.toRawUTF8());

    if (options.preset.isNotEmpty())
    {
        if (const auto* preset = processor.getPresetSession().findFactory (options.preset))
            processor.loadPreset (*preset, false);
        else
            std::fprintf (stderr, "morvane-snapshot: no factory preset \"%s\", skipped\n", options.preset.toRawUTF8());
    }

    applySettings (processor, options);
    storePreferences (processor, options);

    juce::Image picture;
    {
        const PatternAndCueHooks hooks (processor, options);
        MorvaneEditor editor (processor);

        // The slot stays on screen when the host then moves the pattern on.
        if (options.slot.has_value())
            applySettings (processor, options);

        if (options.size)
            editor.setSize (options.size->x, options.size->y);

        if (options.page)
            editor.setPage (*options.page);

        // The timer of a real window would fire every 33 ms while the host plays blocks in between.
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto samplesPerTick = juce::roundToInt (sampleRate * MorvaneEditor::timerIntervalMs / 1000.0);
        constexpr int clickHoldTicks = MorvaneProcessor::clickHoldMs / MorvaneEditor::timerIntervalMs;

        for (int tick = 0; tick < options.ticks; ++tick)
        {
            if (options.stopTick == tick)
                processor.setStopPressed (true);

            if (options.reverseTick == tick)
                processor.setReversePressed (true);

            if (options.releaseTick == tick)
                processor.setStopPressed (false);
            if (options.clickStopTick == tick)
                editor.toggleStop();

            // The processor lets a click go on its own timer, in real time; ticked faster than
            // that, the picture lets it go after as many ticks as the click holds.
            if (options.clickStopTick && tick == *options.clickStopTick + clickHoldTicks && processor.stopRestartsByItself())
                processor.setStopPressed (false);

            for (auto done = 0; done < samplesPerTick;)
            {
                const auto length = juce::jmin (blockSize, samplesPerTick - done);
                buffer.setSize (2, length, false, false, true);
                fillWithTone (buffer, host.samplesPlayed(), toneHz, sampleRate, toneLevel);
                host.play (buffer, midi);
                done += length;
            }

            editor.timerCallback();
            tickVisibleViews (editor, options.zoomed);
        }

        editor.stopTimer();

        if (options.hover.isNotEmpty() && ! hoverOver (editor, options.hover))
            std::fprintf (stderr, "morvane-snapshot: no visible button \"%s\" to hover over\n", options.hover.toRawUTF8());

        if (options.focus.isNotEmpty() && ! ringAround (editor, options.focus))
            std::fprintf (stderr, "morvane-snapshot: no visible control \"%s\" to ring\n", options.focus.toRawUTF8());

        picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, options.scale);

        if (options.presetMenu)
            drawPresetMenu (editor, picture, options.scale);
    }

    return picture;
}

juce::String writeSnapshot (const SnapshotOptions& options)
{
    const auto picture = takeSnapshot (options);

    if (! picture.isValid())
        return "the editor gave no picture";

    return writePicture (picture, options.output);
}
