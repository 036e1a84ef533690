/*
 * Checks the pattern model from single points up to the copy the engine works from. Lines are
 * built through addPoint and compared whole, written to text and read back, and then used as slots
 * of a PatternModel next to its cue list. The model counts its changes, and handOverTo brings a
 * PatternSnapshot up to date when the generation stored in it is behind and the lock is free. The
 * hand-over tests therefore bring the snapshot up to date first, make a change and look whether a
 * copy follows. Two of them run an editor on a second thread against blocks on the test's own
 * thread.
 */
#include "model/PatternLineText.h"
#include "model/PatternModel.h"
#include "engine/StopEngine.h"

#include <gtest/gtest.h>

#include <thread>

/** Holds the model's lock from a test, as an editor in the middle of a change would. */
struct PatternModelTestAccess
{
    // Returned by reference, so that a test blocks the very lock that the hand-over has to take.
    static juce::SpinLock& lockOf (PatternModel& model) { return model.lock; }
    static int editGenerationOf (const PatternModel& model) { return model.editGeneration.load(); }

    /** The two halves of a hand-over with something happening in between. */
    template <typename Between>
    static void handOverWith (PatternModel& model, PatternSnapshot& engineCopy, Between&& between)
    {
        // The number must be read before between() runs. A change made in between then leaves the
        // copy marked with the older number, which is the case the tests need; read afterwards,
        // the copy would count as up to date.
        const auto generation = editGenerationOf (model);
        between();
        model.copyForEngine (engineCopy, generation);
    }
};

namespace
{
    // Builds through addPoint, so the points are clamped and put in order of x, and points with
    // equal x keep the order of the list. The result of addPoint is ignored: points beyond
    // maxPoints would be left out silently.
    PatternLine lineOf (std::initializer_list<std::pair<float, float>> points)
    {
        PatternLine line;
        for (const auto& [x, y] : points)
            line.addPoint (x, y);
        return line;
    }

    // Spreads 64 points evenly from x = 0 to x = 63/63 = 1, so the line is full and a further
    // point anywhere has to be refused.
    PatternLine fullLine()
    {
        PatternLine line;
        for (int i = 0; i < PatternLine::maxPoints; ++i)
            line.addPoint ((float) i / 63.0f, 0.5f);
        return line;
    }

    // Takes the kind as a plain number so that tests can also pass kinds that do not exist, such
    // as 7 or -1. Of the valid ones, 0 is stop, 1 is pattern and 2 is reverse.
    Cue cueAt (double start, int kind = 0, double length = 1.0, int pattern = 1)
    {
        return { static_cast<CueKind> (kind), start, length, pattern };
    }

    /** A marker in the engine's copy that only a fresh copy from the model overwrites. */
    constexpr int untouchedCueCount = -7;

    // Tells whether a hand-over copied anything: a copy overwrites the marker with the real count,
    // while a skipped one leaves it. The marker does not touch the generation, so it never causes
    // a copy itself. After a false result cueCount still holds -7 and must not be read as a count.
    bool handsOverSomething (PatternModel& model, PatternSnapshot& engineCopy)
    {
        engineCopy.cueCount = untouchedCueCount;
        model.handOverTo (engineCopy);
        return engineCopy.cueCount != untouchedCueCount;
    }
}

//==============================================================================
TEST (PatternLineEditing, FullLineRefusesAnotherPointAndStaysAsItWas)
{
    auto line = fullLine();
    const auto before = line;

    EXPECT_EQ (line.addPoint (0.5f, 0.1f), -1);
    EXPECT_EQ (line.count, PatternLine::maxPoints);
    EXPECT_EQ (line, before);
}

