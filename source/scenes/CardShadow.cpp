#include "scenes/CardShadow.h"

#include <cmath>
#include <cstring>

namespace
{
    /** One pass of JUCE's blur along a line: each value the rounded mean of itself and its two
        neighbours, nothing past the ends.
    */
    void blurTriplets (juce::uint8* d, int count, int delta) noexcept
    {
        auto last = (juce::uint32) d[0];
        d[0] = (juce::uint8) ((d[0] + d[delta] + 1) / 3);
        d += delta;

        for (int i = 1; i < count - 1; ++i, d += delta)
        {
            const auto current = (juce::uint32) d[0];
            d[0] = (juce::uint8) ((last + current + d[delta] + 1) / 3);
            last = current;
        }

        d[0] = (juce::uint8) ((last + d[0] + 1) / 3);
    }

    /** Where a line of the large mask is read in the small one: the part before the middle as it
        is, the repeated middle, the part after it moved back by what the box lost.
    */
    int smallIndex (int index, int middle, int removed) noexcept
    {
        return index < middle ? index : (index < middle + removed ? middle : index - removed);
    }

    /** How many whole pixels a side may lose and still keep the blur of its middle away from
        the corners and the ends: the blur reaches twice the radius either way.
    */
    int removable (float side, float corner, int radius) noexcept
    {
        const auto kept = 2.0f * corner + 4.0f * (float) radius + 12.0f;
        return juce::jmax (0, (int) std::floor (side - kept));
    }
}

void CardShadow::blur (juce::Image& mask, int radius)
{
    juce::Image::BitmapData bm (mask, juce::Image::BitmapData::readWrite);

    if (bm.width <= 2 || bm.height <= 2)
        return;

    // A line the same as the one before it blurs the same: the mask of a box holds few
    // different rows and columns, so most lines are copied.
    const auto blurLines = [&] (int lines, int length, auto&& lineAt, int step)
    {
        line.resize ((size_t) length);
        before.resize ((size_t) length);
        blurred.resize ((size_t) length);

        for (int k = 0; k < lines; ++k)
        {
            auto* d = lineAt (k);

            for (int i = 0; i < length; ++i)
                line[(size_t) i] = d[i * step];

            if (k == 0 || line != before)
            {
                before = line;

                for (int i = 0; i < 2 * radius; ++i)
                    blurTriplets (line.data(), length, 1);

                blurred = line;
            }

            for (int i = 0; i < length; ++i)
                d[i * step] = blurred[(size_t) i];
        }
    };

    blurLines (bm.height, bm.width, [&] (int y) { return bm.getLinePointer (y); }, bm.pixelStride);
    blurLines (bm.width, bm.height, [&] (int x) { return bm.getPixelPointer (x, 0); }, bm.lineStride);
}

void CardShadow::draw (juce::Graphics& g, const juce::DropShadow& shadow, juce::Rectangle<float> box, float corner)
{
    const auto radius = shadow.radius;
    const auto area = (box.getSmallestIntegerContainer() + shadow.offset).expanded (radius + 1);
    const auto removedX = removable (box.getWidth(), corner, radius), removedY = removable (box.getHeight(), corner, radius);

    // A clip that cuts the shadow's picture moves its ends; JUCE draws that one as it is.
    if (area.getIntersection (g.getClipBounds().expanded (radius + 1)) != area || radius <= 0)
    {
        outline.clear();
        outline.addRoundedRectangle (box, corner);
        shadow.drawForPath (g, outline);
        return;
    }

    // The small box keeps the large one's corners and the fractions at its sides.
    const auto smallArea = area.withSize (area.getWidth() - removedX, area.getHeight() - removedY);
    small = juce::Image (juce::Image::SingleChannel, smallArea.getWidth(), smallArea.getHeight(), true);
    {
        outline.clear();
        outline.addRoundedRectangle (box.withSize (box.getWidth() - (float) removedX, box.getHeight() - (float) removedY), corner);
        juce::Graphics mask (small);
        mask.setColour (juce::Colours::white);
        mask.fillPath (outline, juce::AffineTransform::translation ((float) (shadow.offset.x - smallArea.getX()),
                                                                    (float) (shadow.offset.y - smallArea.getY())));
    }

    blur (small, radius);

    if (whole.getWidth() != area.getWidth() || whole.getHeight() != area.getHeight())
        whole = juce::Image (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), false);

    {
        const juce::Image::BitmapData from (small, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (whole, juce::Image::BitmapData::writeOnly);
        const auto middleX = from.width / 2, middleY = from.height / 2;

        for (int y = 0; y < to.height; ++y)
        {
            const auto* in = from.getLinePointer (smallIndex (y, middleY, removedY));
            auto* out = to.getLinePointer (y);
            std::memcpy (out, in, (size_t) middleX);
            std::memset (out + middleX, in[middleX], (size_t) removedX);
            std::memcpy (out + middleX + removedX, in + middleX, (size_t) (from.width - middleX));
        }
    }

    g.setColour (shadow.colour);
    g.drawImageAt (whole, area.getX(), area.getY(), true);
}
