/*
 * Checks that YVideoControl::chooseBackendMode sets PHONON_GST_VIDEOMODE to "software" only when
 * the variable is unset, and keeps any value already there. It also checks that building and
 * activating a video control afterwards never sets it. Each data row sets or clears the variable,
 * calls chooseBackendMode and reads the result back, then unsets it so the next row and the last
 * case start unset.
 */
#include "YFakeStateHost.h"
#include "YVideoControl.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The video backend's mode lives in the environment, which is only safe to
// change before other threads run: main sets it, a video state never does.
// The cases run in this order, the one that starts the backend last.
class TestVideoEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void chosenUnlessTheEnvironmentChose_data();
    void chosenUnlessTheEnvironmentChose();
    void startingAVideoLeavesTheEnvironmentAlone();
};

namespace {
// The environment variable every case sets, reads or clears.
const char mode[] = "PHONON_GST_VIDEOMODE";
}

void TestVideoEnvironment::chosenUnlessTheEnvironmentChose_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("unset: painted frames") << false << QByteArray() << QByteArray("software");
    QTest::newRow("the user's overlay") << true << QByteArray("xwindow") << QByteArray("xwindow");
    // A variable that is set but empty is kept as it is; it still counts as set.
    QTest::newRow("set but empty") << true << QByteArray("") << QByteArray("");
}

void TestVideoEnvironment::chosenUnlessTheEnvironmentChose()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, expected);
    if (set)
        qputenv(mode, given);
    else
        qunsetenv(mode);
    YVideoControl::chooseBackendMode();
    // The variable must be set after the call whatever the row, not only hold the expected value.
    QVERIFY(qEnvironmentVariableIsSet(mode));
    QCOMPARE(qgetenv(mode), expected);
    // Leaves the variable unset for the following row and for the last case, which asserts that at
    // its start.
    qunsetenv(mode);
}

void TestVideoEnvironment::startingAVideoLeavesTheEnvironmentAlone()
{
    // Relies on the data-driven case having run first and unset the variable.
    QVERIFY(!qEnvironmentVariableIsSet(mode));
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.ogv"));
    QFile file(clip);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A file that is not a video, so activation goes through the backend without playing anything.
    file.write("not a video");
    file.close();
    YFakeStateHost host;
    YStateConfig state(QStringLiteral("Clip"));
    state.video() = YVideoConfig(YVideoConfig::Static, YVideoConfig::Auto, false, 1);
    state.video().setUrl(clip);
    auto video = std::make_unique<YVideoControl>(YBackgroundConfig(), state, &host);
    video->setActive(true, true);
    // Activation did create a media object, so the backend really started before the variable is
    // read again.
    QVERIFY(video->mediaObject());
    QVERIFY(!qEnvironmentVariableIsSet(mode));
    video.reset();
    // Media objects and video widgets are deleted through the event loop, so their deferred
    // deletions are flushed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestVideoEnvironment)
#include "tst_videoenvironment.moc"
