#pragma once

namespace kit {

// Hands back to the system the memory the allocator holds free: what a large piece of work let
// go of stays with the allocator's arenas, counted in the process's resident size, until it is
// asked for again, which for one-off work is never. Takes a fraction of a millisecond over a
// heap of a hundred megabytes. Does nothing where the C library has no such call.
void handBackFreedMemory();

} // namespace kit
