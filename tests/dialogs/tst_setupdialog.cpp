/*
 * Drives YSetupDialog through its widgets and accessors under QTest, each slot building a fresh
 * dialog from a Values set through open(). Values go in through the constructor, the test edits
 * named child widgets found with child<T>(), and the dialog's accessors or GLog are read back to
 * check what the dialog computed: clamping, trimming, mode mapping and list alignment. Warnings
 * and file choosers go through YScriptedPrompter, whose onExec callback answers each shown dialog
 * and whose calls list records what was raised, so no slot waits on a user. The logging slots
 * change GLog's process-wide path and level.
 */
#include "DialogWidgets.h"
#include "GLog.h"
#include "YScreenFit.h"
#include "YScriptedPrompter.h"
#include "YSetupDialog.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Constructor inputs for one dialog. The defaults are the baseline that
// valuesComeBackThroughTheAccessors reads back, and each data-driven slot overrides only the
// fields it varies; addresses and ports start empty.
struct Values
{
    QString configFile = QStringLiteral("/srv/layouts/hall.ydcf");
    int stickSize = 7;
    bool stickyMenus = true;
    bool listen = true;
    int listenPort = 4000;
    bool connectRemote = true;
    QStringList addresses;
    QList<int> ports;
    bool stayOnTop = true;
    // Index 0 is the first screen, which screens() expects an index with no screen to fall back
    // to.
    int display = 0;
    int autoStart = 3;
    double scrolling = 2.5;
};

// Passes the fields by position, so their order here has to follow YSetupDialog's constructor
// parameters; swapping two same-typed arguments, such as two bools or two ints, would still
// compile. The caller owns the returned dialog, which is destroyed at the end of each slot.
std::unique_ptr<YSetupDialog> open(const Values &v)
{
    return std::make_unique<YSetupDialog>(v.configFile, v.stickSize, v.stickyMenus, v.listen, v.listenPort,
                                          v.connectRemote, v.addresses, v.ports, v.stayOnTop, v.display, v.autoStart,
                                          v.scrolling);
}

} // namespace

