/*
 * Turns the interface choices into a light or dark flag and two accent colours. themeFor() settles
 * light or dark first, then takes the matching half of the row that accentsFor() picks.
 * storeTheme() writes the result into the component's properties.
 */
#include "look/AccentTable.h"

#include "look/Palette.h"
#include "look/Skin.h"
#include "look/Theme.h"

namespace glass
{
namespace
{

    // The Silver and Cream panel finishes are pale, so the controls on them draw as on a light theme.
    bool isPaleFinish (int finish)
    {
        return finish == 2 || finish == 3;
    }

    // One row of the accent table: the accent pair on a dark and on a light background.
    struct AccentPair
    {
        juce::uint32 accentDark, accentLight, accent2Dark, accent2Light;
    };

    // Values follow the field order, dark before light for each accent; all share one type, so a
    // swapped pair would still compile.
    constexpr AccentPair monoAccents { palette::monoAccentOnDark, 0xff262626, palette::monoAccent2OnDark, 0xff6e6e6e };
    constexpr AccentPair normalAccents { 0xff9a63ff, 0xff6a2ee0, 0xff4a86ff, 0xff2a5fe0 };
    constexpr AccentPair novaGearAccents { 0xffe8823a, 0xff9f5927, 0xffe0b04a, 0xff957531 };
    constexpr AccentPair novaCarAccents { 0xffff4a3d, 0xffd42a1e, 0xffffb547, 0xffd2820c };
    constexpr AccentPair novaDiscAccents { palette::novaPink, 0xffd81f72, 0xffff9a4a, 0xffe2651a };

    const AccentPair& accentsFor (const LookChoice& choice)
    {
        // The order of the tests is the precedence: mono hides the skin, and a skin other than
        // nova ignores the view.
        if (choice.mono)
            return monoAccents;

        if (choice.skin != (int) Skin::nova)
            return normalAccents;

        if (choice.view == (int) EditorView::gear)
            return novaGearAccents;

        // Any view other than gear and car gets the disc colours.
        return choice.view == (int) EditorView::car ? novaCarAccents : novaDiscAccents;
    }
} // namespace

ThemeValues themeFor (const LookChoice& choice)
{
    // In the gear view with the nova skin, finish 2 gives light and accent 0xff9f5927 even when
    // lightTheme is false.
    const auto light = choice.view == (int) EditorView::gear ? isPaleFinish (choice.finish) : choice.lightTheme;
    const auto& pair = accentsFor (choice);

    return { light,
             juce::Colour (light ? pair.accentLight : pair.accentDark),
             juce::Colour (light ? pair.accent2Light : pair.accent2Dark) };
}

void storeTheme (juce::Component& component, const LookChoice& choice)
{
    const auto theme = themeFor (choice);
    auto& properties = component.getProperties();

    properties.set (themeKey::light, theme.light);
    properties.set (themeKey::mono, choice.mono);
    // Stored as chosen even under mono, where the accents no longer depend on it.
    properties.set (themeKey::skin, choice.skin);
    properties.set (themeKey::accent, themeColourVar (theme.accent));
    properties.set (themeKey::accent2, themeColourVar (theme.accent2));
}
} // namespace glass
