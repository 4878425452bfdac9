#include "YRedirect.h"
#include "YTlsWarnings.h"

#include <QTest>
#include <QUrl>

class TstNetHelpers : public QObject
{
    Q_OBJECT

private slots:
    void follow_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<int>("hops");
        QTest::addColumn<QString>("target"); // empty: refused
        QTest::newRow("absolute") << "http://a/x" << QByteArray("http://b:8080/y?q=1") << 0 << "http://b:8080/y?q=1";
        QTest::newRow("relative path") << "http://a/dir/x?old=1" << QByteArray("y.txt?n=2") << 3
                                       << "http://a/dir/y.txt?n=2";
        QTest::newRow("absolute path keeps credentials")
            << "https://u:p@a/dir/x" << QByteArray("/new") << 0 << "https://u:p@a/new";
        QTest::newRow("same origin, default port written out")
            << "http://u:p@A/x" << QByteArray("http://a:80/z") << 0 << "http://u:p@a:80/z";
        QTest::newRow("other host drops credentials")
            << "http://u:p@a/x" << QByteArray("http://b/x") << 0 << "http://b/x";
        QTest::newRow("network-path reference to other host")
            << "http://u:p@a/x" << QByteArray("//b/x") << 0 << "http://b/x";
        QTest::newRow("other scheme drops credentials")
            << "http://u:p@a/x" << QByteArray("https://a/x") << 0 << "https://a/x";
        QTest::newRow("other port drops credentials")
            << "http://u:p@a/x" << QByteArray("http://a:81/x") << 0 << "http://a:81/x";
        QTest::newRow("location's own credentials stay")
            << "http://a/x" << QByteArray("http://v:w@b/x") << 0 << "http://v:w@b/x";
        QTest::newRow("tenth hop still followed") << "http://a/x" << QByteArray("/y") << 9 << "http://a/y";
        QTest::newRow("eleventh hop refused") << "http://a/x" << QByteArray("/y") << 10 << "";
        QTest::newRow("empty location") << "http://a/x" << QByteArray("  ") << 0 << "";
        QTest::newRow("ftp location") << "http://a/x" << QByteArray("ftp://a/x") << 0 << "";
        QTest::newRow("invalid location") << "http://a/x" << QByteArray("http://[::1/x") << 0 << "";
    }
    void follow()
    {
        QFETCH(QString, request);
        QFETCH(QByteArray, location);
        QFETCH(int, hops);
        QFETCH(QString, target);
        QString error;
        const QUrl next = YRedirect::follow(QUrl(request), location, hops, &error);
        if (target.isEmpty()) {
            QVERIFY(!next.isValid());
            QVERIFY(!error.isEmpty());
        } else {
            QCOMPARE(next.toString(), target);
            QVERIFY(error.isEmpty());
        }
    }

    void tlsErrorsAreLoggedOncePerHostWithoutCredentials()
    {
        QStringList lines;
        QList<int> levels;
        YTlsWarnings::setSink([&](CLog::Type type, CLog::Level level, const QString &line) {
            QCOMPARE(type, CLog::IO);
            levels << level;
            lines << line;
        });
        const QList<QSslError> errors{QSslError(QSslError::SelfSignedCertificate),
                                      QSslError(QSslError::HostNameMismatch)};
        QVERIFY(YTlsWarnings::report(CLog::IO, QUrl("https://joe:secret@Intranet/a.png"), errors));
        QVERIFY(!YTlsWarnings::report(CLog::IO, QUrl("https://intranet:443/b.png"), errors));
        QVERIFY(YTlsWarnings::report(CLog::IO, QUrl("https://intranet:8443/b.png"), errors));
        QVERIFY(!YTlsWarnings::report(CLog::IO, QUrl("https://other/"), {}));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(levels, QList<int>({CLog::Warn, CLog::Warn}));
        QVERIFY(!lines.at(0).contains(QLatin1String("secret")));
        QVERIFY(!lines.at(0).contains(QLatin1String("joe")));
        QVERIFY(lines.at(0).contains(QLatin1String("intranet")));
        QVERIFY(lines.at(0).contains(QSslError(QSslError::SelfSignedCertificate).errorString()));
        YTlsWarnings::setSink({});
    }
};

QTEST_GUILESS_MAIN(TstNetHelpers)
#include "tst_nethelpers.moc"
