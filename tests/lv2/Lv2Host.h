#pragma once

#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

/** URIs mapped to numbers the way a host maps them: one map for every plug-in it runs, so that
    states saved from two instances compare. */
class UridMap
{
public:
    static UridMap& forThisHost();

    UridMap();
    UridMap (const UridMap&) = delete;
    UridMap& operator= (const UridMap&) = delete;

    LV2_URID map (const char* uri);
    const char* unmap (LV2_URID urid) const;

    LV2_URID_Map mapFeature;
    LV2_URID_Unmap unmapFeature;

private:
    std::map<std::string, LV2_URID> ids;
    std::vector<std::unique_ptr<std::string>> uris;   // stable strings for unmap
};

/** How a host tells the plug-in where its transport is. Hosts differ in what they send:
    Ardour and Jalv give bar, beat in the bar and sample; Carla adds the song position in beats. */
struct TransportMessage
{
    bool rolling = true;
    double bpm = 120.0;
    int beatsPerBar = 4;
    int beatUnit = 4;
    int64_t frame = 0;
    bool withBeats = false;     // send time:beat, the song position in beats, too
};

/** The built Morvane.lv2 bundle, loaded through lilv and run as a small LV2 host runs it:
    URID map and unmap, the options and bounded block length the plug-in needs, every port
    connected, and an atom sequence in and out. No JUCE on this side. */
class MorvaneLv2
{
public:
    static constexpr int maxBlockSize = 4096;
    static constexpr int numChannels = 2;

    explicit MorvaneLv2 (double sampleRate = 48000.0);
    ~MorvaneLv2();
    MorvaneLv2 (const MorvaneLv2&) = delete;
    MorvaneLv2& operator= (const MorvaneLv2&) = delete;

    /** Queues events for the next block, in the order of their frames. */
    void sendTransport (const TransportMessage& message);
    void sendParameter (const std::string& id, float value);
    void sendMidi (int frame, uint8_t status, uint8_t data1, uint8_t data2);

    /** Runs one block of up to maxBlockSize samples in place over the two channels. */
    void run (float* left, float* right, int numSamples);

    /** Every parameter value the plug-in has told the host (patch:Set on its output), by ID. */
    const std::map<std::string, float>& reportedValues() const { return reported; }

    /** Saves the state through the plug-in's state interface; the caller frees it. */
    LilvState* saveState();
    void restoreState (const LilvState* state);

    /** The plug-in's description as the bundle declares it. */
    const LilvPlugin* plugin() const { return description; }
    LilvWorld* lilvWorld() const { return world; }
    std::string parameterUri (const std::string& id) const;

    double sampleRate() const { return rate; }

private:
    static const void* controlPortValue (const char* symbol, void* host, uint32_t* size, uint32_t* type);
    void startInputSequence();
    void readOutputSequence();
    void connectPorts();

    const double rate;
    UridMap& urids = UridMap::forThisHost();
    LilvWorld* world = nullptr;
    const LilvPlugin* description = nullptr;
    LilvInstance* instance = nullptr;

    int32_t maxBlock = maxBlockSize, minBlock = 1, sequenceSize;
    float sampleRateOption;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureStore;
    std::vector<const LV2_Feature*> features;

    std::vector<std::vector<float>> inputs, outputs;
    std::vector<uint64_t> inputAtoms, outputAtoms;   // 8-byte aligned atom buffers
    std::vector<float> controls;
    LV2_Atom_Forge forge {};
    LV2_Atom_Forge_Frame sequenceFrame {};
    std::map<std::string, float> reported;
};
