#include "LookGallery.h"
#include "PictureFile.h"

#include "look/SleeveLook.h"

#include <iostream>

// Renders the look gallery into a PNG: lookgallery [output.png] [--scale factor]
int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;

    juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile ("look-gallery.png");
    float scale = 1.0f;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);

        if (argument == "--scale" && i + 1 < argc)
            scale = juce::jlimit (0.5f, 4.0f, juce::String (argv[++i]).getFloatValue());
        else
            output = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
    }

    // Installed before any control exists, as the editor does, so every font resolves to Inter.
    const auto look = sleeve::sharedSleeveLook();
    juce::LookAndFeel::setDefaultLookAndFeel (look.get());

    juce::String failure;

    {
        LookGallery gallery;
        failure = writePicture (gallery.createComponentSnapshot (gallery.getLocalBounds(), true, scale), output);
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    if (failure.isNotEmpty())
    {
        std::cerr << "lookgallery: " << failure << "\n";
        return 1;
    }

    std::cout << output.getFullPathName() << "\n";
    return 0;
}
