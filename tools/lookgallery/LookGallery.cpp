#include "LookGallery.h"

#include "look/Palette.h"
#include "look/SleeveLook.h"
#include "look/Theme.h"

namespace
{
constexpr int margin = 16;
// 312 - 2 * 16 = 280 pixels, the width that the rows below are measured against.
constexpr int innerWidth = LookGallery::columnWidth - 2 * margin;

/** A tooltip as the tooltip window draws it. */
class TooltipSpecimen final : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        getLookAndFeel().drawTooltip (g, "Hold to stop the track the way a record stops", getWidth(), getHeight());
    }
};

/** An open popup menu: a section header, a ticked item, the highlighted item, a separator. */
class PopupSpecimen final : public juce::Component
{
public:
    // The five flags of each item are separator, active, highlighted, ticked and submenu, in that
    // order. Rows are placed by hand: items start at 26, 50 and 74, the separator takes 98 to 108,
    // and the last item ends at 132, just inside the 134 pixels that addFields gives the
    // component.
    void paint (juce::Graphics& g) override
    {
        auto& look = getLookAndFeel();
        const auto w = getWidth();

        look.drawPopupMenuBackground (g, w, getHeight());
        look.drawPopupMenuSectionHeader (g, { 0, 4, w, 22 }, "Machine");
        look.drawPopupMenuItem (g, { 1, 26, w - 2, 24 }, false, true, false, true, false, "Clean", {}, nullptr, nullptr);
        look.drawPopupMenuItem (g, { 1, 50, w - 2, 24 }, false, true, true, false, false, "Vinyl", {}, nullptr, nullptr);
        look.drawPopupMenuItem (g, { 1, 74, w - 2, 24 }, false, true, false, false, true, "Tape", {}, nullptr, nullptr);
        look.drawPopupMenuItem (g, { 1, 98, w - 2, 10 }, true, false, false, false, false, {}, {}, nullptr, nullptr);
        look.drawPopupMenuItem (g, { 1, 108, w - 2, 24 }, false, false, false, false, false, "Unavailable", {}, nullptr, nullptr);
    }
};

// One row of the constructor's table. The title points at a string literal, and the column copies
// it into a juce::String.
struct ColumnTheme
{
    const char* title;
    glass::LookChoice choice;
    juce::Colour background;
};
} // namespace

//==============================================================================
class LookGallery::ThemeColumn final : public juce::Component
{
public:
    // The order matters: the theme is stored on the component before isLight is asked about it and
    // before any control is added. The background colour is kept separately, for columns that end
    // up without a panel picture.
    explicit ThemeColumn (const ColumnTheme& theme) : title (theme.title), background (theme.background)
    {
        // The 2 has to stay equal to the gear constant in the gallery's constructor.
        const auto gear = theme.choice.view == 2;
        glass::storeTheme (*this, theme.choice);
        getProperties().set (glass::themeKey::gear, gear);

        // In every other case the picture stays invalid, which paint takes as the sign to fill
        // with the flat colour.
        if (gear && ! glass::isLight (*this))
            panelPicture = glass::loadSkinImage (theme.choice.skin, "gear_panel_jpg");

        addSegments();
        addTabs();
        addPlainButtons();

        // Both layouts use the band between the plain buttons, which end at 176, and the sliders,
        // which start at 430, so only one of them can be added.
        if (gear)
            addPanelKnobs();
        else
            addDarkKnobs();

        addSliders();
        addFields();
    }