// The order of points sharing an x decides which way a vertical step goes, so a new one has to go
// behind those already there. With x values 0, 0.5, 0.5, 1 a further 0.5 gets index 3 and pushes
// the end point to 4.
TEST (PatternLineEditing, PointAtAnExistingXLandsAfterThePointsThere)
{
    auto line = lineOf ({ { 0.0f, 0.0f }, { 0.5f, 0.1f }, { 0.5f, 0.2f }, { 1.0f, 0.0f } });

    EXPECT_EQ (line.addPoint (0.5f, 0.3f), 3);
    ASSERT_EQ (line.count, 5);
    EXPECT_EQ (line.points[1].y, 0.1f);
    EXPECT_EQ (line.points[2].y, 0.2f);
    EXPECT_EQ (line.points[3].y, 0.3f);
    EXPECT_EQ (line.points[4].x, 1.0f);

    EXPECT_EQ (line.addPoint (0.25f, 0.9f), 1);
    EXPECT_EQ (line.addPoint (0.0f, 0.4f), 1);   // after the first point, also at x = 0
}

// The points arrive out of order: (1.5, -0.2) becomes (1, 0) and ends up last, the not-a-number x
// becomes 0 and goes first, and -0.0 counts as equal to 0 and lands behind it.
TEST (PatternLineEditing, CoordinatesAreClampedAndNotANumberBecomesZero)
{
    PatternLine line;
    line.addPoint (1.5f, -0.2f);
    line.addPoint (std::numeric_limits<float>::quiet_NaN(), 2.0f);
    line.addPoint (-0.0f, std::numeric_limits<float>::infinity());

    ASSERT_EQ (line.count, 3);
    EXPECT_EQ (line.points[0].x, 0.0f);
    EXPECT_EQ (line.points[0].y, 1.0f);
    // -0.0 == 0.0 holds, so a plain comparison would miss a negative zero; its sign could still
    // show up as a minus in the written text.
    EXPECT_FALSE (std::signbit (line.points[1].x));
    EXPECT_EQ (line.points[2].x, 1.0f);
    EXPECT_EQ (line.points[2].y, 0.0f);
    EXPECT_EQ (patternLineToText (line), "0.00000,1.00000;0.00000,1.00000;1.00000,0.00000");
}

// An index equal to the count (4 here) is as bad as a negative one; both leave the line alone.
TEST (PatternLineEditing, RemovePointMovesTheLaterOnesDownAndIgnoresBadIndices)
{
    auto line = lineOf ({ { 0.0f, 0.0f }, { 0.3f, 0.3f }, { 0.6f, 0.6f }, { 1.0f, 1.0f } });
    const auto before = line;

    line.removePoint (-1);
    line.removePoint (4);
    EXPECT_EQ (line, before);

    line.removePoint (1);
    EXPECT_EQ (line, lineOf ({ { 0.0f, 0.0f }, { 0.6f, 0.6f }, { 1.0f, 1.0f } }));
}

// removePoint leaves old values in the array beyond the count. If equality looked at them, two
// lines with the same visible points could differ, and setting an unchanged line would count as an
// edit.
TEST (PatternLineEditing, EqualityLooksOnlyAtThePointsInUse)
{
    auto a = lineOf ({ { 0.0f, 0.0f }, { 1.0f, 0.5f }, { 1.0f, 0.7f } });
    auto b = a;
    a.removePoint (2);
    b.removePoint (2);
    b.points[2] = { 0.9f, 0.9f };   // left behind, beyond the count
    EXPECT_EQ (a, b);

    b.points[1].y = 0.6f;
    EXPECT_NE (a, b);
    // A flat line has two points, so a single point at the same level is a different line although
    // both read 0 everywhere.
    EXPECT_NE (PatternLine::flat (0.0f), lineOf ({ { 0.0f, 0.0f } }));
}

TEST (PatternLineEditing, FlatLineClampsItsLevel)
{
    EXPECT_EQ (PatternLine::flat (1.7f), lineOf ({ { 0.0f, 1.0f }, { 1.0f, 1.0f } }));
    EXPECT_EQ (PatternLine::flat (-3.0f), lineOf ({ { 0.0f, 0.0f }, { 1.0f, 0.0f } }));
    EXPECT_EQ (Pattern().time, PatternLine::flat (0.0f));
    EXPECT_EQ (Pattern().volume, PatternLine::flat (1.0f));
}

