#include "YUrl.h"

#include <QTest>
#include <QUrl>

class TstYUrl : public QObject
{
    Q_OBJECT

private slots:
    void isUrl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("url");
        QTest::newRow("http") << "http://h/x" << true;
        QTest::newRow("https capitals") << "HTTPS://h/x" << true;
        QTest::newRow("ftp mixed case") << "Ftp://h/x" << true;
        QTest::newRow("file") << "file:///tmp/a" << true;
        QTest::newRow("unknown scheme") << "gopher://h/x" << false;
        QTest::newRow("one slash") << "http:/h/x" << false;
        QTest::newRow("not at start") << " http://h/x" << false;
        QTest::newRow("local path") << "/tmp/http://x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isUrl()
    {
        QFETCH(QString, text);
        QFETCH(bool, url);
        QCOMPARE(YUrl::isUrl(text), url);
    }

    void answerName_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("local path") << "/tmp/a b.txt"
                                    << "/tmp/a b.txt";
        QTest::newRow("relative path") << "pics/x.png"
                                       << "pics/x.png";
        QTest::newRow("file url") << "file:///tmp/a%20b.txt"
                                  << "/tmp/a b.txt";
        QTest::newRow("file url capitals") << "FILE:///tmp/x"
                                           << "/tmp/x";
        QTest::newRow("http scheme lower-cased") << "HTTP://Host/A?b=1#f"
                                                 << "http://host/A?b=1#f";
        QTest::newRow("ftp with user") << "ftp://u:p@h:2121/d/f"
                                       << "ftp://u:p@h:2121/d/f";
        QTest::newRow("unknown scheme") << "gopher://h/x"
                                        << "gopher://h/x";
    }
    void answerName()
    {
        QFETCH(QString, given);
        QFETCH(QString, name);
        QCOMPARE(YUrl::answerName(given), name);
    }

    void forLog_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no credentials") << "http://h/x?a=1"
                                        << "http://h/x?a=1";
        QTest::newRow("user and password") << "ftp://joe:secret@h/x"
                                           << "ftp://***:***@h/x";
        QTest::newRow("user only") << "https://joe@h:8443/x"
                                   << "https://***@h:8443/x";
        QTest::newRow("local path") << "/tmp/joe:secret@x"
                                    << "/tmp/joe:secret@x";
        QTest::newRow("invalid URL") << "http://joe:secret@[::1/x"
                                     << "http://***@[::1/x";
    }
    void forLog()
    {
        QFETCH(QString, given);
        QFETCH(QString, logged);
        QCOMPARE(YUrl::forLog(given), logged);
    }

    void maskedIn_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("decoded") << "http://joe:s%20cret@h/x"
                                 << "Error transferring http://joe:s cret@h/x - refused"
                                 << "Error transferring http://***@h/x - refused";
        QTest::newRow("encoded") << "ftp://joe:s%20cret@h/x"
                                 << "at ftp://joe:s%20cret@h/x"
                                 << "at ftp://***@h/x";
        QTest::newRow("no credentials") << "http://h/x"
                                        << "joe:pw@h"
                                        << "joe:pw@h";
    }
    void maskedIn()
    {
        QFETCH(QString, url);
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(YUrl::maskedIn(text, QUrl(url)), masked);
    }
};

QTEST_GUILESS_MAIN(TstYUrl)
#include "tst_yurl.moc"
