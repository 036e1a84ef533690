/*
 * Turns the MORVANE_TEST_ variables into settings for the editor. fromEnvironment hands read a
 * getter over std::getenv, and read asks it for each variable by name and passes the text to small
 * parsers, which answer unusable text with an empty optional, a zero or a default. The apply
 * methods then write the values over the preferences they are given and leave alone what was not
 * set. Because read takes the getter as an argument, the texts can also come from somewhere other
 * than the environment.
 */
#include "editor/EnvironmentHooks.h"

#include "editor/MorvaneEditor.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
    constexpr int ticksPerTenthOfASecond = 3;     // the editor ticks every 33 ms
    constexpr int highestPattern = 8;

    // Each character of the separator splits on its own, and with no quote characters given,
    // quotation marks are ordinary text. Empty text gives no items at all.
    juce::StringArray split (const juce::String& text, const char* separator)
    {
        juce::StringArray items;
        items.addTokens (text, separator, {});
        return items;
    }

    std::optional<Cue> readCue (const juce::String& item)
    {
        const auto fields = split (item, ":");
        Cue cue;

        // The first field is read before the size is checked. StringArray answers an index out of
        // range with an empty string, so an empty item matches no word and ends at nullopt. For
        // example, reverse:4:2 is a reverse cue at beat 4 for 2 beats.
        if ((fields[0] == "stop" || fields[0] == "reverse") && fields.size() == 3)
        {
            cue.kind = fields[0] == "stop" ? CueKind::stop : CueKind::reverse;
            cue.start = EnvironmentHooks::readDecimal (fields[1]);
            cue.length = EnvironmentHooks::readDecimal (fields[2]);
            cue.pattern = 1;
            return cue;
        }

        // A pattern cue has one field more, its number, ahead of the start: pattern:3:8:4 plays
        // pattern 3 from beat 8 for 4 beats.
        if (fields[0] == "pattern" && fields.size() == 4)
        {
            cue.kind = CueKind::pattern;
            cue.pattern = EnvironmentHooks::readInteger (fields[1]);
            cue.start = EnvironmentHooks::readDecimal (fields[2]);
            cue.length = EnvironmentHooks::readDecimal (fields[3]);
            return cue;
        }

        return std::nullopt;
    }

    std::vector<EnvironmentHooks::ParameterValue> readParameters (const juce::String& text)
    {
        std::vector<EnvironmentHooks::ParameterValue> values;

        for (const auto& item : split (text, ";"))
        {
            const auto equals = item.indexOfChar ('=');
            const auto id = (equals < 0 ? item : item.substring (0, equals)).trim();
            // An id without an equals sign still counts and gets the value 0.
            const auto value = equals < 0 ? 0.0 : EnvironmentHooks::readDecimal (item.substring (equals + 1));
            values.push_back ({ id, value });
        }

        return values;
    }

    std::optional<juce::Point<int>> readSize (const juce::String& text)
    {
        if (! text.containsChar ('x'))
            return std::nullopt;

        // 900x600 splits at the x into 900 and 600, and each side is then held within the editor's
        // limits on its own.
        const auto x = text.indexOfAnyOf ("xX");
        const auto width = EnvironmentHooks::readInteger (text.substring (0, x));
        const auto height = EnvironmentHooks::readInteger (text.substring (x + 1));
        return juce::Point<int> { juce::jlimit (MorvaneEditor::minimumWidth, MorvaneEditor::maximumWidth, width),
                                  juce::jlimit (MorvaneEditor::minimumHeight, MorvaneEditor::maximumHeight, height) };
    }

    std::optional<juce::Point<float>> readDrag (const juce::String& text)
    {
        const auto comma = text.indexOfChar (',');

        if (comma < 0)
            return std::nullopt;

        return juce::Point<float> { (float) EnvironmentHooks::readDecimal (text.substring (0, comma)),
                                    (float) EnvironmentHooks::readDecimal (text.substring (comma + 1)) };
    }

    // An unknown or empty word means the Deck page, whereas readCamera and readView answer nullopt
    // so the caller can tell that nothing was chosen.
    EditorPage readPage (const juce::String& word)
    {
        if (word == "patterns") return EditorPage::patterns;
        if (word == "cues")     return EditorPage::cues;
        if (word == "sound")    return EditorPage::sound;
        return EditorPage::deck;
    }

    std::optional<int> readCamera (const juce::String& word)
    {
        if (word == "top")   return 0;
        if (word == "chase") return 1;
        if (word == "side")  return 2;
        return std::nullopt;
    }

    std::optional<EditorView> readView (const juce::String& word)
    {
        if (word == "disc") return EditorView::disc;
        if (word == "car")  return EditorView::car;
        if (word == "gear") return EditorView::gear;
        return std::nullopt;
    }
}

int EnvironmentHooks::readInteger (const juce::String& text)
{
    // strtoll reads like atol but saturates instead of overflowing on a long run of digits.
    const auto number = std::strtoll (text.toRawUTF8(), nullptr, 10);
    return (int) juce::jlimit ((long long) std::numeric_limits<int>::min(),
                               (long long) std::numeric_limits<int>::max(), number);
}

