/*
 * Turns a command line into a rendered WAV, with a plot and a saved state on request.
 * runRenderTool() parses the arguments and picks help, the preset list, the gallery or a single
 * render. render() opens the input, prepares a RenderSession and streams its blocks into the plot
 * and the WAV writer. Outputs grow under temporary names and are moved into place once all of them
 * are complete, so a failure up to then leaves the targets as they were. Failures travel up as
 * juce::Result and are printed in one place, which also chooses the exit status.
 */
#include "RenderTool.h"

#include "DemoLoop.h"
#include "RenderOptions.h"
#include "RenderSession.h"
#include "WaveformPlot.h"
#include "processor/MorvaneProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <cmath>

namespace
{
    constexpr int doneStatus = 0;
    constexpr int failureStatus = 2;
    constexpr double secondsBeforeProgress = 2.0;
    constexpr double secondsBetweenProgress = 0.5;
    constexpr int longestTitle = 160;
    constexpr int demoBitsPerSample = 24;

    /** A message as one line: the system's own error texts end in a line break on Windows
        ("Access is denied.\r\n"), and a message may quote one in its middle. */
    juce::String oneLine (const juce::String& message)
    {
        return juce::StringArray::fromLines (message.trim()).joinIntoString (" ");
    }

    /** The audio to render: a file's reader, or the synthesised demo loop. */
    struct InputAudio
    {
        juce::String name;
        double sampleRate = 0.0;
        int numChannels = 0;
        juce::int64 length = 0;
        // The demo's width unless openInput() replaces it with the file's. The output WAV is
        // written at this width too.
        int bitsPerSample = demoBitsPerSample;
        // Null for the demo loop; read() chooses its source by this.
        std::unique_ptr<juce::AudioFormatReader> reader;
        juce::AudioBuffer<float> demo;

        void read (juce::AudioBuffer<float>& buffer, juce::int64 start, int numSamples) const
        {
            if (reader != nullptr)
            {
                // The last flag asks for the right channel, which a mono file does not have.
                reader->read (&buffer, 0, numSamples, start, true, numChannels > 1);
                return;
            }

            // The cast is sound because the demo lives in an AudioBuffer, whose length is itself
            // an int.
            for (int channel = 0; channel < numChannels; ++channel)
                buffer.copyFrom (channel, 0, demo, channel, (int) start, numSamples);
        }
    };

    // Fills in either the demo buffer or the reader, along with the format that the session, the
    // writer and the plot are set up from. After a failure the struct may be half filled and must
    // not be used.
    juce::Result openInput (const RenderOptions& options, InputAudio& input)
    {
        if (options.input == juce::File())
        {
            DemoLoop loop;
            loop.sampleRate = options.demoSampleRate;
            loop.bpm = options.host.tempo;
            // Beats are quarter notes: 6/8 gives 6 * 4 / 8 = 3 and 7/8 gives 3.5. The 4.0 keeps
            // the sum in floating point, so the half is not lost.
            loop.beatsPerBar = options.host.numerator * 4.0 / options.host.denominator;
            loop.bars = options.demoBars;

            input.name = "demo loop";
            input.demo = loop.render();
            input.sampleRate = loop.sampleRate;
            input.numChannels = input.demo.getNumChannels();
            input.length = input.demo.getNumSamples();
            return juce::Result::ok();
        }

        const auto path = options.input.getFullPathName();

        if (! options.input.existsAsFile())
            return juce::Result::fail ("cannot read the input " + path + ": no such file");

        // The manager can go at the end of this function: the reader owns its stream and does not
        // refer back to it.
        juce::AudioFormatManager formats;
        formats.registerFormat (new juce::WavAudioFormat(), true);
        formats.registerFormat (new juce::AiffAudioFormat(), false);
        formats.registerFormat (new juce::FlacAudioFormat(), false);
        input.reader.reset (formats.createReaderFor (options.input));

        if (input.reader == nullptr)
            return juce::Result::fail ("cannot read the input " + path + ": not a WAV, AIFF or FLAC file");

        input.name = options.input.getFileName();
        input.sampleRate = input.reader->sampleRate;
        input.numChannels = (int) input.reader->numChannels;
        input.length = input.reader->lengthInSamples;

        // WAV holds 8, 16 and 24-bit integers and 32-bit floats; other widths become the nearest.
        const auto bits = (int) input.reader->bitsPerSample;
        // For example 12 bits become 16 and 20 become 24, so no integer width up to 24 loses bits
        // on the way out.
        input.bitsPerSample = bits <= 8 ? 8 : bits <= 16 ? 16 : bits <= 24 ? 24 : 32;

        // Checked here because later code divides by both: the progress line by rate and length,
        // the summary by rate.
        if (input.sampleRate <= 0.0 || input.length <= 0)
            return juce::Result::fail ("cannot read the input " + path + ": it holds no audio");

        if (input.numChannels < 1 || input.numChannels > 2)
            return juce::Result::fail ("the input " + path + " has " + juce::String (input.numChannels)
                                       + " channels; Morvane takes mono or stereo");

        return juce::Result::ok();
    }

