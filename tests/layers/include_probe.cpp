// Includes the one header PROBE_HEADER names; the layer tests compile it with one target's include
// folders alone, to see whether that target can reach the header.
#include PROBE_HEADER
