#include "YHeapTrimmer.h"
#include "YHeapTuning.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <vector>

// Pages freed between blocks that stay: the allocator keeps them resident
// until they are trimmed.
class TstHeapTrimmer : public QObject
{
    Q_OBJECT

private slots:
    void freedPagesBelowALiveBlockGoBack_data();
    void freedPagesBelowALiveBlockGoBack();
};

namespace {

qint64 rssAnonKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// What a burst leaves: 32 MiB of short-lived blocks, freed, each under a
// small one that stays (a log line, a new connection's object).
std::vector<void *> burstUnderLiveBlocks()
{
    std::vector<void *> burst;
    std::vector<void *> stay;
    for (int i = 0; i < 2048; ++i) {
        burst.push_back(std::malloc(16 * 1024));
        std::memset(burst.back(), 1, 16 * 1024);
        stay.push_back(std::malloc(64));
        std::memset(stay.back(), 1, 64);
    }
    for (void *block : burst)
        std::free(block);
    return stay;
}

} // namespace

void TstHeapTrimmer::freedPagesBelowALiveBlockGoBack_data()
{
    QTest::addColumn<bool>("byTimer");
    QTest::newRow("trimmed at once") << false;
    QTest::newRow("by the trimmer's timer") << true;
}

void TstHeapTrimmer::freedPagesBelowALiveBlockGoBack()
{
    QFETCH(bool, byTimer);
#ifndef __GLIBC__
    QSKIP("only the GNU C library's allocator is trimmed");
#endif
    if (YHeapTuning::heapCount() == 0)
        QSKIP("the allocator does not report its heaps (a sanitizer's allocator)");
    YHeapTrimmer::trim();
    const qint64 before = rssAnonKb();
    QVERIFY(before > 0);
    const std::vector<void *> stay = burstUnderLiveBlocks();
    const qint64 kept = rssAnonKb();
    // The fault itself: without a trim the freed burst stays resident.
    QVERIFY2(kept - before > 24 * 1024, qPrintable(QStringLiteral("%1 -> %2 kB").arg(before).arg(kept)));
    if (byTimer) {
        const YHeapTrimmer trimmer(nullptr, 50);
        QTRY_VERIFY_WITH_TIMEOUT(rssAnonKb() - before < 12 * 1024, 5000);
    } else {
        QElapsedTimer clock;
        clock.start();
        YHeapTrimmer::trim();
        qInfo("trimming took %lld us", clock.nsecsElapsed() / 1000);
        QVERIFY2(rssAnonKb() - before < 12 * 1024, qPrintable(QStringLiteral("%1 kB").arg(rssAnonKb() - before)));
    }
    for (void *block : stay)
        std::free(block);
}

QTEST_GUILESS_MAIN(TstHeapTrimmer)
#include "tst_heaptrimmer.moc"
