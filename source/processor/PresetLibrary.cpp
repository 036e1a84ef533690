/*
 * Keeps presets as files whose path is their identity: list() and load() take name and category
 * from the file and folder names, whatever the text inside says. save() and rename() check names
 * first and then write through writeAtomically(), while load() and rename() read through
 * readFile(), which passes the bytes to readPreset(). Only the folder is remembered between calls,
 * so each call works on the disk as it is then, and an Entry may be out of date when it is used.
 * Failures come back as text to show the user.
 */
#include "processor/PresetLibrary.h"

#include <algorithm>

namespace
{
    constexpr int longestName = 64;
    constexpr const char* refusedCharacters = "/\\:*?\"<>|";

    bool isDeviceName (const juce::String& name)
    {
        // Windows opens a device, not a file, for these, whatever follows a dot.
        static const juce::StringArray devices { "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
                                                 "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6",
                                                 "LPT7", "LPT8", "LPT9" };
        // Only the part before the first dot counts, and case is ignored: "con.old" is refused as
        // CON, while "Console" is allowed.
        return devices.contains (name.upToFirstOccurrenceOf (".", false, false).trim(), true);
    }

    bool hasControlCharacter (const juce::String& name)
    {
        for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p < 0x20 || *p == 0x7f)
                return true;

        return false;
    }

    juce::String presetFileName (const juce::String& name)
    {
        // Appended instead of set as the file's extension, which would cut a name at its last dot:
        // "Drop 1.2" has to keep its ".2".
        return name + PresetLibrary::fileExtension;
    }
}

juce::File PresetLibrary::defaultFolder()
{
    const auto overridden = juce::SystemStats::getEnvironmentVariable (folderVariable, {});

    // A relative path is ignored in favour of the default folder, since what it points to would
    // depend on the host's working directory.
    if (overridden.isNotEmpty() && juce::File::isAbsolutePath (overridden))
        return juce::File (overridden);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Morvane")
        .getChildFile ("Presets");
}

PresetLibrary::PresetLibrary (juce::File presetFolder) : folder (std::move (presetFolder)) {}

std::vector<PresetLibrary::Entry> PresetLibrary::list() const
{
    std::vector<Entry> entries;
    const auto pattern = juce::String ("*") + fileExtension;

    const auto addFrom = [&entries, &pattern] (const juce::File& from, const juce::String& category)
    {
        // The search is not recursive, so files more than one folder down are not listed.
        for (const auto& file : from.findChildFiles (juce::File::findFiles, false, pattern))
            entries.push_back ({ file.getFileNameWithoutExtension(), category, file });
    };

    // A missing folder is no error but an empty library; the first save creates it.
    if (! folder.isDirectory())
        return entries;

    addFrom (folder, {});

    for (const auto& sub : folder.findChildFiles (juce::File::findDirectories, false))
        addFrom (sub, sub.getFileName());

    std::sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b)
    {
        // Natural order compares runs of digits as numbers, so "Take 2" comes before "Take 10".
        const auto byCategory = a.category.compareNatural (b.category);
        return byCategory != 0 ? byCategory < 0 : a.name.compareNatural (b.name) < 0;
    });

    return entries;
}

// Checks nothing itself. getChildFile() follows separators and "..", so both parts have to pass
// nameProblem() first, as save() makes sure.
juce::File PresetLibrary::fileFor (const juce::String& name, const juce::String& category) const
{
    const auto in = category.isEmpty() ? folder : folder.getChildFile (category);
    return in.getChildFile (presetFileName (name));
}

// save() applies these rules to categories too, since a category becomes a folder name.
juce::String PresetLibrary::nameProblem (const juce::String& name)
{
    if (name.trim().isEmpty())
        return "A preset needs a name.";

    if (name.length() > longestName)
        return "A preset's name can be at most " + juce::String (longestName) + " characters long.";

    if (name.containsAnyOf (refusedCharacters) || hasControlCharacter (name))
        return "A preset's name cannot hold any of / \\ : * ? \" < > |.";

    // Windows drops dots and spaces at the end of a file name, so the file would not have the name
    // asked for. Refusing a leading dot also rules out ".." and names that Unix systems hide.
    if (name != name.trim() || name.endsWithChar ('.') || name.startsWithChar ('.'))
        return "A preset's name cannot start or end with a space or a dot.";

    if (isDeviceName (name))
        return "\"" + name + "\" is a name Windows keeps for a device.";

    return {};
}