    /** A file written under a temporary name next to its target and moved into place only when
        complete, so that a failed render leaves nothing behind. */
    struct PendingFile
    {
        explicit PendingFile (const juce::File& target) : temporary (target) {}

        // Must be called, and succeed, before the stream is used; the constructor does no more
        // than choose the temporary name.
        juce::Result open()
        {
            stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());

            if (stream->failedToOpen())
                return juce::Result::fail ("cannot write " + temporary.getTargetFile().getFullPathName() + ": "
                                           + stream->getStatus().getErrorMessage());

            return juce::Result::ok();
        }

        // Declared before the stream so that it is destroyed after it: the file is then closed
        // when TemporaryFile deletes it, which Windows requires. That deletion is what cleans up
        // after an early return.
        juce::TemporaryFile temporary;
        std::unique_ptr<juce::FileOutputStream> stream;
    };

    /** Writes blocks at the file's width so that a sample read from a file of that width comes
        back unchanged. The framework's own float path truncates, which would take one step off
        many samples on every pass through the tool. */
    class ExactWriter final
    {
    public:
        // Takes over the writer, and keeps one conversion buffer per channel to be reused from
        // block to block.
        ExactWriter (std::unique_ptr<juce::AudioFormatWriter> w, int numChannels, int bits)
            : writer (std::move (w)), bitsPerSample (bits), samples ((size_t) numChannels)
        {
        }

        bool write (const juce::AudioBuffer<float>& block, int numSamples)
        {
            // At 32 bits the WAV holds floats, which need no scaling and go through as they are.
            if (bitsPerSample == floatBits)
                return writer->writeFromAudioSampleBuffer (block, 0, numSamples);

            // The writer takes integers filling the top of 32 bits, and keeps the top bits.
            const auto steps = (double) (1 << (bitsPerSample - 1));
            // At 16 bits there are 32768 steps and the shift is 16, so a level of 0.5 becomes step
            // 16384 and is stored as 0x40000000.
            const auto shift = 32 - bitsPerSample;
            // The writer reads channel pointers up to a null one: two channels at most, plus the
            // terminator.
            std::array<const int*, 3> channels {};

            for (size_t channel = 0; channel < samples.size(); ++channel)
            {
                auto& converted = samples[channel];
                converted.resize ((size_t) numSamples);
                const auto* source = block.getReadPointer ((int) channel);

                for (int i = 0; i < numSamples; ++i)
                {
                    // NaN and infinity become silence, since converting NaN to an integer is
                    // undefined.
                    const auto level = std::isfinite (source[i]) ? (double) source[i] : 0.0;
                    // The positive side has one step fewer: at 16 bits -1.0 maps to -32768, while
                    // 1.0 would be 32768 and is held at 32767. Without the limit it would wrap to
                    // full negative.
                    const auto step = juce::jlimit (-steps, steps - 1.0, std::round (level * steps));
                    // Shifted as unsigned, because shifting a negative signed value left is
                    // undefined in older C++ standards. At 16 bits, step -1 becomes 0xffff0000.
                    converted[(size_t) i] = (int) ((juce::uint32) (juce::int32) step << shift);
                }

                channels[channel] = converted.data();
            }

            return writer->write (channels.data(), numSamples);
        }

        // Destroying the writer completes the WAV header and closes the stream it owns. This has
        // to happen before the temporary file is moved.
        void close() { writer.reset(); }

    private:
        static constexpr int floatBits = 32;

        std::unique_ptr<juce::AudioFormatWriter> writer;
        int bitsPerSample;
        std::vector<std::vector<int>> samples;
    };

    /** A progress line on the terminal, shown only for renders that take more than a moment. */
    class ProgressLine final
    {
    public:
        ProgressLine (std::ostream& stream, juce::int64 total, double rate)
            : err (stream), totalSamples (total), sampleRate (rate)
        {
        }

        void update (juce::int64 done)
        {
            const auto now = juce::Time::getMillisecondCounterHiRes() * 0.001;

            // Nothing appears in the first two seconds, then at most one update each half second,
            // however small the blocks are.
            if (now - started < secondsBeforeProgress || now - lastShown < secondsBetweenProgress)
                return;

            lastShown = now;
            shown = true;
            // The carriage return goes back to the start of the line, so each update writes over
            // the one before.
            err << "\rrendering " << juce::roundToInt (100.0 * (double) done / (double) totalSamples) << "% ("
                << juce::String ((double) done / sampleRate, 1) << " of "
                << juce::String ((double) totalSamples / sampleRate, 1) << " s)" << std::flush;
        }

        // The spaces wipe what is left of the longer progress text. A render too short to have
        // shown progress prints nothing here either.
        void finish()
        {
            if (shown)
                err << "\rrendering 100%" << std::string (24, ' ') << "\n";
        }

    private:
        std::ostream& err;
        juce::int64 totalSamples;
        double sampleRate;
        // Set when the object is made, so render() creates it right before the run and set-up time
        // does not count.
        double started = juce::Time::getMillisecondCounterHiRes() * 0.001;
        double lastShown = 0.0;
        bool shown = false;
    };

    juce::String titleFor (const juce::StringArray& arguments)
    {
        auto title = ("morvane-render " + arguments.joinIntoString (" ")).trim();
        // The cut leaves room for the dots: 157 characters plus "..." make 160.
        return title.length() > longestTitle ? title.substring (0, longestTitle - 3) + "..." : title;
    }

    // Fits the written WAV as well as the input, because render() gives the output the same
    // length, rate, width and channel count.
    juce::String describe (const InputAudio& input)
    {
        return juce::String ((double) input.length / input.sampleRate, 1) + " s, " + juce::String (input.sampleRate, 0)
             + " Hz, " + juce::String (input.bitsPerSample) + "-bit " + (input.numChannels == 1 ? "mono" : "stereo");
    }

    // Everything that can fail early is tried before the long run: input, session, then each
    // output file. After it, the files are finished and closed first and moved last. Early returns
    // need no clean-up of their own, since the local objects remove their temporary files.
    juce::Result render (const juce::StringArray& arguments, const RenderOptions& options, std::ostream& out, std::ostream& err)
    {
        InputAudio input;

        if (auto opened = openInput (options, input); opened.failed())
            return opened;

        // Compared before anything is opened for writing. The demo loop has no file to protect, so
        // it skips the test.
        if (options.input != juce::File() && (options.output == options.input || options.plot == options.input))
            return juce::Result::fail ("the output would overwrite the input " + options.input.getFullPathName());

        RenderSession session (options, input.sampleRate, input.numChannels);

        if (auto prepared = session.prepare(); prepared.failed())
            return prepared;

        PendingFile wavFile (options.output);

        if (auto opened = wavFile.open(); opened.failed())
            return opened;

        // createWriterFor() takes over the stream when it succeeds and not otherwise. So wavFile
        // keeps ownership until the null check has passed, and is made to let go right after;
        // otherwise the stream would be deleted twice.
        std::unique_ptr<juce::AudioFormatWriter> wavWriter (juce::WavAudioFormat().createWriterFor (
            wavFile.stream.get(), input.sampleRate, (unsigned int) input.numChannels, input.bitsPerSample, {}, 0));

        if (wavWriter == nullptr)
            return juce::Result::fail ("cannot write a WAV at " + juce::String (input.sampleRate) + " Hz");

        juce::ignoreUnused (wavFile.stream.release());   // the writer owns the stream now
        // Declared after wavFile, so on an early return it is destroyed first and closes the
        // temporary WAV before that is deleted.
        ExactWriter writer (std::move (wavWriter), input.numChannels, input.bitsPerSample);

        std::optional<PendingFile> plotFile;
        std::optional<WaveformPlot> plot;

        if (options.plot != juce::File())
        {
            plotFile.emplace (options.plot);

            if (auto opened = plotFile->open(); opened.failed())
                return opened;

            // Tempo and bar length come from the session's own transport, so the plot's bar lines
            // match what the processor was told.
            const auto& host = session.playHead();
            plot.emplace (WaveformPlot::Timeline { input.length, input.sampleRate, host.samplesPerBeat(),
                                                   host.beatsPerBar(), host.getSong().startBeat, titleFor (arguments) });
        }

        // Opened before the render although it is written after it, so that an unwritable place is
        // reported without the wait.
        std::optional<PendingFile> stateFile;

        if (options.savedState != juce::File())
        {
            stateFile.emplace (options.savedState);

            if (auto opened = stateFile->open(); opened.failed())
                return opened;
        }

        ProgressLine progress (err, input.length, input.sampleRate);

        // The source reads straight from the input. The sink feeds the plot and the progress line,
        // then returns the writer's result; false stops the run.
        const auto rendered = session.run (
            input.length,
            [&input] (auto& buffer, auto start, auto numSamples) { input.read (buffer, start, numSamples); },
            [&] (const RenderedBlock& block)
            {
                if (plot.has_value())
                    plot->add (block);

                progress.update (block.startSample + block.numSamples);
                return writer.write (block.output, block.numSamples);
            });

        progress.finish();

        // The session does not know the file, so the path is added here: "writing the output
        // failed to" and then the target.
        if (rendered.failed())
            return juce::Result::fail (rendered.getErrorMessage() + " to " + options.output.getFullPathName());

        writer.close();

        if (plot.has_value())
        {
            // Drawn now because the plot needs the blocks of the whole render.
            if (! juce::PNGImageFormat().writeImageToStream (plot->draw(), *plotFile->stream))
                return juce::Result::fail ("cannot write the plot " + options.plot.getFullPathName());

            // Dropping the stream flushes and closes the file, which must come before the move
            // below.
            plotFile->stream.reset();
        }

        if (stateFile.has_value())
        {
            juce::MemoryBlock state;
            // Asked for after the run, from the processor that has just rendered, not from the
            // state it started with.
            session.processor().getStateInformation (state);

            if (! stateFile->stream->write (state.getData(), state.getSize()))
                return juce::Result::fail ("cannot write the state " + options.savedState.getFullPathName());

            stateFile->stream.reset();
        }

        if (! wavFile.temporary.overwriteTargetFileWithTemporary())
            return juce::Result::fail ("cannot write " + options.output.getFullPathName());

        // The WAV is in place; should a later file fail to move, take back out what moved.
        juce::Array<juce::File> moved { options.output };

        // Same order as the files were opened: plot, then state. Either may be absent.
        for (auto* pending : { &plotFile, &stateFile })
        {
            if (! pending->has_value())
                continue;

            const auto& target = (*pending)->temporary.getTargetFile();

            if (! (*pending)->temporary.overwriteTargetFileWithTemporary())
            {
                for (const auto& file : moved)
                    file.deleteFile();

                return juce::Result::fail ("cannot write " + target.getFullPathName());
            }

            moved.add (target);
        }

        // Reported once all moves have succeeded, so a file named here is in place.
        out << "Wrote " << options.output.getFullPathName() << " (" << describe (input) << ", from the "
            << input.name << ")\n";

        for (const auto* pending : { &plotFile, &stateFile })
            if (pending->has_value())
                out << "Wrote " << (*pending)->temporary.getTargetFile().getFullPathName() << "\n";

        return juce::Result::ok();
    }
}