TEST (PatternLineEditing, ValueAtInterpolatesAndReadsTheLaterPointOfAStep)
{
    const auto halfTime = PatternModel::makeStartingPattern (1).time;
    const auto ramp = lineOf ({ { 0.2f, 0.4f }, { 0.6f, 0.8f } });

    struct Case { const PatternLine& line; float x; float expected; };
    const Case cases[] = {
        { halfTime, 0.5f, 0.0f },           // the step at 0.5 reads its later point
        { halfTime, 0.25f, 0.125f },
        { halfTime, 0.75f, 0.125f },
        { halfTime, 1.0f, 0.25f },
        { ramp, 0.0f, 0.4f },               // before the first point
        { ramp, 0.4f, 0.6f },
        { ramp, 0.9f, 0.8f },               // after the last point
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.line.valueAt (c.x), c.expected, 1.0e-6f) << "x = " << c.x;

    // Just left of the step the first half still counts: 0.4999 * 0.5 = 0.24995, between the two
    // bounds.
    const auto justBeforeStep = halfTime.valueAt (0.4999f);
    EXPECT_LT (justBeforeStep, 0.25f);
    EXPECT_GT (justBeforeStep, 0.2499f);
    EXPECT_EQ (PatternLine().valueAt (0.5f), 0.0f);
    EXPECT_EQ (lineOf ({ { 0.5f, 0.3f } }).valueAt (0.1f), 0.3f);
}

//==============================================================================
TEST (PatternLineText, HalfSpeedTimeLineReadsAsFiveDecimals)
{
    EXPECT_EQ (patternLineToText (PatternModel::makeStartingPattern (0).time), "0.00000,0.00000;1.00000,0.50000");
    EXPECT_EQ (patternLineToText (PatternLine()), "");
}

// Points set by hand bypass the clamping in addPoint, so the writer has to clamp as well. The
// reader refuses a whole text for one value out of range, and without this a single odd point
// would cost the entire line.
TEST (PatternLineText, ValuesOutsideTheLineAreWrittenAtTheNearestEnd)
{
    PatternLine byHand;
    byHand.count = 3;
    byHand.points[0] = { -0.5f, 2.0f };
    byHand.points[1] = { 0.5f, std::numeric_limits<float>::quiet_NaN() };
    byHand.points[2] = { 1.0e30f, 0.25f };

    const auto text = patternLineToText (byHand);
    EXPECT_EQ (text, "0.00000,1.00000;0.50000,0.00000;1.00000,0.25000");
    EXPECT_TRUE (patternLineFromText (text).has_value());
}

// Exact equality holds only if the starting patterns contain values that survive five decimals. A
// true 1/512 is 0.001953125 and would come back as 0.00195, so the pattern must already hold the
// rounded value; otherwise a line that was only written and read back would no longer equal its
// starting pattern.
TEST (PatternLineText, EveryStartingPatternReadsBackExactly)
{
    for (int n = 0; n < PatternModel::numStartingPatterns; ++n)
    {
        const auto pattern = PatternModel::makeStartingPattern (n);

        for (const auto* line : { &pattern.time, &pattern.volume })
        {
            const auto read = patternLineFromText (patternLineToText (*line));
            ASSERT_TRUE (read.has_value()) << PatternModel::startingPatternName (n);
            EXPECT_EQ (*read, *line) << PatternModel::startingPatternName (n);
        }
    }
}

TEST (PatternLineText, EqualXValuesWhoseFloatLiesAboveTheTextStillRead)
{
    // 0.2125 as a float is slightly above 0.2125, so a reader comparing the next parsed value
    // in double with the stored float would call the second point a step backwards.
    const auto read = patternLineFromText ("0.2125,1;0.21250,0;0.33750,0;0.3375,1");
    // The same x is spelt with four and with five decimals on purpose: both must become the same
    // float for the two points to form one vertical step.
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->count, 4);
    EXPECT_EQ (read->points[0].x, read->points[1].x);
}

