/*
 * Drives YVideoControl against the Phonon GStreamer backend on two Ogg Theora clips that
 * initTestCase renders with gst-launch-1.0 into a temporary directory, one per test pattern. Each
 * case builds a control through video(), which wraps a YStateConfig named Clip around a
 * YVideoConfig of the given type, URL and loop count, with the shared fake host as third argument.
 * It then watches the outcome through YLogCapture messages, the control's media accessors and
 * RoundCounter. cleanup flushes deferred deletions and empties the host's recorded calls, so each
 * case starts with no queued deletions and no calls. Waits are bounded by the clip length times
 * the rounds expected plus a fixed slack.
 */
#include "YFakeStateHost.h"
#include "YLogCapture.h"
#include "YScriptedDialogs.h"
#include "YVideoControl.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <phonon/MediaObject>
#include <phonon/VideoWidget>

#include <memory>

// The video state against the real Phonon GStreamer backend, on clips made
// from GStreamer's test patterns when the test starts.
class TestVideoState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void stateMessages_data();
    void stateMessages();
    void staticVideoPlaysAndHideStops();
    void loops_data();
    void loops();
    void endlessLoop();
    void showRestartsLoopCount();
    void renewedMediaKeepsCounts_data();
    void renewedMediaKeepsCounts();
    void missingFileIsLoggedAndPlaysOnceItExists();
    void garbageFileDoesNotHang();
    void relativePathPlays();
    void referenceSwitchesClips();
    void hiddenChangeWaitsForShow();
    void dialog();
    void foreignSendersAreIgnored();

private:
    // A clip of two seconds at 25 frames a second, of the given test pattern.
    bool makeClip(const QString &path, const QString &pattern);
    // Builds a control for a state named Clip with Auto aspect, the given video type, URL and loop
    // count, on the shared host; YBackgroundConfig is default.
    std::unique_ptr<YVideoControl> video(int type, const QString &url, int loops);
    // Matches by substring, so a prefix such as "Video playback of <path>" finds any of that
    // clip's playback messages.
    static bool logged(const YLogCapture &log, const QString &text);

    // Holds the two clips and every file the cases write; QTemporaryDir removes it when the test
    // object goes.
    QTemporaryDir m_dir;
    QString m_clipA;
    QString m_clipB;
    // Created, sized and shown in initTestCase and shared by all cases; cleanup checks it for null
    // because initTestCase can skip before creating it.
    std::unique_ptr<YFakeStateHost> m_host;
};

namespace {

// Length of a clip from makeClip: 50 buffers at 25 frames a second give 2000 ms.
constexpr int ClipMs = 2000;
// Start-up of the pipeline and slack for a loaded machine.
constexpr int SlackMs = 15000;

// Counts the rounds a media object plays: each one is started anew and
// enters the playing state once.
class RoundCounter : public QObject
{
public:
    // With a null media object nothing is connected and rounds stays 0.
    explicit RoundCounter(Phonon::MediaObject *media)
    {
        if (media)
            connect(media, &Phonon::MediaObject::stateChanged, this, [this](Phonon::State state) {
                // Only entries into PlayingState count, so loading and buffering inside a round
                // add nothing.
                if (state == Phonon::PlayingState)
                    ++rounds;
            });
    }
    int rounds = 0;
};

} // namespace

bool TestVideoState::makeClip(const QString &path, const QString &pattern)
{
    QProcess gst;
    // Pipeline: 50 frames of the pattern at 160x120 and 25 frames a second, Theora-encoded, muxed
    // into Ogg and written to path; -q keeps gst-launch quiet.
    gst.start(QStringLiteral("gst-launch-1.0"),
              {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=50"),
               QStringLiteral("pattern=") + pattern, QStringLiteral("!"),
               QStringLiteral("video/x-raw,width=160,height=120,framerate=25/1"), QStringLiteral("!"),
               QStringLiteral("theoraenc"), QStringLiteral("!"), QStringLiteral("oggmux"), QStringLiteral("!"),
               QStringLiteral("filesink"), QStringLiteral("location=") + path});
    // A gst-launch that has not finished after 30 seconds is killed and given one more second to
    // exit before the clip counts as failed.
    if (!gst.waitForFinished(30000)) {
        gst.kill();
        gst.waitForFinished(1000);
        return false;
    }
    // A crash, a nonzero exit code or an empty output file each count as failure.
    return gst.exitStatus() == QProcess::NormalExit && gst.exitCode() == 0 && QFileInfo(path).size() > 0;
}

