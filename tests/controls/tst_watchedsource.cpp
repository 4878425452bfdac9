#include "YDataFetcher.h"
#include "YFSWatcher.h"
#include "YFakeHttpServer.h"
#include "YLayoutFiles.h"
#include "YLogCapture.h"
#include "YWatchedSource.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sys/stat.h>

// The watched source against real files and the test HTTP server, with a
// watcher and a fetcher of its own as its owners give it theirs.
class TestWatchedSource : public QObject
{
    Q_OBJECT

private slots:
    void cases_data();
    void cases();
    void nameDeliveryLeavesTheFileToItsOwner();
    void failedFetchIsLoggedOnceAndRetriedLessOften_data();
    void failedFetchIsLoggedOnceAndRetriedLessOften();
    void sharedFileStaysWatchedForTheOtherSource();
    void relativeNamesFoundBesideTheLayout();
};

namespace {

struct Rig
{
    QTemporaryDir dir;
    YFakeHttpServer server;
    // Quick polls; a failed fetch is tried again after 100 ms, then 200, 400... up to 2 s.
    YFSWatcher watcher{100};
    YDataFetcher fetcher;
    YWatchedSource source;
    // "<file> <data>" for each load, "cleared" for each clearing.
    QStringList events;

    explicit Rig(YWatchedSource::Delivery delivery = YWatchedSource::Contents)
        : source(watcher, fetcher, delivery, QStringLiteral("file"), QStringLiteral("reference file"),
                 QStringLiteral("Error fetching reference: %1"))
    {
        QObject::connect(&source, &YWatchedSource::loaded, &source,
                         [this](const QString &file, const QByteArray &data) {
                             events << name(file) + QLatin1Char(' ') + QString::fromUtf8(data);
                         });
        QObject::connect(&source, &YWatchedSource::cleared, &source, [this] { events << QStringLiteral("cleared"); });
    }

