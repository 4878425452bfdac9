#include "YFtpQuery.h"
#include "YContentLimit.h"
#include "YPythonServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

// A server that greets like FTP and then never answers; it counts connections.
class SilentFtpServer : public QTcpServer
{
public:
    int connections = 0;
    SilentFtpServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++connections;
                socket->write("220 hello\r\n");
            }
        });
        listen(QHostAddress::LocalHost, 0);
    }
    QUrl url() const { return QUrl(QStringLiteral("ftp://127.0.0.1:%1/").arg(serverPort())); }
};

class TstFtpQuery : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    YPythonServer m_server;
    QByteArray m_payload;

    QUrl serverUrl(const QString &userInfo = QString()) const
    {
        QUrl url(QStringLiteral("ftp://127.0.0.1/"));
        url.setPort(m_server.port());
        if (!userInfo.isEmpty())
            url.setUserInfo(userInfo);
        return url;
    }

    // Runs the query to its one `done`; returns the error flag.
    static bool waitDone(YFtpQuery &query, QSignalSpy &done)
    {
        if (done.isEmpty())
            done.wait(15000);
        if (done.size() != 1)
            qFatal("expected exactly one done, got %d", int(done.size()));
        QTest::qWait(50);
        if (done.size() != 1)
            qFatal("a second done arrived");
        Q_UNUSED(query);
        return done.first().first().toBool();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        for (int i = 0; i < 20000; ++i)
            m_payload.append(char(i % 251));
        QDir(m_root.path()).mkpath(QStringLiteral("pub/sub dir"));
        QFile file(m_root.filePath(QStringLiteral("pub/data.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_payload);
        file.close();
        QFile small(m_root.filePath(QStringLiteral("pub/sub dir/a b.txt")));
        QVERIFY(small.open(QIODevice::WriteOnly));
        small.write("spaced");
        small.close();
        QVERIFY2(m_server.startFtp(m_root.path(), QStringLiteral("joe"), QStringLiteral("s3cret")),
                 qPrintable(m_server.errorString()));
    }

    void cleanupTestCase() { m_server.stop(); }

    void downloads_data()
    {
        QTest::addColumn<QString>("userInfo");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("anonymous, absolute path") << ""
                                                  << "/pub/data.bin" << m_payload;
        QTest::newRow("user, relative path") << "joe:s3cret"
                                             << "pub/data.bin" << m_payload;
        QTest::newRow("blanks in the path") << ""
                                            << "/pub/sub dir/a b.txt" << QByteArray("spaced");
    }
    void downloads()
    {
        QFETCH(QString, userInfo);
        QFETCH(QString, path);
        QFETCH(QByteArray, contents);
        YFtpQuery query;
        QSignalSpy done(&query, &YFtpQuery::done);
        QVERIFY(query.get(serverUrl(userInfo), path));
        QVERIFY(query.isRunning());
        QVERIFY(!query.get(serverUrl(userInfo), path));
        QCOMPARE(waitDone(query, done), false);
        QVERIFY(!query.isRunning());
        QCOMPARE(query.errorString(), QString());
        QCOMPARE(query.data(), contents);
    }

    void listsDirectoryAndCanBeStartedAgain()
    {
        YFtpQuery query;
        QList<YFtpEntry> entries;
        connect(&query, &YFtpQuery::listInfo, this, [&entries](const YFtpEntry &e) { entries << e; });
        QSignalSpy done(&query, &YFtpQuery::done);
        QVERIFY(query.list(serverUrl(), QStringLiteral("/pub")));
        QCOMPARE(waitDone(query, done), false);
        QCOMPARE(entries.size(), 2);
        std::sort(entries.begin(), entries.end(),
                  [](const YFtpEntry &a, const YFtpEntry &b) { return a.name < b.name; });
        QCOMPARE(entries.at(0).name, QStringLiteral("data.bin"));
        QVERIFY(entries.at(0).isFile);
        QCOMPARE(entries.at(0).size, qint64(m_payload.size()));
        QVERIFY(entries.at(0).lastModified.isValid());
        QCOMPARE(entries.at(1).name, QStringLiteral("sub dir"));
        QVERIFY(entries.at(1).isDir);

        entries.clear();
        done.clear();
        QVERIFY(query.list(serverUrl(QStringLiteral("joe:s3cret")), QString()));
        QCOMPARE(waitDone(query, done), false);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).name, QStringLiteral("pub"));
    }

    // Sparse files on the server: the one at the bound comes whole, the one
    // byte larger ends as too large and leaves nothing.
    void downloadsUpToTheBound_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("at the bound") << YContentLimit::Bytes << false;
        QTest::newRow("one byte past the bound") << YContentLimit::Bytes + 1 << true;
    }
    void downloadsUpToTheBound()
    {
        QFETCH(qint64, size);
        QFETCH(bool, tooLarge);
        QFile file(m_root.filePath(QStringLiteral("pub/sub dir/sized.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size));
        file.close();
        YFtpQuery query;
        QSignalSpy done(&query, &YFtpQuery::done);
        QVERIFY(query.get(serverUrl(), QStringLiteral("/pub/sub dir/sized.bin")));
        QCOMPARE(waitDone(query, done), tooLarge);
        QVERIFY(file.remove());
        QCOMPARE(query.isTooLarge(), tooLarge);
        QCOMPARE(query.data().size(), tooLarge ? 0 : int(size));
        QCOMPARE(query.errorString(), tooLarge ? QStringLiteral("Answer larger than 64 MiB") : QString());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("userInfo");
        QTest::addColumn<QString>("path");
        QTest::newRow("refused login") << "joe:wrong"
                                       << "/pub/data.bin";
        QTest::newRow("missing file") << ""
                                      << "/pub/missing.bin";
        QTest::newRow("directory instead of a file") << ""
                                                     << "/pub/";
    }
    void failures()
    {
        QFETCH(QString, userInfo);
        QFETCH(QString, path);
        YFtpQuery query;
        QSignalSpy done(&query, &YFtpQuery::done);
        QVERIFY(query.get(serverUrl(userInfo), path));
        QCOMPARE(waitDone(query, done), true);
        QVERIFY(!query.errorString().isEmpty());
        QVERIFY(query.data().isEmpty());
    }

    void injectionIsRefusedBeforeConnecting_data()
    {
        QTest::addColumn<QString>("userInfo");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("listing");
        QTest::newRow("CR LF in the path") << ""
                                           << "/x\r\nDELE y" << false;
        QTest::newRow("LF in the listed directory") << ""
                                                    << "pub\nQUIT" << true;
        QTest::newRow("NUL in the path") << "" << QString::fromLatin1("/x\0y", 4) << false;
        QTest::newRow("CR LF in the password") << "joe:a%0D%0ADELE%20y"
                                               << "/x" << false;
    }
    void injectionIsRefusedBeforeConnecting()
    {
        QFETCH(QString, userInfo);
        QFETCH(QString, path);
        QFETCH(bool, listing);
        SilentFtpServer silent;
        QUrl url = silent.url();
        if (!userInfo.isEmpty())
            url.setUserInfo(userInfo);
        YFtpQuery query;
        QSignalSpy done(&query, &YFtpQuery::done);
        QVERIFY(listing ? query.list(url, path) : query.get(url, path));
        QVERIFY(done.isEmpty());
        QCOMPARE(waitDone(query, done), true);
        QVERIFY(query.errorString().contains(QLatin1String("refused")));
        QCOMPARE(silent.connections, 0);
    }

    void serverThatStopsAnsweringTimesOut()
    {
        SilentFtpServer silent;
        YFtpQuery query;
        query.setIdleTimeout(1000);
        QSignalSpy done(&query, &YFtpQuery::done);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(query.get(silent.url(), QStringLiteral("/x")));
        QCOMPARE(waitDone(query, done), true);
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(silent.connections, 1);
        QVERIFY2(query.errorString().contains(
                     QRegularExpression(QStringLiteral("time(d )?out"), QRegularExpression::CaseInsensitiveOption)),
                 qPrintable(query.errorString()));
    }

    void deletedQueryEmitsNothing()
    {
        SilentFtpServer silent;
        bool answered = false;
        auto *query = new YFtpQuery;
        connect(query, &YFtpQuery::done, this, [&answered] { answered = true; });
        QVERIFY(query->get(silent.url(), QStringLiteral("/x")));
        QTRY_COMPARE_WITH_TIMEOUT(silent.connections, 1, 5000);
        delete query;
        QTest::qWait(1500);
        QVERIFY(!answered);
    }
};

QTEST_GUILESS_MAIN(TstFtpQuery)
#include "tst_ftpquery.moc"
