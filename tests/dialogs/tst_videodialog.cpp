/*
 * Qt Test cases for the video selection dialog. They cover its texts, how a YVideoConfig is mapped
 * onto the radio buttons, crop checkbox, loop spin box and path field, and how edits come back
 * through config(). The static videoFilters builds file-dialog filters from MIME type strings and
 * is checked row by row. Browsing goes through YScriptedPrompter: its onExec callback takes the
 * place of running the file dialog, and it records each prompt. This lets the tests pick files,
 * emit a filter choice and inspect the error box without user input.
 */
#include "DialogWidgets.h"
#include "YScriptedPrompter.h"
#include "YVideoSelectDialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a config with one fixed path, so tests can compare both the path field and config().url()
// against a single known string.
YVideoConfig video(int type, int aspect = YVideoConfig::Auto, bool crop = false, int loop = 2)
{
    YVideoConfig value(type, aspect, crop, loop);
    value.setUrl(QStringLiteral("/videos/clip.avi"));
    return value;
}

// Expected label for MPEG; video/mpeg and video/x-mpeg collapse into this one filter.
const QString mpegFilter = QStringLiteral("MPEG Video (*.mpg *.mpe *.m1v *.m2v *.mpeg *.mp1v *.mp2v *.mpg2 *.mpv2)");

} // namespace

class TstVideoDialog : public QObject
{
    Q_OBJECT

private slots:
    void formTexts()
    {
        YVideoSelectDialog dialog(YVideoConfig(), nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Configure Video"));
        QCOMPARE(child<QRadioButton>(&dialog, "radioButtonReference")->toolTip(),
                 QStringLiteral("The fiel is a reference file, holding the path to the video file"));
        QCOMPARE(child<QRadioButton>(&dialog, "radioButton43")->text(), QStringLiteral("&4/3"));
        auto *loop = child<QSpinBox>(&dialog, "spinBoxLoop");
        // The loop range is 0 to 999999, and at 0 the box shows Infinite.
        QCOMPARE(qMakePair(loop->minimum(), loop->maximum()), qMakePair(0, 999999));
        QCOMPARE(loop->text(), QStringLiteral("Infinite"));
        // Only the start of the tooltip is checked.
        QVERIFY(child<QLineEdit>(&dialog, "lineEditDirectory")
                    ->toolTip()
                    .contains(QLatin1String("Path to the video or reference file.<br />")));
    }

    void theFormShowsTheValue_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("aspect");
        QTest::addColumn<QString>("typeButton");
        QTest::addColumn<QString>("aspectButton");
        QTest::addColumn<int>("returnedType");
        // Type 0 is shown as static and returned as 1.
        QTest::newRow("none becomes static") << 0 << 0 << "radioButtonStatic"
                                             << "radioButtonAuto" << 1;
        QTest::newRow("reference") << 2 << 1 << "radioButtonReference"
                                   << "radioButtonControl" << 2;
        QTest::newRow("static, 4/3") << 1 << 2 << "radioButtonStatic"
                                     << "radioButton43" << 1;
        QTest::newRow("16/9") << 1 << 3 << "radioButtonStatic"
                              << "radioButton169" << 1;
        // An aspect of 7 has no button, so Auto is checked, yet config() still returns 7.
        QTest::newRow("unknown aspect kept") << 1 << 7 << "radioButtonStatic"
                                             << "radioButtonAuto" << 1;
        // Type 5 falls back to static, and an aspect of -1 shows Auto.
        QTest::newRow("unknown type") << 5 << -1 << "radioButtonStatic"
                                      << "radioButtonAuto" << 1;
    }
    void theFormShowsTheValue()
    {
        QFETCH(int, type);
        QFETCH(int, aspect);
        QFETCH(QString, typeButton);
        QFETCH(QString, aspectButton);
        // Every row uses crop on and a loop of 0, so the checkbox and loop checks are the same for
        // all rows.
        YVideoSelectDialog dialog(video(type, aspect, true, 0), nullptr);
        QVERIFY(dialog.findChild<QRadioButton *>(typeButton)->isChecked());
        QVERIFY(dialog.findChild<QRadioButton *>(aspectButton)->isChecked());
        QVERIFY(child<QCheckBox>(&dialog, "checkBoxCrop")->isChecked());
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditDirectory")->text(), QStringLiteral("/videos/clip.avi"));
        QTEST(dialog.config().type(), "returnedType");
        QCOMPARE(dialog.config().aspect(), aspect);
        QCOMPARE(dialog.config().loop(), 0);
        QCOMPARE(dialog.config().url(), QStringLiteral("/videos/clip.avi"));
    }

