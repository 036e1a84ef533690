#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures and fonts compiled into the plug-in, looked up by resource name.

    A resource name is the embedded file's name with "." turned into "_" and characters that
    cannot appear in an identifier dropped: "normal_chase_road_00.jpg" is
    "normal_chase_road_00_jpg", "Inter-Regular.ttf" is "InterRegular_ttf". Skin pictures exist
    once per skin under one stem, prefixed "normal_" (skin 0) or "special_" (skin 1).

    Message thread only; the data itself is read-only and lives as long as the module.
*/
namespace skinResources
{
    /** Bytes of one embedded file, unchanged. */
    struct Resource
    {
        const char* data = nullptr;
        int size = 0;

        bool exists() const noexcept { return data != nullptr && size > 0; }
    };

    /** Finds a resource by its UTF-8 name; a null resource (no data, size 0) for an unknown
        or empty name.
    */
    Resource find (const char* resourceName);

    /** "normal_" for skin 0 and anything but 1, "special_" for skin 1. */
    juce::String skinPrefix (int skin);

    /** The resource name of a skin picture: the skin's prefix followed by the stem. */
    juce::String skinResourceName (int skin, const juce::String& stem);

    /** Decodes an image resource through juce::ImageCache::getFromMemory, so every user in the
        process shares one decoded picture while anything holds it. A null image for an unknown
        name, fewer than 5 bytes, or data no image reader accepts.
    */
    juce::Image loadImage (const juce::String& resourceName);

    /** The decoded skin picture "normal_" + stem or "special_" + stem; null if there is none. */
    juce::Image loadSkinImage (int skin, const juce::String& stem);

    /** Every resource name of the table, and the file name each was made from. */
    juce::StringArray allResourceNames();
    juce::String originalFileName (const juce::String& resourceName);
}
