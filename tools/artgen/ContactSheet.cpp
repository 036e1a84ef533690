/*
 * Shrinks pictures to thumbnails and tiles them, twelve to a row, into one image with a two-line
 * caption under each. `add` does the costly scaling before it takes the lock, so parallel callers
 * wait for one another only while an entry is stored. `render` copies and sorts the stored entries
 * without taking the lock, so it must run after the last `add` has returned.
 */
#include "ContactSheet.h"

namespace art
{
namespace
{
    constexpr int cellWidth = 300, cellHeight = 190, labelHeight = 30, columns = 12;

    void drawCheckerboard (juce::Graphics& g, juce::Rectangle<int> area)
    {
        constexpr int square = 8;
        g.setColour (juce::Colour (0xff3a3a3a));
        g.fillRect (area);
        g.setColour (juce::Colour (0xff505050));

        // Odd rows start one square further right, which makes the pattern alternate; the
        // intersection trims squares that would stick out of the area.
        for (int y = area.getY(); y < area.getBottom(); y += square)
            for (int x = area.getX() + (((y - area.getY()) / square) % 2) * square; x < area.getRight(); x += 2 * square)
                g.fillRect (juce::Rectangle<int> (x, y, square, square).getIntersection (area));
    }
}

void ContactSheet::add (const juce::String& fileName, const juce::Image& picture)
{
    const auto area = juce::Rectangle<int> (cellWidth - 12, cellHeight - labelHeight - 10);
    // The smaller ratio fits both sides: a 1024 x 384 picture gets min (288 / 1024, 150 / 384) =
    // 0.28125 and becomes 288 x 108. Pictures smaller than the area are enlarged.
    const auto scale = juce::jmin ((float) area.getWidth() / (float) picture.getWidth(),
                                   (float) area.getHeight() / (float) picture.getHeight());
    const auto w = juce::jmax (1, juce::roundToInt ((float) picture.getWidth() * scale));
    const auto h = juce::jmax (1, juce::roundToInt ((float) picture.getHeight() * scale));
    auto thumbnail = picture.rescaled (w, h, juce::Graphics::highResamplingQuality);

    const juce::ScopedLock sl (lock);
    entries.push_back ({ fileName, thumbnail, picture.getWidth(), picture.getHeight() });
}

juce::Image ContactSheet::render() const
{
    auto sorted = entries;
    std::sort (sorted.begin(), sorted.end(), [] (const Entry& a, const Entry& b) { return a.fileName < b.fileName; });

    // Rounds up, so 13 entries take 2 rows; with no entries, the jmax below still leaves a sheet
    // one row high.
    const auto rows = ((int) sorted.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::RGB, columns * cellWidth, juce::jmax (1, rows) * cellHeight, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff202024));
    g.setFont (juce::Font (12.0f));

    for (size_t i = 0; i < sorted.size(); ++i)
    {
        const auto& entry = sorted[i];
        auto cell = juce::Rectangle<int> ((int) (i % columns) * cellWidth, (int) (i / columns) * cellHeight, cellWidth, cellHeight);
        const auto pictureArea = cell.withTrimmedBottom (labelHeight).reduced (6);
        const auto placed = juce::Rectangle<int> (entry.thumbnail.getWidth(), entry.thumbnail.getHeight()).withCentre (pictureArea.getCentre());

        drawCheckerboard (g, placed);
        g.drawImageAt (entry.thumbnail, placed.getX(), placed.getY());

        g.setColour (juce::Colour (0xffd8d6e0));
        // removeFromBottom shortens `cell` itself, so pictureArea has to be taken before this.
        const auto label = cell.removeFromBottom (labelHeight).reduced (4, 0);
        g.drawFittedText (entry.fileName + "\n" + juce::String (entry.width) + " x " + juce::String (entry.height),
                          label, juce::Justification::centred, 2, 0.8f);
    }

    return sheet;
}
}
