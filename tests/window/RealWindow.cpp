/*
 * Lets the window tests act on a real X display through command-line tools. Tests first ask
 * whether a display and xdotool are there, then send pointer and key events one command at a time,
 * each waited for before the next. Colours come back separately: xwd dumps the whole root window
 * into a scratch file, which is parsed and averaged here. Failures are returned as false or an
 * empty optional, so the calling test decides what to do.
 */
#include "window/RealWindow.h"

#include "ScratchFolder.h"
#include "WindowManagerAtoms.h"

namespace
{
    const WindowManagerAtoms windowManagerAtoms;
}

namespace realWindow
{
    bool canDriveTheMouse()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
            && juce::File ("/usr/bin/xdotool").existsAsFile();
    }

    bool xdotool (const juce::String& arguments)
    {
        juce::ChildProcess process;
        // The exit code is read only once the process has ended; one still running after 5 seconds
        // counts as failed.
        return process.start ("/usr/bin/xdotool " + arguments) && process.waitForProcessToFinish (5000)
            && process.getExitCode() == 0;
    }


    namespace
    {
        // An X window dump: a header of 25 big-endian words, the window's name, the colour map,
        // then the pixels row by row, 24 or 32 bits each with red, green and blue in the low 24.
        juce::uint32 headerWord (const juce::MemoryBlock& dump, int index)
        {
            const auto* bytes = static_cast<const juce::uint8*> (dump.getData()) + 4 * index;
            return juce::ByteOrder::bigEndianInt (bytes);
        }
    }

    std::optional<juce::Colour> meanScreenColour (juce::Rectangle<int> area)
    {
        const ScratchFolder scratch;
        const auto file = scratch.getFile().getChildFile ("screen.xwd");
        juce::ChildProcess xwd;

        if (! xwd.start (juce::StringArray { "/usr/bin/xwd", "-root", "-silent", "-out", file.getFullPathName() })
            || ! xwd.waitForProcessToFinish (10000))
            return std::nullopt;

        juce::MemoryBlock dump;

        // The 25 header words take 100 bytes, so a shorter file could not be read below.
        if (! file.loadFileAsData (dump) || dump.getSize() < 100)
            return std::nullopt;

        const auto headerSize = headerWord (dump, 0);
        const auto width = (int) headerWord (dump, 4), height = (int) headerWord (dump, 5);
        const auto littleEndian = headerWord (dump, 7) == 0;
        const auto bitsPerPixel = headerWord (dump, 11), bytesPerLine = headerWord (dump, 12);
        const auto colours = headerWord (dump, 19);
        // Each colour map entry takes 12 bytes: 256 entries put the pixels 3072 bytes past the
        // header.
        const auto pixels = (size_t) headerSize + 12 * (size_t) colours;
        const auto inside = area.getIntersection ({ width, height });

        const auto bytesPerPixel = (size_t) bitsPerPixel / 8;

        // An empty intersection would make the mean divide by zero.
        if ((bytesPerPixel != 3 && bytesPerPixel != 4) || inside.isEmpty() || pixels + (size_t) bytesPerLine * (size_t) height > dump.getSize())
            return std::nullopt;

        double red = 0, green = 0, blue = 0;

        for (int y = inside.getY(); y < inside.getBottom(); ++y)
        {
            for (int x = inside.getX(); x < inside.getRight(); ++x)
            {
                // Rows are stepped by bytesPerLine because they may be padded.
                const auto* p = static_cast<const juce::uint8*> (dump.getData()) + pixels + (size_t) y * bytesPerLine + bytesPerPixel * (size_t) x;
                // In big-endian order the low 24 bits come last: at 32 bits per pixel, one byte is
                // skipped.
                const auto word = littleEndian ? juce::ByteOrder::littleEndian24Bit (p) : juce::ByteOrder::bigEndian24Bit (p + bytesPerPixel - 3);
                red += (word >> 16) & 0xff;
                green += (word >> 8) & 0xff;
                blue += word & 0xff;
            }
        }

        const auto count = (double) inside.getWidth() * inside.getHeight();
        return juce::Colour ((juce::uint8) (red / count), (juce::uint8) (green / count), (juce::uint8) (blue / count));
    }
}