// Blank pieces between semicolons are not points, so this text holds two. A line with one point,
// or without points at x = 0 and x = 1, is accepted too.
TEST (PatternLineText, ReaderSkipsEmptyPiecesAndTrimsNumbers)
{
    const auto read = patternLineFromText (" ;0 , 0.25 ;; \t1,1 ; ");
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (*read, lineOf ({ { 0.0f, 0.25f }, { 1.0f, 1.0f } }));

    const auto single = patternLineFromText ("0.5,0.5");
    ASSERT_TRUE (single.has_value());
    EXPECT_EQ (single->count, 1);
}

// The reader does not clamp or repair as addPoint does; one bad piece refuses everything, even
// after good points. The loop with <= writes 65 points, one too many, while exactly 64 with a
// trailing semicolon still read.
TEST (PatternLineText, ReaderRefusesTheWholeTextForAnyBadPiece)
{
    juce::String tooMany;
    for (int i = 0; i <= PatternLine::maxPoints; ++i)
        tooMany << "0.5,0.5;";

    juce::String justEnough;
    for (int i = 0; i < PatternLine::maxPoints; ++i)
        justEnough << "0.5,0.5;";
    EXPECT_TRUE (patternLineFromText (justEnough).has_value());

    // Among these are missing and surplus numbers, values outside 0 to 1, an x that steps
    // backwards, and spellings that a lenient number parser might take: nan, inf, an overflowing
    // exponent, hexadecimal, a leading plus and trailing letters.
    const juce::String bad[] = {
        "", " ; ;", "0.5", "0.5,", ",0.5", "0.1,0.2,0.3", "0,0;1.2,0", "0,0;1,-0.1",
        "0.5,0;0.4,0", "nan,0", "0,inf", "1e400,0", "0x1p-1,0", "+0.5,0", "0.5 0,1", "0.5abc,1",
        "0,0;one,1", "0,0;0.5;1,1", tooMany,
    };

    for (const auto& text : bad)
        EXPECT_FALSE (patternLineFromText (text).has_value()) << text;
}

//==============================================================================
TEST (StartingPatterns, NamesDescriptionsAndPointCounts)
{
    struct Expected { const char* name; const char* description; int timePoints; int volumePoints; };
    const Expected expected[] = {
        { "Half speed", "The whole bar plays at half speed, an octave lower.", 2, 2 },
        { "Half time", "Each half bar plays its first beat at half speed.", 4, 2 },
        { "Stutter 1/8", "The second 1/8 of every beat repeats the first.", 17, 2 },
        { "Roll 1/16", "Beats 3 and 4 repeat one 1/16 note: a roll into the next bar.", 18, 2 },
        { "Reverse", "Beat 4 plays beat 3 backwards.", 3, 2 },
        { "Bar-end stop", "Beat 4 slows down to a stop; the next bar starts live.", 10, 3 },
        { "Scratch", "Beats 2 and 4 scratch back and forth.", 12, 2 },
        { "Gate 1/8", "Every 1/8 note is cut short.", 2, 32 },
    };

    for (int n = 0; n < 8; ++n)
    {
        const auto& e = expected[n];
        const auto pattern = PatternModel::makeStartingPattern (n);
        EXPECT_EQ (PatternModel::startingPatternName (n), e.name);
        EXPECT_EQ (PatternModel::startingPatternDescription (n), e.description);
        EXPECT_EQ (pattern.time.count, e.timePoints) << e.name;
        EXPECT_EQ (pattern.volume.count, e.volumePoints) << e.name;

        for (const auto* line : { &pattern.time, &pattern.volume })
            for (int i = 1; i < line->count; ++i)
                EXPECT_LE (line->points[(size_t) i - 1].x, line->points[(size_t) i].x) << e.name;
    }

    // A number outside 0 to 7 is not an error but means the flat pattern; -1 is also the source a
    // slot reports once it has been loaded flat.
    for (const int other : { -1, 8, 1000 })
    {
        EXPECT_EQ (PatternModel::startingPatternName (other), "Flat");
        EXPECT_EQ (PatternModel::startingPatternDescription (other), "Live, at full volume: draw your own.");
        EXPECT_EQ (PatternModel::makeStartingPattern (other), Pattern());
    }
}

