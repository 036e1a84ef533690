#pragma once

#include <cstddef>

/** Float samples of silence whose every page is the process's own when the constructor
    returns: a thread that later reads or writes them (the audio thread) never takes a page
    fault on them, which would stop it for as long as the system takes to serve it.

    The samples come from calloc, whose fresh pages from the system are zeros without being
    written (recycled memory it clears itself, which makes it resident too). Linux (5.14 on)
    makes the whole block resident in one call, which takes the same faults as writing each
    page without entering and leaving the system once per page; elsewhere, and where that call
    fails, each page is written once. Allocating is for the preparing thread only. */
class ResidentSamples final
{
public:
    ResidentSamples() noexcept = default;

    /** count samples of silence, all resident; throws std::bad_alloc when the system has no
        memory for them. */
    explicit ResidentSamples (size_t count);

    ~ResidentSamples();

    ResidentSamples (ResidentSamples&& other) noexcept;
    ResidentSamples& operator= (ResidentSamples&& other) noexcept;
    ResidentSamples (const ResidentSamples&) = delete;
    ResidentSamples& operator= (const ResidentSamples&) = delete;

    float* data() const noexcept     { return samples; }
    size_t size() const noexcept     { return count; }

private:
    float* samples = nullptr;
    size_t count = 0;
};
