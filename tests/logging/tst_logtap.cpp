/*
 * Hooks a callback into CLog with setTap and drives GLog's static calls to see which messages
 * reach it. The tap gets each message's type, level and text after level filtering, and it keeps
 * working when the path is empty. A default-constructed Tap removes it again, after which nothing
 * arrives.
 */
#include "GLog.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The tap sees what passes the level mask, with or without a log file.
class TestLogTap : public QObject
{
    Q_OBJECT

private slots:
    void tapSeesFilteredMessagesWithoutAFile()
    {
        QStringList seen;
        CLog::setTap([&](CLog::Type type, CLog::Level level, const QString &message) {
            seen.append(QStringLiteral("%1-%2 %3").arg(int(type)).arg(int(level)).arg(message));
        });
        QVERIFY(CLog::isTapped());
        QVERIFY(GLog::setPath(QString()));
        // Errors and warnings of the display category only (two bits per category).
        QVERIFY(GLog::setLevel(quint32(CLog::Warn) << (2 * CLog::Display)));

        GLog::log(CLog::Display, CLog::Warn, QStringLiteral("kept"));
        GLog::log(CLog::Display, CLog::Info, QStringLiteral("too detailed"));
        GLog::log(CLog::IO, CLog::Error, QStringLiteral("other category"));
        GLog::log(CLog::Display, CLog::Error, "formatted %d", 7);
        // Display is 3 and Warn is 2, so the mask is 2 << 6. Warn and Error pass for Display, Info
        // (3) does not, and IO's field is zero.
        QCOMPARE(seen, (QStringList{"3-2 kept", "3-1 formatted 7"}));
        // With an empty path, nothing is queued for a file.
        QVERIFY(GLog::instance()->queueIsEmpty());

        CLog::setTap(CLog::Tap());
        QVERIFY(!CLog::isTapped());
        GLog::log(CLog::Display, CLog::Warn, QStringLiteral("after"));
        QCOMPARE(seen.size(), 2);
    }

    void tapAndFileBothReceive()
    {
        QTemporaryDir dir;
        QStringList seen;
        CLog::setTap([&](CLog::Type, CLog::Level, const QString &message) { seen.append(message); });
        QVERIFY(GLog::setPath(dir.path()));
        GLog::setDelayedWrite(false);
        GLog::setLevel(0xffffffffu);
        GLog::log(CLog::System, CLog::Info, QStringLiteral("both"));
        CLog::setTap(CLog::Tap());
        GLog::setLevel(0);
        QCOMPARE(seen, QStringList{"both"});
        // The same message also produced one file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLogTap)
#include "tst_logtap.moc"
