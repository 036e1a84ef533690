#pragma once

/** The two skins; the values are stored in the preferences and in the "skin" theme property. */
enum class Skin : int
{
    normal = 0,
    nova = 1     // the Nova Edition
};

/** The three animated views; the values are stored in the preferences and handed to the views. */
enum class EditorView : int
{
    disc = 0,
    car = 1,
    gear = 2
};
