#pragma once

#include <cstddef>

/** Float samples of silence whose every page is the process's own when the constructor
    returns: a thread that later reads or writes them (the audio thread) never takes a page
    fault on them, which would stop it for as long as the system takes to serve it.

    The samples come from calloc, whose fresh pages from the system are zeros without being
    written (recycled memory it clears itself, which leaves it resident). On Linux (5.14 on) the
    pages the system does not hold yet are brought in a run at a time, each run in one call,
    which takes the same faults as writing the pages without entering and leaving the system
    once per page; then every page is written once, which brings in whatever is still missing
    (on other systems, all of it) and costs next to nothing where a page is there. Allocating
    is for the preparing thread only. */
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
