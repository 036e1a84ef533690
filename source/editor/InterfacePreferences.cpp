/*
 * Moves the interface choices between a plain struct and the properties of a value tree. Reading
 * goes through helpers that accept numbers or text, fall back to a default and clamp to the valid
 * range. Writing compares two copies of the struct and touches just the properties that differ,
 * while the view is handled on its own, outside the struct.
 */
#include "editor/InterfacePreferences.h"

#include <cmath>

namespace
{
    // Highest valid indexes, inclusive, so they must follow the number of cars, paints and
    // cameras.
    constexpr int lastCar = 7, lastPaint = 9, lastCamera = 2;

    // A restored state holds its properties as text, so numbers are read from text too; anything
    // that is not a finite number gives the fallback.
    double numberOr (const juce::var& value, double fallback)
    {
        if (value.isString())
        {
            const auto text = value.toString().trim();

            // The character check keeps words such as "nan" and "inf" from reaching the
            // conversion.
            if (text.isEmpty() || ! text.containsOnly ("0123456789.-+eE"))
                return fallback;

            return text.getDoubleValue();
        }

        if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        {
            const auto number = (double) value;
            return std::isfinite (number) ? number : fallback;
        }

        // A missing property arrives here as a void var, so it takes the same path as an unusable
        // type.
        return fallback;
    }

    int readInt (const juce::ValueTree& state, const juce::Identifier& key, int fallback, int lowest, int highest)
    {
        // Clamped while still a double, because casting a value beyond the int range is undefined.
        // A stored car of "12" gives 7, and "2.9" is cut to 2.
        const auto number = juce::jlimit ((double) lowest, (double) highest, numberOr (state[key], fallback));
        return (int) number;
    }

    float readShare (const juce::ValueTree& state, const juce::Identifier& key, float fallback)
    {
        return juce::jlimit (0.0f, 1.0f, (float) numberOr (state[key], fallback));
    }
}

InterfacePreferences InterfacePreferences::read (const juce::ValueTree& state)
{
    // The member initialisers are the one source of defaults.
    const InterfacePreferences defaults;
    InterfacePreferences p;
    p.theme = readInt (state, preferenceKey::theme, defaults.theme, 0, 1);
    // Relies on var's own bool conversion, which also takes restored text such as "1" or "true".
    p.mono = (bool) state.getProperty (preferenceKey::mono, defaults.mono);
    p.layout = (LayoutMode) readInt (state, preferenceKey::layout, (int) defaults.layout, 0, 1);
    p.shareTop = readShare (state, preferenceKey::shareTop, defaults.shareTop);
    p.shareSide = readShare (state, preferenceKey::shareSide, defaults.shareSide);
    p.finish = readInt (state, preferenceKey::finish, defaults.finish, 0, lastFinish);
    p.skin = readInt (state, preferenceKey::skin, defaults.skin, 0, 1);
    p.car = readInt (state, preferenceKey::car, defaults.car, 0, lastCar);
    p.paint = readInt (state, preferenceKey::paint, defaults.paint, 0, lastPaint);
    p.carCamera = readInt (state, preferenceKey::carCamera, defaults.carCamera, 0, lastCamera);
    return p;
}

void InterfacePreferences::write (juce::ValueTree& state, const InterfacePreferences& before) const
{
    const auto store = [&state] (const juce::Identifier& key, auto now, auto then)
    {
        // The comparison is with the caller's earlier copy, not the tree: if car was 2 and still
        // is, a 5 restored into the tree meanwhile stays. The null undo manager keeps look changes
        // out of any undo history.
        if (now != then)
            state.setProperty (key, now, nullptr);
    };

    store (preferenceKey::theme, theme, before.theme);
    store (preferenceKey::mono, mono, before.mono);
    store (preferenceKey::layout, (int) layout, (int) before.layout);
    store (preferenceKey::shareTop, (double) shareTop, (double) before.shareTop);
    store (preferenceKey::shareSide, (double) shareSide, (double) before.shareSide);
    store (preferenceKey::finish, finish, before.finish);
    store (preferenceKey::skin, skin, before.skin);
    store (preferenceKey::car, car, before.car);
    store (preferenceKey::paint, paint, before.paint);
    store (preferenceKey::carCamera, carCamera, before.carCamera);
}

int InterfacePreferences::readView (const juce::ValueTree& state)
{
    // The range is not limited here; MorvaneEditor::setView clamps it.
    return (int) numberOr (state[preferenceKey::view], 0.0);
}

void InterfacePreferences::writeView (juce::ValueTree& state, int view)
{
    // A tree without the property reads as 0, so choosing view 0 adds nothing to it.
    if (readView (state) != view)
        state.setProperty (preferenceKey::view, view, nullptr);
}
