#pragma once

#include <algorithm>
#include <atomic>

/** The stop's state as the editor shows it. */
enum class StopState : int
{
    playing = 0,
    waiting = 1,
    stopping = 2,
    stopped = 3,
    spinningUp = 4
};

/** One reading of every published field, taken once per editor tick, so that everything the
    window shows in that tick comes from the same reading. */
struct StatusSnapshot
{
    float speed = 1.0f;
    StopState stopState = StopState::playing;
    float patternProgress = -1.0f;
    int patternNumber = 0;
    bool reversing = false;
    double playSeconds = 0.0;
    bool hostPlaying = false;
    float hostTempo = 0.0f;
    double songPosition = -1.0;
    double beatsPerBar = 4.0;
    float positionInBar = 0.0f;
    float level = 0.0f;
};

/** What the audio thread publishes for the editor. Each field is its own atomic: a reader sees
    every value whole, but not a consistent set across fields. Only the audio thread writes. */
struct EngineStatus
{
    // Engine fields, stored at the end of every segment.
    std::atomic<float> speed { 1.0f };              // 1 normal, 0 standing, -1 reversing; -3..3
    std::atomic<int> stopState { 0 };               // a StopState
    std::atomic<float> patternProgress { -1.0f };   // 0..1 through the bar, -1 with the host stopped
    std::atomic<int> patternNumber { 0 };           // 1..8, or 0
    std::atomic<bool> reversing { false };
    std::atomic<double> playSeconds { 0.0 };        // the read head on the engine's own time line

    // Host fields, stored at the start of every block.
    std::atomic<bool> hostPlaying { false };
    std::atomic<float> hostTempo { 0.0f };          // 0 when the host gives none
    std::atomic<double> songPosition { -1.0 };      // beats; -1 when the host gives no PPQ
    std::atomic<double> beatsPerBar { 4.0 };

    // Follower fields, stored relaxed at the end of every segment.
    std::atomic<float> positionInBar { 0.0f };
    std::atomic<float> level { 0.0f };

    /** Reads every field once; a stop state out of range reads as the nearest one. */
    StatusSnapshot read() const noexcept
    {
        StatusSnapshot s;
        s.speed = speed.load();
        s.stopState = (StopState) std::clamp (stopState.load(), (int) StopState::playing, (int) StopState::spinningUp);
        s.patternProgress = patternProgress.load();
        s.patternNumber = patternNumber.load();
        s.reversing = reversing.load();
        s.playSeconds = playSeconds.load();
        s.hostPlaying = hostPlaying.load();
        s.hostTempo = hostTempo.load();
        s.songPosition = songPosition.load();
        s.beatsPerBar = beatsPerBar.load();
        s.positionInBar = positionInBar.load (std::memory_order_relaxed);
        s.level = level.load (std::memory_order_relaxed);
        return s;
    }

    /** Puts the engine fields back to their starting values. */
    void resetEngineFields() noexcept
    {
        speed = 1.0f;
        stopState = 0;
        patternProgress = -1.0f;
        patternNumber = 0;
        reversing = false;
        playSeconds = 0.0;
    }
};
