#pragma once

#include "model/PatternModel.h"

#include <cmath>
#include <cstdlib>

/** What every line the readers let through must be, whatever they were given: 1 to 64 points
    (0 only for lines never read), each within 0..1 and in order of x. A broken promise aborts,
    which the fuzzer reports as a finding. */
inline void requireValidLine (const PatternLine& line, int fewestPoints)
{
    if (line.count < fewestPoints || line.count > PatternLine::maxPoints)
        std::abort();

    for (int i = 0; i < line.count; ++i)
    {
        const auto& point = line.points[(size_t) i];

        if (! (point.x >= 0.0f && point.x <= 1.0f && point.y >= 0.0f && point.y <= 1.0f))
            std::abort();

        if (i > 0 && point.x < line.points[(size_t) i - 1].x)
            std::abort();
    }
}

/** Slots with lines as above and a source of -1..7; at most 64 cues, sorted, each one as the
    engine relies on it. */
inline void requireValidModel (const PatternModel& model)
{
    const auto contents = model.getContents();

    for (const auto& slot : contents.slots)
    {
        requireValidLine (slot.pattern.time, 1);
        requireValidLine (slot.pattern.volume, 1);

        if (slot.source < -1 || slot.source > 7)
            std::abort();
    }

    if (contents.cueCount < 0 || contents.cueCount > PatternModel::maxCues)
        std::abort();

    for (int i = 0; i < contents.cueCount; ++i)
    {
        const auto& cue = contents.cues[(size_t) i];

        if (! (std::isfinite (cue.start) && cue.start >= 0.0 && std::isfinite (cue.length) && cue.length >= 0.25))
            std::abort();

        if ((int) cue.kind < 0 || (int) cue.kind > 2 || cue.pattern < 1 || cue.pattern > 8)
            std::abort();

        if (i > 0 && cue.start < contents.cues[(size_t) i - 1].start)
            std::abort();
    }
}
