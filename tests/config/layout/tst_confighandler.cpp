/*
 * Unit tests for YConfigHandler that load and save layout files in a temporary folder and check
 * the exact return values, saved bytes and error strings. Small helpers build layouts and raw file
 * contents. asNobody runs a save in a forked child as another user, and FileSizeLimit caps file
 * size for one scope, so failing writes can be produced on purpose. Every slot shares the one
 * folder m_dir, so files one slot leaves there stay visible to the slots after it. The two
 * round-trip tests also read fixture files from LAYOUT_DATA_DIR.
 */
#include "YConfigHandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A missing or unreadable file gives an empty array, so a comparison against expected content
// fails instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written; Truncate drops any longer earlier
    // content.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Work done in a child process as another user: what came of it, and the
// child's reason when it failed or could not become that user.
struct AsNobody
{
    // Done means the child exited 0 and Failed means it exited 1 or ended abnormally. Unavailable
    // means no pipe or fork was possible or the child could not switch user (exit 2), which lets
    // the caller skip the test instead of failing it.
    enum Outcome { Done, Failed, Unavailable } outcome;
    QString reason;
};

// Runs the work (which gives an empty text on success, else why it failed)
// in a child process as the user; the reason comes back through a pipe.
AsNobody asNobody(const passwd *user, const std::function<QString()> &work)
{
    // channel[0] is the read end, kept by the parent; channel[1] is the write end, kept by the
    // child.
    int channel[2];
    if (::pipe(channel) != 0)
        return {AsNobody::Unavailable, QStringLiteral("no pipe: ") + QString::fromLocal8Bit(::strerror(errno))};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return {AsNobody::Unavailable, QStringLiteral("no child: ") + QString::fromLocal8Bit(::strerror(errno))};
    }
    if (child == 0) {
        ::close(channel[0]);
        // Stays 2 when switching user fails; the parent maps exit code 2 to Unavailable.
        int code = 2;
        QByteArray reason;
        // Groups are dropped and the group is set before the user, because once setuid gives up
        // root the process may no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0) {
            reason = "cannot switch to the user: " + QByteArray(::strerror(errno));
        } else {
            // The work runs on the child's copy of memory, so anything it changes never reaches
            // the parent; only this text returns, through the pipe.
            reason = work().toUtf8();
            code = reason.isEmpty() ? 0 : 1;
        }
        // Loops because a pipe write may take only part of the bytes; an error or zero count ends
        // the loop and leaves a shorter reason.
        for (qsizetype written = 0; written < reason.size();) {
            const ssize_t n = ::write(channel[1], reason.constData() + written, size_t(reason.size() - written));
            if (n <= 0)
                break;
            written += n;
        }
        ::_exit(code);
    }
    ::close(channel[1]);
    QByteArray reason;
    char buffer[512];
    // Reads to end of file, retrying reads that a signal interrupted; any other error stops with
    // the text read so far.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            reason.append(buffer, int(n));
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    // Retries waitpid when a signal interrupts it, so the status always belongs to this child.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status))
        return {AsNobody::Failed, QStringLiteral("the child ended abnormally (status %1)").arg(status)};
    const int code = WEXITSTATUS(status);
    // Example: an exit code of 1 gives Failed and 2 gives Unavailable; every other nonzero code
    // also gives Failed.
    const AsNobody::Outcome outcome = code == 0 ? AsNobody::Done : code == 2 ? AsNobody::Unavailable : AsNobody::Failed;
    // A Failed outcome always carries text, because the caller treats an empty reason as a
    // successful save.
    if (outcome == AsNobody::Failed && reason.isEmpty())
        reason = "failed without a reason";
    return {outcome, QString::fromUtf8(reason)};
}

// The first line where two texts differ, for a readable failure.
QString firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (int i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QByteArray left = a.value(i);
        const QByteArray right = e.value(i);
        if (left != right)
            return QStringLiteral("line %1:\n  actual:   %2\n  expected: %3")
                .arg(i + 1)
                .arg(QString::fromUtf8(left), QString::fromUtf8(right));
    }
    // A null string means the texts are equal line by line.
    return QString();
}