TEST (StartingPatterns, PointsThatShapeTheSound)
{
    const auto scratch = PatternModel::makeStartingPattern (6).time;
    EXPECT_EQ (scratch.points[10].x, 1.0f);   // ends with (1, 0) twice
    EXPECT_EQ (scratch.points[11].x, 1.0f);
    EXPECT_EQ (scratch.points[11].y, 0.0f);

    // The lag reaches 0.125 of a bar, half a beat, which is what a steady slow-down to a stop over
    // one beat loses. After the first eighth of that beat it is 0.125 * (1/8)² = 1/512; the
    // tolerance leaves room for rounding to five decimals.
    const auto barEnd = PatternModel::makeStartingPattern (5);
    EXPECT_EQ (barEnd.time.points[9].x, 1.0f);
    EXPECT_EQ (barEnd.time.points[9].y, 0.125f);
    EXPECT_NEAR (barEnd.time.points[2].y, 1.0 / 512.0, 5.0e-6);
    // 0.9375 is the middle of the last 1/8 note, 0.875 to 1, where the volume is halfway down.
    EXPECT_EQ (barEnd.volume.valueAt (0.9375f), 0.5f);

    const auto gate = PatternModel::makeStartingPattern (7).volume;
    EXPECT_EQ (gate.valueAt (0.05f), 1.0f);
    EXPECT_EQ (gate.valueAt (0.1f), 0.0f);
    EXPECT_EQ (gate.valueAt (0.2125f), 0.0f);   // the later point of the cut

    // Lag is counted in bars: at 0.6, inside the second 1/16 of beat 3, a lag of 0.0625 reads from
    // 0.5375, inside the first 1/16. At x = 1 the lag is back to 0, so the next bar starts live.
    const auto roll = PatternModel::makeStartingPattern (3).time;
    EXPECT_NEAR (roll.valueAt (0.6f), 0.0625f, 1.0e-6f);
    EXPECT_EQ (roll.valueAt (1.0f), 0.0f);
}

//==============================================================================
TEST (PatternModelSlots, FreshModelHoldsTheStartingPatternsUneditedWithoutCues)
{
    PatternModel model;

    for (int slot = 0; slot < PatternModel::numSlots; ++slot)
    {
        const auto pattern = PatternModel::makeStartingPattern (slot);
        EXPECT_EQ (model.getPatternLine (slot, PatternModel::timeLine), pattern.time);
        EXPECT_EQ (model.getPatternLine (slot, PatternModel::volumeLine), pattern.volume);
        EXPECT_EQ (model.getPatternSource (slot), slot);
        EXPECT_FALSE (model.isPatternEdited (slot));
    }

    EXPECT_TRUE (model.getCues().isEmpty());
    // Reading clamps the slot, so -4 reads slot 0 and 12 reads slot 7, and a line number of 2
    // reads the time line. Writing treats a bad slot differently: it is ignored.
    EXPECT_EQ (model.getPatternSource (-4), 0);                   // clamped to the first slot
    EXPECT_EQ (model.getPatternLine (12, 2), PatternModel::makeStartingPattern (7).time);
}

TEST (PatternModelSlots, SettingALineMarksTheSlotEditedUnlessTheLineIsAlreadyThere)
{
    PatternModel model;
    PatternSnapshot engine;
    model.handOverTo (engine);

    // Setting the line that is already there neither marks the slot as edited nor costs the engine
    // a new copy.
    model.setPatternLine (2, PatternModel::timeLine, PatternModel::makeStartingPattern (2).time);
    EXPECT_FALSE (model.isPatternEdited (2));
    EXPECT_FALSE (handsOverSomething (model, engine));

    const auto ramp = lineOf ({ { 0.0f, 0.0f }, { 1.0f, 0.3f } });
    model.setPatternLine (2, 5, ramp);                            // any line but 1 is the time line
    EXPECT_TRUE (model.isPatternEdited (2));
    EXPECT_EQ (model.getPatternLine (2, PatternModel::timeLine), ramp);
    EXPECT_EQ (model.getPatternLine (2, PatternModel::volumeLine), PatternLine::flat (1.0f));
    EXPECT_TRUE (handsOverSomething (model, engine));
    EXPECT_EQ (engine.patterns[2].time, ramp);

    model.setPatternLine (3, PatternModel::volumeLine, ramp);
    EXPECT_EQ (model.getPatternLine (3, PatternModel::volumeLine), ramp);

    // Takes over the previous edit first, so that the check below sees only the two writes to
    // slots that do not exist.
    model.handOverTo (engine);
    model.setPatternLine (8, PatternModel::timeLine, ramp);
    model.setPatternLine (-1, PatternModel::timeLine, ramp);
    EXPECT_FALSE (handsOverSomething (model, engine));
    // Slot 8 must not be clamped to 7 here, or the write would overwrite the last slot.
    EXPECT_EQ (model.getPatternLine (7, PatternModel::timeLine), PatternLine::flat (0.0f));
}

