#include "controls/StopCurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
    StopCurveValues valuesWith (double stop, double stay, double spin, float shape)
    {
        StopCurveValues v;
        v.stopBeats = stop;
        v.stayBeats = stay;
        v.spinBeats = spin;
        v.shape = shape;
        return v;
    }

    float weight (double beats)
    {
        return std::sqrt ((float) beats) + 0.4f;
    }
}

// Shape 0 drops in a straight line, +1 holds high and drops late, -1 drops early and eases
// into the baseline: compare the speed at the middle of the slow-down.
TEST (StopCurve, ShapeOfTheSlowDown)
{
    struct Case
    {
        float shape;
        float speedAtHalf;
    };

    const Case cases[] = { { 0.0f, 0.5f }, { 1.0f, 1.0f - 0.125f }, { -1.0f, 1.0f - std::pow (0.5f, 1.0f / 3.0f) }, { 4.0f, 0.875f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shape);
        const auto g = StopCurveGeometry::compute (valuesWith (1.0, 0.0, 1.0, c.shape), 300.0f, 100.0f);
        EXPECT_NEAR (g.slowDownSpeed (0.5f), c.speedAtHalf, 1.0e-5f);

        const auto middle = g.slowDownPoint (StopCurveGeometry::curveSteps / 2);
        EXPECT_NEAR (middle.x, (g.xa + g.xb) / 2.0f, 1.0e-4f);
        EXPECT_NEAR (middle.y, g.y0 - g.e * c.speedAtHalf, 1.0e-3f);
        EXPECT_FLOAT_EQ (g.slowDownPoint (0).y, g.y1);
        EXPECT_FLOAT_EQ (g.slowDownPoint (StopCurveGeometry::curveSteps).y, g.y0);
    }
}

// Phase widths follow the square root of their beats; "until let go" always weighs 1.7; with
// no standstill and a cut the curve falls and rises at one x.
TEST (StopCurve, PhaseWidths)
{
    const auto width = 419.0f, height = 80.0f;
    const auto d = width - 17.0f - 2.0f;

    {
        const auto g = StopCurveGeometry::compute (valuesWith (16.0, 2.0, 0.25, 0.0f), width, height);
        const auto sum = 0.5f + weight (16.0) + weight (2.0) + weight (0.25) + 0.5f;
        EXPECT_NEAR (g.xa, 17.0f + 0.5f * d / sum, 1.0e-3f);
        EXPECT_NEAR (g.xb - g.xa, 4.4f * d / sum, 1.0e-3f);
        EXPECT_NEAR (g.xd - g.xc, 0.9f * d / sum, 1.0e-3f);
        EXPECT_NEAR (g.xe, 17.0f + d, 1.0e-3f);
        EXPECT_FLOAT_EQ (g.y0, height - 15.0f - 3.0f);
    }

    for (const auto stop : { 0.25, 4.0 })
    {
        const auto g = StopCurveGeometry::compute (valuesWith (stop, -1.0, 1.0, 0.0f), width, height);
        EXPECT_TRUE (g.untilLetGo);
        EXPECT_NEAR ((g.xc - g.xb) / (g.xb - g.xa), 1.7f / weight (stop), 1.0e-4f);
    }

    const auto cut = StopCurveGeometry::compute (valuesWith (1.0, 0.0, 0.0, 0.0f), width, height);
    EXPECT_FLOAT_EQ (cut.xb, cut.xc);
    EXPECT_FLOAT_EQ (cut.xc, cut.xd);
}

TEST (StopCurve, NarrowComponentCollapsesOntoThePlotStart)
{
    const auto g = StopCurveGeometry::compute (valuesWith (4.0, -1.0, 2.0, 0.5f), 18.0f, 10.0f);
    EXPECT_FLOAT_EQ (g.plotWidth, 0.0f);

    for (const auto x : { g.xa, g.xb, g.xc, g.xd, g.xe })
        EXPECT_FLOAT_EQ (x, 17.0f);

    EXPECT_FLOAT_EQ (g.stripHeight, 10.0f);
    EXPECT_TRUE (std::isfinite (g.dot (StopState::stopping, 0.5f).x));
}

