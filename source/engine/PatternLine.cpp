#include "engine/PatternLine.h"

#include <algorithm>

namespace
{
    /** Clamps to 0..1; not-a-number and negative zero become 0, so a point never breaks the
        order of x or reads back differently. */
    float clampToUnit (float value) noexcept
    {
        return value > 0.0f ? std::min (value, 1.0f) : 0.0f;
    }

    /** The points in use; a count set by hand outside 0..64 never reads past the storage. */
    int usedCount (const PatternLine& line) noexcept
    {
        return std::clamp (line.count, 0, PatternLine::maxPoints);
    }
}

int PatternLine::addPoint (float x, float y) noexcept
{
    if (count >= maxPoints)
        return -1;

    const Point point { clampToUnit (x), clampToUnit (y) };
    auto index = std::max (count, 0);

    // Points with the same x stay in front, so a second point at a step's x lands after it.
    while (index > 0 && points[(size_t) index - 1].x > point.x)
    {
        points[(size_t) index] = points[(size_t) index - 1];
        --index;
    }

    points[(size_t) index] = point;
    count = std::max (count, 0) + 1;
    return index;
}

void PatternLine::removePoint (int index) noexcept
{
    const auto used = usedCount (*this);

    if (index < 0 || index >= used)
        return;

    std::copy (points.begin() + index + 1, points.begin() + used, points.begin() + index);
    count = used - 1;
}

float PatternLine::valueAt (float x) const noexcept
{
    PatternLineCursor fresh;
    return valueAt (x, fresh);
}

float PatternLine::valueAt (float x, PatternLineCursor& cursor) const noexcept
{
    const auto used = usedCount (*this);

    if (used == 0)
        return 0.0f;

    if (! (x >= points[0].x))
        return points[0].y;

    const auto& last = points[(size_t) used - 1];

    if (x >= last.x)
        return last.y;

    // The first point beyond x; the one before it is the last at or before x, which makes a
    // vertical step read its later point. The points before the cursor's lie at or before its
    // x, so at or before this one too.
    const auto onward = cursor.line == this && x >= cursor.x;
    auto next = onward ? std::clamp (cursor.next, 1, used - 1) : 1;

    while (next < used - 1 && points[(size_t) next].x <= x)
        ++next;

    cursor = { this, x, next };

    const auto& a = points[(size_t) next - 1];
    const auto& b = points[(size_t) next];

    // Only a line stored out of order can get here without a gap between the two points.
    if (! (b.x > a.x))
        return b.y;

    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

PatternLine PatternLine::flat (float level) noexcept
{
    PatternLine line;
    line.addPoint (0.0f, level);
    line.addPoint (1.0f, level);
    return line;
}

bool PatternLine::operator== (const PatternLine& other) const noexcept
{
    if (count != other.count)
        return false;

    const auto used = usedCount (*this);

    return std::equal (points.begin(), points.begin() + used, other.points.begin(),
                       [] (const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; });
}
