/*
 * Blends a linear gradient over an RGB picture inside a triangle, one pixel row at a time. fill
 * takes the corners and the gradient's points through the transform, makes a table of colours and
 * hands the points to Ramp, which turns a pixel's place into a table index. For each row, across
 * measures the triangle on sixteen finer lines, and those spans tell the pixels covered whole from
 * the edge pixels, which are weighted by their share. setRow has to run before entry on each row.
 */
#include "scenes/GradientTriangle.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace gradientTriangle
{
namespace
{
    constexpr int tableSize = 1024;         // JUCE's table takes 256 entries from each colour to the next
    constexpr int scaleBits = 12;
    constexpr int coverRows = 16;           // rows within a pixel an edge's cover is found on

    /** Where along the gradient a pixel lies, in table entries, reckoned as JUCE's linear
        gradient iterator reckons it (at the pixel's top-left corner, in fixed point).
    */
    struct Ramp
    {
        Ramp (juce::Point<float> p1, juce::Point<float> p2, juce::Point<float> p3, int lastEntry) : last (lastEntry)
        {
            // A skewing transform leaves the lines of one colour no longer square to p1-p2. p3
            // gives their direction at p2, so the end moves to the point on that line nearest p1.
            p2 = juce::Line<float> (p2, p3).findNearestPointTo (p1);
            vertical = std::abs (p1.x - p2.x) < 0.001f;
            horizontal = std::abs (p1.y - p2.y) < 0.001f;
            const auto entries = (double) ((std::int64_t) last << scaleBits);

            if (vertical)
            {
                // With last 511 and p1.y 0, p2.y 100, scale is 20931; row 50 gives 1046550 >> 12,
                // entry 255.
                scale = juce::roundToInt (entries / (double) (p2.y - p1.y));
                start = juce::roundToInt (p1.y * (float) scale);
            }
            else if (horizontal)
            {
                scale = juce::roundToInt (entries / (double) (p2.x - p1.x));
                start = juce::roundToInt (p1.x * (float) scale);
            }
            else
            {
                // On a slanted ramp the line of entry 0 crosses each row at x = (y - yTerm) *
                // grad, which at p1.y is p1.x; scale is chosen so that p2 lands on the last entry.
                grad = (p2.getY() - p1.y) / (double) (p1.x - p2.x);
                yTerm = p1.getY() - p1.x / grad;
                scale = juce::roundToInt (entries / (yTerm * grad - (p2.y * grad - p2.x)));
                grad *= scale;
            }
        }

        void setRow (int y) noexcept
        {
            // A vertical ramp has one entry for the whole row, a slanted one a new start; a
            // horizontal one keeps the constructor's start.
            if (vertical)
                rowEntry = juce::jlimit (0, last, (y * scale - start) >> scaleBits);
            else if (! horizontal)
                start = juce::roundToInt ((y - yTerm) * grad);
        }

        int entry (int x) const noexcept
        {
            return vertical ? rowEntry : juce::jlimit (0, last, (x * scale - start) >> scaleBits);
        }

        int last, start = 0, scale = 0, rowEntry = 0;
        double grad = 0.0, yTerm = 0.0;
        bool vertical = false, horizontal = false;
    };

    /** The triangle's extent across one horizontal line, empty where the line misses it. */
    juce::Range<float> across (const std::array<juce::Point<float>, 3>& c, float y) noexcept
    {
        // Begun inside out, so that a line no edge crosses ends with left above right.
        auto left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();

        for (size_t k = 0; k < 3; ++k)
        {
            const auto a = c[k], b = c[(k + 1) % 3];

            // Level edges are passed over, which also keeps the division below from zero. An edge
            // owns its upper end but not its lower, so a corner between an upper and a lower edge
            // counts once.
            if (a.y == b.y || y < juce::jmin (a.y, b.y) || y >= juce::jmax (a.y, b.y))
                continue;

            const auto x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            left = juce::jmin (left, x);
            right = juce::jmax (right, x);
        }

        return left <= right ? juce::Range<float> (left, right) : juce::Range<float>();
    }
}

void fill (juce::Image& target, juce::Rectangle<int> clip, const std::array<juce::Point<float>, 3>& corners,
           const juce::ColourGradient& gradient, const juce::AffineTransform& toTarget)
{
    // The rows are written as PixelRGB below, and a single colour would make the table's upper
    // limit 0, under its lower limit of 1.
    if (! target.isValid() || target.getFormat() != juce::Image::RGB || gradient.isRadial || gradient.getNumColours() < 2)
        return;

    clip = clip.getIntersection (target.getBounds());
    std::array<juce::Point<float>, 3> c;

    for (size_t k = 0; k < 3; ++k)
        c[k] = corners[k].transformedBy (toTarget);

    const auto top = juce::jmin (c[0].y, c[1].y, c[2].y), bottom = juce::jmax (c[0].y, c[1].y, c[2].y);
    // Rows touched only in part count too: a triangle from 2.3 to 5.1 takes rows 2 to 5, with
    // endRow 6.
    const auto firstRow = juce::jmax (clip.getY(), (int) std::floor (top)), endRow = juce::jmin (clip.getBottom(), (int) std::ceil (bottom));

    if (clip.isEmpty() || firstRow >= endRow)
        return;

    // The table and the gradient's points as JUCE makes them for this transform, which takes
    // the gradient to the pixels' centres.
    const auto toCentres = toTarget.translated (-0.5f, -0.5f);
    const auto p1 = gradient.point1.transformedBy (toCentres), p2 = gradient.point2.transformedBy (toCentres);
    // A point 100 units to the side of point2, square to the gradient before the transform, so
    // that Ramp can see any skew.
    const auto p3 = juce::Line<float> (gradient.point2, gradient.point1).getPointAlongLine (0.0f, 100.0f).transformedBy (toCentres);
    std::array<juce::PixelARGB, tableSize> table;
    // Three entries for each pixel of the gradient's length, up to 256 per pair of colours: two
    // colours 50 pixels apart take 150 entries, 200 pixels apart 256.
    const auto entries = juce::jlimit (1, juce::jmin (tableSize, (gradient.getNumColours() - 1) << 8), 3 * (int) p1.getDistanceFrom (p2));
    gradient.createLookupTable (table.data(), entries);
    Ramp ramp (p1, p2, p3, entries - 1);

    juce::Image::BitmapData pixels (target, juce::Image::BitmapData::readWrite);
    std::array<juce::Range<float>, coverRows> spans;

    for (int y = firstRow; y < endRow; ++y)
    {
        // The triangle across each of the pixel row's cover rows: the pixels all of them cover
        // whole, and those only some cover, or in part.
        auto inner = juce::Range<float> (std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
        auto outer = juce::Range<float>();
        auto anyEmpty = false, anyCovered = false;

        for (int s = 0; s < coverRows; ++s)
        {
            // Measured at the middle of each cover row: for pixel row 10, at 10.03125, 10.09375
            // and on to 10.96875.
            const auto span = across (c, (float) y + ((float) s + 0.5f) / (float) coverRows);
            spans[(size_t) s] = span;

            if (span.isEmpty())
            {
                // One cover row that misses the triangle means no pixel here is covered whole, so
                // the row is left to blendInPart.
                anyEmpty = true;
                continue;
            }

            // The first span replaces outer, since an empty range still lies at 0 and a union with
            // it would stretch to there.
            outer = anyCovered ? outer.getUnionWith (span) : span;
            inner = inner.getIntersectionWith (span);
            anyCovered = true;
        }

        if (! anyCovered)
            continue;

        const auto from = juce::jmax (clip.getX(), (int) std::floor (outer.getStart()));
        const auto to = juce::jmin (clip.getRight(), (int) std::ceil (outer.getEnd()));
        const auto wholeFrom = anyEmpty ? to : juce::jmax (from, (int) std::ceil (inner.getStart()));
        const auto wholeTo = anyEmpty ? to : juce::jmax (wholeFrom, juce::jmin (to, (int) std::floor (inner.getEnd())));

        ramp.setRow (y);
        auto* row = reinterpret_cast<juce::PixelRGB*> (pixels.getLinePointer (y));

        const auto blendInPart = [&] (int x)
        {
            auto cover = 0.0f;

            for (const auto& span : spans)
                if (! span.isEmpty())
                    cover += juce::jmax (0.0f, juce::jmin (span.getEnd(), (float) x + 1.0f) - juce::jmax (span.getStart(), (float) x));

            // Eight cover rows across the full pixel give 8 * 256 / 16 = 128; all sixteen give
            // 256, held to 255 and blended without a weight.
            const auto level = juce::jmin (255, (int) (cover * 256.0f / (float) coverRows));

            if (level >= 255)
                row[x].blend (table[(size_t) ramp.entry (x)]);
            else if (level > 0)
                row[x].blend (table[(size_t) ramp.entry (x)], (juce::uint32) level);
        };

        for (int x = from; x < wholeFrom; ++x)
            blendInPart (x);

        for (int x = wholeFrom; x < wholeTo; ++x)
            row[x].blend (table[(size_t) ramp.entry (x)]);

        for (int x = juce::jmax (from, wholeTo); x < to; ++x)
            blendInPart (x);
    }
}
}