    // A name of the script: "a.txt" a file of the folder, "/a" a target of the server.
    QString path(const QString &name) const
    {
        if (name.startsWith(QLatin1Char('/')))
            return server.url(name).toString();
        return dir.filePath(name);
    }
    QString name(const QString &path) const
    {
        if (path.startsWith(QLatin1String("http")))
            return QUrl(path).path();
        return path.mid(dir.path().size() + 1);
    }
};

// Written aside and renamed in, so that no check sees a half-written file.
bool writeFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

void TestWatchedSource::cases_data()
{
    QTest::addColumn<QStringList>("script");

    // A rewritten file gets another size: two writes within a millisecond
    // are one for the watcher. A cut answer announces 10 bytes: a body of 10 bytes after it leaves the
    // watcher's view of the URL unchanged, so that only the retry fetches it.
    // Steps: "write <file> <text>" (text "@name" is the path of name),
    // "serve <target> <text>" ("cut": half an answer), "rm <file>",
    // "direct <name>", "reference <name>", "hide", "show", "events <e1|e2...>"
    // (the events so far, waited for), "quiet" (no event for a while),
    // "watched <name>" and "unwatched <name>"; "big <file>" and "serve
    // <target> big" put one byte more than the bound in place, "fifo <file>"
    // a FIFO; "logged <name> <text>" waits for an Error line on the path of
    // name that holds the text.
    QTest::newRow("static file") << QStringList{"write a.txt A",           "direct a.txt",
                                                "events a.txt A",          "write a.txt AA",
                                                "events a.txt A|a.txt AA", "watched a.txt"};
    QTest::newRow("reference file") << QStringList{"write a.txt A",  "write r.ref @a.txt", "reference r.ref",
                                                   "events a.txt A", "watched r.ref",      "watched a.txt"};
    QTest::newRow("url") << QStringList{"serve /a A", "direct /a", "events /a A"};
    QTest::newRow("reference naming a url")
        << QStringList{"serve /a A", "write r.ref @/a", "reference r.ref", "events /a A"};
    QTest::newRow("reference changed to another file") << QStringList{
        "write a.txt A",       "write bb.txt B",          "write r.ref @a.txt", "reference r.ref", "events a.txt A",
        "write r.ref @bb.txt", "events a.txt A|bb.txt B", "unwatched a.txt",    "watched bb.txt"};
    QTest::newRow("missing file appears later")
        << QStringList{"direct later.txt", "events cleared", "write later.txt L", "events cleared|later.txt L"};
    QTest::newRow("reference removed") << QStringList{"write a.txt A",   "write r.ref @a.txt", "reference r.ref",
                                                      "events a.txt A",  "rm r.ref",           "events a.txt A|cleared",
                                                      "unwatched a.txt", "watched r.ref"};
    QTest::newRow("failed fetch retried") << QStringList{"serve /p cut", "direct /p", "events cleared",
                                                         "serve /p PPPPPPPPPP", "events cleared|/p PPPPPPPPPP"};
    QTest::newRow("failed reference retried")
        << QStringList{"serve /a A", "serve /r cut", "reference /r", "quiet", "serve /r @/a", "events /a A"};
    QTest::newRow("hidden then shown") << QStringList{"write a.txt A", "direct a.txt",           "events a.txt A",
                                                      "hide",          "write a.txt A2",         "quiet",
                                                      "show",          "events a.txt A|a.txt A2"};
    QTest::newRow("reference changed while hidden")
        << QStringList{"write a.txt A",          "write bb.txt B", "write r.ref @a.txt",
                       "reference r.ref",        "events a.txt A", "hide",
                       "write r.ref @bb.txt",    "quiet",          "show",
                       "events a.txt A|bb.txt B"};
    // Past the bound the error names the file and the bound, and what was
    // shown stays until the file fits again.
    QTest::newRow("file past the bound keeps what was shown")
        << QStringList{"write a.txt A",       "direct a.txt", "events a.txt A", "big a.txt",
                       "logged a.txt 64 MiB", "quiet",        "write a.txt AB", "events a.txt A|a.txt AB"};
    QTest::newRow("answer past the bound keeps what was shown")
        << QStringList{"serve /a A",       "direct /a", "events /a A", "serve /a big",
                       "logged /a 64 MiB", "quiet",     "serve /a AB", "shown /a A|/a AB"};
    QTest::newRow("reference past the bound keeps its file")
        << QStringList{"write a.txt A", "write r.ref @a.txt",  "reference r.ref", "events a.txt A",
                       "big r.ref",     "logged r.ref 64 MiB", "quiet",           "watched a.txt"};
    QTest::newRow("FIFO in place of a file is not read") << QStringList{
        "write a.txt A",       "direct a.txt",           "events a.txt A", "fifo a.txt",
        "logged a.txt a FIFO", "events a.txt A|cleared", "write a.txt B",  "events a.txt A|cleared|a.txt B"};
    QTest::newRow("back to a static file")
        << QStringList{"write a.txt A", "write r.ref @a.txt", "reference r.ref", "events a.txt A", "direct a.txt",
                       "quiet",         "unwatched r.ref",    "watched a.txt"};
}

void TestWatchedSource::cases()
{
    QFETCH(QStringList, script);
    YLogCapture log;
    Rig rig;
    QVERIFY(rig.dir.isValid());
    QVERIFY(rig.server.start());
    const auto text = [&rig](const QString &word) {
        return word.startsWith(QLatin1Char('@')) ? rig.path(word.mid(1)).toUtf8() : word.toUtf8();
    };
    for (const QString &step : script) {
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        const QString name = step.section(QLatin1Char(' '), 1, 1);
        const QString rest = step.section(QLatin1Char(' '), 2);
        if (verb == "write") {
            QVERIFY(writeFile(rig.path(name), text(rest)));
        } else if (verb == "big" || verb == "fifo") {
            // Made aside and renamed in, as a writer would.
            const QString aside = rig.path(name) + QStringLiteral(".new");
            QFile big(aside);
            QVERIFY(verb == "big" ? big.open(QIODevice::WriteOnly) && big.resize(YContentLimit::Bytes + 1)
                                  : ::mkfifo(QFile::encodeName(aside).constData(), 0600) == 0);
            big.close();
            QVERIFY(::rename(QFile::encodeName(aside).constData(), QFile::encodeName(rig.path(name)).constData()) == 0);
        } else if (verb == "logged") {
            const QString line = QStringLiteral("Error fetching \"%1\": ").arg(rig.path(name));
            QTRY_VERIFY_WITH_TIMEOUT(!log.messages(CLog::IO, CLog::Error).filter(line).filter(rest).isEmpty(), 5000);
        } else if (verb == "serve" && rest == "big") {
            rig.server.setAnswer(name.toUtf8(),
                                 YFakeHttpServer::answer(200, QByteArray(int(YContentLimit::Bytes + 1), 'b')));
        } else if (verb == "serve") {
            YFakeHttpServer::Answer answer = YFakeHttpServer::answer(200, rest == "cut" ? "0123456789" : text(rest));
            answer.truncate = rest == "cut";
            rig.server.setAnswer(name.toUtf8(), answer);
        } else if (verb == "rm") {
            QVERIFY(QFile::remove(rig.path(name)));
        } else if (verb == "direct") {
            rig.source.setSource(YWatchedSource::Direct, rig.path(name));
        } else if (verb == "reference") {
            rig.source.setSource(YWatchedSource::Reference, rig.path(name));
        } else if (verb == "hide" || verb == "show") {
            rig.source.setActive(verb == "show");
        } else if (verb == "events") {
            const QStringList want = step.section(QLatin1Char(' '), 1).split(QLatin1Char('|'));
            QTRY_COMPARE_WITH_TIMEOUT(rig.events, want, 5000);
        } else if (verb == "shown") {
            // What was shown in turn, one fetch of the same answer after the
            // other counted once: the retry of a refused answer and the
            // watcher's report of its change may both fetch the new one.
            const QStringList want = step.section(QLatin1Char(' '), 1).split(QLatin1Char('|'));
            const auto shown = [&rig] {
                QStringList folded;
                for (const QString &event : rig.events)
                    if (folded.isEmpty() || folded.last() != event)
                        folded << event;
                return folded;
            };
            QTRY_COMPARE_WITH_TIMEOUT(shown(), want, 5000);
        } else if (verb == "quiet") {
            const QStringList before = rig.events;
            QTest::qWait(500);
            QCOMPARE(rig.events, before);
        } else if (verb == "watched" || verb == "unwatched") {
            QCOMPARE(rig.watcher.contains(rig.path(name)), verb == "watched");
        } else {
            QFAIL(qPrintable(step));
        }
    }
}

void TestWatchedSource::nameDeliveryLeavesTheFileToItsOwner()
{
    Rig rig(YWatchedSource::Name);
    const QString path = rig.path(QStringLiteral("v.ogv"));
    QVERIFY(writeFile(path, "1"));
    rig.source.setSource(YWatchedSource::Direct, path);
    // Named at once, never read.
    QCOMPARE(rig.events, QStringList{"v.ogv "});
    QVERIFY(writeFile(path, "22"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.events.size() >= 2, 5000);
    QTest::qWait(300);
    QCOMPARE(rig.events.filter(QStringLiteral("v.ogv ")).size(), rig.events.size());
    // A removed file is its owner's business: it may still be playing it.
    const int named = rig.events.size();
    QVERIFY(QFile::remove(path));
    QTest::qWait(500);
    QCOMPARE(rig.events.size(), named);
    QCOMPARE(rig.source.file(), path);
}

void TestWatchedSource::failedFetchIsLoggedOnceAndRetriedLessOften_data()
{
    QTest::addColumn<bool>("url");
    QTest::newRow("FIFO") << false;
    QTest::newRow("failing url") << true;
}

void TestWatchedSource::failedFetchIsLoggedOnceAndRetriedLessOften()
{
    QFETCH(bool, url);
    YLogCapture log;
    Rig rig;
    QVERIFY(rig.server.start());
    const QString name = url ? QStringLiteral("/p") : QStringLiteral("fifo.txt");
    const QString path = rig.path(name);
    if (url) {
        rig.server.setAnswer("/p", YFakeHttpServer::answer(500, "down"));
    } else {
        // Never read: the owner loses what it showed.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    QElapsedTimer clock;
    QList<qint64> attempts;
    QObject::connect(&rig.fetcher, &YDataFetcher::error, &rig.source, [&] { attempts << clock.elapsed(); });
    clock.start();
    rig.source.setSource(YWatchedSource::Direct, path);

    // Retries after 100, 200, 400, 800, 1600 ms, then every 2 s.
    QTRY_VERIFY_WITH_TIMEOUT(attempts.size() >= 7, 15000);
    const qint64 waits[] = {100, 200, 400, 800, 1600, 2000};
    for (int i = 0; i < 6; ++i) {
        const qint64 waited = attempts.at(i + 1) - attempts.at(i);
        QVERIFY2(waited >= waits[i] * 8 / 10 && waited < waits[i] * 3 / 2 + 300,
                 qPrintable(QStringLiteral("retry %1 after %2 ms").arg(i + 1).arg(waited)));
    }
    // Told once, to the log and to the owner.
    const QStringList errors = log.messages(CLog::IO, CLog::Error);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().startsWith(QStringLiteral("Error fetching \"%1\": ").arg(path)));
    QCOMPARE(rig.events, QStringList{"cleared"});

    // Working again: shown, and the log says so once.
    if (url) {
        rig.server.setAnswer("/p", YFakeHttpServer::answer(200, "OK"));
    } else {
        QVERIFY(writeFile(path, "OK"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(rig.events.contains(name + QStringLiteral(" OK")), 10000);
    QCOMPARE(rig.events.count(QStringLiteral("cleared")), 1);
    QCOMPARE(log.messages(CLog::IO, CLog::Info).filter(QStringLiteral("again")),
             QStringList{QStringLiteral("Fetched file \"%1\" again").arg(path)});
    QCOMPARE(log.messages(CLog::IO, CLog::Error).size(), 1);
}

// Two sources of one owner naming the same file: the one that switches away
// leaves the file watched for the other.
void TestWatchedSource::sharedFileStaysWatchedForTheOtherSource()
{
    Rig rig;
    YWatchedSource other(rig.watcher, rig.fetcher, YWatchedSource::Contents, QStringLiteral("other file"),
                         QStringLiteral("other reference file"), QStringLiteral("Error fetching other: %1"));
    const QString shared = rig.path(QStringLiteral("shared.txt"));
    const QString elsewhere = rig.path(QStringLiteral("else.txt"));
    QVERIFY(writeFile(shared, "S"));
    QVERIFY(writeFile(elsewhere, "E"));
    rig.source.setSource(YWatchedSource::Direct, shared);
    other.setSource(YWatchedSource::Direct, shared);
    other.setSource(YWatchedSource::Direct, elsewhere);
    QVERIFY(rig.watcher.contains(shared));
    QVERIFY(writeFile(shared, "S2"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.events.last(), QStringLiteral("shared.txt S2"), 5000);
    // The last one to let go ends the watch.
    rig.source.setSource(YWatchedSource::None, QString());
    QVERIFY(!rig.watcher.contains(shared));
    QVERIFY(rig.watcher.contains(elsewhere));
}

// A relative file or reference name missing from the working folder is
// taken from the layout's folder.
void TestWatchedSource::relativeNamesFoundBesideTheLayout()
{
    Rig rig;
    QVERIFY(writeFile(rig.path(QStringLiteral("t.txt")), "text"));
    QVERIFY(writeFile(rig.path(QStringLiteral("r.txt")), "t.txt"));
    YLayoutFiles::setLayoutFile(rig.path(QStringLiteral("layout.ydcf")));
    rig.source.setSource(YWatchedSource::Direct, QStringLiteral("t.txt"));
    QTRY_COMPARE(rig.events, QStringList{"t.txt text"});
    QCOMPARE(rig.source.file(), rig.path(QStringLiteral("t.txt")));
    rig.source.setSource(YWatchedSource::None, QString());
    rig.events.clear();
    rig.source.setSource(YWatchedSource::Reference, QStringLiteral("r.txt"));
    QCOMPARE(rig.source.reference(), rig.path(QStringLiteral("r.txt")));
    YLayoutFiles::setLayoutFile(QString());
}

QTEST_MAIN(TestWatchedSource)
#include "tst_watchedsource.moc"