// The dot sits where the published state says: at rest before the slow-down, on the curve's
// point of the current speed while stopping, mid-standstill, and on the way back up.
TEST (StopCurve, DotFollowsTheStopState)
{
    const auto g = StopCurveGeometry::compute (valuesWith (1.0, 1.0, 1.0, 1.0f), 300.0f, 100.0f);

    EXPECT_EQ (g.dot (StopState::playing, 1.0f), juce::Point<float> (20.0f, 6.0f));
    EXPECT_EQ (g.dot (StopState::waiting, 1.0f), juce::Point<float> (g.xa, 6.0f));
    EXPECT_EQ (g.dot (StopState::stopped, 0.0f), juce::Point<float> ((g.xb + g.xc) / 2.0f, g.y0));
    EXPECT_EQ (g.dot ((StopState) 9, 0.3f), juce::Point<float> (20.0f, 6.0f));

    // Stopping: the dot lies on the drawn curve at the speed's height.
    const auto t = 0.3f;
    const auto speed = g.slowDownSpeed (t);
    const auto onCurve = g.dot (StopState::stopping, speed);
    EXPECT_NEAR (onCurve.x, g.xa + (g.xb - g.xa) * t, 1.0e-3f);
    EXPECT_NEAR (onCurve.y, g.yForSpeed (speed), 1.0e-4f);

    const auto up = g.dot (StopState::spinningUp, 0.25f);
    EXPECT_NEAR (up.x, g.xc + (g.xd - g.xc) * 0.25f, 1.0e-4f);

    // After a cut there is no spin-up to ride: only the height moves.
    const auto cut = StopCurveGeometry::compute (valuesWith (1.0, 0.0, 0.0, 0.0f), 300.0f, 100.0f);
    EXPECT_FLOAT_EQ (cut.dot (StopState::spinningUp, 0.7f).x, cut.xc);
    EXPECT_FLOAT_EQ (cut.dot (StopState::spinningUp, 0.7f).y, cut.yForSpeed (0.7f));
}

TEST (StopCurve, RepaintsOnlyWhenSomethingVisibleChanged)
{
    StopCurve curve;
    auto v = curve.getValues();
    EXPECT_FALSE (curve.update (v));

    v.speed -= 0.003f;
    EXPECT_FALSE (curve.update (v));

    v.speed -= 0.002f;
    EXPECT_TRUE (curve.update (v));

    v.stayCaption = "none";
    EXPECT_TRUE (curve.update (v));
    EXPECT_FALSE (curve.update (v));
}

// The phases' captions stand clear of each other and inside the curve, centred on their phases
// wherever there is room: a short slow-down before "until let go" ran the two together.
TEST (StopCurve, CaptionsStandClearOfEachOtherAndCentredWhereThereIsRoom)
{
    struct Case
    {
        const char* name;
        double stop, stay, spin;
        float width;
        std::array<float, 3> textWidths;
        bool allCentred, allShown;
    };

    const Case cases[] = {
        { "half a beat, until let go, one bar", 0.5, -1.0, 4.0, 200.0f, { 44.0f, 58.0f, 30.0f }, false, true },
        { "long phases", 4.0, 2.0, 4.0, 800.0f, { 40.0f, 40.0f, 40.0f }, true, true },
        { "a caption left out", 4.0, 0.0, 0.0, 419.0f, { 40.0f, 0.0f, 0.0f }, true, false },
        { "no room for all", 0.25, 0.25, 0.25, 120.0f, { 60.0f, 60.0f, 60.0f }, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto g = StopCurveGeometry::compute (valuesWith (c.stop, c.stay, c.spin, 0.0f), c.width, 82.0f);
        const auto spans = g.captionSpans (c.textWidths, c.width);
        const std::array<float, 3> centres { (g.xa + g.xb) / 2.0f, (g.xb + g.xc) / 2.0f, (g.xc + g.xd) / 2.0f };
        float previousEnd = -1.0f;
        int shown = 0, moved = 0;

        for (size_t i = 0; i < spans.size(); ++i)
        {
            if (spans[i].isEmpty())
                continue;

            ++shown;
            EXPECT_FLOAT_EQ (spans[i].getLength(), c.textWidths[i]);
            EXPECT_GE (spans[i].getStart(), 0.0f);
            EXPECT_LE (spans[i].getEnd(), c.width);
            EXPECT_GE (spans[i].getStart(), previousEnd + 6.0f) << "caption " << i << " runs into the one before";
            previousEnd = spans[i].getEnd();

            const auto offCentre = std::abs (spans[i].getStart() + spans[i].getLength() / 2.0f - centres[i]);
            moved += offCentre > 1.0e-3f ? 1 : 0;

            if (c.allCentred)
            {
                EXPECT_LT (offCentre, 1.0e-3f);
            }
        }

        if (! c.allCentred)
        {
            EXPECT_GT (moved + (int) spans.size() - shown, 0) << "centred, these captions would meet";
        }

        const auto asked = (int) std::count_if (c.textWidths.begin(), c.textWidths.end(), [] (float w) { return w > 0.0f; });
        if (c.allShown)
        {
            EXPECT_EQ (shown, asked);
        }
        else
        {
            EXPECT_LE (shown, asked);
        }
        EXPECT_GE (shown, 1);
    }
}