TEST (PatternModelSlots, LoadingAStartingPatternClearsTheEditAndOtherNumbersLoadFlat)
{
    PatternModel model;
    model.setPatternLine (4, PatternModel::timeLine, PatternLine::flat (0.5f));

    model.loadStartingPattern (4, 7);
    EXPECT_FALSE (model.isPatternEdited (4));
    EXPECT_EQ (model.getPatternSource (4), 7);
    EXPECT_EQ (model.getPatternLine (4, PatternModel::volumeLine), PatternModel::makeStartingPattern (7).volume);

    model.setPatternLine (4, PatternModel::timeLine, PatternLine::flat (0.5f));
    model.loadStartingPattern (4, 9);
    EXPECT_FALSE (model.isPatternEdited (4));
    EXPECT_EQ (model.getPatternSource (4), -1);
    EXPECT_EQ (model.getPatternLine (4, PatternModel::timeLine), PatternLine::flat (0.0f));
    EXPECT_EQ (model.getPatternLine (4, PatternModel::volumeLine), PatternLine::flat (1.0f));

    // Bringing a new copy up to date first makes sure that anything handed over afterwards could
    // come only from the two ignored loads.
    PatternSnapshot engine;
    model.handOverTo (engine);
    model.loadStartingPattern (8, 0);
    model.loadStartingPattern (-1, 0);
    EXPECT_FALSE (handsOverSomething (model, engine));
}

//==============================================================================
TEST (PatternModelCues, EachCueIsMadeValid)
{
    struct Case { Cue given; Cue expected; };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { cueAt (-3.0, 0, 2.0, 1), cueAt (0.0, 0, 2.0, 1) },
        { cueAt (1.0, 1, 0.0, 3), cueAt (1.0, 1, 0.25, 3) },
        { cueAt (2.0, 7, -1.0, 2), cueAt (2.0, 0, 0.25, 2) },
        { cueAt (3.0, -1, 8.0, 0), cueAt (3.0, 0, 8.0, 1) },
        { cueAt (4.0, 2, 1.0, 12), cueAt (4.0, 2, 1.0, 8) },
        { cueAt (nan, 1, nan, -5), cueAt (0.0, 1, 0.25, 1) },
    };

    for (const auto& c : cases)
    {
        PatternModel model;
        model.setCues ({ c.given });
        const auto stored = model.getCues();
        ASSERT_EQ (stored.size(), 1);
        EXPECT_EQ (stored[0].kind, c.expected.kind);
        EXPECT_EQ (stored[0].start, c.expected.start);
        EXPECT_EQ (stored[0].length, c.expected.length);
        EXPECT_EQ (stored[0].pattern, c.expected.pattern);
    }
}