// Lowers the largest file this process may write, for one scope. Writes past
// the limit fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Ignoring SIGXFSZ makes a write past the limit return EFBIG instead of ending the
        // process; the previous handler is kept for the destructor.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered and the hard limit is kept, so the destructor may raise
        // it back without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_saved;
    void (*m_previousHandler)(int);
};

// The declaration line the test expects at the start of every saved file.
const char *const header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A layout of one control whose state shows a digital clock: the state's
// text, the clock's text and its offset file all carry the given text.
YDisplayConfig layoutWithText(const QString &text)
{
    YDisplayConfig layout;
    // addWidget and addState each return a reference to the new element, so the state is filled in
    // place inside the layout.
    YStateConfig &state = layout.addWidget(QRect(0, 0, 10, 10), QStringLiteral("Box")).addState(QStringLiteral("S"));
    YTextConfig content(YTextConfig::Static);
    content.setText(text);
    state.text() = content;
    state.clock().setType(YClockConfig::Digital);
    state.clock().setText(content);
    // Enables the offset file and uses the text as its path, so a third place carries the text
    // through a save.
    state.clock().setOffsetFile(true, text);
    return layout;
}

// UTF-16 little-endian with a byte-order mark; any code units pass unchecked.
QByteArray utf16File(const QString &text)
{
    // FF FE is the little-endian byte-order mark. Each code unit then goes low byte first: 'A'
    // (0x0041) becomes 41 00, and a lone 0xD800 becomes 00 D8, a unit no UTF-8 writer would emit.
    QByteArray bytes("\xFF\xFE");
    for (const QChar unit : text)
        bytes.append(char(unit.unicode() & 0xFF)).append(char(unit.unicode() >> 8));
    return bytes;
}

} // namespace

// One slot per behaviour; the data-driven slots run once per row of their _data function.
class TstConfigHandler : public QObject
{
    Q_OBJECT

private slots:
    // init runs before every slot, so none of them runs without a usable folder.
    void init() { QVERIFY(m_dir.isValid()); }

    // The handler starts with one control and font size 3. Loading a path that does not exist must
    // succeed and replace all of that with an empty layout.
    void missingFileIsAnEmptyLayout()
    {
        YDisplayConfig layout;
        layout.addWidget(QRect(1, 1, 1, 1));
        layout.font().setSize(3);
        YConfigHandler handler(layout);
        QVERIFY(handler.load(m_dir.filePath("absent.ydcf")));
        QCOMPARE(handler.errorString(), QString());
        QCOMPARE(handler.config().widgetCount(), 0);
        QVERIFY(!handler.config().font().isDefined());
        QCOMPARE(handler.config().background(), YBackgroundConfig());
    }

    // A folder at the path: load and an overwriting save report that it is not a file. A save
    // without overwrite reports that it exists, so existence is tested first when overwriting is
    // not allowed.
    void pathsThatAreNotFiles()
    {
        const QString directory = m_dir.filePath("folder.ydcf");
        QVERIFY(QDir().mkpath(directory));
        YConfigHandler handler;
        QVERIFY(!handler.load(directory));
        QCOMPARE(handler.errorString(), directory + " is not a file!");
        QVERIFY(!handler.save(directory, true));
        QCOMPARE(handler.errorString(), directory + " is not a file!");
        QVERIFY(!handler.save(directory, false));
        QCOMPARE(handler.errorString(), directory + " exists and won't be overwritten!");
    }

    void overwriteOnlyWhenAsked()
    {
        const QString path = m_dir.filePath("layout.ydcf");
        // The 4000 spaces make the old file longer than the new one, so any leftover tail would
        // fail the exact comparison below.
        const QByteArray previous = QByteArray(header) + QByteArray(4000, ' ') + "<yemra/>\n";
        QVERIFY(writeAll(path, previous));
        YDisplayConfig layout;
        layout.addWidget(QRect(1, 2, 3, 4), QStringLiteral("Only"));
        YConfigHandler handler(layout);
        QVERIFY(!handler.save(path, false));
        QCOMPARE(handler.errorString(), path + " exists and won't be overwritten!");
        QCOMPARE(readAll(path), previous);

        QVERIFY2(handler.save(path, true), qPrintable(handler.errorString()));
        QCOMPARE(handler.errorString(), QString());
        // Exact expected bytes: four-space indent, a white background with alpha 0x0 at both
        // layout and control, and an empty default attribute on the box.
        QCOMPARE(readAll(path),
                 QByteArray(header)
                     + "<yemra application=\"YemraDisplay\" version=\"1.0\">\n"
                       "    <background color=\"#ffffff\" alpha=\"0x0\"/>\n"
                       "    <box name=\"Only\" left=\"1\" top=\"2\" width=\"3\" height=\"4\" default=\"\">\n"
                       "        <background color=\"#ffffff\" alpha=\"0x0\"/>\n"
                       "    </box>\n"
                       "</yemra>\n");
        // Exactly one file means no temporary or backup file was left. This holds because the
        // slots before this one leave only a folder in m_dir.
        QVERIFY(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 1);
    }

