#pragma once

#include <juce_graphics/juce_graphics.h>

namespace art
{
    /** Collects a small labelled copy of every picture and lays them out on one review sheet. */
    class ContactSheet final
    {
    public:
        /** Keeps a thumbnail of a picture; safe to call from several threads. */
        void add (const juce::String& fileName, const juce::Image& picture);

        /** The sheet: every thumbnail in file-name order on a checkerboard, with its name and size. */
        juce::Image render() const;

    private:
        struct Entry
        {
            juce::String fileName;
            juce::Image thumbnail;
            int width = 0, height = 0;
        };

        juce::CriticalSection lock;
        std::vector<Entry> entries;
    };
}