void TestVideoState::initTestCase()
{
    // As the program does before anything else.
    YVideoControl::chooseBackendMode();
    // QSKIP in initTestCase skips every case of this test, since all of them need the clips.
    if (QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).isEmpty())
        QSKIP("gst-launch-1.0 (gstreamer1.0-tools) is needed to make the test clips");
    QVERIFY(m_dir.isValid());
    m_clipA = m_dir.filePath(QStringLiteral("a.ogv"));
    m_clipB = m_dir.filePath(QStringLiteral("b.ogv"));
    QVERIFY(makeClip(m_clipA, QStringLiteral("smpte")));
    QVERIFY(makeClip(m_clipB, QStringLiteral("ball")));
    m_host = std::make_unique<YFakeStateHost>();
    // The host size every case starts from; cases that resize it set it back.
    m_host->resize(320, 240);
    // Shown, so that resizing reaches the state widgets at once.
    m_host->show();
}

void TestVideoState::cleanup()
{
    // Media objects and video widgets go through the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (m_host)
        m_host->takeCalls();
}

std::unique_ptr<YVideoControl> TestVideoState::video(int type, const QString &url, int loops)
{
    YStateConfig state(QStringLiteral("Clip"));
    state.video() = YVideoConfig(type, YVideoConfig::Auto, false, loops);
    state.video().setUrl(url);
    return std::make_unique<YVideoControl>(YBackgroundConfig(), state, m_host.get());
}

bool TestVideoState::logged(const YLogCapture &log, const QString &text)
{
    for (const QString &message : log.messages())
        if (message.contains(text))
            return true;
    return false;
}

void TestVideoState::stateMessages_data()
{
    // Each row gives a Phonon state, an error type and whether the reporting media object is
    // current; it expects whether a message is logged, its level and text, and whether playback
    // stops.
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("errorType");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("log");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stop");

    const int info = CLog::Info;
    const int warn = CLog::Warn;
    QTest::newRow("loading") << int(Phonon::LoadingState) << 0 << true << true << info << "Initializing video v.ogv"
                             << false;
    QTest::newRow("buffering") << int(Phonon::BufferingState) << 0 << true << true << info << "Prebuffering video v.ogv"
                               << false;
    QTest::newRow("playing") << int(Phonon::PlayingState) << 0 << true << true << info
                             << "Video playback of v.ogv started" << false;
    QTest::newRow("paused") << int(Phonon::PausedState) << 0 << true << true << info << "Video playback of v.ogv paused"
                            << false;
    QTest::newRow("stopped") << int(Phonon::StoppedState) << 0 << true << true << info
                             << "Video playback of v.ogv finished" << false;
    // ErrorState with NoError logs nothing and does not stop; level and text are then not
    // compared.
    QTest::newRow("error without error") << int(Phonon::ErrorState) << int(Phonon::NoError) << true << false << info
                                         << QString() << false;
    QTest::newRow("normal error") << int(Phonon::ErrorState) << int(Phonon::NormalError) << true << true << warn
                                  << "Video playback of v.ogv error: broken" << true;
    // An error from a media object that is no longer current is logged at the same level but does
    // not stop playback; compare the row above it.
    QTest::newRow("normal error, old media") << int(Phonon::ErrorState) << int(Phonon::NormalError) << false << true
                                             << warn << "Video playback of v.ogv error: broken" << false;
    QTest::newRow("fatal error") << int(Phonon::ErrorState) << int(Phonon::FatalError) << true << true
                                 << int(CLog::Error) << "Video playback of v.ogv error: broken" << true;
    QTest::newRow("fatal error, old media") << int(Phonon::ErrorState) << int(Phonon::FatalError) << false << true
                                            << int(CLog::Error) << "Video playback of v.ogv error: broken" << false;
    // An error type outside Phonon's known ones is logged as a warning with a prefix added to the
    // usual text and does not stop.
    QTest::newRow("unknown error type") << int(Phonon::ErrorState) << 7 << true << true << warn
                                        << "Unknown Phonon error state #5: Video playback of v.ogv error: broken"
                                        << false;
    // A state value outside Phonon's states is reported as an internal error at warning level.
    QTest::newRow("unknown state") << 9 << 0 << true << true << warn << "Phonon internal error: unknown state 9"
                                   << false;
}

