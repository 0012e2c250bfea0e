#pragma once

namespace kit {

// The allocator's side of a large piece of work that fills memory once, on a few threads at
// once: reading the whole history at the start puts some 90 MB of copies and their search
// texts on the heaps of the threads that read it.
//
// Every 4 KiB page the allocator hands out for the first time is a page fault. On a virtual
// machine that keeps shadow page tables a fault costs ten microseconds and more, and the 22,000
// faults of reading 10,000 copies were a third of the start's CPU. Huge pages fault in 2 MiB at
// a time, but the kernel gives them only to memory that asks for them and only where 2 MiB of
// the heap are usable at once, while the allocator makes each thread's heap usable a little at a
// time. So while the work lasts:
// - every heap the allocator makes starts with nearly all of its reserved room usable;
// - each thread that joins asks for huge pages under its heap.
//
// When the work ends, heaps grow as before; the heaps that joined ask for nothing more, so that
// the kernel does not fill their sparse stretches with huge pages later; and the allocator's
// thresholds for mapping and trimming, which it no longer adjusts by itself once they have been
// touched, are set where the work would have taken them.
//
// Only advice and the allocator's parameters change: what is allocated, and where, stays the
// allocator's own business. Where the C library is not glibc, or a sanitiser has its own
// allocator, nothing happens.

// Begins the work. Only heaps made afterwards start with their room usable, so this comes before
// the threads that will do the work are started. Does nothing while the work is on.
void beginBulkHeap();

// Asks for huge pages under the calling thread's heap, once per thread, while the work is on.
void joinBulkHeap();

// Ends the work. Does nothing when it is not on.
void endBulkHeap();

} // namespace kit
