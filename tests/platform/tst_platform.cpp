#include "YPlatform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <unistd.h>

class TstPlatform : public QObject
{
    Q_OBJECT

private slots:
    void threadIdsAreKernelIdsPerThread()
    {
        const quint32 main = YPlatform::currentThreadId();
        QCOMPARE(main, quint32(::getpid()));
        quint32 other = 0;
        QThread *thread = QThread::create([&other] { other = YPlatform::currentThreadId(); });
        thread->start();
        thread->wait();
        delete thread;
        QVERIFY(other != 0);
        QVERIFY(other != main);
    }

    void hostNameAndExecutable()
    {
        QString name;
        int code = -1;
        QString text;
        QVERIFY(YPlatform::hostName(&name, &code, &text));
        QVERIFY(!name.isEmpty());
        QCOMPARE(QFileInfo(YPlatform::executablePath()).fileName(), QStringLiteral("tst_platform"));
        QCOMPARE(YPlatform::fileVersion(YPlatform::executablePath()), Q_UINT64_C(0x0002000400010000));
    }

    void lastErrorIsPerThread()
    {
        YPlatform::setLastError(5);
        quint32 seen = 99;
        QThread *thread = QThread::create([&seen] {
            seen = YPlatform::lastError();
            YPlatform::setLastError(7);
        });
        thread->start();
        thread->wait();
        delete thread;
        QCOMPARE(seen, quint32(0));
        QCOMPARE(YPlatform::lastError(), quint32(5));
        YPlatform::setLastError(0);
    }
};

QTEST_GUILESS_MAIN(TstPlatform)
#include "tst_platform.moc"
