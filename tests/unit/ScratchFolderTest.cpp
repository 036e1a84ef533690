#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

// Two folders asked for under the same name at once are still two folders, each named after
// its test and process, and each goes away with everything in it.
TEST (ScratchFolder, EachIsItsOwnAndIsRemovedWithWhatItHolds)
{
    juce::File first, second;

    {
        const ScratchFolder a, b;
        first = a.getFile();
        second = b.getFile();

        ASSERT_TRUE (first.isDirectory());
        ASSERT_TRUE (second.isDirectory());
        EXPECT_NE (first, second);
        EXPECT_TRUE (first.getFileName().startsWith ("morvane-ScratchFolder.EachIsItsOwnAndIsRemovedWithWhatItHolds-"
                                                     + juce::String (getpid()) + "-"))
            << first.getFullPathName();
        const auto inner = first.getChildFile ("inner");
        ASSERT_TRUE (inner.createDirectory());
        ASSERT_TRUE (inner.getChildFile ("file.txt").replaceWithText ("kept until the test ends"));
    }

    EXPECT_FALSE (first.exists());
    EXPECT_FALSE (second.exists());
}

// A parameterised test's name holds a slash: it becomes part of one folder name, not a path.
TEST (ScratchFolder, ANameIsMadeSafeForOneFolder)
{
    const ScratchFolder folder ("Suite/Case.3 of 4");
    ASSERT_TRUE (folder.getFile().isDirectory());
    EXPECT_EQ (folder.getFile().getParentDirectory(), juce::File::getSpecialLocation (juce::File::tempDirectory));
    EXPECT_TRUE (folder.getFile().getFileName().startsWith ("morvane-Suite-Case.3-of-4-")) << folder.getFile().getFullPathName();
}
