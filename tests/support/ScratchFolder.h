#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

#if defined (_WIN32)
 #include <cerrno>
 #include <direct.h>
#endif

/** A folder in the temp folder that belongs to one test alone, removed with everything in it
    when the test ends. Its name holds the test's name and the process id, and it is made
    atomically (mkdtemp, or its Windows form), so tests running side by side in other processes, or earlier runs that
    left something behind, can never hand two tests the same folder. */
class ScratchFolder
{
public:
    /** A folder named after the gtest case being run. */
    ScratchFolder() : ScratchFolder (currentTestName()) {}

    explicit ScratchFolder (const juce::String& name)
    {
        const auto stem = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("morvane-" + safeName (name) + "-" + juce::String (getpid()) + "-")
                              .getFullPathName();
        folder = makeUniqueFolder (stem);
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
   #if defined (_WIN32)
    /** Windows has no mkdtemp; _wmkdir fails on a name that exists, so the folder it makes is
        this test's alone, and a taken name only means another try. */
    static juce::File makeUniqueFolder (const juce::String& stem)
    {
        constexpr int attempts = 100;
        juce::Random random;

        for (int attempt = 0; attempt < attempts; ++attempt)
        {
            const auto path = stem + juce::String::toHexString (random.nextInt64()).paddedLeft ('0', 16);

            if (_wmkdir (path.toWideCharPointer()) == 0)
                return juce::File (path);

            if (errno != EEXIST)
                break;
        }

        return {};
    }
   #else
    static juce::File makeUniqueFolder (const juce::String& stem)
    {
        const auto pattern = (stem + "XXXXXX").toStdString();
        std::vector<char> path (pattern.begin(), pattern.end());
        path.push_back (0);

        if (mkdtemp (path.data()) != nullptr)
            return juce::File (path.data());

        return {};
    }
   #endif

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