// The 71 cues arrive latest first, so the list must be sorted before it is cut; cutting first
// would throw away the earliest. Of the 64 kept, two start at 0 and the other 62 run from 0.5 to
// 62 / 2 = 31.
TEST (PatternModelCues, SortedStablyAndCutToTheSixtyFourEarliest)
{
    juce::Array<Cue> cues;
    for (int i = 0; i < 70; ++i)
        cues.add (cueAt ((double) (69 - i) / 2.0, 0, 1.0, 1 + i % 8));   // latest first

    cues.add (cueAt (0.0, 1, 1.0, 5));                                  // same start as the earliest above, later in the list

    PatternModel model;
    model.setCues (cues);
    const auto stored = model.getCues();

    ASSERT_EQ (stored.size(), PatternModel::maxCues);
    for (int i = 1; i < stored.size(); ++i)
        EXPECT_LE (stored[i - 1].start, stored[i].start);

    EXPECT_EQ (stored.getLast().start, 31.0);
    EXPECT_EQ (stored[0].kind, CueKind::stop);                                       // equal starts keep their order
    EXPECT_EQ (stored[1].kind, CueKind::pattern);
    EXPECT_EQ (stored[1].pattern, 5);

    model.setCues ({});
    EXPECT_TRUE (model.getCues().isEmpty());
}

//==============================================================================
TEST (PatternHandOver, FirstBlockCopiesEverythingAndLaterBlocksOnlyChanges)
{
    PatternModel model;
    model.setCues ({ cueAt (8.0, 2) });
    model.setPatternLine (0, PatternModel::timeLine, PatternLine::flat (0.25f));

    PatternSnapshot engine;
    // A new snapshot gets a full copy whatever the model has been through, including slots that
    // were never edited.
    EXPECT_TRUE (handsOverSomething (model, engine));
    EXPECT_EQ (engine.cueCount, 1);
    EXPECT_EQ (engine.cues[0].kind, CueKind::reverse);
    EXPECT_EQ (engine.patterns[0].time, PatternLine::flat (0.25f));
    EXPECT_EQ (engine.patterns[7].volume, PatternModel::makeStartingPattern (7).volume);

    EXPECT_FALSE (handsOverSomething (model, engine));

    // Replacing the snapshot also resets its generation, which is what makes the model copy again
    // although nothing in it has changed.
    engine = PatternSnapshot {};   // an emptied copy gets everything again
    EXPECT_TRUE (handsOverSomething (model, engine));

    model.restoreSlots ({});
    EXPECT_TRUE (handsOverSomething (model, engine));
}

TEST (PatternHandOver, AnEngineResetGetsThePatternsBackByItself)
{
    // Only the engine is reset, as a host that stops and restarts processing may do; the model
    // is told nothing and the next block's hand-over must bring the patterns back.
    PatternModel model;
    model.setCues ({ cueAt (4.0, 2) });
    model.setPatternLine (2, PatternModel::timeLine, PatternLine::flat (0.5f));

    EngineStatus status;
    StopEngine engine;
    engine.prepare (48000.0, 2, 1.0, status);
    model.handOverTo (engine.modelCopy());
    // The model's generation is the same before and after the reset. If the reset emptied the
    // patterns but kept the old generation in the copy, the second hand-over would copy nothing
    // and the engine would go on without patterns.
    engine.reset (status);
    model.handOverTo (engine.modelCopy());

    EXPECT_EQ (engine.modelCopy().patterns[2].time, PatternLine::flat (0.5f));
    EXPECT_EQ (engine.modelCopy().patterns[7].volume, PatternModel::makeStartingPattern (7).volume);
    EXPECT_EQ (engine.modelCopy().cueCount, 1);
}

// A block must not wait for the editor: with the lock taken, the hand-over returns at once and the
// engine goes on with what it has. If it waited, this test would hang, since the lock is released
// only after the three blocks.
TEST (PatternHandOver, BlockKeepsThePreviousCopyWhileTheLockIsBusy)
{
    PatternModel model;
    PatternSnapshot engine;
    model.handOverTo (engine);

    const auto drawn = PatternLine::flat (0.75f);
    model.setPatternLine (1, PatternModel::volumeLine, drawn);

    auto& lock = PatternModelTestAccess::lockOf (model);
    std::atomic<bool> holding { false }, release { false };

    std::thread editor ([&]
    {
        const juce::SpinLock::ScopedLockType hold (lock);
        holding = true;
        while (! release)
            std::this_thread::yield();
    });

    // Waits until the other thread really has the lock; otherwise the first block could get in
    // before it and copy the change.
    while (! holding)
        std::this_thread::yield();

    // Use EXPECT rather than ASSERT until the join: an early return would destroy a running
    // std::thread, which ends the whole program.
    for (int block = 0; block < 3; ++block)
    {
        EXPECT_FALSE (handsOverSomething (model, engine));
        EXPECT_EQ (engine.patterns[1].volume, PatternLine::flat (1.0f));
    }

    release = true;
    editor.join();

    // The missed blocks did not mark the copy as up to date, so the first one to get the lock
    // catches up.
    EXPECT_TRUE (handsOverSomething (model, engine));
    EXPECT_EQ (engine.patterns[1].volume, drawn);
}