double EnvironmentHooks::readDecimal (const juce::String& text)
{
    const auto number = text.getDoubleValue();
    // A NaN would pass through jlimit unchanged, since every comparison with it is false, so
    // anything not finite becomes 0 here, before callers clamp it.
    return std::isfinite (number) ? number : 0.0;
}

EnvironmentHooks EnvironmentHooks::read (const Getter& get)
{
    EnvironmentHooks hooks;
    // A variable set to empty text counts as not set.
    const auto isSet = [&] (const char* name) { return get (name).isNotEmpty(); };

    if (isSet ("MORVANE_TEST_PATTERN"))
        hooks.pattern = juce::jlimit (0, highestPattern, readInteger (get ("MORVANE_TEST_PATTERN")));

    const auto stopTenths = readInteger (get ("MORVANE_TEST_STOP"));
    // The text counts tenths of a second, so 25 becomes 75 ticks. The cap comes before the
    // multiplication to keep the product inside an int. Unset, zero and negative values all give
    // 0.
    hooks.stopAfterTicks = stopTenths > 0 ? juce::jmin (stopTenths, std::numeric_limits<int>::max() / ticksPerTenthOfASecond)
                                                * ticksPerTenthOfASecond
                                          : 0;

    if (isSet ("MORVANE_TEST_CUES"))
    {
        juce::Array<Cue> cues;

        // An item that readCue rejects is left out and the rest are kept in their order. If none
        // can be read, the list is set but empty.
        for (const auto& item : split (get ("MORVANE_TEST_CUES"), ";"))
            if (const auto cue = readCue (item))
                cues.add (*cue);

        hooks.cues = cues;

        // A pick is read just when cues are given too. Its range is left to pickAmong, which is
        // told how many cues there are.
        if (isSet ("MORVANE_TEST_PICK"))
            hooks.pick = readInteger (get ("MORVANE_TEST_PICK"));
    }

    hooks.page = readPage (get ("MORVANE_TEST_PAGE"));

    if (isSet ("MORVANE_TEST_PARAMS"))
        hooks.parameters = readParameters (get ("MORVANE_TEST_PARAMS"));

    // Any text turns this on, even 0. The menu switch below works the same way.
    hooks.holdZoom = isSet ("MORVANE_TEST_ZOOM");

    if (isSet ("MORVANE_TEST_PAINT"))
        hooks.paint = readInteger (get ("MORVANE_TEST_PAINT"));

    if (isSet ("MORVANE_TEST_CAR"))
        hooks.car = readInteger (get ("MORVANE_TEST_CAR"));

    hooks.camera = readCamera (get ("MORVANE_TEST_CAM"));

    if (isSet ("MORVANE_TEST_LOOK"))
        hooks.lookWords = split (get ("MORVANE_TEST_LOOK"), ",");

    hooks.drag = readDrag (get ("MORVANE_TEST_DRAG"));
    hooks.openLookMenu = isSet ("MORVANE_TEST_MENU");
    hooks.view = readView (get ("MORVANE_TEST_VIEW"));
    hooks.size = readSize (get ("MORVANE_TEST_SIZE"));
    return hooks;
}

EnvironmentHooks EnvironmentHooks::fromEnvironment()
{
    return read ([] (const char* name)
    {
        const auto* value = std::getenv (name);
        // getenv answers null for a missing variable, which becomes the empty string that read
        // treats as not set.
        return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
    });
}

void EnvironmentHooks::applyCarChoice (InterfacePreferences& p) const
{
    // value_or falls back to the preference's own value, so an unset hook changes nothing.
    p.paint = paint.value_or (p.paint);
    p.car = car.value_or (p.car);
    p.carCamera = camera.value_or (p.carCamera);
}

void EnvironmentHooks::applyLook (InterfacePreferences& p) const
{
    // Words apply in order and a later one wins: big,share=0.5 ends with shareTop at 0.5, but
    // share=0.5,big ends with it at 0. Words that match nothing are ignored.
    for (const auto& word : lookWords)
    {
        if (word == "light")                          p.theme = 1;
        else if (word == "special" || word == "nova") p.skin = 1;
        else if (word == "normal")                    p.skin = 0;
        else if (word == "mono")                      p.mono = true;
        else if (word == "side")                      p.layout = LayoutMode::viewAtSide;
        else if (word == "big")                       { p.layout = LayoutMode::viewOnTop; p.shareTop = 0.0f; }
        else if (word.startsWith ("finish="))
            p.finish = juce::jlimit (0, InterfacePreferences::lastFinish, readInteger (word.fromFirstOccurrenceOf ("=", false, false)));
        else if (word.startsWith ("share="))
        {
            // One share goes to both splits, so the word works in either layout. It is held to 0
            // to 1, so share=2 gives 1.
            const auto share = juce::jlimit (0.0f, 1.0f, (float) readDecimal (word.fromFirstOccurrenceOf ("=", false, false)));
            p.shareTop = share;
            p.shareSide = share;
        }
    }
}

std::optional<int> EnvironmentHooks::pickAmong (int count) const
{
    // Picks count from 0, so with three cues 0 to 2 are accepted, and with none every pick is
    // refused.
    if (pick && *pick >= 0 && *pick < count)
        return pick;

    return std::nullopt;
}
