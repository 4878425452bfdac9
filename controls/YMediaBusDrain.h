#ifndef YMEDIABUSDRAIN_H
#define YMEDIABUSDRAIN_H

// The media backend (Phonon's GStreamer backend) learns what its pipelines
// report only from the synchronous signals of their message buses and never
// takes a message off a bus. Each message stays queued, holding its source
// element, until the pipeline goes: a looping video keeps every round's
// decoder and buffers, and the memory grows for as long as it plays.
//
// Once installed, every bus that signals its messages synchronously drops
// each message after signalling it, so the backend still sees all of them
// and none piles up. The first message of a bus, which shows the bus to the
// drain, stays queued. In this program the backend's buses are the only ones
// that signal synchronously.
class YMediaBusDrain
{
public:
    // Initialises GStreamer (as the backend does when it loads) and installs
    // the drain, once; false when GStreamer cannot be initialised.
    static bool install();
};

#endif
