#pragma once

#include "processor/Preset.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The user's presets: one file per preset in a folder shared by every host and format on the
    machine (a sub-folder is a category). Every write goes to a temporary file first and is
    renamed over its target, so a failed save never leaves a half-written preset. */
class PresetLibrary final
{
public:
    /** The variable that moves the folder elsewhere (tests, portable set-ups). */
    static constexpr const char* folderVariable = "MORVANE_PRESET_FOLDER";
    static constexpr const char* fileExtension = ".morvanepreset";

    /** Morvane/Presets in the user's application data folder (~/.config on Linux, %APPDATA% on
        Windows), unless the folder variable names another. */
    static juce::File defaultFolder();

    explicit PresetLibrary (juce::File folder = defaultFolder());

    void setFolder (juce::File newFolder) { folder = std::move (newFolder); }
    const juce::File& getFolder() const noexcept { return folder; }

    /** One preset file: its name (the file's name without the extension) and category (its
        sub-folder, empty at the top). */
    struct Entry
    {
        juce::String name, category;
        juce::File file;
    };

    /** The preset files at the top and one folder down, by category then name. */
    std::vector<Entry> list() const;

    /** The file a name and category are saved to. */
    juce::File fileFor (const juce::String& name, const juce::String& category) const;

    /** Why a name cannot be a preset's file name ("" when it can): empty, too long, characters
        some file system refuses, a name Windows keeps for devices. */
    static juce::String nameProblem (const juce::String& name);

    /** Writes a preset under its name and category, replacing a file of that name. */
    juce::Result save (const Preset& preset) const;

    /** Gives a preset file a new name, in its file and its text; an existing name is refused. */
    juce::Result rename (const Entry& entry, const juce::String& newName, const juce::AudioProcessorValueTreeState& parameters) const;

    juce::Result remove (const Entry& entry) const;

    /** Reads a preset file; its name and category are those of the file. */
    PresetReading load (const juce::File& file, const juce::AudioProcessorValueTreeState& parameters) const;

    /** Reads any preset file, naming it after the file when its text names none. */
    static PresetReading readFile (const juce::File& file, const juce::AudioProcessorValueTreeState& parameters);

private:
    juce::Result writeAtomically (const juce::File& target, const juce::String& text) const;

    juce::File folder;
};
