/*
 * Checks that replacing an existing file fails without harm. The three files covered are the
 * layout written by YConfigHandler, the settings written by QSettings in YIniFormat, and the
 * autostart entry written by YDesktopAutostart. target() gives each writer its file, its prior
 * bytes and a closure doing an oversized write. The test plants the prior bytes and lists the
 * folder, then runs the closure against a disk filled by YFullDisk, or in a forked child under a
 * file size limit. It then checks the reason, the unchanged bytes and file list, and that the same
 * write succeeds once there is room; a second test checks YFileWriter's handling of modes and
 * symbolic links.
 */
#include "YConfigHandler.h"
#include "YDesktopAutostart.h"
#include "YFileWriter.h"
#include "YFullDisk.h"
#include "YIniFormat.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The files the program writes in place of old ones: the layout, the settings
// and the autostart entry. A write that fails, for a full disk or a file size
// limit, keeps the old file byte for byte, leaves no temporary file and says
// why.
namespace {
// Prior contents planted before each write; after a failed write the file must still equal these
// exactly.
const QByteArray OldLayout = "<?xml version=\"1.0\"?>\n<!-- the user's own -->\n<yemra/>\n";
const QByteArray OldSettings = "[Global]\nStickSize=5\n";
const QByteArray OldEntry = "[Desktop Entry]\nType=Application\nName=old\n";
// Larger than the room a test leaves.
const QString Big(20000, QLatin1Char('x'));

// Stored as an int in the data table and cast back in the test.
enum Writer { Layout, Settings, Autostart };

// Binds one writer's file path, the bytes it should keep after a failure, and the closure that
// attempts the oversized write.
struct Target
{
    QString file;
    QByteArray old;
    std::function<QString()> write; // the reason, empty on success
};

// Each closure captures the folder by value, so the Target can be copied into a child process and
// its write run again later in the parent; each call builds fresh objects, so a retry starts with
// nothing left over from the failed attempt.
Target target(Writer writer, const QString &folder)
{
    switch (writer) {
    case Layout:
        return {folder + "/layout.ydcf", OldLayout, [folder] {
                    YDisplayConfig config;
                    YWidgetConfig widget;
                    widget.setName(Big);
                    config.appendWidget(widget);
                    YConfigHandler handler(config);
                    return handler.save(folder + "/layout.ydcf", true) ? QString() : handler.errorString();
                }};
    case Settings:
        return {folder + "/settings.ini", OldSettings, [folder] {
                    QSettings settings(folder + "/settings.ini", YIniFormat::format());
                    settings.setValue("Global/Big", Big);
                    // sync() forces the write now, so status() reports this write and not one
                    // deferred to the object's destruction.
                    settings.sync();
                    return settings.status() == QSettings::NoError
                               ? QString()
                               : "status " + QString::number(settings.status()) + ": " + YIniFormat::lastError();
                }};
    case Autostart: {
        // Built only to ask for the path, so the Target names the same file that set() writes
        // inside the closure.
        const YDesktopAutostart store(folder);
        return {store.fileName(YAutostartStore::Run, "entry"), OldEntry, [folder] {
                    YDesktopAutostart store(folder);
                    return store.set(YAutostartStore::Run, "entry", {"/usr/bin/yemradisplay", Big})
                               ? QString()
                               : store.errorString();
                }};
    }
    }
    // Reached only for a value outside the enum; the returned Target has no path and no write
    // closure.
    return {};
}

// A failing QVERIFY here returns from this helper only; the test records the failure but the
// caller goes on.
void writeOld(const Target &t)
{
    QFile file(t.file);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(t.old), qint64(t.old.size()));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A readable marker in place of empty bytes makes a failed comparison show that the file could
    // not be read.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Runs the write in a child process whose files may not grow past limit bytes.
QString writeWithSizeLimit(const std::function<QString()> &write, rlim_t limit)
{
    // The child reports its reason through this pipe, since its own memory is gone once it exits.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
        // child, so the writer sees and reports the error.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both set to the limit, so the write cannot raise its own
        // ceiling.
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        const QByteArray reason = write().toUtf8();
        // The reason's bytes go to the parent; an empty reason means success.
        const ssize_t written = ::write(pipe[1], reason.constData(), size_t(reason.size()));
        ::_exit(written == reason.size() ? 0 : 1);
    }
    ::close(pipe[1]);
    QByteArray reason;
    char buffer[512];
    ssize_t got = 0;
    // Reads until end of file, because a long reason can arrive in several chunks of up to 512
    // bytes.
    while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0)
        reason.append(buffer, int(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Any abnormal exit yields "child failed", which is not empty and lacks the expected reason,
    // so the test fails with that text.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(reason) : "child failed";
}

}

