#include "editor/InterfacePreferences.h"

#include <cmath>

namespace
{
    namespace keys
    {
        const juce::Identifier theme { "theme" };
        const juce::Identifier mono { "mono" };
        const juce::Identifier layout { "layout" };
        const juce::Identifier shareTop { "shareTop" };
        const juce::Identifier shareSide { "shareSide" };
        const juce::Identifier finish { "finish" };
        const juce::Identifier skin { "skin" };
        const juce::Identifier view { "view" };
        const juce::Identifier car { "car" };
        const juce::Identifier paint { "paint" };
        const juce::Identifier carCamera { "carCamera" };
    }

    constexpr int lastCar = 7, lastPaint = 9, lastCamera = 2;

    // A restored state holds its properties as text, so numbers are read from text too; anything
    // that is not a finite number gives the fallback.
    double numberOr (const juce::var& value, double fallback)
    {
        if (value.isString())
        {
            const auto text = value.toString().trim();

            if (text.isEmpty() || ! text.containsOnly ("0123456789.-+eE"))
                return fallback;

            return text.getDoubleValue();
        }

        if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        {
            const auto number = (double) value;
            return std::isfinite (number) ? number : fallback;
        }

        return fallback;
    }

    int readInt (const juce::ValueTree& state, const juce::Identifier& key, int fallback, int lowest, int highest)
    {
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
    const InterfacePreferences defaults;
    InterfacePreferences p;
    p.theme = readInt (state, keys::theme, defaults.theme, 0, 1);
    p.mono = (bool) state.getProperty (keys::mono, defaults.mono);
    p.layout = (LayoutMode) readInt (state, keys::layout, (int) defaults.layout, 0, 1);
    p.shareTop = readShare (state, keys::shareTop, defaults.shareTop);
    p.shareSide = readShare (state, keys::shareSide, defaults.shareSide);
    p.finish = readInt (state, keys::finish, defaults.finish, 0, lastFinish);
    p.skin = readInt (state, keys::skin, defaults.skin, 0, 1);
    p.car = readInt (state, keys::car, defaults.car, 0, lastCar);
    p.paint = readInt (state, keys::paint, defaults.paint, 0, lastPaint);
    p.carCamera = readInt (state, keys::carCamera, defaults.carCamera, 0, lastCamera);
    return p;
}

void InterfacePreferences::write (juce::ValueTree& state, const InterfacePreferences& before) const
{
    const auto store = [&state] (const juce::Identifier& key, auto now, auto then)
    {
        if (now != then)
            state.setProperty (key, now, nullptr);
    };

    store (keys::theme, theme, before.theme);
    store (keys::mono, mono, before.mono);
    store (keys::layout, (int) layout, (int) before.layout);
    store (keys::shareTop, (double) shareTop, (double) before.shareTop);
    store (keys::shareSide, (double) shareSide, (double) before.shareSide);
    store (keys::finish, finish, before.finish);
    store (keys::skin, skin, before.skin);
    store (keys::car, car, before.car);
    store (keys::paint, paint, before.paint);
    store (keys::carCamera, carCamera, before.carCamera);
}

int InterfacePreferences::readView (const juce::ValueTree& state)
{
    return (int) numberOr (state[keys::view], 0.0);
}

void InterfacePreferences::writeView (juce::ValueTree& state, int view)
{
    if (readView (state) != view)
        state.setProperty (keys::view, view, nullptr);
}
