#include "GLog.h"
#include "YMessageHandler.h"

#include <QLoggingCategory>
#include <QTest>

#include <thread>

Q_LOGGING_CATEGORY(ownTestLog, "yemradisplay.test")
Q_LOGGING_CATEGORY(libraryTestLog, "library.test")

namespace {
// What the handler passes on to the one it replaced: stderr in the program.
QStringList s_passedOn;

void recordPassedOn(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_passedOn.append(message);
}
}

class TestMessageHandler : public QObject
{
    Q_OBJECT

    QtMessageHandler m_testHandler = nullptr;
    QStringList m_logged;

    void tapLog()
    {
        CLog::setTap([this](CLog::Type type, CLog::Level level, const QString &message) {
            m_logged.append(QStringLiteral("%1-%2 %3").arg(int(type)).arg(int(level)).arg(message));
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(GLog::setPath(QString()));
        QVERIFY(GLog::setLevel(0xffffffffu));
    }

    void init()
    {
        s_passedOn.clear();
        m_logged.clear();
        m_testHandler = qInstallMessageHandler(recordPassedOn);
        YMessageHandler::install();
    }

    void cleanup()
    {
        qInstallMessageHandler(m_testHandler);
        CLog::setTap(CLog::Tap());
        QCoreApplication::processEvents();
    }

    void routes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("toLog");
        QTest::addColumn<int>("logType");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        const QString line = QStringLiteral("Ignoring source as no aboutToFinish handling is in progress.");
        QTest::newRow("a library's plain debug line") << int(QtDebugMsg) << "default" << line + "\n"
                                                      << true << int(CLog::Library) << int(CLog::Info) << line;
        QTest::newRow("own debug category") << int(QtDebugMsg) << "yemradisplay.ydm"
                                            << "pair" << false << 0 << 0 << "";
        QTest::newRow("Qt's debug category") << int(QtDebugMsg) << "qt.qpa.xcb"
                                             << "event" << false << 0 << 0 << "";
        QTest::newRow("info") << int(QtInfoMsg) << "default"
                              << "note" << true << int(CLog::Library) << int(CLog::Info) << "note";
        QTest::newRow("Qt's warning") << int(QtWarningMsg) << "qt.qpa.xcb"
                                      << "XCB error: 3" << true << int(CLog::Library) << int(CLog::Warn)
                                      << "qt.qpa.xcb: XCB error: 3";
        QTest::newRow("own warning") << int(QtWarningMsg) << "yemradisplay.logthread"
                                     << "Timeout" << true << int(CLog::System) << int(CLog::Warn)
                                     << "yemradisplay.logthread: Timeout";
        QTest::newRow("critical") << int(QtCriticalMsg) << "default"
                                  << "broken" << true << int(CLog::Library) << int(CLog::Error) << "broken";
        QTest::newRow("fatal") << int(QtFatalMsg) << "default"
                               << "gone" << true << int(CLog::Library) << int(CLog::Error) << "gone";
    }

    void routes()
    {
        QFETCH(int, type);
        QFETCH(QString, category);
        QFETCH(QString, message);
        QFETCH(bool, toLog);
        const QByteArray name = category.toLatin1();
        const YMessageHandler::Route route = YMessageHandler::route(QtMsgType(type), name.constData(), message);
        QCOMPARE(route.toLog, toLog);
        if (!toLog)
            return;
        QTEST(int(route.type), "logType");
        QTEST(int(route.level), "level");
        QTEST(route.text, "text");
    }

    // What goes to the log does not reach stderr; debug lines of named
    // categories, turned on by the logging rules, still do.
    void messagesGoToTheLogNotToStderr()
    {
        tapLog();
        qWarning("QStandardPaths: XDG_RUNTIME_DIR not set");
        qDebug("Ignoring source");
        qCWarning(ownTestLog, "own warning");
        qCDebug(ownTestLog, "own debug line");
        qCDebug(libraryTestLog, "a library's debug line");
        QCOMPARE(m_logged, (QStringList{"15-2 QStandardPaths: XDG_RUNTIME_DIR not set", "15-3 Ignoring source",
                                        "0-2 yemradisplay.test: own warning"}));
        QCOMPARE(s_passedOn, (QStringList{"own debug line", "a library's debug line"}));
    }

    // A message from inside the log (here its tap, which runs under the
    // log's locks) is not logged there and then, which would re-enter the
    // log; it waits for the event loop.
    void messageFromInsideTheLogWaits()
    {
        CLog::setTap([this](CLog::Type, CLog::Level, const QString &message) {
            m_logged.append(message);
            if (message == QLatin1String("outer"))
                qWarning("inner");
        });
        GLog::log(CLog::System, CLog::Info, QStringLiteral("outer"));
        QCOMPARE(m_logged, QStringList{"outer"});
        QTRY_COMPARE(m_logged, (QStringList{"outer", "inner"}));
        QCOMPARE(s_passedOn, QStringList());
    }

    // A thread inside the log (its writer) warns while another thread holds
    // the log's lock and waits for it: the warning must not wait for that
    // lock, or both threads would wait for ever.
    void messageFromTheWriterThreadDoesNotBlock()
    {
        CLog::setTap([this](CLog::Type, CLog::Level, const QString &message) {
            m_logged.append(message);
            if (message != QLatin1String("holding the log"))
                return;
            std::thread writer([] {
                CLog::BusyScope inside;
                qWarning("from the writer");
            });
            writer.join();
        });
        GLog::log(CLog::System, CLog::Info, QStringLiteral("holding the log"));
        QTRY_COMPARE(m_logged, (QStringList{"holding the log", "from the writer"}));
    }

    // Before the log takes lines, messages wait; they are logged once, in
    // their order, when it does.
    void earlyMessagesWaitForTheLog()
    {
        qWarning("first");
        qDebug("second");
        QCoreApplication::processEvents();
        QCOMPARE(s_passedOn, QStringList());
        tapLog();
        YMessageHandler::deliverPending();
        QCOMPARE(m_logged, (QStringList{"15-2 first", "15-3 second"}));
        YMessageHandler::deliverPending();
        QCOMPARE(m_logged.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMessageHandler)
#include "tst_messagehandler.moc"
