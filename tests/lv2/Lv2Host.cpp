/*
 * Hosts the built LV2 bundle through lilv and exchanges atoms with it. The constructor loads the
 * bundle, offers options and features, connects the ports to buffers the object owns and activates
 * the instance, leaving an input sequence open. The send functions append events to that sequence;
 * run processes one block with them, gathers the parameter values the plug-in reported and opens a
 * fresh sequence, so events must be sent before the run they are meant for. Host and plug-in share
 * one URID map, because ids agree only within a map.
 */
#include "Lv2Host.h"

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/time/time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace
{
    // Size of each atom buffer in bytes. The storage is counted in uint64_t (65536 / 8 = 8192
    // elements), which gives atoms the 8-byte alignment they need.
    constexpr size_t atomBufferBytes = 65536;

    // LV2 calls back through plain function pointers; the handle is the UridMap stored beside them
    // in the constructor.
    LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
    {
        return static_cast<UridMap*> (handle)->map (uri);
    }

    const char* unmapUrid (LV2_URID_Unmap_Handle handle, LV2_URID urid)
    {
        return static_cast<UridMap*> (handle)->unmap (urid);
    }
}

//==============================================================================
UridMap& UridMap::forThisHost()
{
    // Lives from the first use to the end of the program, so an id handed out once keeps its
    // meaning.
    static UridMap map;
    return map;
}

// Both features hold this object's address, so a copied or moved map would still call back into
// the old one.
UridMap::UridMap()
    : mapFeature { this, mapUri },
      unmapFeature { this, unmapUrid }
{
}

// Gives a known URI its old id and a new one the next number. Ids start at 1, since LV2 keeps 0
// for "no id"; the first URI is stored at index 0 and gets id 1.
LV2_URID UridMap::map (const char* uri)
{
    const auto found = ids.find (uri);

    if (found != ids.end())
        return found->second;

    // Each string has its own allocation, so pointers handed out by unmap stay valid when the
    // vector grows.
    uris.push_back (std::make_unique<std::string> (uri));
    const auto id = (LV2_URID) uris.size();
    ids.emplace (uri, id);
    return id;
}

const char* UridMap::unmap (LV2_URID urid) const
{
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1]->c_str() : nullptr;
}

//==============================================================================
MorvaneLv2::MorvaneLv2 (double sampleRate)
    : rate (sampleRate),
      sequenceSize ((int32_t) atomBufferBytes),
      sampleRateOption ((float) sampleRate),
      inputAtoms (atomBufferBytes / sizeof (uint64_t)),
      outputAtoms (atomBufferBytes / sizeof (uint64_t))
{
    world = lilv_world_new();
    // The trailing slash is needed: lilv expects a bundle URI to end in one.
    auto* bundle = lilv_new_file_uri (world, nullptr, MORVANE_LV2_BUNDLE "/");
    lilv_world_load_bundle (world, bundle);
    lilv_node_free (bundle);

    auto* uri = lilv_new_uri (world, MORVANE_LV2_URI);
    // The description belongs to the world and is not freed by itself; the URI node used for the
    // lookup can go at once.
    description = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    lilv_node_free (uri);

    if (description == nullptr)
        throw std::runtime_error ("the bundle at " MORVANE_LV2_BUNDLE " holds no Morvane");

    const auto intType = urids.map (LV2_ATOM__Int);
    // Entries point at their values instead of copying them, so those must stay alive while the
    // plug-in may read them. The zeroed last entry ends the list.
    options = {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &minBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__sequenceSize), sizeof (int32_t), intType, &sequenceSize },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_PARAMETERS__sampleRate), sizeof (float), urids.map (LV2_ATOM__Float), &sampleRateOption },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };

    featureStore = {
        { LV2_URID__map, &urids.mapFeature },
        { LV2_URID__unmap, &urids.unmapFeature },
        { LV2_OPTIONS__options, options.data() },
        { LV2_BUF_SIZE__boundedBlockLength, nullptr },
    };

    // The list holds pointers into featureStore, which must therefore not be resized afterwards.
    // It ends in a null pointer and is used again when saving and restoring state.
    for (const auto& feature : featureStore)
        features.push_back (&feature);

    features.push_back (nullptr);

    instance = lilv_plugin_instantiate (description, rate, features.data());

    if (instance == nullptr)
        throw std::runtime_error ("Morvane did not instantiate");

    // The forge needs the map before it can write atoms, so it is set up ahead of
    // startInputSequence; the ports get their buffers before the first run.
    lv2_atom_forge_init (&forge, &urids.mapFeature);
    connectPorts();
    lilv_instance_activate (instance);
    startInputSequence();
}

MorvaneLv2::~MorvaneLv2()
{
    // The reverse of construction: the instance goes before the world its description belongs to.
    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
    lilv_world_free (world);
}

