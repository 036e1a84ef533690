/*
 * Turns patterns and cues into text and back, then feeds the readers text they must refuse. The
 * first line of the text says what follows, and for cues also whether they are all of them or a
 * single one. The readers answer with an optional, so refused text gives an empty result, not a
 * partly filled one.
 */
#include "model/ClipboardText.h"
#include "model/PatternModel.h"

#include <gtest/gtest.h>

// A pattern and cues go to text and come back the same, also after a text editor has had
// them (Windows line ends, blank lines, spaces at the ends).
TEST (ClipboardText, PatternsAndCuesComeBackFromTheirText)
{
    const auto pattern = PatternModel::makeStartingPattern (3);
    const auto text = clipboardText::patternToText (pattern);
    EXPECT_TRUE (text.startsWith ("Morvane pattern\n"));
    // An assertion, not an expectation: it ends the test here, since the next line dereferences
    // the optional.
    ASSERT_TRUE (clipboardText::patternFromText (text).has_value());
    EXPECT_TRUE (*clipboardText::patternFromText (text) == pattern);

    // The heading becomes "  Morvane pattern  " after a blank line, and each later line gains
    // trailing spaces, a Windows line end and a blank line.
    const auto edited = "\r\n  " + text.replace ("\n", "  \r\n\r\n");
    ASSERT_TRUE (clipboardText::patternFromText (edited).has_value());
    EXPECT_TRUE (*clipboardText::patternFromText (edited) == pattern);

    // 0.1 and 0.3 have no exact binary form, so the third cue is the one to show digits lost on
    // the way through text.
    const juce::Array<Cue> cues { Cue { CueKind::stop, 16.0, 4.0, 1 }, Cue { CueKind::pattern, 32.25, 8.0, 3 },
                                  Cue { CueKind::reverse, 0.1, 0.3, 1 } };
    const auto all = clipboardText::cuesFromText (clipboardText::cuesToText (cues, true));
    ASSERT_TRUE (all.has_value());
    EXPECT_TRUE (all->allOfThem);
    EXPECT_EQ (all->cues, cues);
    EXPECT_EQ (clipboardText::cuesToText ({ cues[0] }, false), "Morvane cue\nstop 16 4 1\n");

    const auto one = clipboardText::cuesFromText ("Morvane cue\r\npattern 2.5 1 8\r\n");
    ASSERT_TRUE (one.has_value());
    EXPECT_FALSE (one->allOfThem);
    EXPECT_EQ (one->cues, juce::Array<Cue> (Cue { CueKind::pattern, 2.5, 1.0, 8 }));
}

// Text that is not ours, or ours damaged anywhere, reads as nothing.
TEST (ClipboardText, ForeignOrDamagedTextReadsAsNothing)
{
    const auto pattern = clipboardText::patternToText (PatternModel::makeStartingPattern (1));
    // Each entry needs its own check. A nan, for one, compares false with every number, so a test
    // for "below 0 or above 1" would let it pass.
    const char* const notPatterns[] = {
        "", "hello", "Morvane pattern", "Morvane cues\nstop 1 1 1",
        "Morvane pattern\ntime 0,0;1,0\n",                                         // no volume line
        "Morvane pattern\ntime 0,0;1,0\nvolume 0,1;1,1\nvolume 0,1;1,1",           // a line too many
        "Morvane pattern\nvolume 0,1;1,1\ntime 0,0;1,0",                           // the wrong order
        "Morvane pattern\ntime 0,0;1,2\nvolume 0,1;1,1",                           // out of range
        "Morvane pattern\ntime 0.5,0;0.2,0\nvolume 0,1;1,1",                       // going back
        "Morvane pattern\ntime nan,0\nvolume 0,1;1,1",
        "morvane pattern\ntime 0,0;1,0\nvolume 0,1;1,1",
    };

    for (const auto* text : notPatterns)
        EXPECT_FALSE (clipboardText::patternFromText (text).has_value()) << text;

    EXPECT_FALSE (clipboardText::patternFromText (pattern.dropLastCharacters (8)).has_value());
    // This damages the text only if some number in it contains "0.", so the starting pattern used
    // here must have one.
    EXPECT_FALSE (clipboardText::patternFromText (pattern.replace ("0.", "0,")).has_value());

    // The last number must be whole: 8 reads in the test above, while 0, 9 and 1.5 are refused
    // here. A heading with no cues under it is refused too.
    const char* const notCues[] = {
        "", "Morvane cues", "Morvane cues\n", "Morvane cue\nstop 1 1 1\nstop 2 1 1",   // two under "one"
        "Morvane cues\nhalt 1 1 1", "Morvane cues\nstop -1 1 1", "Morvane cues\nstop 1 0 1",
        "Morvane cues\nstop 1 1 9", "Morvane cues\nstop 1 1 0", "Morvane cues\nstop 1 1 1.5",
        "Morvane cues\nstop 1 1", "Morvane cues\nstop 1 1 1 1", "Morvane cues\nstop 1x 1 1",
        "Morvane cues\nstop inf 1 1", "Morvane cues\nstop nan 1 1", "Morvane cues\nstop 1,5 1 1",
        "Morvane pattern\nstop 1 1 1",
    };

    for (const auto* text : notCues)
        EXPECT_FALSE (clipboardText::cuesFromText (text).has_value()) << text;

    juce::String tooMany ("Morvane cues\n");

    // The <= writes one line more than maxCues, with starts running from 0 to maxCues.
    for (int i = 0; i <= PatternModel::maxCues; ++i)
        tooMany << "stop " << i << " 1 1\n";

    EXPECT_FALSE (clipboardText::cuesFromText (tooMany).has_value());
}
