/*
 * Tests YConfigHandler loading and saving whole layout files in a temporary directory. A missing
 * file loads as an empty layout, and a directory, or an existing file saved without overwrite, is
 * refused with a message. Reader and element errors are reported with their line. A save cut short
 * by the process file-size limit must fail, keep the previous file and leave no stray files. Round
 * trips through the sample data files show that the saved form is byte-stable and that a
 * hand-written layout settles after one save.
 */
#include "YConfigHandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty array, which the tests treat as a failed read.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The first line where two texts differ, for a readable failure.
QString firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (int i = 0; i < qMax(a.size(), e.size()); ++i) {
        // value(i) gives an empty line past the end, so a shorter text shows its missing lines as
        // empty.
        const QByteArray left = a.value(i);
        const QByteArray right = e.value(i);
        // The first mismatching line is reported, numbered from 1.
        if (left != right)
            return QStringLiteral("line %1:\n  actual:   %2\n  expected: %3")
                .arg(i + 1).arg(QString::fromUtf8(left), QString::fromUtf8(right));
    }
    return QString();
}

// Lowers the largest file this process may write, for one scope. Writes past
// the limit fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Saves the current limits first so that the destructor can restore them.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // SIGXFSZ is ignored before the limit is lowered, so a write crossing it fails instead of
        // ending the test process.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit changes; the hard limit stays, so the destructor may raise the soft
        // limit back.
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
    // Handler in force before the constructor, restored with the limit.
    void (*m_previousHandler)(int);
};

// XML declaration that leads every file written by the tests and the saved layout.
const char *const header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

class TstConfigHandler : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The directory is created once with the test object and shared by all test functions, so
        // each test uses its own file names.
        QVERIFY(m_dir.isValid());
    }

    void missingFileIsAnEmptyLayout()
    {
        // The handler starts from a layout with a widget and a font size; all of it is gone after
        // loading a missing file, so a load replaces the configuration instead of merging into it.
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

    void pathsThatAreNotFiles()
    {
        const QString directory = m_dir.filePath("folder.ydcf");
        QVERIFY(QDir().mkpath(directory));
        YConfigHandler handler;
        QVERIFY(!handler.load(directory));
        QCOMPARE(handler.errorString(), directory + " is not a file!");
        // With overwrite allowed a directory is still "not a file", but without it the existence
        // check comes first and gives the other message.
        QVERIFY(!handler.save(directory, true));
        QCOMPARE(handler.errorString(), directory + " is not a file!");
        QVERIFY(!handler.save(directory, false));
        QCOMPARE(handler.errorString(), directory + " exists and won't be overwritten!");
    }

    void overwriteOnlyWhenAsked()
    {
        const QString path = m_dir.filePath("layout.ydcf");
        // 4000 spaces make the old file far longer than the new one, so the exact comparison after
        // saving shows that the file was truncated and not just overwritten at its start.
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
        // Even an empty layout writes a root background, and the box gets its own background and
        // an empty default attribute.
        QCOMPARE(readAll(path),
                 QByteArray(header) + "<yemra application=\"YemraDisplay\" version=\"1.0\">\n"
                 "    <background color=\"#ffffff\" alpha=\"0x0\"/>\n"
                 "    <box name=\"Only\" left=\"1\" top=\"2\" width=\"3\" height=\"4\" default=\"\">\n"
                 "        <background color=\"#ffffff\" alpha=\"0x0\"/>\n"
                 "    </box>\n"
                 "</yemra>\n");
        // Exactly one file remains, so a successful save leaves no temporary or backup copy beside
        // the layout.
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
        // 400 widgets, each with a state, give output that cannot fit under the 20000-byte limit
        // set below.
        for (int i = 0; i < 400; ++i)
            layout.addWidget(QRect(i, i, 10, 10)).addState(QString());
        YConfigHandler handler(layout);
        bool saved = true;
        {
            // The limit lasts only for this block, so readAll and later tests run with the
            // original limit.
            FileSizeLimit limit(20000);
            saved = handler.save(path, true);
        }
        QVERIFY(!saved);
        QVERIFY(!handler.errorString().isEmpty());
        QCOMPARE(readAll(path), previous);
        // Only kept.ydcf matches, so the failed write leaves no partial file named after it.
        QCOMPARE(QDir(m_dir.path()).entryList({ "kept*" }, QDir::Files | QDir::Hidden), QStringList({ "kept.ydcf" }));
    }

    void documentErrors_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        // Element errors carry the line twice: once as the handler's prefix and once in the
        // element's own message.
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
        // Reader errors take the form line, colon, then the reader's text.
        QTest::newRow("mismatched tag")
            << QByteArray("<yemra application=\"YemraDisplay\" version=\"1.0\">\n<foo>\n</state>\n</yemra>\n")
            << "3: Opening and ending tag mismatch.";
        QTest::newRow("unfinished document")
            << QByteArray("<yemra application=\"YemraDisplay\" version=\"1.0\">\n") << "2: Premature end of document.";
        // A document with no yemra element anywhere gives a message without a line prefix.
        QTest::newRow("another root") << QByteArray("<layout>\n<other/>\n</layout>\n")
                                      << "Error in configuration file: missing required tag <yemra>";
        // The root tag matches in any case, so the error comes from reading the element, here its
        // version 3.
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

    void rootFoundWhereverItIs()
    {
        const QString path = m_dir.filePath("nested.ydcf");
        // The root sits inside another element and is spelled in mixed case, yet it is still found
        // and read.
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
        // LAYOUT_DATA_DIR supplies the sample directory as a string literal; an empty read means
        // the sample was not found.
        const QByteArray original = readAll(QStringLiteral(LAYOUT_DATA_DIR "/every_kind.ydcf"));
        QVERIFY(!original.isEmpty());
        YConfigHandler loader;
        QVERIFY2(loader.load(QStringLiteral(LAYOUT_DATA_DIR "/every_kind.ydcf")), qPrintable(loader.errorString()));
        QCOMPARE(loader.config().widgetCount(), 5);

        const QString path = m_dir.filePath("copy.ydcf");
        YConfigHandler saver(loader.config());
        // Overwrite is off, which works because no other test creates copy.ydcf in the shared
        // directory.
        QVERIFY2(saver.save(path, false), qPrintable(saver.errorString()));
        const QByteArray saved = readAll(path);
        QVERIFY2(saved == original, qPrintable(firstDifference(saved, original)));
    }

    // A hand-written layout is rewritten in the program's own forms once; after
    // that, loading and saving changes nothing.
    void handWrittenLayoutSettlesAfterOneSave()
    {
        YConfigHandler first;
        QVERIFY2(first.load(QStringLiteral(LAYOUT_DATA_DIR "/hand_written.ydcf")), qPrintable(first.errorString()));
        const QString once = m_dir.filePath("once.ydcf");
        // The first save turns the hand-written forms into the program's own; the second save of
        // the reread layout must then match it byte for byte.
        QVERIFY(YConfigHandler(first.config()).save(once, false));

        YConfigHandler second;
        QVERIFY2(second.load(once), qPrintable(second.errorString()));
        const QString twice = m_dir.filePath("twice.ydcf");
        QVERIFY(YConfigHandler(second.config()).save(twice, false));
        QVERIFY2(readAll(twice) == readAll(once), qPrintable(firstDifference(readAll(twice), readAll(once))));
        // The settled form must also equal the stored expected file.
        QCOMPARE(readAll(once), readAll(QStringLiteral(LAYOUT_DATA_DIR "/hand_written.saved.ydcf")));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TstConfigHandler)
#include "tst_confighandler.moc"
