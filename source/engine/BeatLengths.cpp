/*
 * Turns choice indexes into beats through one table shared by both functions, with indexes past
 * its end held at the last entry.
 */
#include "engine/BeatLengths.h"

#include <algorithm>
#include <array>

namespace
{
    // "1/4 beat" .. "4 bars", a bar counting as 4 beats.
    constexpr std::array<double, 7> lengthTable { shortestLengthBeats, 0.5, 1.0, 2.0, 4.0, 8.0, longestLengthBeats };
    constexpr int longestLength = (int) lengthTable.size() - 1;

    constexpr int stayUntilLetGo = 0;
    constexpr int stayNone = 1;
    constexpr int firstStayLength = 2;
}

double lengthInBeats (int index)
{
    if (index < 0)
        return lengthTable.front();

    return lengthTable[(size_t) std::min (index, longestLength)];
}

double stayInBeats (int index)
{
    if (index <= stayUntilLetGo)
        return -1.0;

    if (index == stayNone)
        return 0.0;

    // The two special choices come first, so index 2 reads entry 0, a quarter beat, and 8 or more
    // gives 16 beats.
    return lengthTable[(size_t) std::min (index - firstStayLength, longestLength)];
}