    // A save that cannot write everything reports the failure and leaves the
    // previous layout file as it was, whatever point the write stopped at.
    void failedSaveKeepsThePreviousFile()
    {
        const QString path = m_dir.filePath("kept.ydcf");
        const QByteArray previous = "<yemra application=\"YemraDisplay\" version=\"1.0\"/>\n";
        QVERIFY(writeAll(path, previous));
        YDisplayConfig layout;
        // 400 controls, each with an unnamed state, are meant to make the saved text larger than
        // the 20000-byte limit below, so the write stops partway.
        for (int i = 0; i < 400; ++i)
            layout.addWidget(QRect(i, i, 10, 10)).addState(QString());
        YConfigHandler handler(layout);
        bool saved = true;
        {
            FileSizeLimit limit(20000);
            saved = handler.save(path, true);
        }
        QVERIFY(!saved);
        QVERIFY(!handler.errorString().isEmpty());
        QCOMPARE(readAll(path), previous);
        // The kept* pattern also catches any leftover file named after the layout, such as a
        // temporary copy.
        QCOMPARE(QDir(m_dir.path()).entryList({"kept*"}, QDir::Files | QDir::Hidden), QStringList({"kept.ydcf"}));
    }

    // Carriage returns, alone or before a line feed, come back from the file
    // as they were.
    void carriageReturnsSurviveSaveAndLoad()
    {
        // A lone CR, a CR LF pair, and a LF followed by a CR cover every position a CR can take.
        const QString text = QStringLiteral("one\rtwo\r\nthree\n\r");
        const QString path = m_dir.filePath("returns.ydcf");
        YConfigHandler saver(layoutWithText(text));
        QVERIFY2(saver.save(path, true), qPrintable(saver.errorString()));
        const QByteArray bytes = readAll(path);
        // An XML reader turns raw CR and CR LF into LF, so each CR must be written as the
        // reference &#13; to survive. The LF in \r\n stays a raw line feed.
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(bytes.contains("one&#13;two&#13;\nthree\n&#13;"));

        YConfigHandler loader;
        QVERIFY2(loader.load(path), qPrintable(loader.errorString()));
        const YStateConfig &state = loader.config().widget(0).state(0);
        QCOMPARE(state.text().text(), text);
        QCOMPARE(state.clock().text().text(), text);
        QCOMPARE(state.clock().offsetFile(), text);
    }

