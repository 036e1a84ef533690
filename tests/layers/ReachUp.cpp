// Compiled by the layer tests against one layer's include root, including the header named by
// MORVANE_PROBE_HEADER. A header of the layer itself or below it must compile; one from a layer
// above it must be missing.
#include MORVANE_PROBE_HEADER