namespace
{
    /** A preset's name as a file name: lower case, words joined by "-". */
    juce::String fileStem (int index, const juce::String& name)
    {
        // With index 3, "Half-Time / Drop!" gives "03-half-time-drop": other characters are
        // dropped, and the empty pieces around the slash are skipped. The number keeps the files
        // in bank order and apart, even when two names reduce to the same words.
        juce::String stem;

        for (const auto& word : juce::StringArray::fromTokens (name.toLowerCase().retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 -/"), " -/", ""))
            if (word.isNotEmpty())
                stem << (stem.isEmpty() ? "" : "-") << word;

        return juce::String (index).paddedLeft ('0', 2) + "-" + stem;
    }

    void listPresets (std::ostream& out)
    {
        // A processor is made just to reach its factory bank; nothing is rendered.
        MorvaneProcessor morvane;

        // An empty category prints as "-", so that the column is not blank.
        for (const auto& preset : morvane.getPresetSession().factory())
            out << (preset.category.isEmpty() ? juce::String ("-") : preset.category) << " | " << preset.name << " | "
                << preset.description << "\n";
    }

    /** Every factory preset over the demo loop, each with the gallery's performance. */
    juce::Result renderGallery (const RenderOptions& options, std::ostream& out, std::ostream& err)
    {
        if (! options.gallery.createDirectory())
            return juce::Result::fail ("cannot make the gallery folder " + options.gallery.getFullPathName());

        // The bank is a reference into this processor, which must therefore live as long as the
        // loop. Each render makes a processor of its own, so presets do not affect one another.
        MorvaneProcessor morvane;
        const auto& bank = morvane.getPresetSession().factory();

        for (int i = 0; i < (int) bank.size(); ++i)
        {
            const auto& preset = bank[(size_t) i];
            // A fresh copy for each preset; otherwise the press added below would pile up from one
            // render to the next. Tempo, block size and other options carry over.
            auto one = options;
            one.input = juce::File();
            // Passed by name, which the session looks up in its own factory bank.
            one.preset = preset.name;
            one.output = options.gallery.getChildFile (fileStem (i, preset.name) + ".wav");
            one.plot = one.output.withFileExtension ("png");
            one.presses.push_back ({ TimedPress::Button::stop, galleryStopBeat, galleryReleaseBeat });

            // Stands in for the command line in the plot's title, showing the options that set
            // this render apart.
            const juce::StringArray title { "--preset", preset.name.quoted(), "--stop",
                                            juce::String (galleryStopBeat) + ":" + juce::String (galleryReleaseBeat) };

            if (auto rendered = render (title, one, out, err); rendered.failed())
                return rendered;
        }

        return juce::Result::ok();
    }
}

// The checks run from cheapest to dearest, and the first that applies ends the call: a parse
// error, help, the preset list, then the gallery or a single render. A gallery folder takes
// precedence over a single output.
int runRenderTool (const juce::StringArray& arguments, std::ostream& out, std::ostream& err)
{
    const auto parsed = parseCommandLine (arguments);

    if (parsed.failed())
    {
        err << "morvane-render: " << parsed.error << " (see --help)\n";
        return failureStatus;
    }

    if (parsed.options.showHelp)
    {
        out << usageText();
        return doneStatus;
    }

    if (parsed.options.listPresets)
    {
        listPresets (out);
        return doneStatus;
    }

    const auto& options = parsed.options;
    const auto result = options.gallery != juce::File() ? renderGallery (options, out, err) : render (arguments, options, out, err);

    if (result.failed())
    {
        // Flattened to one line here, so the code that builds messages may quote system errors as
        // they come.
        err << "morvane-render: " << oneLine (result.getErrorMessage()) << "\n";
        return failureStatus;
    }

    return doneStatus;
}
