/*
 * Encodes an image as PNG straight into a file.
 */
#include "PictureFile.h"

juce::String writePicture (const juce::Image& picture, const juce::File& file)
{
    // A FileOutputStream appends to an existing file, so the old one goes first.
    file.deleteFile();
    juce::FileOutputStream stream (file);

    if (! stream.openedOk())
        return "cannot write " + file.getFullPathName();

    juce::PNGImageFormat png;

    if (! png.writeImageToStream (picture, stream))
        return "cannot encode the picture";

    return {};
}