juce::Result PresetLibrary::writeAtomically (const juce::File& target, const juce::String& text) const
{
    const auto in = target.getParentDirectory();

    if (! in.createDirectory())
        return juce::Result::fail ("Cannot make the preset folder " + in.getFullPathName() + ".");

    // Placed beside the target, so the final step is a rename within one folder. Its destructor
    // deletes the temporary file if an early return leaves it behind.
    juce::TemporaryFile temporary (target);

    // The two false arguments choose UTF-8 without a byte order mark, and "\n" gives the same line
    // endings on every platform.
    if (! temporary.getFile().replaceWithText (text, false, false, "\n"))
        return juce::Result::fail ("Cannot write in the preset folder " + in.getFullPathName() + ".");

    // The target is untouched up to this point, so an existing preset survives any earlier
    // failure.
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Cannot replace " + target.getFullPathName() + ".");

    return juce::Result::ok();
}

juce::Result PresetLibrary::save (const Preset& preset) const
{
    for (const auto& part : { preset.name, preset.category })
        if (part.isNotEmpty())
            if (const auto problem = nameProblem (part); problem.isNotEmpty())
                return juce::Result::fail (problem);

    // The loop passes over empty parts because an empty category means the top folder. An empty
    // name has no such meaning and is refused here.
    if (preset.name.isEmpty())
        return juce::Result::fail (nameProblem (preset.name));

    return writeAtomically (fileFor (preset.name, preset.category), presetToText (preset));
}

juce::Result PresetLibrary::rename (const Entry& entry, const juce::String& newName, const juce::AudioProcessorValueTreeState& parameters) const
{
    if (const auto problem = nameProblem (newName); problem.isNotEmpty())
        return juce::Result::fail (problem);

    // A sibling of the old file, so the preset stays in its category.
    const auto target = entry.file.getSiblingFile (presetFileName (newName));

    // The second test lets a preset be renamed to its own file, which includes a change of case
    // where file names ignore case.
    if (target.exists() && target != entry.file)
        return juce::Result::fail ("There is already a preset called \"" + newName + "\".");

    // The name is also stored in the text, so the file is read and written anew, not just moved.
    // Elements that readPreset() skips do not reach the new file.
    auto reading = readFile (entry.file, parameters);

    if (! reading.preset.has_value())
        return juce::Result::fail (reading.problem);

    reading.preset->name = newName;

    // The new file is complete before the old one is deleted, so a failure in between leaves two
    // copies and not none.
    if (auto written = writeAtomically (target, presetToText (*reading.preset)); written.failed())
        return written;

    // A new name that differs only in case is the same file where names ignore case.
    if (target != entry.file && ! entry.file.deleteFile())
        return juce::Result::fail ("Saved as \"" + newName + "\" but cannot remove " + entry.file.getFullPathName() + ".");

    return juce::Result::ok();
}

juce::Result PresetLibrary::remove (const Entry& entry) const
{
    // Needed because deleteFile() also reports success for a file that does not exist.
    if (! entry.file.existsAsFile())
        return juce::Result::fail ("The preset \"" + entry.name + "\" is no longer there.");

    if (! entry.file.deleteFile())
        return juce::Result::fail ("Cannot delete " + entry.file.getFullPathName() + ".");

    return juce::Result::ok();
}

PresetReading PresetLibrary::load (const juce::File& file, const juce::AudioProcessorValueTreeState& parameters) const
{
    auto reading = readFile (file, parameters);

    if (reading.preset.has_value())
    {
        reading.preset->name = file.getFileNameWithoutExtension();
        // A file at Bass/Drop below the preset folder gets the category "Bass", and one directly
        // in the folder gets none. A file from elsewhere takes the name of the folder it is in.
        reading.preset->category = file.getParentDirectory() == folder ? juce::String() : file.getParentDirectory().getFileName();
    }

    return reading;
}

PresetReading PresetLibrary::readFile (const juce::File& file, const juce::AudioProcessorValueTreeState& parameters)
{
    juce::MemoryBlock bytes;

    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return { std::nullopt, "Cannot read " + file.getFullPathName() + "." };

    auto reading = readPreset (bytes.getData(), bytes.getSize(), parameters);

    // The reason gets the file name in front and a full stop behind, ready to be shown. With a
    // preset present, problem stays empty.
    if (! reading.preset.has_value())
        reading.problem = file.getFileName() + ": " + reading.problem + ".";
    else if (reading.preset->name.isEmpty())
        reading.preset->name = file.getFileNameWithoutExtension();

    return reading;
}