// Joins base URI and ID with a colon. An empty ID gives the bare prefix, which readOutputSequence
// uses to recognise parameters.
std::string MorvaneLv2::parameterUri (const std::string& id) const
{
    return std::string (MORVANE_LV2_URI) + ":" + id;
}

void MorvaneLv2::connectPorts()
{
    auto* audioPort = lilv_new_uri (world, LV2_CORE__AudioPort);
    auto* controlPort = lilv_new_uri (world, LV2_CORE__ControlPort);
    auto* atomPort = lilv_new_uri (world, LV2_ATOM__AtomPort);
    auto* inputPort = lilv_new_uri (world, LV2_CORE__InputPort);

    const auto numPorts = lilv_plugin_get_num_ports (description);
    // Sized once, before any port is connected: the plug-in keeps pointers into this vector, so a
    // later resize would leave them dangling. It is indexed by port number, so entries of other
    // port types go unused.
    controls.resize (numPorts, 0.0f);
    std::vector<float> minimum (numPorts), maximum (numPorts), defaults (numPorts);
    lilv_plugin_get_port_ranges_float (description, minimum.data(), maximum.data(), defaults.data());

    for (uint32_t index = 0; index < numPorts; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (description, index);
        const auto isInput = lilv_port_is_a (description, port, inputPort);

        if (lilv_port_is_a (description, port, audioPort))
        {
            auto& buffers = isInput ? inputs : outputs;
            buffers.emplace_back ((size_t) maxBlockSize, 0.0f);
            // Adding another channel leaves the sample storage of earlier ones in place, so
            // pointers already connected stay valid.
            lilv_instance_connect_port (instance, index, buffers.back().data());
        }
        else if (lilv_port_is_a (description, port, atomPort))
        {
            // Atom ports of one direction share a buffer, so this fits a plug-in with one atom
            // input and one atom output.
            lilv_instance_connect_port (instance, index, isInput ? inputAtoms.data() : outputAtoms.data());
        }
        else if (lilv_port_is_a (description, port, controlPort))
        {
            // lilv reports NaN for a port without a default; zero takes its place.
            controls[index] = std::isnan (defaults[index]) ? 0.0f : defaults[index];
            lilv_instance_connect_port (instance, index, &controls[index]);
        }
    }

    lilv_node_free (audioPort);
    lilv_node_free (controlPort);
    lilv_node_free (atomPort);
    lilv_node_free (inputPort);
}

void MorvaneLv2::startInputSequence()
{
    // Rewinds the forge to the start of the buffer, dropping earlier events. The sequence frame is
    // left open: the forge adds each write to the size of the open frames, so the header is right
    // without a pop before run.
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (inputAtoms.data()), atomBufferBytes);
    lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
}

void MorvaneLv2::sendTransport (const TransportMessage& message)
{
    // The keys and types Ardour writes, with time:beat as Carla adds it.
    lv2_atom_forge_frame_time (&forge, 0);
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_TIME__Position));

    // Works in quarter notes first. At 48000 Hz and 120 bpm, frame 96000 is 4 quarters; in 6/8 a
    // bar is 6 * 4 / 8 = 3 quarters, so this is bar 1 (counted from 0) and barBeat is (4 - 3) * 8
    // / 4 = 2 eighths.
    const auto quarterBeats = (double) message.frame * message.bpm / (60.0 * rate);
    const auto barBeats = message.beatsPerBar * 4.0 / message.beatUnit;
    const auto bar = (int64_t) (quarterBeats / barBeats);

    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__frame));
    lv2_atom_forge_long (&forge, message.frame);
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__speed));
    lv2_atom_forge_float (&forge, message.rolling ? 1.0f : 0.0f);
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__barBeat));
    lv2_atom_forge_float (&forge, (float) ((quarterBeats - (double) bar * barBeats) * message.beatUnit / 4.0));
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__bar));
    lv2_atom_forge_long (&forge, bar);
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__beatUnit));
    lv2_atom_forge_int (&forge, message.beatUnit);
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__beatsPerBar));
    lv2_atom_forge_float (&forge, (float) message.beatsPerBar);
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__beatsPerMinute));
    lv2_atom_forge_float (&forge, (float) message.bpm);

    if (message.withBeats)
    {
        // Stays in quarter notes whatever the beat unit, unlike barBeat above.
        lv2_atom_forge_key (&forge, urids.map (LV2_TIME__beat));
        lv2_atom_forge_double (&forge, quarterBeats);
    }

    // Closes the object; without this the next event would be counted as part of it.
    lv2_atom_forge_pop (&forge, &object);
}