TEST (PatternHandOver, ChangeMadeAfterTheGenerationWasReadIsCopiedAgainByTheNextBlock)
{
    PatternModel model;
    PatternSnapshot engine;
    model.handOverTo (engine);
    model.setCues ({ cueAt (1.0) });

    // The copy gets the two new cues but the number read before them. The next block sees a newer
    // number in the model and copies once more; only the one after that has nothing to do. An
    // extra copy is harmless, a missed one is not.
    PatternModelTestAccess::handOverWith (model, engine, [&] { model.setCues ({ cueAt (2.0), cueAt (3.0) }); });
    EXPECT_EQ (engine.cueCount, 2);

    // The copy already holds the second change, but the engine must not believe it is up to
    // date, or a change landing between the copy and the count would be lost for good.
    EXPECT_TRUE (handsOverSomething (model, engine));
    EXPECT_EQ (engine.cueCount, 2);
    EXPECT_FALSE (handsOverSomething (model, engine));
}

TEST (PatternHandOver, ChangesMadeWhileBlocksCopyAreNeverLostOrTorn)
{
    // The editor replaces the cue list again and again, each list made of k cues that all
    // start at k. Every copy the engine takes must be one whole list, at least as new as the
    // generation it says it has, and the last change must arrive.
    PatternModel model;
    constexpr int changes = 20000;
    // Takes the generation of an untouched model as the base before the editor starts, so that the
    // difference later counts calls of setCues without assuming that numbering begins at 0.
    const auto firstGeneration = [&]
    {
        PatternSnapshot engine;
        model.handOverTo (engine);
        return engine.generation;
    }();

    std::atomic<bool> done { false };
    std::thread editor ([&]
    {
        for (int k = 1; k <= changes; ++k)
        {
            juce::Array<Cue> cues;
            // Consecutive lists differ in length as well as in start: k = 63 gives 64 cues, k = 64
            // gives 1 and k = 65 gives 2. A copy mixed from two lists shows up in the count or in
            // a start that does not fit.
            for (int i = 0; i < 1 + k % PatternModel::maxCues; ++i)
                cues.add (cueAt ((double) k));
            model.setCues (cues);
        }
        done = true;
    });

    PatternSnapshot engine;
    int torn = 0, behind = 0;

    auto check = [&]
    {
        model.handOverTo (engine);
        // The start of the first cue tells which list this is; 0 stands for the empty list before
        // the first change.
        const auto k = engine.cueCount > 0 ? (int) engine.cues[0].start : 0;

        if (k > 0 && engine.cueCount != 1 + k % PatternModel::maxCues)
            ++torn;

        for (int i = 0; i < engine.cueCount; ++i)
            if ((int) engine.cues[(size_t) i].start != k)
                ++torn;

        // The generation difference is the number of changes the copy claims to contain. Its
        // content may be newer, as the number is read first, but with k smaller than the claim the
        // engine would believe it had a change it never got.
        if (k < engine.generation - firstGeneration)
            ++behind;
    };

    while (! done)
        check();

    editor.join();
    // During the loop a hand-over may find the lock busy and skip. After the join nobody else
    // holds it, so this last one has to bring list 20000.
    check();

    EXPECT_EQ (torn, 0);
    EXPECT_EQ (behind, 0);
    EXPECT_EQ ((int) engine.cues[0].start, changes);
}
