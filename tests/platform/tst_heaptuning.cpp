#include "YHeapTuning.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <cstdlib>
#include <memory>
#include <vector>

// The allocator's set-up, in a process of its own and made first, as the
// program does: the allocator fixes its limit when a second thread allocates.
class TstHeapTuning : public QObject
{
    Q_OBJECT

private slots:
    void threadsShareFewHeaps()
    {
#ifndef __GLIBC__
        QSKIP("the allocator is tuned only with the GNU C library");
#endif
        if (YHeapTuning::heapCount() == 0)
            QSKIP("the allocator does not report its heaps (a sanitizer's allocator)");
        // Threads that allocate while all of them run, as a media pipeline's do.
        const int count = 8;
        QSemaphore allocated;
        QSemaphore release;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < count; ++i) {
            threads.emplace_back(QThread::create([&allocated, &release] {
                void *block = std::malloc(4096);
                allocated.release();
                release.acquire();
                std::free(block);
            }));
            threads.back()->start();
        }
        QVERIFY(allocated.tryAcquire(count, 30000));
        const int heaps = YHeapTuning::heapCount();
        release.release(count);
        for (const auto &thread : threads)
            QVERIFY(thread->wait(30000));
        QVERIFY2(heaps >= 1 && heaps <= YHeapTuning::MaxHeaps, qPrintable(QString::number(heaps)));
    }
};

int main(int argc, char **argv)
{
    qunsetenv("MALLOC_ARENA_MAX");
    qunsetenv("GLIBC_TUNABLES");
    YHeapTuning::apply();
    QCoreApplication application(argc, argv);
    TstHeapTuning test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_heaptuning.moc"
