/*
 * Runs the picture catalogue through a pool of threads and saves each encoded picture to the
 * output folder. The options are parsed first, then the catalogue is checked, filtered and sorted,
 * and only then do the workers start. They share the finished job list, an atomic index that hands
 * out jobs, a failure flag and the contact sheet, which is rendered once all of them have ended.
 * The exit code is 2 for bad arguments, 1 for a failed check or write, otherwise 0.
 */
#include "ArtTools.h"
#include "Catalogue.h"
#include "ContactSheet.h"

#include <atomic>
#include <thread>

// Draws every picture of the interface into a folder, optionally with a contact sheet.
//
//     artgen --out DIR [--expect LIST] [--sheet FILE.png] [--only TEXT] [--threads N]
//
// --expect names a file listing the file names the build embeds, one a line; the run fails if
// the catalogue differs from it. --only draws just the pictures whose names contain TEXT.
// Everything is seeded: the same program always writes the same bytes.

namespace
{
    struct Options
    {
        juce::File outputFolder, expectedList, sheetFile;
        juce::String only;
        int threads = juce::jmax (1, juce::SystemStats::getNumCpus());
    };

    bool parseOptions (const juce::StringArray& args, Options& options)
    {
        // Arguments are taken in pairs, and the bound keeps i + 1 in range. With three arguments
        // only the first pair is read here, and the parity test at the end rejects the rest.
        for (int i = 0; i + 1 < args.size(); i += 2)
        {
            const auto& key = args[i];
            const auto& value = args[i + 1];

            // getChildFile returns an absolute path unchanged, so relative and absolute values
            // both work. A thread count that is not a number reads as 0 and is raised to 1.
            if (key == "--out")           options.outputFolder = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            else if (key == "--expect")   options.expectedList = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            else if (key == "--sheet")    options.sheetFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            else if (key == "--only")     options.only = value;
            else if (key == "--threads")  options.threads = juce::jlimit (1, 64, value.getIntValue());
            else                          return false;
        }

        return args.size() % 2 == 0 && options.outputFolder != juce::File();
    }

    // Sorting both lists makes the comparison ignore order but still count repeated names.
    bool matchesExpectedList (const std::vector<art::ArtJob>& jobs, const juce::File& list)
    {
        juce::StringArray expected, made;
        expected.addLines (list.loadFileAsString());
        expected.removeEmptyStrings();

        for (const auto& job : jobs)
            made.addArray (job.fileNames);

        expected.sort (false);
        made.sort (false);

        if (expected == made)
            return true;

        for (const auto& name : made)
            if (! expected.contains (name))
                std::cerr << "artgen: not in the resource list: " << name << "\n";

        for (const auto& name : expected)
            if (! made.contains (name))
                std::cerr << "artgen: not drawn: " << name << "\n";

        return false;
    }

    bool writePicture (const juce::File& folder, const juce::String& fileName, const juce::Image& picture)
    {
        const auto bytes = art::encode (picture, fileName);
        const auto file = folder.getChildFile (fileName);

        // The size is tested first because replaceWithData deletes the target when it is given
        // zero bytes.
        if (bytes.getSize() == 0 || ! file.replaceWithData (bytes.getData(), bytes.getSize()))
        {
            std::cerr << "artgen: could not write " << file.getFullPathName() << "\n";
            return false;
        }

        return true;
    }
}

int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    Options options;

    if (! parseOptions (args, options))
    {
        std::cerr << "usage: artgen --out DIR [--expect LIST] [--sheet FILE.png] [--only TEXT] [--threads N]\n";
        return 2;
    }

    auto jobs = art::artCatalogue();

    // This must run before the --only filter, or every filtered-out picture would be reported as
    // not drawn.
    if (options.expectedList != juce::File() && ! matchesExpectedList (jobs, options.expectedList))
        return 1;

    // A job is kept or dropped whole: one matching file name is enough to draw all its pictures.
    if (options.only.isNotEmpty())
        jobs.erase (std::remove_if (jobs.begin(), jobs.end(), [&] (const art::ArtJob& job)
                                    { return ! job.fileNames.joinIntoString (" ").contains (options.only); }),
                    jobs.end());

    // Heavy pictures first, so the pool does not end waiting on one large job.
    std::stable_sort (jobs.begin(), jobs.end(), [] (const art::ArtJob& a, const art::ArtJob& b) { return a.cost > b.cost; });

    if (! options.outputFolder.createDirectory())
    {
        std::cerr << "artgen: cannot create " << options.outputFolder.getFullPathName() << "\n";
        return 1;
    }

    art::ContactSheet sheet;
    const auto wantSheet = options.sheetFile != juce::File();
    std::atomic<size_t> next { 0 };
    std::atomic<bool> failed { false };

    auto worker = [&]
    {
        // next++ returns the old value atomically, so no two threads get the same job. With three
        // jobs and two threads, indices 0, 1 and 2 are drawn, and 3 and 4 end the two loops.
        for (auto index = next++; index < jobs.size(); index = next++)
        {
            const auto& job = jobs[index];
            const auto pictures = job.draw();

            for (int i = 0; i < job.fileNames.size(); ++i)
            {
                // Pictures and file names pair up by index, so draw must return at least one
                // picture for each name.
                const auto& picture = pictures[(size_t) i];

                if (! writePicture (options.outputFolder, job.fileNames[i], picture))
                    failed = true;

                if (wantSheet)
                    sheet.add (job.fileNames[i], picture);
            }
        }
    };

    std::vector<std::thread> pool;

    for (int i = 0; i < options.threads; ++i)
        pool.emplace_back (worker);

    // The workers hold references to main's locals, so all must finish before the sheet is
    // rendered or main returns.
    for (auto& thread : pool)
        thread.join();

    if (wantSheet && ! failed && ! writePicture (options.sheetFile.getParentDirectory(), options.sheetFile.getFileName(), sheet.render()))
        failed = true;

    return failed ? 1 : 0;
}