    // Text that no XML file can hold (half a surrogate pair, read from a
    // UTF-16 file) is refused when read, naming the element.
    void halfSurrogatePairsAreRefused_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("error");
        // A high surrogate with no low one after it, and a low one with no high one before it, are
        // each invalid alone.
        const QString high(QChar(0xD800));
        const QString low(QChar(0xDC00));
        // The expected errors show each lone half as U+FFFD, the replacement character.
        const QString shown = QString(QChar::ReplacementCharacter);
        QTest::newRow("control name") << "<box name=\"A" + low + "\" left=\"0\" top=\"0\" width=\"1\" height=\"1\"/>"
                                      << "3: Error at line #3: invalid <box> attribute value: name=\"A" + shown + "\"";
        QTest::newRow("text content")
            << "<box name=\"B\" left=\"0\" top=\"0\" width=\"1\" height=\"1\">\n<state name=\"s\">\n"
               "<text type=\"static\">x"
                   + high + "y</text></state></box>"
            << "5: Error at line #5: invalid <text> value: x" + shown + "y\"";
        QTest::newRow("offset file")
            << "<box name=\"B\" left=\"0\" top=\"0\" width=\"1\" height=\"1\"><state name=\"s\">"
               "<clock type=\"digital\"><offset_file>"
                   + high + "</offset_file></clock></state></box>"
            << "3: Error at line #3: invalid <offset_file> value: " + shown + "\"";
        // A low unit before a high one is not a pair, so both are lone halves and both appear as
        // replacement characters.
        QTest::newRow("state name, pair reversed")
            << "<box name=\"B\" left=\"0\" top=\"0\" width=\"1\" height=\"1\"><state name=\"" + low + high
                   + "\"/></box>"
            << "3: Error at line #3: invalid <state> attribute value: name=\"" + shown + shown + "\"";
        // U+1F600 is two code units that form a valid pair; an empty error means the load must
        // succeed.
        QTest::newRow("a whole pair is kept")
            << "<box name=\"" + QString::fromUcs4(U"\U0001F600") + "\" left=\"0\" top=\"0\" width=\"1\" height=\"1\"/>"
            << QString();
    }
    void halfSurrogatePairsAreRefused()
    {
        QFETCH(QString, body);
        QFETCH(QString, error);
        const QString path = m_dir.filePath("utf16.ydcf");
        QVERIFY(writeAll(path, utf16File("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                                         "<yemra application=\"YemraDisplay\" version=\"1.0\">\n"
                                         + body + "\n</yemra>\n")));
        YConfigHandler handler;
        // load must return true exactly when the row expects no error.
        QCOMPARE(handler.load(path), error.isEmpty());
        QCOMPARE(handler.errorString(), error);
        if (error.isEmpty())
            QCOMPARE(handler.config().widget(0).name(), QString::fromUcs4(U"\U0001F600"));
    }

    // A layout holding text the XML writer refuses is not saved, says why,
    // and leaves the previous file as it was.
    void unwritableTextIsReported_data()
    {
        QTest::addColumn<QString>("text");
        // 0xDBFF is the last high surrogate, here with no low one after it; 0x01 is a control
        // character XML 1.0 cannot hold, not even as a reference.
        QTest::newRow("half a surrogate pair") << QString(QChar(0xDBFF));
        QTest::newRow("control character") << QStringLiteral("a\x01b");
    }
    void unwritableTextIsReported()
    {
        QFETCH(QString, text);
        const QString path = m_dir.filePath("unwritable.ydcf");
        const QByteArray previous = "<yemra application=\"YemraDisplay\" version=\"1.0\"/>\n";
        QVERIFY(writeAll(path, previous));
        YConfigHandler handler(layoutWithText(text));
        QVERIFY(!handler.save(path, true));
        QCOMPARE(handler.errorString(),
                 path + " was not saved: the layout holds text that cannot be written to an XML file");
        // The file on disk must keep its earlier content.
        QCOMPARE(readAll(path), previous);
    }

    // A writable layout file in a directory the user cannot write to is not
    // written in place: a write that failed there would leave it broken. The
    // save fails with the reason and the file stays as it was.
    void keptInAReadOnlyDirectory()
    {
        // Root may write anywhere, so the save then runs as an ordinary user,
        // in a folder that user can reach: the test's own temporary folder may
        // lie in a private checkout.
        const bool root = ::geteuid() == 0;
        // nobody is looked up only when running as root; otherwise the save runs in this process.
        const passwd *nobody = root ? ::getpwnam("nobody") : nullptr;
        if (root && !nobody)
            QSKIP("Running as root and there is no user \"nobody\" to save as");
        QTemporaryDir parent(root ? QDir(QStringLiteral(P_tmpdir)).filePath(QStringLiteral("tst_confighandler-XXXXXX"))
                                  : QDir::tempPath() + QStringLiteral("/tst_confighandler-XXXXXX"));
        QVERIFY(parent.isValid());
        const QString dir = parent.filePath("locked");
        QVERIFY(QDir().mkpath(dir));
        const QString path = dir + "/layout.ydcf";
        const QByteArray previous = "<yemra application=\"YemraDisplay\" version=\"1.0\"/>\n";
        QVERIFY(writeAll(path, previous));
        YDisplayConfig layout;
        layout.addWidget(QRect(1, 2, 3, 4), QStringLiteral("Saved"));
        YConfigHandler handler(layout);

        // The parent must be enterable by nobody, and the file writable by everyone. Mode 0555 on
        // the folder stops any user except root from creating or renaming entries there.
        QVERIFY(::chmod(QFile::encodeName(parent.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0555) == 0);
        QString failure;
        if (root) {
            const AsNobody run = asNobody(
                nobody, [&handler, &path] { return handler.save(path, true) ? QString() : handler.errorString(); });
            // No fork or no user switch is a problem of the machine, not of the save, so the test
            // is skipped.
            if (run.outcome == AsNobody::Unavailable)
                QSKIP(qPrintable("Running as root and unable to save as \"nobody\": " + run.reason));
            failure = run.reason;
        } else if (!handler.save(path, true)) {
            failure = handler.errorString();
        }
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        // A non-empty text means the save reported a failure, whether it ran here or in the child.
        QVERIFY(!failure.isEmpty());
        QCOMPARE(readAll(path), previous);
        // Only the layout itself may remain in the locked folder: no temporary file beside it.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({"layout.ydcf"}));
    }

    void documentErrors_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("box without name on line 7")
            << QByteArray("<?xml version=\"1.0\"?>\n"
                          "<yemra application=\"YemraDisplay\" version=\"1.0\">\n"
                          "    <box name=\"First\" left=\"0\" top=\"0\" width=\"1\" height=\"1\">\n"
                          "        <state name=\"s\"/>\n"
                          "    </box>\n"
                          "\n"
                          "    <box left=\"0\" top=\"0\" width=\"1\" height=\"1\"/>\n"
                          "</yemra>\n")
            << "7: Error at line #7: missing <box> required attribute \"name\"";
        // Errors from the XML reader itself carry only the line number, without the "Error at line
        // #" part.
        QTest::newRow("mismatched tag") << QByteArray(
            "<yemra application=\"YemraDisplay\" version=\"1.0\">\n<foo>\n</state>\n</yemra>\n")
                                        << "3: Opening and ending tag mismatch.";
        QTest::newRow("unfinished document")
            << QByteArray("<yemra application=\"YemraDisplay\" version=\"1.0\">\n") << "2: Premature end of document.";
        // With no <yemra> element anywhere, the error has no line number.
        QTest::newRow("another root") << QByteArray("<layout>\n<other/>\n</layout>\n")
                                      << "Error in configuration file: missing required tag <yemra>";
        // "Yemra" in other case is still taken as the root; version 3 is refused and named as
        // <yemra>.
        QTest::newRow("failing root") << QByteArray("<Yemra application=\"YemraDisplay\" version=\"3\"/>")
                                      << "1: Error at line #1: cannot read <yemra> version 3";
    }
    void documentErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        const QString path = m_dir.filePath("broken.ydcf");
        QVERIFY(writeAll(path, content));
        YConfigHandler handler;
        QVERIFY(!handler.load(path));
        QCOMPARE(handler.errorString(), error);
    }

    // A layout beyond what the display can hold is refused as it is read,
    // with the usual reading error; one at the bounds is read.
    void layoutSizeIsBounded_data()
    {
        QTest::addColumn<int>("boxes");
        QTest::addColumn<int>("statesPerBox");
        QTest::addColumn<bool>("read");
        // Each row stays at or goes just past one bound. Per the error text below, 20000 controls
        // with one state each is allowed and one more is refused.
        QTest::newRow("the most controls") << YDisplayConfig::MaxControls << 1 << true;
        QTest::newRow("one control more") << YDisplayConfig::MaxControls + 1 << 1 << false;
        // With 50000 states in all, 5 boxes × 10000 states are read, while 2 boxes × 25001 states
        // = 50002 are refused.
        QTest::newRow("the most states") << 5 << YDisplayConfig::MaxStates / 5 << true;
        QTest::newRow("one state more") << 2 << YDisplayConfig::MaxStates / 2 + 1 << false;
    }
    void layoutSizeIsBounded()
    {
        QFETCH(int, boxes);
        QFETCH(int, statesPerBox);
        QFETCH(bool, read);
        QByteArray content("<yemra application=\"YemraDisplay\" version=\"1.0\">\n");
        QByteArray states;
        for (int s = 0; s < statesPerBox; ++s)
            states += "<state name=\"s" + QByteArray::number(s) + "\"/>";
        // Each box takes its own line, so box b is on line b + 2 and the last box is on line boxes
        // + 1.
        for (int b = 0; b < boxes; ++b)
            content += "<box name=\"b" + QByteArray::number(b) + "\" left=\"0\" top=\"0\" width=\"50\" height=\"20\">"
                       + states + "</box>\n";
        content += "</yemra>\n";
        const QString path = m_dir.filePath("large.ydcf");
        QVERIFY(writeAll(path, content));
        YConfigHandler handler;
        QCOMPARE(handler.load(path), read);
        if (read) {
            QCOMPARE(handler.config().widgetCount(), boxes);
            return;
        }
        const QString line = QString::number(boxes + 1);
        QCOMPARE(handler.errorString(), line + ": Error at line #" + line
                                            + ": the layout holds more than 20000 controls or 50000 states, more "
                                              "than the display can hold");
    }

    void rootFoundWhereverItIs()
    {
        const QString path = m_dir.filePath("nested.ydcf");
        // The root is nested inside another element and written in mixed case, yet it must still
        // be found.
        QVERIFY(writeAll(path, "<outer><YeMrA application=\"YemraDisplay\" version=\"1.0\">"
                               "<box name=\"In\" left=\"0\" top=\"0\" width=\"1\" height=\"1\"/></YeMrA></outer>"));
        YConfigHandler handler;
        QVERIFY2(handler.load(path), qPrintable(handler.errorString()));
        QCOMPARE(handler.config().widgetCount(), 1);
        QCOMPARE(handler.config().widget(0).name(), QString("In"));
    }

    // A layout of every element kind, written as the program writes it, loads
    // and saves back byte for byte.
    void everyKindRoundTrips()
    {
        const QByteArray original = readAll(QStringLiteral(LAYOUT_DATA_DIR "/every_kind.ydcf"));
        // An empty fixture would make the byte comparison meaningless, so it must have content.
        QVERIFY(!original.isEmpty());
        YConfigHandler loader;
        QVERIFY2(loader.load(QStringLiteral(LAYOUT_DATA_DIR "/every_kind.ydcf")), qPrintable(loader.errorString()));
        QCOMPARE(loader.config().widgetCount(), 5);

        const QString path = m_dir.filePath("copy.ydcf");
        YConfigHandler saver(loader.config());
        // A new path with no overwrite, so this also checks that a fresh file is created.
        QVERIFY2(saver.save(path, false), qPrintable(saver.errorString()));
        const QByteArray saved = readAll(path);
        // On a mismatch the message names the first differing line instead of dumping both files.
        QVERIFY2(saved == original, qPrintable(firstDifference(saved, original)));
    }

    // A hand-written layout is rewritten in the program's own forms once; after
    // that, loading and saving changes nothing.
    void handWrittenLayoutSettlesAfterOneSave()
    {
        YConfigHandler first;
        QVERIFY2(first.load(QStringLiteral(LAYOUT_DATA_DIR "/hand_written.ydcf")), qPrintable(first.errorString()));
        const QString once = m_dir.filePath("once.ydcf");
        // The first save turns hand-written forms into the program's own; the second save, from
        // that result, must change nothing.
        QVERIFY(YConfigHandler(first.config()).save(once, false));

        YConfigHandler second;
        QVERIFY2(second.load(once), qPrintable(second.errorString()));
        const QString twice = m_dir.filePath("twice.ydcf");
        QVERIFY(YConfigHandler(second.config()).save(twice, false));
        QVERIFY2(readAll(twice) == readAll(once), qPrintable(firstDifference(readAll(twice), readAll(once))));
        // The first rewrite must also match the stored expected form byte for byte.
        QCOMPARE(readAll(once), readAll(QStringLiteral(LAYOUT_DATA_DIR "/hand_written.saved.ydcf")));
    }

private:
    // Created once with the test object and shared by every slot; it is removed when the object is
    // destroyed.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TstConfigHandler)
#include "tst_confighandler.moc"
