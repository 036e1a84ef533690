#include "host/PluginHost.h"

#include <gtest/gtest.h>

// The real bundle's window, created the way a host creates it.
TEST (HostEditor, OpensAtTheDefaultSizeAndClosesAgain)
{
    auto plugin = loadMorvane();
    ASSERT_NE (plugin, nullptr);

    for (int round = 0; round < 3; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 840);
        EXPECT_EQ (editor->getHeight(), 580);
    }
}
