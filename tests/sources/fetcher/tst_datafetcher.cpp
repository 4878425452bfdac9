#include "YDataFetcher.h"
#include "YFakeHttpServer.h"
#include "YPythonServer.h"
#include "YTlsWarnings.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using HttpScript = QList<QPair<QByteArray, YFakeHttpServer::Answer>>;
Q_DECLARE_METATYPE(HttpScript)
Q_DECLARE_METATYPE(YFakeHttpServer::Answer)

// What a fetcher answered, in order.
class Answers : public QObject
{
public:
    struct Answer
    {
        bool ok;
        QString name;
        QString message;
        QByteArray data;
        YDataFetcher::Failure failure;
    };
    QList<Answer> list;

    explicit Answers(YDataFetcher *fetcher)
    {
        connect(fetcher, &YDataFetcher::rawData, this, [this](const QString &name, const QByteArray &data) {
            list.append({true, name, {}, data, YDataFetcher::Unavailable});
        });
        connect(fetcher, &YDataFetcher::error, this,
                [this](const QString &name, const QString &message, YDataFetcher::Failure failure) {
                    list.append({false, name, message, {}, failure});
                });
    }
    bool waitFor(int count, int msecs = 15000)
    {
        if (!QTest::qWaitFor([&] { return list.size() >= count; }, msecs))
            return false;
        // A second answer to one fetch would arrive right behind the first.
        QTest::qWait(20);
        return list.size() == count;
    }
};

