/*
 * Looks up embedded files in the BinaryData table; a skin picture goes from skin and stem to a
 * resource name, through find, then to JUCE's image cache.
 */
#include "assets/SkinResources.h"

#include <BinaryData.h>

namespace skinResources
{
namespace
{
    // A smaller block cannot be a picture; the image readers are not asked about it.
    constexpr int smallestImageBytes = 5;
}

Resource find (const char* resourceName)
{
    if (resourceName == nullptr || *resourceName == 0)
        return {};

    int size = 0;

    // The call fills in size, so size is tested after it; an entry of zero bytes counts as not
    // found.
    if (const auto* data = BinaryData::getNamedResource (resourceName, size); data != nullptr && size > 0)
        return { data, size };

    return {};
}

juce::String skinPrefix (int skin)
{
    return skin == 1 ? "special_" : "normal_";
}

juce::String skinResourceName (int skin, const juce::String& stem)
{
    return skinPrefix (skin) + stem;
}

juce::Image loadImage (const juce::String& resourceName)
{
    const auto resource = find (resourceName.toRawUTF8());

    // A missing resource has size 0, so this also stops a null data pointer here.
    if (resource.size < smallestImageBytes)
        return {};

    return juce::ImageCache::getFromMemory (resource.data, resource.size);
}

juce::Image loadSkinImage (int skin, const juce::String& stem)
{
    // The stem carries the converted extension: skin 1 with "chase_road_00_jpg" asks for
    // "special_chase_road_00_jpg".
    return loadImage (skinResourceName (skin, stem));
}

juce::StringArray allResourceNames()
{
    juce::StringArray names;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        names.add (BinaryData::namedResourceList[i]);

    return names;
}

juce::String originalFileName (const juce::String& resourceName)
{
    // An unknown name yields null here and so an empty string.
    if (const auto* fileName = BinaryData::getNamedResourceOriginalFilename (resourceName.toRawUTF8()))
        return fileName;

    return {};
}
}