void TestVideoState::stateMessages()
{
    QFETCH(int, state);
    QFETCH(int, errorType);
    QFETCH(bool, current);
    QFETCH(bool, log);
    QFETCH(int, level);
    QFETCH(QString, text);
    QFETCH(bool, stop);
    // stateMessage is called statically with no media object or backend involved.
    const YVideoControl::StateMessage message =
        YVideoControl::stateMessage(state, errorType, QStringLiteral("broken"), QStringLiteral("v.ogv"), current);
    QCOMPARE(message.log, log);
    // Level and text are only defined when something is logged, so they are compared only then.
    if (log) {
        QCOMPARE(int(message.level), level);
        QCOMPARE(message.text, text);
    }
    QCOMPARE(message.stop, stop);
}

void TestVideoState::staticVideoPlaysAndHideStops()
{
    YLogCapture log;
    std::unique_ptr<YVideoControl> widget = video(YVideoConfig::Static, m_clipA, 0);
    // Applying the configuration starts the video, also while the state is not shown.
    QVERIFY(widget->isPlaying());
    QVERIFY(widget->mediaObject());
    QCOMPARE(widget->mediaCount(), 1);
    // The started message comes from the backend's state change, so it is polled rather than
    // checked once.
    QTRY_VERIFY_WITH_TIMEOUT(logged(log, QStringLiteral("Video playback of %1 started").arg(m_clipA)), SlackMs);
    QVERIFY(log.contains(
        QStringLiteral("Widget \"Control\", state \"Clip\": Start watching video file \"%1\"").arg(m_clipA)));
    QVERIFY(
        log.contains(QStringLiteral("Widget \"Control\", state \"Clip\": Video playback of %1 started").arg(m_clipA)));

    // Showing an already playing state keeps it playing.
    widget->setActive(true, true);
    QVERIFY(widget->isPlaying());
    // The video widget may become visible only after the backend delivers video, hence the wait.
    QTRY_VERIFY_WITH_TIMEOUT(widget->videoWidget() && widget->videoWidget()->isVisibleTo(widget.get()), SlackMs);
    QCOMPARE(widget->videoWidget()->geometry(), widget->innerRect());
    // Auto aspect with the third YVideoConfig argument false yields FitInView; the dialog case
    // shows Ratio16x9 with true giving ScaleAndCrop.
    QCOMPARE(widget->videoWidget()->scaleMode(), Phonon::VideoWidget::FitInView);
    // The host is resized first, so the control's own resize is not limited by a smaller parent.
    m_host->resize(300, 200);
    widget->resize(300, 200);
    QCOMPARE(widget->videoWidget()->geometry(), widget->innerRect());

    // A QPointer, because the media object is deleted later through the event loop and a raw
    // pointer would dangle.
    QPointer<Phonon::MediaObject> media = widget->mediaObject();
    // Hiding stops playback and drops media object, video widget and count at once, while their
    // deletion happens afterwards.
    widget->setActive(false, false);
    QVERIFY(!widget->isPlaying());
    QVERIFY(!widget->mediaObject());
    QVERIFY(!widget->videoWidget());
    QCOMPARE(widget->mediaCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(media.isNull(), SlackMs);
    QVERIFY(widget->findChildren<Phonon::MediaObject *>().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(widget->findChildren<Phonon::VideoWidget *>().isEmpty(), SlackMs);
    // Restores the size the next cases expect on the shared host.
    m_host->resize(320, 240);
}

void TestVideoState::loops_data()
{
    QTest::addColumn<int>("loops");
    QTest::newRow("once") << 1;
    QTest::newRow("three times") << 3;
}

void TestVideoState::loops()
{
    QFETCH(int, loops);
    YLogCapture log;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<YVideoControl> widget = video(YVideoConfig::Static, m_clipA, loops);
    RoundCounter counter(widget->mediaObject());
    // The control drops its media object after the last round; for three loops the wait allows 3 ×
    // 2000 + 15000 = 21000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!widget->mediaObject(), loops * ClipMs + SlackMs);
    QCOMPARE(counter.rounds, loops);
    // The rounds really played one after another.
    QVERIFY2(clock.elapsed() >= (loops - 1) * ClipMs + ClipMs / 2, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!widget->isPlaying());
    QCOMPARE(widget->mediaCount(), 0);
    QVERIFY(
        log.contains(QStringLiteral("Widget \"Control\", state \"Clip\": Video playback of %1 finished").arg(m_clipA)));
}

void TestVideoState::endlessLoop()
{
    std::unique_ptr<YVideoControl> widget = video(YVideoConfig::Static, m_clipA, 0);
    RoundCounter counter(widget->mediaObject());
    // A loop count of 0 repeats without end: after three rounds the video is still playing with
    // its media object.
    QTRY_VERIFY_WITH_TIMEOUT(counter.rounds >= 3, 3 * ClipMs + SlackMs);
    QVERIFY(widget->isPlaying());
    QVERIFY(widget->mediaObject());
}

void TestVideoState::showRestartsLoopCount()
{
    std::unique_ptr<YVideoControl> widget = video(YVideoConfig::Static, m_clipA, 2);
    Phonon::MediaObject *media = widget->mediaObject();
    RoundCounter counter(media);
    // The last round of the pre-playing video runs: no repetition is left.
    QTRY_VERIFY_WITH_TIMEOUT(counter.rounds == 2, 2 * ClipMs + SlackMs);
    widget->setActive(true, true);
    // Showing does not replace the media object.
    QCOMPARE(widget->mediaObject(), media);
    // From the beginning, and both rounds again.
    QTRY_VERIFY_WITH_TIMEOUT(!widget->mediaObject(), 2 * ClipMs + SlackMs);
    QCOMPARE(counter.rounds, 3);
}

void TestVideoState::renewedMediaKeepsCounts_data()
{
    QTest::addColumn<int>("loops");
    QTest::addColumn<int>("renewRounds");
    // Each row gives the loop count and how many rounds one media object plays before a fresh one
    // replaces it.
    QTest::newRow("five times, renewed every second round") << 5 << 2;
    QTest::newRow("four times, renewed at the last round") << 4 << 3;
    QTest::newRow("endless, renewed every second round") << 0 << 2;
}

// A long loop moves to a fresh media object now and then, so that what the
// backend keeps per round goes with the worn one; the rounds stay exact.
void TestVideoState::renewedMediaKeepsCounts()
{
    QFETCH(int, loops);
    QFETCH(int, renewRounds);
    YLogCapture log;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<YVideoControl> widget = video(YVideoConfig::Static, m_clipA, loops);
    // No round has ended yet: the first media object already counts.
    widget->setRenewRounds(renewRounds);
    const QString started = QStringLiteral("Video playback of %1 started").arg(m_clipA);
    // An endless loop is watched for 2 × renewRounds + 1 rounds: 5 when renewing every second
    // round.
    const int rounds = loops ? loops : 2 * renewRounds + 1;
    // Rounds divided by renewRounds, rounded up: 5 rounds renewed every 2 need 3 objects, 4 rounds
    // renewed every 3 need 2.
    const int expectedMedia = (rounds + renewRounds - 1) / renewRounds;
    QList<QPointer<Phonon::MediaObject>> media;
    // A finite loop is done when the control drops its media object; an endless one when enough
    // started messages were logged and all expected objects were seen.
    const auto done = [&] {
        if (loops)
            return !widget->mediaObject();
        return log.messages().filter(started).count() >= rounds && media.count() == expectedMedia;
    };
    // Polls every 20 ms until done or until rounds × 2000 + 15000 ms have passed, 25000 ms for
    // five rounds.
    while (!done() && clock.elapsed() < rounds * ClipMs + SlackMs) {
        Phonon::MediaObject *current = widget->mediaObject();
        // Records each media object once, when it first becomes current, in the order they replace
        // each other.
        if (current && (media.isEmpty() || media.last() != current))
            media.append(current);
        // The worn object is held only until its successor shows video.
        QVERIFY2(widget->mediaCount() <= 2, qPrintable(QString::number(widget->mediaCount())));
        QTest::qWait(20);
    }
    QVERIFY(done());
    // Each round logs exactly one started message, so their count equals the rounds even across
    // renewals.
    QCOMPARE(log.messages().filter(started).count(), rounds);
    QCOMPARE(media.count(), expectedMedia);
    // The rounds really played one after another; an endless loop is
    // watched until its last round starts.
    const int playedMs = (loops ? rounds : rounds - 1) * ClipMs;
    // Half a clip less than playedMs is accepted: 9000 ms for five finite rounds.
    QVERIFY2(clock.elapsed() >= playedMs - ClipMs / 2, qPrintable(QString::number(clock.elapsed())));
    // The worn media objects are gone, with what they held.
    for (int i = 0; i < media.count() - 1; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(media.at(i).isNull(), SlackMs);
    if (loops) {
        QVERIFY(!widget->isPlaying());
        // A finished finite loop leaves no media object, neither counted nor as a child.
        QCOMPARE(widget->mediaCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(widget->findChildren<Phonon::MediaObject *>().isEmpty(), SlackMs);
    } else {
        QVERIFY(widget->isPlaying());
        QCOMPARE(widget->mediaObject(), media.last().data());
        // An endless loop settles on one media object and one video widget once the worn one is
        // gone.
        QTRY_COMPARE_WITH_TIMEOUT(widget->mediaCount(), 1, SlackMs);
        QTRY_COMPARE_WITH_TIMEOUT(widget->findChildren<Phonon::VideoWidget *>().count(), 1, SlackMs);
    }
}

void TestVideoState::missingFileIsLoggedAndPlaysOnceItExists()
{
    YLogCapture log;
    const QString path = m_dir.filePath(QStringLiteral("later.ogv"));
    std::unique_ptr<YVideoControl> widget = video(YVideoConfig::Static, path, 1);
    // The not-found message must appear among messages(CLog::Display, CLog::Warn).
    QVERIFY(log.messages(CLog::Display, CLog::Warn)
                .contains(QStringLiteral("Widget \"Control\", state \"Clip\": Video file \"%1\" not found").arg(path)));
    QVERIFY(!widget->isPlaying());
    QVERIFY(!widget->mediaObject());
    // The configured path is still reported although nothing plays.
    QCOMPARE(widget->videoPath(), path);

    // Shown: a file that appears while the state is hidden waits for it to show.
    widget->setActive(true, true);
    // Copying the clip into place is all the control needs; no further call starts it.
    QVERIFY(QFile::copy(m_clipA, path));
    QTRY_VERIFY_WITH_TIMEOUT(logged(log, QStringLiteral("Video playback of %1 started").arg(path)), SlackMs);
    QVERIFY(widget->isPlaying());
}

void TestVideoState::garbageFileDoesNotHang()
{
    YLogCapture log;
    const QString path = m_dir.filePath(QStringLiteral("garbage.ogv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray junk;
        // 20000 bytes that are not a video, written before the control sees the file.
        for (int i = 0; i < 20000; ++i)
            junk.append(char((i * 7919) % 251));
        file.write(junk);
    }
    std::unique_ptr<YVideoControl> widget = video(YVideoConfig::Static, path, 1);
    // Some playback message for this path shows the backend answered for the file instead of
    // hanging.
    QTRY_VERIFY_WITH_TIMEOUT(logged(log, QStringLiteral("Video playback of %1").arg(path)), SlackMs);
    QVERIFY(!logged(log, QStringLiteral("Video playback of %1 started").arg(path)));

    // Still responsive: a real clip in its place plays (the state is shown).
    widget->setActive(true, true);
    // QFile::copy does not overwrite an existing file, so the garbage is removed first.
    QFile::remove(path);
    QVERIFY(QFile::copy(m_clipB, path));
    QTRY_VERIFY_WITH_TIMEOUT(logged(log, QStringLiteral("Video playback of %1 started").arg(path)), SlackMs);
}

void TestVideoState::relativePathPlays()
{
    YLogCapture log;
    const QString previous = QDir::currentPath();
    // The working directory is changed only while the control is built and restored right after.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    std::unique_ptr<YVideoControl> widget = video(YVideoConfig::Static, QStringLiteral("a.ogv"), 1);
    QDir::setCurrent(previous);
    // The started message names the absolute clip path, so the relative name was resolved against
    // the directory current at construction.
    QTRY_VERIFY_WITH_TIMEOUT(logged(log, QStringLiteral("Video playback of %1 started").arg(m_clipA)), SlackMs);
}

void TestVideoState::referenceSwitchesClips()
{
    YLogCapture log;
    const QString reference = m_dir.filePath(QStringLiteral("video.ref"));
    // Writes the target as the first line and a second line; only the first names the clip, as
    // videoPath shows.
    const auto writeReference = [&reference](const QString &target) {
        QFile file(reference);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return file.write((target + QStringLiteral("\nignored line\n")).toUtf8()) > 0;
    };
    QVERIFY(writeReference(m_clipA));
    std::unique_ptr<YVideoControl> widget = video(YVideoConfig::Reference, reference, 0);
    // The reference is read at construction: videoPath already names the clip it points to.
    QCOMPARE(widget->videoPath(), m_clipA);
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\", state \"Clip\": Start watching video reference file "
                                        "\"%1\"")
                             .arg(reference)));
    QTRY_VERIFY_WITH_TIMEOUT(logged(log, QStringLiteral("Video playback of %1 started").arg(m_clipA)), SlackMs);

    // A URL in the reference, and a different length so that the change shows.
    widget->setActive(true, true);
    QVERIFY(writeReference(QUrl::fromLocalFile(m_clipB).toString()));
    // videoPath takes the URL string exactly as written in the reference, not a converted local
    // path.
    QTRY_VERIFY_WITH_TIMEOUT(widget->videoPath() == QUrl::fromLocalFile(m_clipB).toString(), SlackMs);
    QTRY_VERIFY_WITH_TIMEOUT(logged(log, QStringLiteral("Video playback of %1 started").arg(m_clipB)), SlackMs);
    // Switching clips leaves one media object, not the old one beside the new.
    QCOMPARE(widget->mediaCount(), 1);

    // Removing the reference clears the path and stops playback.
    QVERIFY(QFile::remove(reference));
    QTRY_VERIFY_WITH_TIMEOUT(widget->videoPath().isEmpty(), SlackMs);
    QVERIFY(!widget->isPlaying());
    QVERIFY(!widget->mediaObject());
}

void TestVideoState::hiddenChangeWaitsForShow()
{
    YLogCapture log;
    const QString path = m_dir.filePath(QStringLiteral("rewritten.ogv"));
    QFile::remove(path);
    // QFile::copy does not overwrite, so any leftover copy is removed first.
    QVERIFY(QFile::copy(m_clipA, path));
    std::unique_ptr<YVideoControl> widget = video(YVideoConfig::Static, path, 0);
    widget->setActive(true, true);
    QTRY_VERIFY_WITH_TIMEOUT(logged(log, QStringLiteral("Video playback of %1 started").arg(path)), SlackMs);
    widget->setActive(false, false);
    QVERIFY(!widget->isPlaying());

    // Rewritten while hidden: noted, not played.
    log.clear();
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::copy(m_clipB, path));
    // Either message satisfies the wait.
    QTRY_VERIFY_WITH_TIMEOUT(logged(log, QStringLiteral("detected existence of file \"%1\"").arg(path))
                                 || logged(log, QStringLiteral("detected change of file \"%1\"").arg(path)),
                             SlackMs);
    // A second's grace for any playback wrongly started by the change to show up before the
    // checks.
    QTest::qWait(1000);
    QVERIFY(!widget->isPlaying());
    QVERIFY(!widget->mediaObject());
    // (The stopped playback may still report its end.)
    QVERIFY(!logged(log, QStringLiteral("Video playback of %1 started").arg(path)));
    // No initializing message means no new media object was loaded for the hidden state.
    QVERIFY(!logged(log, QStringLiteral("Initializing video")));

    // Shown again: the new clip plays, once.
    widget->setActive(true, true);
    // Showing starts playback at once; the started message from the backend follows later.
    QVERIFY(widget->isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(logged(log, QStringLiteral("Video playback of %1 started").arg(path)), SlackMs);
    QCOMPARE(widget->mediaCount(), 1);
}

void TestVideoState::dialog()
{
    YLogCapture log;
    YScriptedDialogs dialogs;
    const QString reference = m_dir.filePath(QStringLiteral("dialog.ref"));
    {
        QFile file(reference);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_clipA.toUtf8());
    }
    // Loop count 0, so the video keeps playing while the dialog runs.
    std::unique_ptr<YVideoControl> widget = video(YVideoConfig::Reference, reference, 0);
    QVERIFY(widget->isPlaying());

    QMenu menu;
    widget->addMenuItems(&menu, true);
    const QList<QAction *> actions = menu.actions();
    // The last two menu entries must be a separator followed by Change video.
    QVERIFY(actions.size() >= 2);
    QVERIFY(actions.at(actions.size() - 2)->isSeparator());
    QAction *change = actions.last();
    QCOMPARE(change->text(), QStringLiteral("Change &video"));
    QCOMPARE(change->data(), QVariant(uint(YVirtualControl::ChangeVideo)));
    // Drops the calls made so far so that the next comparison holds only the dialog's.
    m_host->takeCalls();

    // Cancelled: nothing changes, the bracket is still undone.
    Phonon::MediaObject *first = widget->mediaObject();
    // With no video callback set, the scripted dialog is not accepted, and nothing else changes.
    QVERIFY(widget->customMenuTriggered(change));
    QCOMPARE(dialogs.calls, QStringList{"video"});
    QCOMPARE(dialogs.lastParent, widget.get());
    // Keyboard released and pointer hiding turned off before the dialog, then undone in reverse
    // order after it, also on cancel.
    QCOMPARE(m_host->takeCalls(), (QStringList{"releaseParentKeyboard()", "setPointerHiding(false)",
                                               "setPointerHiding(true)", "grabParentKeyboard()"}));
    QCOMPARE(widget->mediaObject(), first);
    QVERIFY(!widget->isModified());

    // Accepted unchanged: the same reference restarts the video.
    dialogs.video = [](YVideoConfig &) { return true; };
    QVERIFY(widget->customMenuTriggered(change));
    QVERIFY(widget->isPlaying());
    QVERIFY(widget->mediaObject());
    QVERIFY(widget->mediaObject() != first);
    QCOMPARE(widget->mediaCount(), 1);
    QVERIFY(!widget->isModified());
    QVERIFY(!log.contains(QStringLiteral("Widget \"Control\", state \"Clip\": video changed")));

    // The replaced media object ending late touches only what was its own.
    Phonon::MediaObject *second = widget->mediaObject();
    QPointer<Phonon::VideoWidget> secondWidget = widget->videoWidget();
    // Emits finished on the replaced object by name; the control ignores it as not its current
    // media.
    QVERIFY(QMetaObject::invokeMethod(first, "finished"));
    QCOMPARE(widget->mediaObject(), second);
    QVERIFY(widget->isPlaying());
    QCOMPARE(widget->mediaCount(), 1);
    // After flushing deferred deletions the current video widget must still exist, so the late
    // signal deleted nothing of the second object's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(secondWidget);

    // Another reference that names the same clip: it plays too.
    const QString sameClip = m_dir.filePath(QStringLiteral("same.ref"));
    // A second reference file whose content is the same clip path.
    QVERIFY(QFile::copy(reference, sameClip));
    dialogs.video = [&sameClip](YVideoConfig &config) {
        config.setUrl(sameClip);
        return true;
    };
    QVERIFY(widget->customMenuTriggered(change));
    // A different reference URL marks the control modified even though the resolved clip is
    // unchanged.
    QVERIFY(widget->isModified());
    QCOMPARE(widget->videoPath(), m_clipA);
    QVERIFY(widget->isPlaying());
    // Resets the flag so the next check sees only the following change.
    widget->clearModified();

    // Changed to a static clip that plays once.
    dialogs.video = [this](YVideoConfig &config) {
        // Ratio16x9 with the third argument true yields AspectRatio16_9 and ScaleAndCrop, unlike
        // the Auto and FitInView seen before.
        config = YVideoConfig(YVideoConfig::Static, YVideoConfig::Ratio16x9, true, 1);
        config.setUrl(m_clipB);
        return true;
    };
    QVERIFY(widget->customMenuTriggered(change));
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\", state \"Clip\": change video context menu triggered")));
    QVERIFY(log.contains(QStringLiteral("Widget \"Control\", state \"Clip\": video changed")));
    QVERIFY(widget->isModified());
    // The accepted config is stored in the state config as well as played.
    QCOMPARE(widget->stateConfig().video().url(), m_clipB);
    QCOMPARE(widget->videoPath(), m_clipB);
    QVERIFY(widget->videoWidget());
    QCOMPARE(widget->videoWidget()->aspectRatio(), Phonon::VideoWidget::AspectRatio16_9);
    QCOMPARE(widget->videoWidget()->scaleMode(), Phonon::VideoWidget::ScaleAndCrop);
    QCOMPARE(widget->mediaCount(), 1);

    // Without a host there is no dialog.
    YStateConfig state(QStringLiteral("Alone"));
    state.video() = YVideoConfig(YVideoConfig::None);
    // A control built with a null host; its state has video type None.
    YVideoControl alone(YBackgroundConfig(), state, nullptr);
    dialogs.calls.clear();
    // Without a host customMenuTriggered returns false, opens no dialog and logs the missing
    // parent.
    QVERIFY(!alone.customMenuTriggered(change));
    QVERIFY(dialogs.calls.isEmpty());
    QVERIFY(log.contains(QStringLiteral("No parent widget for state \"Alone\"")));
}

