/*
 * Checks the program's pictures in two ways. The first test walks the source tree, collects every
 * resource path that follows a quote or a '>' in a form, source or header file, and loads each one
 * as an image from the registered resources. The second test builds each settings dialog from a
 * factory in a data table and checks that every button has a text or an icon that renders.
 * initTestCase has to register both resource files first, because ":/" paths only resolve to
 * resources that are already registered.
 */
#include "YBackgroundSelectDialog.h"
#include "YBlinkSelectDialog.h"
#include "YClockSelectDialog.h"
#include "YDataSelectDialog.h"
#include "YFontSelectDialog.h"
#include "YSetupDialog.h"
#include "YStateConfig.h"
#include "YTextSelectDialog.h"
#include "YTriggerSelectDialog.h"
#include "YVUSelectDialog.h"
#include "YVideoSelectDialog.h"
#include "YWidgetConfig.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTabBar>

#include <functional>
#include <memory>

using MakeDialog = std::function<QDialog *()>;
// Lets QTest keep the factory in a data column and lets QFETCH read it back out.
Q_DECLARE_METATYPE(MakeDialog)

// The program's pictures: every resource path that a form or the code names
// is in the resources, and every button of the dialogs shows a picture or a text.
class TstResources : public QObject
{
    Q_OBJECT

    // The resource paths named in the forms and code of the program, with
    // the file that names each first.
    static QMap<QString, QString> namedPaths()
    {
        // Keyed by path, so each path is checked once and a failure lists the missing paths
        // sorted. The value is the file that named the path first.
        QMap<QString, QString> paths;
        const QDir root(QStringLiteral(YD_SOURCE_DIR));
        // The lookbehind only accepts ":/" right after a quote, as in a C++ string, or after '>',
        // as in a form's XML text. The match runs up to the next quote, '<' or whitespace. For
        // example, "<normaloff>:/icons/a.png</normaloff>" yields ":/icons/a.png".
        const QRegularExpression named(QStringLiteral("(?<=[\">]):/[^\"<\\s]+"));
        QStringList folders{root.path()};
        // Breadth-first walk: folders is a queue, takeFirst takes the oldest entry, and subfolders
        // are appended behind it.
        while (!folders.isEmpty()) {
            const QDir folder(folders.takeFirst());
            // Sorting by name makes the "first naming file" the same on every run for files in one
            // folder.
            const QFileInfoList entries =
                folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
            for (const QFileInfo &entry : entries) {
                if (entry.isDir()) {
                    // Build folders and the tests name no pictures of the program.
                    const bool skipped = entry.fileName().startsWith(QLatin1Char('.'))
                                         || entry.fileName() == QLatin1String("tests")
                                         || QFileInfo::exists(entry.filePath() + QStringLiteral("/CMakeCache.txt"));
                    if (!skipped)
                        folders << entry.filePath();
                    continue;
                }
                const QString suffix = entry.suffix();
                // Only forms and C++ sources and headers are searched; all other files are passed
                // over.
                if (suffix != QLatin1String("ui") && suffix != QLatin1String("cpp") && suffix != QLatin1String("h"))
                    continue;
                QFile file(entry.filePath());
                // A file that cannot be opened is skipped, not reported.
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QString text = QString::fromUtf8(file.readAll());
                auto matches = named.globalMatch(text);
                while (matches.hasNext()) {
                    // captured() with no group is the whole match, the path itself.
                    const QString path = matches.next().captured();
                    // A folder named in a comment is no picture.
                    if (!path.endsWith(QLatin1Char('/')) && !paths.contains(path))
                        paths.insert(path, root.relativeFilePath(entry.filePath()));
                }
            }
        }
        return paths;
    }

private slots:
    // Registers the two named resource collections so that QImage and QIcon can find their ":/"
    // paths.
    void initTestCase()
    {
        Q_INIT_RESOURCE(appicons);
        Q_INIT_RESOURCE(yemradialogs);
    }

    void everyNamedPictureExists()
    {
        const QMap<QString, QString> paths = namedPaths();
        // The forms and the main window name at least these.
        QVERIFY2(paths.size() >= 21, qPrintable(QString::number(paths.size())));
        QStringList missing;
        for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
            // A null QImage covers both a path that is not in the resources and a file that is
            // there but cannot be decoded; either case is reported.
            if (QImage(it.key()).isNull())
                missing << it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')');
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // Each row holds a factory, not a dialog, so the test body builds a fresh dialog and owns it.
    void everyButtonShowsAPictureOrAText_data()
    {
        using Make = MakeDialog;
        QTest::addColumn<Make>("make");
        QTest::newRow("blinker") << Make([] {
            return new YBlinkSelectDialog(YBlinkerConfig(), {QStringLiteral("A"), QStringLiteral("B")}, nullptr);
        });
        QTest::newRow("trigger") << Make([] { return new YTriggerSelectDialog(YTriggerConfig(), nullptr); });
        QTest::newRow("background") << Make(
            [] { return new YBackgroundSelectDialog(YBackgroundConfig(), nullptr, true, true, true); });
        QTest::newRow("video") << Make([] { return new YVideoSelectDialog(YVideoConfig(), nullptr); });
        QTest::newRow("text") << Make([] { return new YTextSelectDialog(YTextConfig(), false, nullptr); });
        QTest::newRow("data") << Make([] { return new YDataSelectDialog(YDataConfig(), nullptr); });
        QTest::newRow("font") << Make([] { return new YFontSelectDialog(YFontConfig(), nullptr, false, nullptr); });
        QTest::newRow("vu meter") << Make([] { return new YVUSelectDialog(YVUMeterConfig(), nullptr); });
        QTest::newRow("clock") << Make([] {
            // The clock dialog is given a state whose clock is analog.
            YStateConfig state(QStringLiteral("S"));
            state.setClock(YClockConfig(YClockConfig::Analog));
            return new YClockSelectDialog(YWidgetConfig(QStringLiteral("C")), state, nullptr);
        });
        QTest::newRow("setup") << Make([] {
            // Every argument is a literal, which is enough for the constructor to build the
            // dialog.
            return new YSetupDialog(QString(), 5, false, false, 23420, false, {}, {}, true, 0, 0, 1.0, nullptr);
        });
    }

    void everyButtonShowsAPictureOrAText()
    {
        QFETCH(MakeDialog, make);
        // The unique_ptr deletes the dialog at the end, also when QVERIFY2 returns early.
        std::unique_ptr<QDialog> dialog(make());
        QStringList blank;
        // findChildren searches recursively, so buttons nested in layouts and button boxes are
        // included as well.
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            // A tab bar's scroll buttons are the style's own.
            if (qobject_cast<QTabBar *>(button->parentWidget()))
                continue;
            // pixmap(16, 16) is null when the icon has no image it can render, for example when
            // its file path did not resolve.
            if (button->text().isEmpty() && button->icon().pixmap(16, 16).isNull())
                blank << button->objectName();
        }
        QVERIFY2(blank.isEmpty(), qPrintable(blank.join(QStringLiteral(", "))));
    }
};

// QTEST_MAIN creates a QApplication, which the dialogs need as widgets.
QTEST_MAIN(TstResources)
#include "tst_resources.moc"
