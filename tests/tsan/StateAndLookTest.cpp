#include "editor/LookMenu.h"
#include "editor/MorvaneEditor.h"
#include "processor/MorvaneProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace
{
    constexpr int lookRounds = 300;
    constexpr int hostRounds = 200;   // the host side saves and restores at least this often

    // Look menu items that each change a preference the parameter tree carries.
    constexpr std::array<int, 8> lookItems { lookMenu::light, lookMenu::blackAndWhite, lookMenu::viewAtSide,
                                             lookMenu::novaSkin, lookMenu::dark, lookMenu::viewOnTop,
                                             lookMenu::normalSkin, lookMenu::firstFinish + 2 };
}

// Under ThreadSanitizer any unsynchronised access to the parameter tree between the host's state
// calls and the window's preference edits is reported and ends the run. The host saves and
// restores on a thread of its own, as hosts may; the window changes its look, moves its split
// and takes up restored states on the message thread.
TEST (StateAndLook, HostSavesAndRestoresWhileTheLookChanges)
{
    MorvaneProcessor processor;
    auto editor = std::make_unique<MorvaneEditor> (processor);
    editor->stopTimer();

    std::atomic<bool> running { true };
    std::atomic<int> restores { 0 };
    std::thread host ([&]
    {
        juce::MemoryBlock state;

        while (running.load())
        {
            processor.getStateInformation (state);
            processor.setStateInformation (state.getData(), (int) state.getSize());
            restores.fetch_add (1);
            std::this_thread::yield();
        }
    });

    for (int round = 0; round < lookRounds || restores.load() < hostRounds; ++round)
    {
        editor->lookMenuChosen (lookItems[(size_t) round % lookItems.size()]);

        if (round % 5 == 0)
            editor->resetSplit();

        editor->timerCallback();
    }

    running = false;
    host.join();
    editor.reset();

    EXPECT_GE (restores.load(), hostRounds);
}
