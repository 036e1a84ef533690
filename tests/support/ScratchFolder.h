#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

/** A folder in the temp folder that belongs to one test alone, removed with everything in it
    when the test ends. Its name holds the test's name and the process id, and it is made
    atomically (mkdtemp), so tests running side by side in other processes, or earlier runs that
    left something behind, can never hand two tests the same folder. */
class ScratchFolder
{
public:
    /** A folder named after the gtest case being run. */
    ScratchFolder() : ScratchFolder (currentTestName()) {}

    explicit ScratchFolder (const juce::String& name)
    {
        const auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("morvane-" + safeName (name) + "-" + juce::String (getpid()) + "-XXXXXX")
                                 .getFullPathName()
                                 .toStdString();
        std::vector<char> path (pattern.begin(), pattern.end());
        path.push_back (0);

        if (mkdtemp (path.data()) != nullptr)
            folder = juce::File (path.data());
    }

    ~ScratchFolder()
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    /** The folder, or an empty File when it could not be made (check with isDirectory()). */
    const juce::File& getFile() const { return folder; }

private:
    static juce::String currentTestName()
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        return test != nullptr ? juce::String (test->test_suite_name()) + "." + test->name() : "test";
    }

    /** The name as file-name characters, short enough to leave room for the rest of the path. */
    static juce::String safeName (const juce::String& name)
    {
        constexpr int longestName = 96;
        juce::String safe;

        for (const auto c : name.substring (0, longestName))
            safe += juce::CharacterFunctions::isLetterOrDigit (c) || c == '.' || c == '_' ? c : (juce::juce_wchar) '-';

        return safe;
    }

    juce::File folder;
};
