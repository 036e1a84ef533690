#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The round STOP (kind 0) and REVERSE (kind 1) buttons of the bottom band.

    A lamp flag says whether the effect the button controls is running; the owner sets it on
    every tick. A right mouse button never presses the button: it only calls onRightClick.
    The flat style sits over the Disc and Car views; the panel style, drawn from the skin's
    lamp-button pictures, over the Gear view's front panel.
*/
class RoundButton final : public juce::Button
{
public:
    enum class Kind : int
    {
        stop = 0,
        reverse = 1
    };

    /** What the button's face shows. */
    enum class Glyph
    {
        pause,      // the stop button at rest
        play,       // the stop button lit: press to play again
        rewind      // the reverse button
    };

    RoundButton (Kind kind, const juce::String& name);

    Kind getKind() const noexcept { return kind; }

    void setLit (bool shouldBeLit);
    bool isLit() const noexcept { return lit; }

    /** Panel style (the Gear view) or flat style; the owner sets it with the view. */
    void setPanelStyle (bool shouldUsePanelStyle);
    bool usesPanelStyle() const noexcept { return panelStyle; }

    /** The disc's square inside a button of this size: 10 pixels smaller than the shorter side, centred. */
    static juce::Rectangle<float> discBounds (float width, float height) noexcept;

    static Glyph glyphFor (Kind kind, bool lit) noexcept;

    /** The flat style's glow strength: the lamp when lit, a hint on hover, a faint rest glow on STOP. */
    static float flatGlowAlpha (Kind kind, bool lit, bool highlighted) noexcept;

    std::function<void()> onRightClick;

    /** Held from the keyboard (Space or Enter on REVERSE) or latched by a screen reader's toggle:
        the owner treats it as the button held down and hears of each change through onStateChange. */
    bool isHeldByKey() const noexcept { return keyHeld; }
    void setHeldByKey (bool shouldBeHeld);

    /** Space and Enter: STOP clicks; REVERSE is held until the key is let go. Every other key goes on. */
    static bool isPressKey (const juce::KeyPress& key) noexcept;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void paintPanel (juce::Graphics&, juce::Rectangle<float> disc, bool highlighted, bool down);
    void paintFlat (juce::Graphics&, juce::Rectangle<float> disc, bool highlighted, bool down);
    void paintGlyph (juce::Graphics&, juce::Rectangle<float> disc, juce::Colour colour);
    void loadPicturesFor (int skin);

    const Kind kind;
    bool lit = false;
    bool panelStyle = false;
    bool keyHeld = false;
    juce::Path glyphPath;   // reused by every paint

    // The panel style's lamp-button pictures, looked up again only when the skin changes.
    juce::Image offPicture, onPicture;
    int picturesSkin = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundButton)
};