class TstFilesInPlace : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Each row names a writer, the way it fails and the text the failure must contain; the texts
    // come from strerror, so they match the platform's wording.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("reason");
        const QString tooLarge = QString::fromLocal8Bit(strerror(EFBIG));
        const QString noSpace = QString::fromLocal8Bit(strerror(ENOSPC));
        QTest::newRow("layout, size limit") << int(Layout) << false << tooLarge;
        QTest::newRow("settings, size limit") << int(Settings) << false << tooLarge;
        QTest::newRow("autostart entry, size limit") << int(Autostart) << false << tooLarge;
        QTest::newRow("layout, full disk") << int(Layout) << true << noSpace;
        // QSettings's own lock file may be what fails first on a full disk.
        QTest::newRow("settings, full disk") << int(Settings) << true << QString();
        QTest::newRow("autostart entry, full disk") << int(Autostart) << true << noSpace;
    }

    void failedWriteKeepsTheOldFile()
    {
        QFETCH(int, writer);
        QFETCH(bool, fullDisk);
        QFETCH(QString, reason);
        // A folder per data row keeps rows from seeing each other's files.
        const QString folder = m_dir.path() + "/" + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(folder));
        std::unique_ptr<YFullDisk> disk;
        // Only the full-disk rows need YFullDisk; when it cannot fill the disk it gives a skip
        // reason and the row is skipped, not failed.
        if (fullDisk) {
            disk = std::make_unique<YFullDisk>(folder);
            if (!disk->skipReason().isEmpty())
                QSKIP(qPrintable(disk->skipReason()));
        }
        const Target t = target(Writer(writer), folder);
        writeOld(t);
        // Hidden files are included so that a temporary file left behind, even a dot-file, changes
        // this list.
        const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);

        QString failure;
        if (fullDisk) {
            // Room is made again before any check, so the comparisons and the retry below run on a
            // disk with free space.
            QVERIFY(disk->fill());
            failure = t.write();
            QVERIFY(disk->makeRoom());
        } else {
            // The write runs in a child under a 4096-byte file size limit, so the oversized write
            // is stopped there.
            failure = writeWithSizeLimit(t.write, 4096);
        }
        QVERIFY2(!failure.isEmpty(), "the write reported success");
        QVERIFY2(failure.contains(reason), qPrintable(failure));
        // When a reason is expected, the message must also name the file it failed on.
        if (!reason.isEmpty())
            QVERIFY2(failure.contains(QFileInfo(t.file).fileName()), qPrintable(failure));
        QCOMPARE(contents(t.file), t.old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);

        // With room again, the same write goes through.
        QCOMPARE(t.write(), QString());
        QVERIFY(contents(t.file).contains(Big.toLatin1()));
        // The successful write must also leave no temporary file beside the target.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    }

    // The new file keeps the old one's permissions, and a symbolic link stays
    // a link to the file that was replaced.
    void replacementKeepsModeAndLinks()
    {
        const QString file = m_dir.path() + "/kept.ydcf";
        const QString link = m_dir.path() + "/link.ydcf";
        QVERIFY(YFileWriter::write(file, "old"));
        // A mode unlike the usual default, so a replacement that lost it would show.
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
        QVERIFY(QFile::link(file, link));
        QString error;
        // Writing through the link must update the file it points to and keep the link itself.
        QVERIFY2(YFileWriter::write(link, "new", &error), qPrintable(error));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contents(file), QByteArray("new"));
        struct stat status;
        QVERIFY(::stat(QFile::encodeName(file).constData(), &status) == 0);
        // The 07777 mask keeps the permission, set-id and sticky bits and drops the file-type bits
        // of st_mode.
        QCOMPARE(int(status.st_mode & 07777), 0640);

        // A directory path cannot be written; the error message must name that path.
        QVERIFY(!YFileWriter::write(m_dir.path(), "x", &error));
        QVERIFY2(error.contains(m_dir.path()), qPrintable(error));
    }
};

// Runs under a QCoreApplication, since these tests need no windows.
QTEST_GUILESS_MAIN(TstFilesInPlace)
#include "tst_filesinplace.moc"