// Sends a patch:Set naming the parameter by its URI, the same form readOutputSequence accepts in
// the other direction. It takes effect from frame 0 of the next run.
void MorvaneLv2::sendParameter (const std::string& id, float value)
{
    lv2_atom_forge_frame_time (&forge, 0);
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_PATCH__Set));
    lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
    lv2_atom_forge_urid (&forge, urids.map (parameterUri (id).c_str()));
    lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
    lv2_atom_forge_float (&forge, value);
    lv2_atom_forge_pop (&forge, &object);
}

// The forge does not sort, and a sequence must be in time order, so send transport and parameters
// (frame 0) first and then notes by rising frame.
void MorvaneLv2::sendMidi (int frame, uint8_t status, uint8_t data1, uint8_t data2)
{
    const uint8_t bytes[] = { status, data1, data2 };
    lv2_atom_forge_frame_time (&forge, frame);
    lv2_atom_forge_atom (&forge, sizeof (bytes), urids.map (LV2_MIDI__MidiEvent));
    // Pads the three bytes to the next 8-byte boundary, so the following event starts aligned.
    lv2_atom_forge_write (&forge, bytes, sizeof (bytes));
}

// Processes one block in place: left and right are read as input and then overwritten. numSamples
// must not exceed maxBlockSize, the length of the port buffers.
void MorvaneLv2::run (float* left, float* right, int numSamples)
{
    float* channels[] = { left, right };

    for (size_t c = 0; c < numChannels; ++c)
        std::copy (channels[c], channels[c] + numSamples, inputs[c].begin());

    auto* output = reinterpret_cast<LV2_Atom_Sequence*> (outputAtoms.data());
    // Tells the plug-in how much room it has: 65536 - 8 = 65528 bytes after the atom header. This
    // is done for each run, because the plug-in writes its own size and type over it.
    output->atom.size = (uint32_t) (atomBufferBytes - sizeof (LV2_Atom));
    output->atom.type = urids.map (LV2_ATOM__Chunk);

    lilv_instance_run (instance, (uint32_t) numSamples);

    for (size_t c = 0; c < numChannels; ++c)
        std::copy (outputs[c].begin(), outputs[c].begin() + numSamples, channels[c]);

    readOutputSequence();
    // Starts afresh after the run; otherwise the same events would be delivered again with the
    // next block.
    startInputSequence();
}

void MorvaneLv2::readOutputSequence()
{
    const auto* output = reinterpret_cast<const LV2_Atom_Sequence*> (outputAtoms.data());

    // Still a Chunk when the plug-in wrote no sequence, so there is nothing to read.
    if (output->atom.type != urids.map (LV2_ATOM__Sequence))
        return;

    const auto prefix = parameterUri ("");

    LV2_ATOM_SEQUENCE_FOREACH (output, event)
    {
        if (event->body.type != urids.map (LV2_ATOM__Object))
            continue;

        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);

        if (object->body.otype != urids.map (LV2_PATCH__Set))
            continue;

        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        // A key the object lacks leaves its pointer null; the final 0 ends the argument list.
        lv2_atom_object_get (object, urids.map (LV2_PATCH__property), &property,
                             urids.map (LV2_PATCH__value), &value, 0);

        if (property == nullptr || value == nullptr || property->type != urids.map (LV2_ATOM__URID)
            || value->type != urids.map (LV2_ATOM__Float))
            continue;

        const std::string uri = urids.unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body);

        // Matches the prefix only at the start of the URI and stores the value under the bare ID.
        // A later event for the same ID replaces the earlier one, so the last reported value
        // stays.
        if (uri.rfind (prefix, 0) == 0)
            reported[uri.substr (prefix.size())] = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
    }
}

// lilv calls this for port values while saving; host is the object passed in by saveState. An
// unknown symbol gives null, and a known one a pointer straight into controls, not a copy.
const void* MorvaneLv2::controlPortValue (const char* symbol, void* host, uint32_t* size, uint32_t* type)
{
    auto& self = *static_cast<MorvaneLv2*> (host);
    auto* symbolNode = lilv_new_string (self.world, symbol);
    const auto* port = lilv_plugin_get_port_by_symbol (self.description, symbolNode);
    lilv_node_free (symbolNode);

    if (port == nullptr)
        return nullptr;

    *size = sizeof (float);
    *type = self.urids.map (LV2_ATOM__Float);
    return &self.controls[lilv_port_get_index (self.description, port)];
}

LilvState* MorvaneLv2::saveState()
{
    // The caller owns the returned state and frees it with lilv_state_free. No directories are
    // given.
    return lilv_state_new_from_instance (description, instance, &urids.mapFeature, nullptr, nullptr, nullptr,
                                         nullptr, controlPortValue, this, 0, features.data());
}

void MorvaneLv2::restoreState (const LilvState* state)
{
    // Without a function to set ports, control port values in the state are not written back to
    // controls; only the instance's own state is restored.
    lilv_state_restore (state, instance, nullptr, nullptr, 0, features.data());
}
