#pragma once

#include "controls/ShowingTimer.h"
#include "scenes/GearBackdrop.h"
#include "scenes/GearMeters.h"
#include "scenes/GearPanelState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

struct EngineStatus;

/** The Gear view: a 1970s hi-fi front panel behind the editor's controls, with wooden cheeks,
    a face in one of five finishes, two moving-coil meters (SPEED and LEVEL) and four jewel
    lamps (LIVE, SLOWING, STOPPED, REVERSE) that follow the engine.

    Everything still is drawn once into a cached picture, rebuilt when the size, the display
    scale, the skin, the finish or the theme changes; a tick repaints only the needles and lamps
    that moved. Takes no mouse input. Message thread only.
*/
class GearPanel final : public juce::Component,
                        public juce::Timer
{
public:
    static constexpr int tickIntervalMs = 33;

    /** Reads MORVANE_TEST_TALK once: when set, the LEVEL needle talks while the track turns. */
    explicit GearPanel (const EngineStatus& status);
    ~GearPanel() override;

    /** 1 is the Nova skin, anything else Normal; reloads the pictures when the skin changes. */
    void setSkin (int skin);

    /** 0 Bronze, 1 Black, 2 Silver, 3 Cream, 4 Navy (clamped). */
    void setFinish (int finish);

    /** Where the view area, plate, rule, logo and trim lie; places the meters and lamps. */
    void setAreas (const GearPanelAreas& areas);

    /** The rectangles one tick asked to be repainted: one per moved part, none when nothing moved. */
    struct Repainted
    {
        std::array<juce::Rectangle<int>, 3> areas {};
        int count = 0;

        int totalArea() const noexcept;
    };

    /** One timer tick: reads the engine, moves the needles and lamps, repaints what moved. */
    Repainted tick();

    const GearPanelState& getState() const noexcept { return state; }
    const gearMeters::Layout& getMeters() const noexcept { return meters; }
    const GearPanelAreas& getAreas() const noexcept { return areas; }

    /** How many times the still picture has been rendered, for checking that it is cached. */
    int getBackdropRenders() const noexcept { return backdropRenders; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The 33 ms tick while the panel shows. */
    void timerCallback() override;

private:
    void loadPictures (int skin);
    void finishPictures();
    void dropBackdrop();
    GearLook currentLook() const;
    float displayScale() const;
    void renderBackdrop (float scale, const GearLook& look);
    void renderGlows (float scale, const GearLook& look);
    juce::Rectangle<int> meterRepaintArea (juce::Rectangle<float> meter) const noexcept;
    juce::Rectangle<int> lampRepaintArea() const noexcept;
    void paintLamps (juce::Graphics& g);

    const EngineStatus& status;
    GearPanelState state;
    GearPanelAreas areas;
    gearMeters::Layout meters;
    gearMeters::NeedlePainter needles;

    int finish = 0;
    int loadedSkin = -1;
    GearPictures pictures;
    bool picturesFinished = false;      // the finished face and its tile follow skin and finish
    juce::Image meterCap;
    std::array<juce::Image, GearPanelState::lampCount> lampsOn, lampsOff, lampGlows;

    // The cached still picture and what it was drawn for.
    juce::Image backdrop;
    GearLook backdropLook;
    float backdropScale = 0.0f;
    int backdropRenders = 0;

    ShowingTimer showing { *this, *this, tickIntervalMs };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GearPanel)
};
