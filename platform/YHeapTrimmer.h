#ifndef YHEAPTRIMMER_H
#define YHEAPTRIMMER_H

#include <QObject>
#include <QTimer>

// Gives the allocator's free pages back to the system, every five minutes
// (a trim walks the heaps: some 10 ms with a fragmented heap of 50 MB).
// The C library returns freed memory to the system only from the top of a
// heap. A burst of short-lived blocks (a drag's pictures while the layout is
// edited, the buffers of hundreds of connections at once, a large answer)
// leaves its pages resident as soon as one block that stays is placed above
// them: each such burst raised the resident memory by a few MB for good,
// with nothing leaked. Trimming gives those pages back wherever they lie.
class YHeapTrimmer : public QObject
{
    Q_OBJECT

public:
    static const int DefaultIntervalMs = 5 * 60 * 1000;

    explicit YHeapTrimmer(QObject *parent = nullptr, int intervalMs = DefaultIntervalMs);

    // Gives the free pages of every heap back now; without the GNU C library
    // it does nothing.
    static void trim();

private:
    QTimer m_timer;
};

#endif