class TstSetupDialog : public QObject
{
    Q_OBJECT

private slots:
    // Checks that each constructor value comes back through its accessor, then that edits made in
    // the widgets, not through setters, reach the accessors with the dialog's trimming and
    // clamping applied.
    void valuesComeBackThroughTheAccessors()
    {
        Values v;
        v.addresses = QStringList{QStringLiteral("display-1"), QStringLiteral("10.0.0.2")};
        v.ports = QList<int>{1111, 2222};
        auto dialog = open(v);
        // No password is passed in, so the accessor starts empty and the field hides what is
        // typed.
        QCOMPARE(dialog->password(), QString());
        QCOMPARE(child<QLineEdit>(dialog.get(), "lineEditPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog->configFile(), v.configFile);
        QCOMPARE(dialog->stickSize(), 7);
        QVERIFY(dialog->stickyMenus());
        QVERIFY(dialog->listen());
        QCOMPARE(dialog->listenPort(), 4000);
        QVERIFY(dialog->connectRemote());
        QCOMPARE(dialog->remoteAddresses(), v.addresses);
        QCOMPARE(dialog->remotePorts(), v.ports);
        QVERIFY(dialog->stayOnTop());
        QCOMPARE(dialog->autoStart(), 3);
        QCOMPARE(dialog->scrolling(), 2.5);
        // Only two ports were given, so the third connect row keeps the default port 23420.
        QCOMPARE(child<QSpinBox>(dialog.get(), "spinBoxConnectPort3")->value(), 23420);
        auto *listenAddress = child<QLineEdit>(dialog.get(), "lineEditListenAddress");
        QCOMPARE(dialog->listenAddress(), QString());
        dialog->setListenAddress(QStringLiteral("192.168.10.5"));
        QCOMPARE(listenAddress->text(), QStringLiteral("192.168.10.5"));
        listenAddress->setText(QStringLiteral(" 127.0.0.1 "));
        QCOMPARE(dialog->listenAddress(), QStringLiteral("127.0.0.1"));

        child<QLineEdit>(dialog.get(), "lineEditPassword")->setText(QStringLiteral("s3cret"));
        child<QLineEdit>(dialog.get(), "lineEditPasswordConfirm")->setText(QStringLiteral("s3cret"));
        // Zero is the spin box's special value: it displays "disabled" while stickSize() still
        // reports 0.
        child<QSpinBox>(dialog.get(), "spinBoxSticky")->setValue(0);
        QCOMPARE(child<QSpinBox>(dialog.get(), "spinBoxSticky")->text(), QStringLiteral("disabled"));
        // Both password fields match, so the accessor returns the typed text without any accept
        // step.
        QCOMPARE(dialog->password(), QStringLiteral("s3cret"));
        QCOMPARE(dialog->stickSize(), 0);

        // The scrolling value is held to a range: setting 0.01 reads back 0.1 and setting 50 reads
        // back 10.0.
        auto *scrolling = child<QDoubleSpinBox>(dialog.get(), "doubleSpinBoxScrolling");
        scrolling->setValue(0.01);
        QCOMPARE(dialog->scrolling(), 0.1);
        scrolling->setValue(50);
        QCOMPARE(dialog->scrolling(), 10.0);
    }

    // The new password is typed twice: OK is refused, with a message and the
    // Application page shown, while the two differ.
    void passwordPair_data()
    {
        // first and second go into the two password fields; accepted is whether accept() closes
        // the dialog. Only identical strings are accepted, two empty ones included, and the
        // comparison is case-sensitive, as the last row shows.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("both empty keeps the password") << ""
                                                       << "" << true;
        QTest::newRow("the same twice") << "s3cret"
                                        << "s3cret" << true;
        QTest::newRow("one typo") << "s3cret"
                                  << "s3cert" << false;
        QTest::newRow("second missing") << "s3cret"
                                        << "" << false;
        QTest::newRow("only the second") << ""
                                         << "s3cret" << false;
        QTest::newRow("case differs") << "Secret"
                                      << "secret" << false;
    }

    // Calls accept() directly rather than clicking OK. On refusal it checks the prompt and the
    // page, then makes the fields equal and accepts again, so a refused dialog must stay usable.
    void passwordPair()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, accepted);
        // The prompter records the warning that accept() raises; its calls list is read below.
        YScriptedPrompter prompter;
        auto dialog = open(Values());
        auto *tabs = child<QTabWidget>(dialog.get(), "tabWidget");
        // Moves to the last tab, so the refused case can check which page accept() leaves current.
        tabs->setCurrentIndex(tabs->count() - 1);
        QCOMPARE(child<QLineEdit>(dialog.get(), "lineEditPasswordConfirm")->echoMode(), QLineEdit::Password);
        child<QLineEdit>(dialog.get(), "lineEditPassword")->setText(first);
        child<QLineEdit>(dialog.get(), "lineEditPasswordConfirm")->setText(second);
        dialog->accept();
        QCOMPARE(dialog->result() == QDialog::Accepted, accepted);
        // A refusal raises exactly one prompt; an accepted pair raises none.
        QCOMPARE(prompter.calls.size(), accepted ? 0 : 1);
        if (accepted) {
            QCOMPARE(dialog->password(), first);
            return;
        }
        // The prompt is a warning parented to the setup dialog itself.
        QCOMPARE(prompter.calls.at(0).kind, QStringLiteral("warning"));
        QCOMPARE(prompter.calls.at(0).parent, dialog.get());
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("tabApp"));
        // Made equal, OK goes through.
        child<QLineEdit>(dialog.get(), "lineEditPasswordConfirm")->setText(first);
        dialog->accept();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->password(), first);
    }

    void serverRowsGiveAlignedLists_data()
    {
        // addresses and ports go to the constructor; typedAddresses, always three entries with one
        // per row, and typedPorts are then entered row by row; the expected lists are what the
        // accessors must return.
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QList<int>>("ports");
        QTest::addColumn<QStringList>("typedAddresses");
        QTest::addColumn<QList<int>>("typedPorts");
        QTest::addColumn<QStringList>("expectedAddresses");
        QTest::addColumn<QList<int>>("expectedPorts");

        // Three empty strings: no row is typed over, so only the constructor values count.
        const QStringList none{QString(), QString(), QString()};
        QTest::newRow("only row 2 has an address")
            << QStringList() << QList<int>() << QStringList{QString(), QStringLiteral("b"), QString()}
            << QList<int>{1, 2, 3} << QStringList{QStringLiteral("b")} << QList<int>{2};
        QTest::newRow("rows 1 and 3") << QStringList() << QList<int>()
                                      << QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")}
                                      << QList<int>{10, 20, 30} << QStringList{QStringLiteral("a"), QStringLiteral("c")}
                                      << QList<int>{10, 30};
        // Worked case: addresses a and b with ports {5} fill rows 1 and 2; row 2 has no port
        // passed, so it keeps 23420, giving {5, 23420}.
        QTest::newRow("short port list keeps the default")
            << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int>{5} << none << QList<int>()
            << QStringList{QStringLiteral("a"), QStringLiteral("b")} << QList<int>{5, 23420};
        // The empty first address leaves row 1 blank, so the accessors drop that row together with
        // its port 5, and b stays paired with 6.
        QTest::newRow("empty address passed in keeps its row at the defaults")
            << QStringList{QString(), QStringLiteral("b")} << QList<int>{5, 6} << none << QList<int>()
            << QStringList{QStringLiteral("b")} << QList<int>{6};
        QTest::newRow("nothing") << QStringList() << QList<int>() << none << QList<int>() << QStringList()
                                 << QList<int>();
    }
    // The accessors list only rows whose address is non-empty and report each such row's port at
    // the same index, so in every data row here the two lists have equal length.
    void serverRowsGiveAlignedLists()
    {
        QFETCH(QStringList, addresses);
        QFETCH(QList<int>, ports);
        QFETCH(QStringList, typedAddresses);
        QFETCH(QList<int>, typedPorts);
        QFETCH(QStringList, expectedAddresses);
        QFETCH(QList<int>, expectedPorts);
        Values v;
        v.addresses = addresses;
        v.ports = ports;
        auto dialog = open(v);
        // Rows are numbered 1 to 3 in the object names. An empty typed address leaves the field as
        // the constructor set it, and a port is typed only where typedPorts reaches the row.
        for (int row = 0; row < 3; ++row) {
            const QByteArray address = "lineEditAddress" + QByteArray::number(row + 1);
            const QByteArray port = "spinBoxConnectPort" + QByteArray::number(row + 1);
            if (!typedAddresses.at(row).isEmpty())
                child<QLineEdit>(dialog.get(), address.constData())->setText(typedAddresses.at(row));
            if (row < typedPorts.size())
                child<QSpinBox>(dialog.get(), port.constData())->setValue(typedPorts.at(row));
        }
        QCOMPARE(dialog->remoteAddresses(), expectedAddresses);
        QCOMPARE(dialog->remotePorts(), expectedPorts);
    }

    void autoStartModes_data()
    {
        // mode is what the constructor gets, shown the combo text, returned the accessor's value.
        // Mode 1 is shown as Always and comes back as 2, and an unknown 9 falls back to Never,
        // returned as 3.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("returned");
        QTest::newRow("never") << 3 << QStringLiteral("Never") << 3;
        QTest::newRow("always") << 2 << QStringLiteral("Always") << 2;
        QTest::newRow("always, older value") << 1 << QStringLiteral("Always") << 2;
        QTest::newRow("if running") << 0 << QStringLiteral("If running") << 0;
        QTest::newRow("unknown") << 9 << QStringLiteral("Never") << 3;
    }
    void autoStartModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, shown);
        QFETCH(int, returned);
        Values v;
        v.autoStart = mode;
        auto dialog = open(v);
        auto *combo = child<QComboBox>(dialog.get(), "comboBoxAutoStart");
        // Three entries for every mode given, known or not.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentText(), shown);
        QCOMPARE(dialog->autoStart(), returned);
    }

    void screens_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("returned");
        QTest::newRow("first") << 0 << 0;
        // An index with no matching screen, or a negative one, is reported as 0.
        QTest::newRow("missing screen") << 5 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void screens()
    {
        QFETCH(int, given);
        QFETCH(int, returned);
        Values v;
        v.display = given;
        auto dialog = open(v);
        // The log page has a combo of the same name.
        auto *combo = child<QComboBox>(child<QWidget>(dialog.get(), "tabApp"), "comboBoxDisplay");
        // One entry per screen, labelled by its index starting at "0".
        QCOMPARE(combo->count(), QGuiApplication::screens().size());
        QCOMPARE(combo->itemText(0), QStringLiteral("0"));
        QCOMPARE(dialog->display(), returned);
    }

    // The advanced log settings are taller than this screen: the dialog
    // stays on it, with its buttons, and the page scrolls.
    void advancedLogSettingsStayOnAShortScreen()
    {
        auto dialog = open(Values());
        YScreenFit::keep(dialog.get());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        const QRect area = dialog->screen()->availableGeometry();
        // Index 3 is the page holding pushButtonAdvanced and groupBoxFiltering.
        child<QTabWidget>(dialog.get(), "tabWidget")->setCurrentIndex(3);
        auto *advanced = child<QPushButton>(dialog.get(), "pushButtonAdvanced");
        QVERIFY(!advanced->isChecked());
        // The button starts unchecked; this click shows the extra settings and the click at the
        // end hides them again.
        advanced->click();
        QVERIFY(child<QWidget>(dialog.get(), "groupBoxFiltering")->isVisible());
        // Formats frame position, frame size and available area for the failure messages of the
        // geometry checks.
        const auto seen = [&] {
            const QRect frame = dialog->frameGeometry();
            return QStringLiteral("%1,%2 %3x%4 in %5x%6")
                .arg(frame.x())
                .arg(frame.y())
                .arg(frame.width())
                .arg(frame.height())
                .arg(area.width())
                .arg(area.height());
        };
        // Grown with its content as far as the screen lets it.
        QTRY_VERIFY2(dialog->frameGeometry().height() > area.height() - 20, qPrintable(seen()));
        // QTRY polls until the resize settles: the frame must come within 20 pixels of the
        // available height and lie entirely inside the area.
        QTRY_VERIFY2(area.contains(dialog->frameGeometry()), qPrintable(seen()));
        // Both dialog buttons must lie on the screen, checked in global coordinates.
        for (const char *name : {"okButton", "cancelButton"}) {
            auto *button = child<QPushButton>(dialog.get(), name);
            QVERIFY(area.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
        }
        auto *misc = child<QWidget>(dialog.get(), "comboBoxMisc");
        // Walks four parents up from comboBoxMisc to the page's QScrollArea. The count follows the
        // widget nesting of that page; a change to it makes the cast return null and the next
        // check fail.
        auto *page = qobject_cast<QScrollArea *>(misc->parentWidget()->parentWidget()->parentWidget()->parentWidget());
        QVERIFY(page);
        // A positive maximum means the page content is taller than its viewport, so the page
        // scrolls.
        QVERIFY(page->verticalScrollBar()->maximum() > 0);
        // After scrolling to it, comboBoxMisc must lie fully inside the viewport, so the scrolled
        // content is reachable.
        page->ensureWidgetVisible(misc);
        QVERIFY(page->viewport()->rect().contains(QRect(misc->mapTo(page->viewport(), QPoint(0, 0)), misc->size())));

        // Hidden again, the settings leave a dialog that fits without scrolling.
        advanced->click();
        // Polled until the scroll range drops to 0, meaning the page fits its viewport again.
        QTRY_COMPARE(page->verticalScrollBar()->maximum(), 0);
    }

    // Sets GLog's path and level first, then checks that the logging page shows them when the
    // dialog opens, and that a change on the page reaches GLog only through applyLogging().
    void loggingPageShowsAndAppliesTheRunningLog()
    {
        QTemporaryDir folder;
        QVERIFY(GLog::setPath(folder.path()));
        // With this level the level combo opens at index 3.
        GLog::setLevel(0xFFFFFFFF);
        auto dialog = open(Values());
        auto *path = child<QLineEdit>(dialog.get(), "lineEditPath");
        // The field shows native separators, so it is converted back before comparing with
        // GLog::path().
        QCOMPARE(QDir::fromNativeSeparators(path->text()), GLog::path());
        QVERIFY(GLog::path().startsWith(folder.path()));
        QCOMPARE(child<QComboBox>(dialog.get(), "comboBoxLevel")->currentIndex(), 3);

        // Cancelling writes nothing; applying writes the page.
        child<QComboBox>(dialog.get(), "comboBoxLevel")->setCurrentIndex(1);
        // Changing the combo alone leaves GLog's level as it was.
        QCOMPARE(GLog::level(), quint32(0xFFFFFFFF));
        // applyLogging() reports success and writes the page's level: combo index 1 becomes
        // 0x55555555.
        QVERIFY(dialog->applyLogging());
        QCOMPARE(GLog::level(), quint32(0x55555555));
        // GLog's level is process-wide, so it is cleared before the next slot runs.
        GLog::setLevel(0);
    }

    // Browsing opens a file dialog through the prompter; a rejected dialog leaves configFile() as
    // given, and an accepted one replaces it with the selected file.
    void browsingReplacesTheFileOnlyWhenChosen()
    {
        YScriptedPrompter prompter;
        QTemporaryDir folder;
        Values v;
        v.configFile = folder.filePath(QStringLiteral("hall.ydcf"));
        auto dialog = open(v);
        QString caption;
        QStringList filters;
        QString directory;
        // Records the file dialog's caption, filters and start folder, then cancels it.
        prompter.onExec = [&](QDialog *shown) {
            auto *files = qobject_cast<QFileDialog *>(shown);
            caption = files->windowTitle();
            filters = files->nameFilters();
            directory = files->directory().path();
            return int(QDialog::Rejected);
        };
        QTest::mousePress(child<QPushButton>(dialog.get(), "pushButtonBrowse"), Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Select configuration file"));
        QCOMPARE(filters, (QStringList{QStringLiteral("YemraDisplay configuration file (*.ydcf)"),
                                       QStringLiteral("Any file (*)")}));
        // The chooser starts in the folder of the current configuration file.
        QCOMPARE(directory, folder.path());
        QCOMPARE(dialog->configFile(), v.configFile);

        // Second pass: the scripted dialog selects new.ydcf and reports acceptance.
        const QString chosen = folder.filePath(QStringLiteral("new.ydcf"));
        prompter.onExec = [&](QDialog *shown) {
            qobject_cast<QFileDialog *>(shown)->selectFile(chosen);
            return int(QDialog::Accepted);
        };
        QTest::mousePress(child<QPushButton>(dialog.get(), "pushButtonBrowse"), Qt::LeftButton);
        QCOMPARE(dialog->configFile(), chosen);
    }

    // The log folder is chosen through the prompter, in the program's own
    // folder chooser, like every other file.
    void theLogFolderIsChosenThroughThePrompter()
    {
        YScriptedPrompter prompter;
        QTemporaryDir folder;
        // Creates logs, so the chooser has an existing folder to select.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("logs")));
        const QString logs = folder.filePath(QStringLiteral("logs"));
        auto dialog = open(Values());
        auto *path = child<QLineEdit>(dialog.get(), "lineEditPath");
        // The chooser's start folder is taken from this field, which holds native separators.
        path->setText(QDir::toNativeSeparators(folder.path()));
        // A chooser that bypassed the prompter would wait for the user: close it.
        QTimer closer;
        // Every 200 ms closes whatever modal widget is active, so a chooser not routed through the
        // prompter ends instead of hanging the test; prompter.calls then stays empty and the count
        // check below fails.
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(200);
        QString caption;
        QString start;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        // Starts true, so the check that DontUseNativeDialog was set cannot pass unless onExec
        // actually ran.
        bool native = true;
        prompter.onExec = [&](QDialog *shown) {
            auto *files = qobject_cast<QFileDialog *>(shown);
            caption = files->windowTitle();
            start = files->directory().path();
            mode = files->fileMode();
            native = !files->testOption(QFileDialog::DontUseNativeDialog);
            files->selectFile(logs);
            return int(QDialog::Accepted);
        };
        QTest::mouseClick(child<QPushButton>(dialog.get(), "pushButtonPath"), Qt::LeftButton);
        // Exactly one prompter call shows that the chooser went through it.
        QCOMPARE(prompter.calls.size(), 1);
        QCOMPARE(caption, QStringLiteral("Select log directory"));
        QCOMPARE(start, folder.path());
        // The chooser selects directories, with the non-native dialog option set.
        QCOMPARE(mode, QFileDialog::Directory);
        QVERIFY(!native);
        QCOMPARE(QDir::fromNativeSeparators(path->text()), logs);

        // Cancelling the second chooser leaves the field at the folder chosen before.
        prompter.onExec = [](QDialog *) { return int(QDialog::Rejected); };
        QTest::mouseClick(child<QPushButton>(dialog.get(), "pushButtonPath"), Qt::LeftButton);
        QCOMPARE(prompter.calls.size(), 2);
        QCOMPARE(QDir::fromNativeSeparators(path->text()), logs);
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need; the moc include is
// required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstSetupDialog)
#include "tst_setupdialog.moc"