void TestVideoState::foreignSendersAreIgnored()
{
    YLogCapture log;
    std::unique_ptr<YVideoControl> widget = video(YVideoConfig::Static, m_clipA, 1);
    Phonon::MediaObject *media = widget->mediaObject();
    QVERIFY(media);

    // No sender at all.
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "mediaFinished"));
    QVERIFY(QMetaObject::invokeMethod(widget.get(), "mediaHasVideo", Q_ARG(bool, false)));
    QCOMPARE(widget->mediaObject(), media);

    // A media object that is not this widget's.
    Phonon::MediaObject foreign;
    // String-based connects to the control's slots by name, from a media object the control did
    // not create.
    QVERIFY(connect(&foreign, SIGNAL(finished()), widget.get(), SLOT(mediaFinished())));
    QVERIFY(connect(&foreign, SIGNAL(stateChanged(Phonon::State, Phonon::State)), widget.get(),
                    SLOT(mediaStateChanged(Phonon::State, Phonon::State))));
    log.clear();
    // Neither a finished signal nor an error state from the foreign object changes playback or
    // logs a playback message.
    QVERIFY(QMetaObject::invokeMethod(&foreign, "finished"));
    QVERIFY(QMetaObject::invokeMethod(&foreign, "stateChanged", Q_ARG(Phonon::State, Phonon::ErrorState),
                                      Q_ARG(Phonon::State, Phonon::PlayingState)));
    QCOMPARE(widget->mediaObject(), media);
    QVERIFY(widget->isPlaying());
    QVERIFY(!logged(log, QStringLiteral("Video playback")));

    // Its own media object ending releases the playback.
    QVERIFY(QMetaObject::invokeMethod(media, "finished"));
    QVERIFY(!widget->mediaObject());
    QVERIFY(!widget->isPlaying());
    QCOMPARE(widget->mediaCount(), 0);
}

QTEST_MAIN(TestVideoState)
#include "tst_videostate.moc"
