#include "SignalRecorder.h"
#include "YFSWatcher.h"
#include "YFakeHttpServer.h"
#include "YPythonServer.h"
#include "YTlsWarnings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const uint kRemoteMs = 300;

using Headers = QList<QPair<QByteArray, QByteArray>>;

QByteArray httpDate(const QDateTime &time)
{
    return QLocale::c().toString(time.toUTC(), "ddd, dd MMM yyyy hh:mm:ss").toLatin1() + " GMT";
}

} // namespace

Q_DECLARE_METATYPE(YFakeHttpServer::Answer)

// http and ftp URLs polled against servers on loopback.
class TstWatcherRemote : public QObject
{
    Q_OBJECT

private:
    YFakeHttpServer m_http;
    QTemporaryDir m_ftpRoot;
    YPythonServer m_ftp;

    std::unique_ptr<YFSWatcher> newWatcher()
    {
        std::unique_ptr<YFSWatcher> watcher(new YFSWatcher(0));
        watcher->setRemoteInterval(kRemoteMs);
        return watcher;
    }

    QString ftpUrl(const QString &path) const
    {
        return QStringLiteral("ftp://joe:s3cret@127.0.0.1:%1%2").arg(m_ftp.port()).arg(path);
    }

    void writeFtpFile(const QString &relative, const QByteArray &data)
    {
        QFile f(m_ftpRoot.filePath(relative));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_http.start());
        QVERIFY(m_ftpRoot.isValid());
        QVERIFY2(m_ftp.startFtp(m_ftpRoot.path(), "joe", "s3cret"), qPrintable(m_ftp.errorString()));
    }

    void cleanupTestCase() { m_ftp.stop(); }

    void httpAnswers_data()
    {
        QTest::addColumn<YFakeHttpServer::Answer>("first");
        QTest::addColumn<YFakeHttpServer::Answer>("next");
        QTest::addColumn<QString>("signal");

        using S = YFakeHttpServer;
        const QByteArray monday = "Mon, 07 Dec 2026 10:00:00 GMT";
        const QByteArray tuesday = "Tue, 08 Dec 2026 10:00:00 GMT";
        S::Answer hang;
        hang.hang = true;
        QTest::newRow("same answer") << S::answer(200, "12345") << S::answer(200, "12345") << "";
        QTest::newRow("other length") << S::answer(200, "12345") << S::answer(200, "123456") << "urlFileChanged";
        QTest::newRow("other Last-Modified") << S::answer(200, "a", {{"Last-Modified", monday}})
                                             << S::answer(200, "a", {{"Last-Modified", tuesday}}) << "urlFileChanged";
        QTest::newRow("200 after 404") << S::answer(404) << S::answer(200) << "urlFileAdded";
        QTest::newRow("404 after 200") << S::answer(200) << S::answer(404) << "urlFileRemoved";
        QTest::newRow("two 404 of other length") << S::answer(404, "a") << S::answer(404, "ab") << "urlFileChanged";
        QTest::newRow("server error") << S::answer(200) << S::answer(500) << "urlFileRemoved";
        QTest::newRow("302 is not followed") << S::answer(200) << S::redirect("/other", 302) << "urlFileRemoved";
        QTest::newRow("301 is followed") << S::answer(200, "12345") << S::redirect("moved-here") << "urlFileChanged";
        QTest::newRow("hanging server") << S::answer(200) << hang << "urlFileRemoved";
    }

    void httpAnswers()
    {
        QFETCH(YFakeHttpServer::Answer, first);
        QFETCH(YFakeHttpServer::Answer, next);
        QFETCH(QString, signal);

        const QByteArray target = "/answers/" + QByteArray(QTest::currentDataTag()).toPercentEncoding();
        m_http.setAnswer(target, first);
        m_http.setAnswer("/answers/moved-here", YFakeHttpServer::answer(200, "123456789"));
        const QString url = m_http.url(QString::fromLatin1(target)).toString();
        auto watcher = newWatcher();
        SignalRecorder recorder(watcher.get());
        watcher->addPath(url);
        QTRY_VERIFY_WITH_TIMEOUT(watcher->contains(url), 5000);
        m_http.setAnswer(target, next);
        const QStringList expected = signal.isEmpty() ? QStringList() : QStringList{signal + ' ' + url};
        QTRY_COMPARE_WITH_TIMEOUT(recorder.primary(), expected, 5000);
        QTest::qWait(3 * kRemoteMs);
        QCOMPARE(recorder.primary(), expected);
        if (!signal.isEmpty()) {
            const QString event = signal.mid(7);
            QCOMPARE(recorder.all(), QStringList({signal, "url" + event, "anyFile" + event, "any" + event})
                                         .replaceInStrings(QRegExp("$"), ' ' + url));
        }
        QCOMPARE(watcher->pathList(), QStringList{url});
        m_http.setAnswer(target, YFakeHttpServer::answer(404));
    }

    void nextCheck_data()
    {
        // Header values "+s" and "-s" stand for a date that many seconds from now.
        QTest::addColumn<Headers>("headers");
        QTest::addColumn<qint64>("deferral");
        QTest::newRow("no Expires and no Date") << Headers() << qint64(kRemoteMs);
        QTest::newRow("Expires a day ahead") << Headers{{"Expires", "+86400"}} << qint64(86400000);
        QTest::newRow("Date a day ahead") << Headers{{"Date", "+86400"}} << qint64(86400000);
        QTest::newRow("Expires before Date") << Headers{{"Expires", "+7200"}, {"Date", "+86400"}} << qint64(7200000);
        QTest::newRow("Expires in the past") << Headers{{"Expires", "-86400"}} << qint64(kRemoteMs);
        QTest::newRow("Expires far ahead") << Headers{{"Expires", "Fri, 31 Dec 9999 23:59:59 GMT"}} << qint64(-1);
    }

    void nextCheck()
    {
        QFETCH(Headers, headers);
        QFETCH(qint64, deferral);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        for (auto &header : headers) {
            if (header.second.startsWith('+') || header.second.startsWith('-'))
                header.second = httpDate(before.addSecs(header.second.toLongLong()));
        }
        const QByteArray target = "/expiry/" + QByteArray(QTest::currentDataTag()).toPercentEncoding();
        m_http.setAnswer(target, YFakeHttpServer::answer(200, "x", headers));
        const QString url = m_http.url(QString::fromLatin1(target)).toString();
        auto watcher = newWatcher();
        watcher->addPath(url);
        QTRY_VERIFY_WITH_TIMEOUT(watcher->contains(url), 5000);
        const QDateTime next = watcher->entry(url).nextCheck;
        if (deferral < 0) {
            QCOMPARE(next.date().year(), 9999);
        } else {
            // Whole seconds in the header; allow for them and for the answer's way.
            QVERIFY2(qAbs(before.msecsTo(next) - deferral) < 2000, qPrintable(next.toString(Qt::ISODateWithMs)));
        }
        if (deferral != qint64(kRemoteMs)) {
            const int asked = m_http.targets().count("HEAD " + target);
            QTest::qWait(3 * kRemoteMs);
            QCOMPARE(m_http.targets().count("HEAD " + target), asked);
        }
    }

    void redirects()
    {
        m_http.setAnswer("/r/start", YFakeHttpServer::redirect("../r/end"));
        m_http.setAnswer("/r/end", YFakeHttpServer::answer(200, "end"));
        m_http.setAnswer("/r/loop", YFakeHttpServer::redirect("/r/loop"));
        const QString start = m_http.url("/r/start").toString();
        const QString loop = m_http.url("/r/loop").toString();
        auto watcher = newWatcher();
        watcher->addPath(start);
        watcher->addPath(loop);
        QTRY_COMPARE_WITH_TIMEOUT(watcher->pathList().size(), 2, 5000);
        // Recorded under the watched URL, not under where it led.
        QVERIFY(watcher->entry(start).exists);
        QCOMPARE(watcher->entry(start).size, qint64(3));
        QVERIFY(!watcher->contains(m_http.url("/r/end").toString()));
        // A loop ends after ten hops and counts as missing.
        QVERIFY(!watcher->entry(loop).exists);
        QVERIFY(m_http.targets().count("HEAD /r/loop") >= 11);
    }

    void urlWithoutPath()
    {
        const QString bare = QStringLiteral("http://127.0.0.1:%1").arg(m_http.serverPort());
        m_http.setAnswer("/", YFakeHttpServer::answer(200, "root"));
        auto watcher = newWatcher();
        watcher->addPath(bare);
        QTRY_VERIFY_WITH_TIMEOUT(watcher->contains(bare), 5000);
        QCOMPARE(watcher->pathList(), QStringList{bare + '/'});
        QVERIFY(watcher->entry(bare).exists);
    }

    void oneQueryAtATimeAndRemovedStaysRemoved()
    {
        YFakeHttpServer::Answer hang;
        hang.hang = true;
        m_http.setAnswer("/hang", hang);
        const QString url = m_http.url("/hang").toString();
        auto watcher = newWatcher();
        watcher->addPath(url);
        watcher->addPath(url);
        QTRY_COMPARE_WITH_TIMEOUT(m_http.targets().count("HEAD /hang"), 1, 5000);
        // Polls fall due every 300 ms, but the hanging query blocks new ones
        // until its time limit gives it up.
        QTRY_VERIFY_WITH_TIMEOUT(watcher->contains(url), 5000);
        QVERIFY(!watcher->entry(url).exists);
        QTRY_VERIFY_WITH_TIMEOUT(m_http.targets().count("HEAD /hang") >= 2, 5000);
        // Added twice, held until removed twice.
        watcher->removePath(url);
        QVERIFY(watcher->contains(url));
        watcher->removePath(url);
        QVERIFY(!watcher->contains(url));
        QTest::qWait(1500);
        QVERIFY(watcher->pathList().isEmpty());
        // Stopping does not wait for a hanging query.
        watcher->addPath(url);
        QElapsedTimer stopping;
        stopping.start();
        watcher.reset();
        QVERIFY(stopping.elapsed() < 1000);
    }

    void httpsWithSelfSignedCertificate()
    {
        QTemporaryDir root;
        QTemporaryDir certs;
        QFile file(root.filePath("page.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("secure");
        file.close();
        YPythonServer server;
        QVERIFY2(server.startHttp(root.path(), true, certs.path()), qPrintable(server.errorString()));
        QStringList warnings;
        YTlsWarnings::setSink([&warnings](CLog::Type, CLog::Level level, const QString &line) {
            if (level == CLog::Warn)
                warnings << line;
        });
        const QString page = QStringLiteral("https://ann:pa55word@127.0.0.1:%1/page.txt").arg(server.port());
        const QString missing = QStringLiteral("https://127.0.0.1:%1/missing.txt").arg(server.port());
        auto watcher = newWatcher();
        watcher->addPaths({page, missing});
        QTRY_COMPARE_WITH_TIMEOUT(watcher->pathList().size(), 2, 10000);
        YTlsWarnings::setSink(YTlsWarnings::Sink());
        QVERIFY(watcher->entry(page).exists);
        QCOMPARE(watcher->entry(page).size, qint64(6));
        QVERIFY(!watcher->entry(missing).exists);
        // The ignored certificate is reported once for the host, without credentials.
        QCOMPARE(warnings.size(), 1);
        QVERIFY(!warnings.first().contains("pa55word"));
        QVERIFY(!warnings.first().contains("ann"));
    }

    void ftpFile()
    {
        QDir(m_ftpRoot.path()).mkpath("f");
        writeFtpFile("f/a.txt", "one");
        const QString url = ftpUrl("/f/a.txt");
        auto watcher = newWatcher();
        SignalRecorder recorder(watcher.get());
        watcher->addPath(url);
        QTRY_VERIFY_WITH_TIMEOUT(watcher->contains(url), 5000);
        const YFSWatcher::Entry first = watcher->entry(url);
        QVERIFY(first.exists);
        QVERIFY(first.isFile);
        QCOMPARE(first.size, qint64(3));

        const QStringList steps = {"urlFileChanged", "urlFileRemoved", "urlFileAdded", "urlFileChanged"};
        QStringList expected;
        for (const QString &step : steps) {
            if (step == "urlFileChanged" && expected.isEmpty())
                writeFtpFile("f/a.txt", "three");
            else if (step == "urlFileRemoved")
                QVERIFY(QFile::remove(m_ftpRoot.filePath("f/a.txt")));
            else if (step == "urlFileAdded")
                writeFtpFile("f/a.txt", "back");
            else
                QVERIFY(QFile::setPermissions(m_ftpRoot.filePath("f/a.txt"), QFile::ReadOwner | QFile::WriteOwner));
            expected << step + ' ' + url;
            QTRY_COMPARE_WITH_TIMEOUT(recorder.primary(), expected, 5000);
        }
    }

    void ftpDirectory()
    {
        QDir(m_ftpRoot.path()).mkpath("d");
        writeFtpFile("d/x", "x");
        const QString url = ftpUrl("/d/");
        const QString key = ftpUrl("/d");
        auto watcher = newWatcher();
        SignalRecorder recorder(watcher.get());
        watcher->addPath(url);
        QTRY_VERIFY_WITH_TIMEOUT(watcher->contains(url), 5000);
        QCOMPARE(watcher->pathList(), QStringList{key});
        const YFSWatcher::Entry first = watcher->entry(key);
        QVERIFY(first.isDir);
        QCOMPARE(first.size, qint64(1));
        QCOMPARE(first.children.keys(), QStringList{"x"});
        QCOMPARE(recorder.all(), QStringList());

        writeFtpFile("d/y", "y");
        QTRY_COMPARE_WITH_TIMEOUT(recorder.primary(),
                                  QStringList({"urlDirectoryChanged " + key, "urlEntryAdded " + key + "/y"}), 5000);
        recorder.clear();
        writeFtpFile("d/x", "longer");
        QTRY_COMPARE_WITH_TIMEOUT(recorder.primary(), QStringList{"urlEntryChanged " + key + "/x"}, 5000);
        recorder.clear();
        QVERIFY(QDir(m_ftpRoot.filePath("d")).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(recorder.primary(),
                                  QStringList({"urlDirectoryRemoved " + key, "urlEntryRemoved " + key + "/x",
                                               "urlEntryRemoved " + key + "/y"}),
                                  5000);
    }

    void ftpMissingAndUnreachable()
    {
        auto watcher = newWatcher();
        const QString missing = ftpUrl("/nothing/here");
        const QString refused = QStringLiteral("ftp://127.0.0.1:1/x");
        watcher->addPaths({missing, refused});
        QTRY_COMPARE_WITH_TIMEOUT(watcher->pathList().size(), 2, 5000);
        QVERIFY(!watcher->entry(missing).exists);
        QVERIFY(!watcher->entry(refused).exists);
    }
};

QTEST_GUILESS_MAIN(TstWatcherRemote)

#include "tst_watcherremote.moc"