    void paint (juce::Graphics& g) override
    {
        // The picture is stretched over the whole column, cropping what overhangs rather than
        // leaving gaps, because fillDestination keeps its proportions.
        if (panelPicture.isValid())
            g.drawImage (glass::monoImage (*this, panelPicture), getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
        else
            g.fillAll (background);

        g.setColour (glass::isLight (*this) ? juce::Colour (palette::lightThemeInk) : juce::Colour (palette::darkThemeText));
        g.setFont (glass::labelFont (11.0f));
        g.drawText (title, margin, 12, innerWidth, 18, juce::Justification::centredLeft, false);
    }

private:
    // Creates the button, tags it with the style name and returns it so the caller can set its
    // state. The reference stays good while more buttons are added, because the vector holds
    // pointers and growing it does not move the buttons themselves.
    juce::TextButton& addButton (const juce::String& text, const char* style, juce::Rectangle<int> bounds)
    {
        auto& button = *buttons.emplace_back (std::make_unique<juce::TextButton> (text));
        button.getProperties().set (sleeve::styleKey::sleeveStyle, style);
        button.setBounds (bounds);
        addAndMakeVisible (button);
        return button;
    }

    // An interval of 0 gives a continuous knob, and 1 gives one that moves in whole steps.
    juce::Slider& addKnob (juce::Rectangle<int> bounds, juce::Range<double> range, double interval, double value)
    {
        auto& knob = *sliders.emplace_back (std::make_unique<juce::Slider> (juce::Slider::RotaryHorizontalVerticalDrag,
                                                                            juce::Slider::NoTextBox));
        knob.setRotaryParameters (-2.4f, 2.4f, true);
        // The range comes before the value because a slider clamps what it is given to its current
        // range: -0.45 would become 0 under the default range of 0 to 10.
        knob.setRange (range, interval);
        knob.setValue (value, juce::dontSendNotification);
        knob.setBounds (bounds);
        addAndMakeVisible (knob);
        return knob;
    }

    void addSegments()
    {
        const char* views[] = { "Disc", "Car", "Gear" };

        // Steps of 58 with a width of 52 leave gaps of 6, so the buttons start at 16, 74 and 132.
        // The middle one is shown selected.
        for (int i = 0; i < 3; ++i)
            addButton (views[i], "segment", { margin + i * 58, 40, 52, 24 }).setToggleState (i == 1, juce::dontSendNotification);

        // The extra 20 pixels set this button apart from the group of three; it starts at 16 + 174
        // + 20 = 210.
        addButton ("Look", "segment", { margin + 3 * 58 + 20, 40, 52, 24 });
    }

    void addTabs()
    {
        const char* pages[] = { "Deck", "Sound", "Patterns", "Cues" };

        // The last tab starts at 16 + 3 * 70 = 226 and ends at 292, inside the right margin at
        // 296.
        for (int i = 0; i < 4; ++i)
            addButton (pages[i], "nav", { margin + i * 70, 76, 66, 26 }).setToggleState (i == 0, juce::dontSendNotification);
    }

    void addPlainButtons()
    {
        addButton ("Clear", "", { margin, 116, 80, 26 });
        addButton ("Add at playhead...", "", { margin + 90, 116, 150, 26 }).getProperties().set (sleeve::styleKey::primary, true);

        // The hover and pressed states are forced, so they show in a still picture without a
        // mouse.
        addButton ("Hovered", "", { margin, 150, 80, 26 }).setState (juce::Button::buttonOver);
        addButton ("Pressed", "", { margin + 90, 150, 80, 26 }).setState (juce::Button::buttonDown);
        addButton ("Disabled", "", { margin + 180, 150, 80, 26 }).setEnabled (false);
    }

    void addDarkKnobs()
    {
        // Four knobs of 70 fill the 280 pixels of inner width exactly, so a larger size would push
        // the last one into the margin.
        constexpr int size = 70, top = 200;
        const juce::Range<double> unit (0.0, 1.0), bipolar (-1.0, 1.0);

        // The values are picked to cover different cases: continuous and stepped, one-sided and
        // centred on zero, at an end of the range, at the centre and disabled.
        addKnob ({ margin, top, size, size }, unit, 0.0, 0.7);
        addKnob ({ margin + size, top, size, size }, bipolar, 0.0, -0.45);
        addKnob ({ margin + 2 * size, top, size, size }, { 0.0, 3.0 }, 1.0, 1.0);
        addKnob ({ margin + 3 * size, top, size, size }, unit, 0.0, 0.5).setEnabled (false);

        addKnob ({ margin, top + 110, size, size }, bipolar, 0.0, 0.0);
        addKnob ({ margin + size, top + 110, size, size }, { 0.0, 6.0 }, 1.0, 6.0);
        addKnob ({ margin + 2 * size, top + 110, size, size }, unit, 0.0, 0.0);
        addKnob ({ margin + 3 * size, top + 110, size, size }, { -12.0, 12.0 }, 1.0, 5.0);
    }

    void addPanelKnobs()
    {
        // Two knobs of 140 to a row, with rows from 190 to 302 and from 302 to 414, which leaves
        // 16 pixels before the first slider.
        constexpr int width = innerWidth / 2, height = 112, top = 190;
        const juce::Range<double> unit (0.0, 1.0);

        addKnob ({ margin, top, width, height }, unit, 0.0, 0.3);

        auto& machine = addKnob ({ margin + width, top, width, height }, { 0.0, 2.0 }, 1.0, 1.0);
        // The names are separated by "|", one for each of the positions 0, 1 and 2; the knob
        // stands at 1, the place of VINYL.
        machine.getProperties().set (sleeve::styleKey::marks, "CLEAN|VINYL|TAPE");
        machine.getProperties().set (sleeve::styleKey::selector, true);

        auto& length = addKnob ({ margin, top + height, width, height }, { 0.0, 5.0 }, 1.0, 3.0);
        // Six fields for the positions 0 to 5, the fourth left empty. The value 3 puts the knob on
        // that unnamed position, so the case is visible in the picture.
        length.getProperties().set (sleeve::styleKey::marks, "1/4|1/2|1||4|8");

        addKnob ({ margin + width, top + height, width, height }, unit, 0.0, 0.8).setEnabled (false);
    }

    void addSliders()
    {
        const double values[] = { 0.8, 0.25, 0.6 };

        for (int i = 0; i < 3; ++i)
        {
            auto& slider = *sliders.emplace_back (std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal,
                                                                                  juce::Slider::NoTextBox));
            slider.setRange (0.0, 1.0);
            slider.setValue (values[i], juce::dontSendNotification);
            // The rows start at 430, 454 and 478, and the last ends at 498, clear of the combo box
            // at 510.
            slider.setBounds (margin, 430 + i * 24, innerWidth, 20);
            // The third slider is the disabled example.
            slider.setEnabled (i < 2);
            addAndMakeVisible (slider);
        }
    }

