#ifndef YHEAPTUNING_H
#define YHEAPTUNING_H

// How the C library's allocator is set up for a process that runs for months.
// Every video playback builds a media pipeline whose streaming threads start
// and end with it; the allocator hands each new thread a heap ("arena") of its
// own, up to eight per processor core, and a heap keeps the pieces its threads
// freed in between the pieces still in use. With the video switched on and off
// all day, more and more of these heaps hold freed, scattered memory that is
// never given back: the resident memory keeps rising with nothing leaked.
// Limiting the heaps to a few keeps the freed memory in use again.
class YHeapTuning
{
public:
    // The most heaps the allocator makes, the main one included.
    static const int MaxHeaps = 2;

    // Sets the allocator up, unless the environment sets the number of heaps
    // (MALLOC_ARENA_MAX, GLIBC_TUNABLES); called at the start of main, before
    // any thread runs, as the setting counts for threads that allocate for
    // the first time. Without the GNU C library it does nothing.
    static void apply();
    // The heaps the allocator has made so far; 0 when it does not say.
    static int heapCount();
};

#endif