class TstDataFetcher : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QLocalServer m_socket;
    QByteArray m_payload;

    QString writeFile(const QString &name, const QByteArray &data)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(name));
        file.write(data);
        return file.fileName();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (int i = 0; i < 70000; ++i)
            m_payload.append(char('a' + i % 26));
        QDir(m_dir.path()).mkpath(QStringLiteral("www"));
        writeFile(QStringLiteral("www/big.txt"), m_payload);
        writeFile(QStringLiteral("local.txt"), "local bytes");
        writeFile(QStringLiteral("empty.txt"), QByteArray());
        // Sparse: they take no room on the disk.
        const QList<QPair<QString, qint64>> sparse{{QStringLiteral("huge.bin"), qint64(1) << 30},
                                                   {QStringLiteral("at.bin"), YContentLimit::Bytes},
                                                   {QStringLiteral("over.bin"), YContentLimit::Bytes + 1}};
        for (const auto &file : sparse) {
            QFile out(m_dir.filePath(file.first));
            QVERIFY(out.open(QIODevice::WriteOnly) && out.resize(file.second));
        }
        QVERIFY(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("fifo"))).constData(), 0600) == 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_dir.filePath(QStringLiteral("zero"))));
        m_socket.setSocketOptions(QLocalServer::WorldAccessOption);
        QVERIFY(m_socket.listen(m_dir.filePath(QStringLiteral("socket"))));
    }

    static QString pastTheBound(const QString &what)
    {
        return QStringLiteral("%1, larger than the bound of 64 MiB on fetched content: not taken").arg(what);
    }

    void localAndSynchronousAnswers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<YDataFetcher::Failure>("failure");
        const QString local = m_dir.filePath(QStringLiteral("local.txt"));
        const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
        const auto file = [this](const char *name) { return m_dir.filePath(QLatin1String(name)); };
        QTest::newRow("empty text") << "" << true << ""
                                    << "" << QByteArray() << YDataFetcher::Unavailable;
        QTest::newRow("local file") << local << true << local << "" << QByteArray("local bytes")
                                    << YDataFetcher::Unavailable;
        QTest::newRow("empty local file")
            << m_dir.filePath(QStringLiteral("empty.txt")) << true << m_dir.filePath(QStringLiteral("empty.txt")) << ""
            << QByteArray() << YDataFetcher::Unavailable;
        QTest::newRow("missing local file")
            << missing << false << missing << "No such file or directory" << QByteArray() << YDataFetcher::Unavailable;
        QTest::newRow("file at the bound") << file("at.bin") << true << file("at.bin") << ""
                                           << QByteArray(int(YContentLimit::Bytes), '\0') << YDataFetcher::Unavailable;
        QTest::newRow("file one byte past the bound")
            << file("over.bin") << false << file("over.bin") << pastTheBound("File of 67108865 bytes") << QByteArray()
            << YDataFetcher::TooLarge;
        QTest::newRow("sparse file of 1 GiB")
            << file("huge.bin") << false << file("huge.bin") << pastTheBound("File of 1073741824 bytes") << QByteArray()
            << YDataFetcher::TooLarge;
        QTest::newRow("FIFO") << file("fifo") << false << file("fifo") << "Not a regular file but a FIFO: not opened"
                              << QByteArray() << YDataFetcher::Unavailable;
        QTest::newRow("link to the zero device")
            << file("zero") << false << file("zero") << "Not a regular file but a character device: not opened"
            << QByteArray() << YDataFetcher::Unavailable;
        QTest::newRow("socket") << file("socket") << false << file("socket")
                                << "Not a regular file but a socket: not opened" << QByteArray()
                                << YDataFetcher::Unavailable;
        QTest::newRow("directory") << m_dir.path() << false << m_dir.path()
                                   << "Not a regular file but a directory: not opened" << QByteArray()
                                   << YDataFetcher::Unavailable;
        QTest::newRow("file URL answers under its path") << QUrl::fromLocalFile(local).toString() << true << local << ""
                                                         << QByteArray("local bytes") << YDataFetcher::Unavailable;
        QTest::newRow("file URL in capitals")
            << "FILE://" + local << true << local << "" << QByteArray("local bytes") << YDataFetcher::Unavailable;
        QTest::newRow("unknown scheme is a local name")
            << "gopher://h/x" << false << "gopher://h/x"
            << "No such file or directory" << QByteArray() << YDataFetcher::Unavailable;
        QTest::newRow("invalid URL") << "http://joe:pw@[::1/x" << false << "http://joe:pw@[::1/x"
                                     << "Invalid URL \"http://***@[::1/x\"" << QByteArray()
                                     << YDataFetcher::Unavailable;
    }
    void localAndSynchronousAnswers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QByteArray, data);
        QFETCH(YDataFetcher::Failure, failure);
        YDataFetcher fetcher;
        Answers answers(&fetcher);
        fetcher.fetch(text);
        QCOMPARE(answers.list.size(), 1); // before fetch returned
        QCOMPARE(answers.list.at(0).ok, ok);
        QCOMPARE(answers.list.at(0).name, name);
        QCOMPARE(answers.list.at(0).message, message);
        QCOMPARE(answers.list.at(0).data, data);
        QCOMPARE(answers.list.at(0).failure, failure);
        QTest::qWait(10);
        QCOMPARE(answers.list.size(), 1);
    }

    void scriptedHttpAnswers_data()
    {
        using S = YFakeHttpServer;
        QTest::addColumn<QString>("target");
        QTest::addColumn<HttpScript>("script");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("requests");
        using Script = HttpScript;

        QTest::newRow("200 sends the query, not the fragment")
            << "/status?id=3#top" << Script{{"/status?id=3", S::answer(200, "fine")}} << true << ""
            << QByteArray("fine") << QStringList{"GET /status?id=3"};
        QTest::newRow("404 is file not found and nothing else")
            << "/gone" << Script{} << false << "YDataFetcher::httpInfo() error: file not found" << QByteArray()
            << QStringList{"GET /gone"};
        QTest::newRow("500") << "/x" << Script{{"/x", S::answer(500, "oops")}} << false
                             << "YDataFetcher::httpInfo() error: invalid status code 500" << QByteArray()
                             << QStringList{"GET /x"};
        QTest::newRow("302 is not followed")
            << "/x" << Script{{"/x", S::redirect("/y", 302)}, {"/y", S::answer(200, "y")}} << false
            << "YDataFetcher::httpInfo() error: invalid status code 302" << QByteArray() << QStringList{"GET /x"};
        QTest::newRow("301 without Location")
            << "/x" << Script{{"/x", S::answer(301, "where?")}} << false
            << "YDataFetcher::httpInfo() error: invalid status code 301" << QByteArray() << QStringList{"GET /x"};
        QTest::newRow("301 absolute, then relative")
            << "/a"
            << Script{{"/a", S::redirect("http://127.0.0.1:@PORT@/dir/b")},
                      {"/dir/b", S::redirect("c?q=1")},
                      {"/dir/c?q=1", S::answer(200, "at last")}}
            << true << "" << QByteArray("at last") << QStringList{"GET /a", "GET /dir/b", "GET /dir/c?q=1"};
        QStringList loop;
        for (int i = 0; i <= 10; ++i)
            loop << "GET /loop";
        QTest::newRow("redirect loop ends after 10 hops")
            << "/loop" << Script{{"/loop", S::redirect("/loop")}} << false
            << "YDataFetcher::httpFinished() error: more than 10 redirects" << QByteArray() << loop;
        QTest::newRow("redirect to ftp is refused")
            << "/x" << Script{{"/x", S::redirect("ftp://127.0.0.1/x")}} << false
            << "YDataFetcher::httpFinished() error: invalid redirect location \"ftp://127.0.0.1/x\"" << QByteArray()
            << QStringList{"GET /x"};
        S::Answer huge = S::answer(200, QByteArray(100, 'h'), {{"Content-Length", "3000000000"}});
        huge.trickleMs = 20;
        QTest::newRow("answer announced past the bound")
            << "/huge" << Script{{"/huge", huge}} << false << pastTheBound("HTTP answer") << QByteArray()
            << QStringList{"GET /huge"};
        const QByteArray atBound(int(YContentLimit::Bytes), 'b');
        QTest::newRow("answer at the bound")
            << "/at" << Script{{"/at", S::answer(200, atBound)}} << true << "" << atBound << QStringList{"GET /at"};
        QTest::newRow("answer one byte past the bound")
            << "/over" << Script{{"/over", S::answer(200, atBound + "b")}} << false << pastTheBound("HTTP answer")
            << QByteArray() << QStringList{"GET /over"};
        S::Answer truncated = S::answer(200, QByteArray(4000, 'z'));
        truncated.truncate = true;
        QTest::newRow("200 cut short is an error") << "/cut" << Script{{"/cut", truncated}} << false << "@TRANSPORT@"
                                                   << QByteArray() << QStringList{"GET /cut"};
    }
    void scriptedHttpAnswers()
    {
        QFETCH(QString, target);
        QFETCH(HttpScript, script);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QFETCH(QByteArray, data);
        QFETCH(QStringList, requests);
        YFakeHttpServer server;
        QVERIFY(server.start());
        for (auto step : script) {
            for (auto &header : step.second.headers)
                header.second.replace("@PORT@", QByteArray::number(server.serverPort()));
            server.setAnswer(step.first, step.second);
        }
        YDataFetcher fetcher;
        Answers answers(&fetcher);
        const QString url = server.url(target).toString();
        fetcher.fetch(url);
        QVERIFY(answers.list.isEmpty());
        QVERIFY(answers.waitFor(1));
        const Answers::Answer &a = answers.list.at(0);
        QCOMPARE(a.name, url);
        QCOMPARE(a.ok, ok);
        if (message == QLatin1String("@TRANSPORT@")) {
            QVERIFY(!a.message.isEmpty());
            QVERIFY2(!a.message.contains(QLatin1String("status")), qPrintable(a.message));
        } else {
            QCOMPARE(a.message, message);
        }
        QCOMPARE(a.failure == YDataFetcher::TooLarge, message.endsWith(QLatin1String("not taken")));
        QCOMPARE(a.data, data);
        QCOMPARE(server.targets(), requests);
    }

    void credentialsFollowOnlyWithinTheOrigin()
    {
        YFakeHttpServer home;
        YFakeHttpServer other;
        QVERIFY(home.start() && other.start());
        YFakeHttpServer::Answer guarded = YFakeHttpServer::answer(200, "secret data");
        guarded.basicAuth = "joe:pw";
        home.setAnswer("/a", YFakeHttpServer::redirect("/b"));
        home.setAnswer("/b", guarded);
        home.setAnswer("/away", YFakeHttpServer::redirect(other.url("/b").toEncoded()));
        other.setAnswer("/b", guarded);

        YDataFetcher fetcher;
        Answers answers(&fetcher);
        QUrl same = home.url("/a");
        same.setUserInfo(QStringLiteral("joe:pw"));
        QUrl away = home.url("/away");
        away.setUserInfo(QStringLiteral("joe:pw"));
        fetcher.fetch(same.toString());
        QVERIFY(answers.waitFor(1));
        fetcher.fetch(away.toString());
        QVERIFY(answers.waitFor(2));

        QCOMPARE(answers.list.at(0).name, same.toString());
        QCOMPARE(answers.list.at(0).data, QByteArray("secret data"));
        QCOMPARE(answers.list.at(1).name, away.toString());
        QCOMPARE(answers.list.at(1).message, QStringLiteral("YDataFetcher::httpInfo() error: invalid status code 401"));
        for (const YFakeHttpServer::Request &r : other.requests())
            QVERIFY(!r.headers.contains("authorization"));
    }

    void hangingServerHitsTheTimeLimit_data()
    {
        QTest::addColumn<YFakeHttpServer::Answer>("answer");
        QTest::newRow("silent") << YFakeHttpServer::silence();
        // Never quiet for long, but the whole answer takes 4 s.
        YFakeHttpServer::Answer trickle = YFakeHttpServer::answer(200, QByteArray(40, 't'));
        trickle.trickleMs = 100;
        QTest::newRow("trickling") << trickle;
    }
    void hangingServerHitsTheTimeLimit()
    {
        QFETCH(YFakeHttpServer::Answer, answer);
        YFakeHttpServer server;
        QVERIFY(server.start());
        server.setAnswer("/slow", answer);
        YDataFetcher fetcher;
        QCOMPARE(fetcher.timeout(), YDataFetcher::DefaultTimeoutMs);
        fetcher.setTimeout(500);
        Answers answers(&fetcher);
        fetcher.fetch(server.url("/slow").toString());
        QVERIFY(answers.waitFor(1, 10000));
        QVERIFY(!answers.list.at(0).ok);
        QVERIFY2(answers.list.at(0).message.contains(QLatin1String("no answer within 0.5 s")),
                 qPrintable(answers.list.at(0).message));
    }

    void fetchFromInsideAnAnswerAndOrder()
    {
        YFakeHttpServer server;
        QVERIFY(server.start());
        server.setAnswer("/one", YFakeHttpServer::answer(200, "one"));
        const QString local = m_dir.filePath(QStringLiteral("local.txt"));
        const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
        const QString url = server.url("/one").toString();

        YDataFetcher fetcher;
        Answers answers(&fetcher);
        QStringList trace;
        connect(&fetcher, &YDataFetcher::rawData, this, [&](const QString &name, const QByteArray &) {
            trace << "start " + name;
            if (name == local) {
                fetcher.fetch(missing);
                fetcher.fetch(url);
                fetcher.fetch(QString());
            } else if (name == url) {
                fetcher.fetch(local + QStringLiteral(".none"));
            }
            trace << "end " + name;
        });
        fetcher.fetch(local);
        // The nested local fetch waits until the current answer is finished,
        // and all local answers come before the outermost fetch returns.
        // An empty text is answered at once, even from inside an answer.
        QCOMPARE(trace, QStringList({"start " + local, "start ", "end ", "end " + local}));
        QCOMPARE(answers.list.size(), 3);
        QCOMPARE(answers.list.at(1).name, QString());
        QCOMPARE(answers.list.at(2).name, missing);
        QVERIFY(answers.waitFor(5));
        QCOMPARE(answers.list.at(3).name, url);
        QCOMPARE(answers.list.at(3).data, QByteArray("one"));
        QCOMPARE(answers.list.at(4).name, local + QStringLiteral(".none"));
        QVERIFY(!answers.list.at(4).ok);
    }

    void destructionAnswersNothing()
    {
        YFakeHttpServer server;
        QVERIFY(server.start());
        server.setAnswer("/slow", YFakeHttpServer::silence());
        QTcpServer ftp;
        QVERIFY(ftp.listen(QHostAddress::LocalHost, 0));

        auto *fetcher = new YDataFetcher;
        int answered = 0;
        connect(fetcher, &YDataFetcher::rawData, this, [&answered] { ++answered; });
        connect(fetcher, &YDataFetcher::error, this, [&answered] { ++answered; });
        fetcher->fetch(server.url("/slow").toString());
        fetcher->fetch(QStringLiteral("ftp://127.0.0.1:%1/x").arg(ftp.serverPort()));
        QTRY_VERIFY_WITH_TIMEOUT(!server.requests().isEmpty() && ftp.hasPendingConnections(), 5000);
        delete fetcher;
        QTest::qWait(300);
        QCOMPARE(answered, 0);
    }

    void realServers()
    {
        QStringList warnings;
        YTlsWarnings::setSink([&warnings](CLog::Type, CLog::Level level, const QString &line) {
            if (level == CLog::Warn)
                warnings << line;
        });
        const QString www = m_dir.filePath(QStringLiteral("www"));
        YPythonServer http;
        YPythonServer https;
        YPythonServer ftp;
        QVERIFY2(http.startHttp(www, false, QString()), qPrintable(http.errorString()));
        QVERIFY2(https.startHttp(www, true, m_dir.path()), qPrintable(https.errorString()));
        QVERIFY2(ftp.startFtp(www, QStringLiteral("joe"), QStringLiteral("pw")), qPrintable(ftp.errorString()));

        const QString ftpBase = QStringLiteral("ftp://127.0.0.1:%1/").arg(ftp.port());
        const QStringList urls{
            QStringLiteral("http://127.0.0.1:%1/big.txt").arg(http.port()),
            QStringLiteral("https://127.0.0.1:%1/big.txt").arg(https.port()),
            // The same URL again: a request of its own, answered on its own.
            QStringLiteral("HTTPS://127.0.0.1:%1/big.txt").arg(https.port()),
            QStringLiteral("ftp://joe:pw@127.0.0.1:%1/big.txt").arg(ftp.port()),
            ftpBase + QStringLiteral("big.txt"),
            ftpBase + QStringLiteral("missing.txt"),
            QStringLiteral("ftp://joe:wrong@127.0.0.1:%1/big.txt").arg(ftp.port()),
            ftpBase + QStringLiteral("x%0D%0ADELE%20big.txt"),
            QStringLiteral("http://127.0.0.1:%1/missing.txt").arg(http.port()),
        };
        YDataFetcher fetcher;
        Answers answers(&fetcher);
        for (const QString &url : urls)
            fetcher.fetch(url);
        QVERIFY(answers.waitFor(urls.size(), 30000));

        QHash<QString, Answers::Answer> byName;
        for (const Answers::Answer &a : answers.list)
            byName.insert(a.name, a);
        for (int i = 0; i < 5; ++i) {
            const QString name = QUrl(urls.at(i)).toString();
            QVERIFY2(byName.value(name).ok, qPrintable(name + ": " + byName.value(name).message));
            QCOMPARE(byName.value(name).data, m_payload);
        }
        for (int i = 5; i < urls.size(); ++i) {
            const QString name = QUrl(urls.at(i)).toString();
            QVERIFY2(byName.contains(name) && !byName.value(name).ok, qPrintable(name));
        }
        QVERIFY(byName.value(QUrl(urls.at(7)).toString()).message.contains(QLatin1String("refused")));
        QCOMPARE(byName.value(urls.at(8)).message, QStringLiteral("YDataFetcher::httpInfo() error: file not found"));
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.at(0).contains(QString::number(https.port())));
        YTlsWarnings::setSink({});
    }
};

QTEST_GUILESS_MAIN(TstDataFetcher)
#include "tst_datafetcher.moc"