    void addFields()
    {
        // Item IDs count up from 1, since a combo box uses 0 for no selection; ID 2 is therefore
        // "Vinyl".
        machineBox.addItemList ({ "Clean", "Vinyl", "Tape" }, 1);
        machineBox.setSelectedId (2, juce::dontSendNotification);
        machineBox.setBounds (margin, 510, 180, 26);
        addAndMakeVisible (machineBox);

        cueName.setText ("Verse 2 drop", false);
        // These colours are set on the editor itself, so they are the same in every column
        // whatever its theme.
        cueName.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff211d26));
        cueName.setColour (juce::TextEditor::outlineColourId, juce::Colour (palette::popupOutline));
        cueName.setColour (juce::TextEditor::textColourId, juce::Colour (palette::darkThemeText));
        cueName.setBounds (margin, 546, 180, 28);
        addAndMakeVisible (cueName);

        scrollBar.setAutoHide (false);
        // The limits must be set first, because the current range is constrained to them. The
        // second argument of setCurrentRange is a size, so the thumb covers 20 to 50 out of 100.
        scrollBar.setRangeLimits (0.0, 100.0);
        scrollBar.setCurrentRange (20.0, 30.0);
        scrollBar.setBounds (margin + 200, 510, 12, 120);
        addAndMakeVisible (scrollBar);

        tooltip.setBounds (margin, 590, 250, 40);
        addAndMakeVisible (tooltip);

        popup.setBounds (margin, 640, 200, 134);
        addAndMakeVisible (popup);
    }

    juce::String title;
    juce::Colour background;
    // Valid only when the constructor loaded a gear panel for this column.
    juce::Image panelPicture;

    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    std::vector<std::unique_ptr<juce::Slider>> sliders;
    juce::ComboBox machineBox;
    juce::TextEditor cueName;
    juce::ScrollBar scrollBar { true };
    TooltipSpecimen tooltip;
    PopupSpecimen popup;
};

//==============================================================================
LookGallery::LookGallery()
{
    // Names for the view numbers in the table below; ThemeColumn compares against the value of
    // gear directly.
    constexpr int disc = 0, car = 1, gear = 2;

    const ColumnTheme themes[] = {
        { "DARK  -  NORMAL", { 0, false, false, disc, 0 }, juce::Colour (0xff141218) },
        { "LIGHT  -  NORMAL", { 0, true, false, car, 0 }, juce::Colour (0xfff2ede6) },
        { "DARK  -  NOVA EDITION", { 1, false, false, car, 0 }, juce::Colour (0xff1a1216) },
        { "GEAR  -  NORMAL, DARK FINISH", { 0, false, false, gear, 0 }, juce::Colour (0xff24201c) },
        { "GEAR  -  NOVA, CREAM FINISH", { 1, false, false, gear, 3 }, juce::Colour (0xffe6dcc4) },
        { "BLACK AND WHITE", { 1, false, true, disc, 0 }, juce::Colour (0xff121212) },
    };

    for (const auto& theme : themes)
    {
        auto& column = *columns.emplace_back (std::make_unique<ThemeColumn> (theme));
        // The new column is already counted, hence the minus one: the third column lands at 2 *
        // 312 = 624.
        column.setBounds (static_cast<int> (columns.size() - 1) * columnWidth, 0, columnWidth, columnHeight);
        addAndMakeVisible (column);
    }

    // Taken from the number of columns, so a new table row widens the gallery by itself; six
    // columns give 1872 by 790.
    setSize (static_cast<int> (columns.size()) * columnWidth, columnHeight);
}

// Defined here, where ThemeColumn is complete, because destroying the vector of unique_ptr needs
// the full type and the header only declares it.
LookGallery::~LookGallery() = default;