    void editsReachTheCopy()
    {
        // Starting from aspect 7 makes each click a visible change in config().
        YVideoSelectDialog dialog(video(1, 7), nullptr);
        child<QRadioButton>(&dialog, "radioButton169")->click();
        QCOMPARE(dialog.config().aspect(), int(YVideoConfig::Ratio16x9));
        child<QRadioButton>(&dialog, "radioButtonControl")->click();
        QCOMPARE(dialog.config().aspect(), int(YVideoConfig::Widget));
        child<QRadioButton>(&dialog, "radioButtonReference")->click();
        QCOMPARE(dialog.config().type(), int(YVideoConfig::Reference));
        child<QCheckBox>(&dialog, "checkBoxCrop")->click();
        QVERIFY(dialog.config().crop());
        // 1200000 is above the maximum and is clamped to 999999.
        child<QSpinBox>(&dialog, "spinBoxLoop")->setValue(1200000);
        QCOMPARE(dialog.config().loop(), 999999);
        // The typed x is appended to the existing path, which gives clip.avix.
        QTest::keyClicks(child<QLineEdit>(&dialog, "lineEditDirectory"), QStringLiteral("x"));
        QCOMPARE(dialog.config().url(), QStringLiteral("/videos/clip.avix"));
    }

    void filtersFromTheBackendsTypes_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("filters");
        const QString reference = QStringLiteral("Reference file (*)");
        // Even with no types the reference filter is listed, and it comes last in every row.
        QTest::newRow("nothing") << QStringList{} << QStringList{reference};
        // Two MPEG types give one labelled filter; the combined first entry lists each pattern
        // once, in sorted order.
        QTest::newRow("one label for mpeg")
            << QStringList{"video/mpeg", "video/x-mpeg"}
            << QStringList{"All supported video formats (*.m1v *.m2v *.mp1v *.mp2v *.mpe *.mpeg *.mpg *.mpg2 *.mpv2)",
                           mpegFilter, reference};
        // Audio types are dropped, type matching ignores case (IMAGE/PNG), and image/jpeg adds
        // nothing.
        QTest::newRow("audio skipped, known picture kept")
            << QStringList{"audio/mpeg", "audio/x-wav", "IMAGE/PNG", "image/jpeg"}
            << QStringList{"All supported video formats (*.mng *.png)", "Animated PNG (*.png *.mng)", reference};
        // An unknown type is labelled from its subtype with x- removed and the first letter
        // capitalised, and its pattern is the lower-case subtype.
        QTest::newRow("unknown x- types") << QStringList{"video/x-flv", "video/X-Matroska"}
                                          << QStringList{"All supported video formats (*.flv *.matroska)",
                                                         "Flv (*.flv)", "Matroska (*.matroska)", reference};
        // The specific filters follow input order (webm before ogg), while the combined entry is
        // sorted.
        QTest::newRow("unknown type without x-")
            << QStringList{"video/webm", "Video/OGG"}
            << QStringList{"All supported video formats (*.ogg *.webm)", "Webm (*.webm)", "Ogg (*.ogg)", reference};
        // Each label appears once, at the position of its first type, even when two types map to
        // it.
        QTest::newRow("backend order, shared patterns once")
            << QStringList{"video/x-msvideo", "video/mp4", "video/avi", "video/x-m4v"}
            << QStringList{"All supported video formats (*.avi *.m4e *.m4v *.mp4 *.vfw)",
                           "Video for Windows (*.avi *.vfw)", "MPEG 4 Video (*.m4v *.mp4 *.m4e)", reference};
    }
    void filtersFromTheBackendsTypes()
    {
        QFETCH(QStringList, types);
        QTEST(YVideoSelectDialog::videoFilters(types), "filters");
    }

    void choosingTheReferenceFilterChecksReferenceEvenWhenCancelled()
    {
        YScriptedPrompter prompter;
        QStringList filters;
        QString caption;
        // Takes the place of the file dialog: it records the filters and title, selects the last
        // filter (the reference one), then cancels.
        prompter.onExec = [&](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            filters = files->nameFilters();
            caption = files->windowTitle();
            emit files->filterSelected(filters.last());
            return int(QDialog::Rejected);
        };
        YVideoSelectDialog dialog(video(1), nullptr);
        QTest::mousePress(child<QPushButton>(&dialog, "pushButtonBrowse"), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Select video file"));
        QCOMPARE(filters.last(), YVideoSelectDialog::referenceFilter());
        // Choosing the reference filter checks Reference even though the dialog was cancelled, and
        // the url is left unchanged.
        QVERIFY(child<QRadioButton>(&dialog, "radioButtonReference")->isChecked());
        QCOMPARE(dialog.config().type(), int(YVideoConfig::Reference));
        QCOMPARE(dialog.config().url(), QStringLiteral("/videos/clip.avi"));
        // Exactly one prompt, so no error box follows a cancelled browse.
        QVERIFY(prompter.calls.size() == 1);
    }

    void aChosenFileIsChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("readable file") << "movie.mp4"
                                       << "";
        QTest::newRow("missing") << "gone.mp4"
                                 << "%1 does not exist!";
        QTest::newRow("directory") << "folder"
                                   << "%1 is not a file!";
    }
    void aChosenFileIsChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        QTemporaryDir dir;
        // A folder and an empty file are created, so the rows cover a real file, a missing path
        // and a directory.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QFile file(dir.filePath(QStringLiteral("movie.mp4")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString path = dir.filePath(name);

        YScriptedPrompter prompter;
        QString directory;
        // Records the directory the file dialog opened in, then selects the row's path and
        // accepts.
        prompter.onExec = [&](QDialog *dialog) {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            directory = files->directory().path();
            files->selectFile(path);
            return int(QDialog::Accepted);
        };
        YVideoConfig value = video(1);
        // The old url sits in the temporary directory, and the file dialog is expected to open
        // there.
        value.setUrl(dir.filePath(QStringLiteral("old.mp4")));
        YVideoSelectDialog dialog(value, nullptr);
        QTest::mousePress(child<QPushButton>(&dialog, "pushButtonBrowse"), Qt::LeftButton);
        QCOMPARE(directory, dir.path());
        if (error.isEmpty()) {
            QCOMPARE(dialog.config().url(), path);
            QCOMPARE(prompter.calls.size(), 1);
            return;
        }
        // On error the old url is kept, and a second prompt, a critical box with only Close,
        // reports the problem.
        QCOMPARE(dialog.config().url(), value.url());
        QCOMPARE(prompter.calls.size(), 2);
        const YScriptedPrompter::Call &box = prompter.calls.last();
        QCOMPARE(box.kind, QStringLiteral("critical"));
        QCOMPARE(box.title, QStringLiteral("Error reading file"));
        // %1 is replaced with the full selected path.
        QCOMPARE(box.text, error.arg(path));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Close));
    }
};

QTEST_MAIN(TstVideoDialog)
#include "tst_videodialog.moc"
