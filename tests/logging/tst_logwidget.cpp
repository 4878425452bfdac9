/*
 * Checks YLogWidget, the logger's settings panel, by reaching its child widgets through their
 * object names with child<>. The level mask holds two bits per category for 16 categories, and
 * each field shows as the index of one category combo. A global combo shows 0..3 when all fields
 * agree and 4 when they differ. The slots check this mapping both ways, which edits emit which
 * signals, and the advanced toggle. They also check that readFromLog and writeToLog copy every
 * setting between a CLog and the widget, with reading emitting no signal.
 */
#include "../dialogs/DialogWidgets.h"
#include "CLog.h"
#include "GLog.h"
#include "YLogWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The category combos in the order of CLog::Type.
const char *const categoryCombos[16] = {"comboBoxSystem",  "comboBoxDocument", "comboBoxInterface", "comboBoxDisplay",
                                        "comboBoxNetwork", "comboBoxIO",       "comboBoxDatabase",  "comboBoxMisc",
                                        "comboBoxUser1",   "comboBoxUser2",    "comboBoxUser3",     "comboBoxUser4",
                                        "comboBoxUser5",   "comboBoxUser6",    "comboBoxUser7",     "comboBoxDLLs"};

// type indexes the table directly, so it must be 0..15.
QComboBox *combo(YLogWidget &widget, int type)
{
    return child<QComboBox>(&widget, categoryCombos[type]);
}

// Lists the category combos' indices in type order, to compare with the mask's two-bit fields.
QList<int> comboLevels(YLogWidget &widget)
{
    QList<int> levels;
    for (int t = 0; t < 16; ++t)
        levels << combo(widget, t)->currentIndex();
    return levels;
}

// Fixed directory and formats leave the mask as the only varying input; the caller owns the
// widget.
YLogWidget *makeWidget(quint32 mask)
{
    return new YLogWidget(nullptr, QDir(QStringLiteral("/tmp")), QStringLiteral("yyyy"), mask, CLog::UTF8,
                          QStringLiteral("hh:mm"), true, false, false);
}

} // namespace

class TstLogWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registering the enums lets QSignalSpy store them and value<>() read them back from
        // levelChanged and encodingChanged.
        qRegisterMetaType<CLog::Type>();
        qRegisterMetaType<CLog::Level>();
        qRegisterMetaType<CLog::Format>();
    }

    void maskShowsInTheCombos_data()
    {
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<int>("global");

        QList<int> errors;
        QList<int> mixed;
        for (int t = 0; t < 16; ++t) {
            errors << 1;
            // 3 << 8 sets Network (type 4) to Info, and 2 << 30 sets the last category, bits
            // 30-31, to Warn; the fields disagree, so the global combo expects 4.
            mixed << (t == CLog::Network ? 3 : t == CLog::Library ? 2 : 0);
        }
        // 0x55555555 is 01 in every field, so every combo shows 1.
        QTest::newRow("errors everywhere") << quint32(0x55555555) << errors << 1;
        QTest::newRow("mixed") << ((quint32(3) << 8) | (quint32(2) << 30)) << mixed << 4;
        QTest::newRow("all info") << quint32(0xFFFFFFFF) << QList<int>(QVector<int>(16, 3).toList()) << 3;
        QTest::newRow("nothing") << quint32(0) << QList<int>(QVector<int>(16, 0).toList()) << 0;
    }
    void maskShowsInTheCombos()
    {
        QFETCH(quint32, mask);
        QFETCH(QList<int>, levels);
        QFETCH(int, global);
        std::unique_ptr<YLogWidget> widget(makeWidget(mask));
        QCOMPARE(comboLevels(*widget), levels);
        QCOMPARE(child<QComboBox>(widget.get(), "comboBoxLevel")->currentIndex(), global);
        QCOMPARE(widget->logLevel(), mask);

        // The same through the slot, from another mask.
        std::unique_ptr<YLogWidget> other(makeWidget(mask ^ 0x1));
        other->setFilter(mask);
        QCOMPARE(comboLevels(*other), levels);
        QCOMPARE(child<QComboBox>(other.get(), "comboBoxLevel")->currentIndex(), global);
    }

    void globalChoiceSetsEveryCategory()
    {
        // Clearing bits 4-5 switches Interface off while the others stay at errors, so the global
        // combo starts at 4.
        std::unique_ptr<YLogWidget> widget(makeWidget(0x55555555 & ~(quint32(3) << 4)));
        QSignalSpy levels(widget.get(), &YLogWidget::levelChanged);
        QSignalSpy filters(widget.get(), &YLogWidget::filterChanged);
        // Choosing Info globally sets all 16 fields to 3. It emits levelChanged once per category
        // in type order, with entry 2 being Interface, and filterChanged once with the whole mask.
        child<QComboBox>(widget.get(), "comboBoxLevel")->setCurrentIndex(3);
        QCOMPARE(widget->logLevel(), quint32(0xFFFFFFFF));
        QCOMPARE(levels.size(), 16);
        QCOMPARE(levels.at(2).at(0).value<CLog::Type>(), CLog::Interface);
        QCOMPARE(levels.at(2).at(1).value<CLog::Level>(), CLog::Info);
        QCOMPARE(filters.size(), 1);
        QCOMPARE(filters.at(0).at(0).value<quint32>(), quint32(0xFFFFFFFF));
        QCOMPARE(comboLevels(*widget), QList<int>(QVector<int>(16, 3).toList()));

        // "Mixed" keeps the mask: every category agrees, so the global combo goes back.
        levels.clear();
        filters.clear();
        child<QComboBox>(widget.get(), "comboBoxLevel")->setCurrentIndex(4);
        QCOMPARE(widget->logLevel(), quint32(0xFFFFFFFF));
        QCOMPARE(child<QComboBox>(widget.get(), "comboBoxLevel")->currentIndex(), 3);
        QCOMPARE(levels.size(), 0);
        QCOMPARE(filters.size(), 0);
    }

    void categoryChoiceChangesItsBitsOnly()
    {
        std::unique_ptr<YLogWidget> widget(makeWidget(0x55555555));
        QSignalSpy levels(widget.get(), &YLogWidget::levelChanged);
        QSignalSpy filters(widget.get(), &YLogWidget::filterChanged);
        combo(*widget, CLog::Network)->setCurrentIndex(2);
        // Only bits 8-9 change, from 01 to 10, so 0x55555555 becomes 0x55555655; the global combo
        // turns to 4 and neither signal is sent.
        QCOMPARE(widget->logLevel(), quint32((0x55555555 & ~(quint32(3) << 8)) | (quint32(2) << 8)));
        QCOMPARE(child<QComboBox>(widget.get(), "comboBoxLevel")->currentIndex(), 4);
        QCOMPARE(levels.size(), 0);
        QCOMPARE(filters.size(), 0);

        // setLevel goes the same way; types and levels out of range are ignored.
        widget->setLevel(CLog::Network, CLog::Error);
        // Network back at Error restores 0x55555555, so the fields agree and the global combo
        // shows 1.
        QCOMPARE(widget->logLevel(), quint32(0x55555555));
        QCOMPARE(child<QComboBox>(widget.get(), "comboBoxLevel")->currentIndex(), 1);
        widget->setLevel(CLog::Type(16), CLog::Info);
        widget->setLevel(CLog::System, CLog::Level(4));
        widget->setLevel(CLog::System, CLog::Level(-1));
        QCOMPARE(widget->logLevel(), quint32(0x55555555));
        QCOMPARE(comboLevels(*widget), QList<int>(QVector<int>(16, 1).toList()));
    }

    void userEditsAreSignalled()
    {
        std::unique_ptr<YLogWidget> widget(makeWidget(0));
        QSignalSpy path(widget.get(), &YLogWidget::pathChanged);
        QSignalSpy file(widget.get(), &YLogWidget::fileFormatChanged);
        QSignalSpy encoding(widget.get(), &YLogWidget::encodingChanged);
        QSignalSpy delayed(widget.get(), &YLogWidget::delayedWriteChanged);
        QSignalSpy info(widget.get(), &YLogWidget::logInfoChanged);
        QSignalSpy date(widget.get(), &YLogWidget::dateFormatChanged);
        QSignalSpy advanced(widget.get(), &YLogWidget::showAdvanced);
        QSignalSpy external(widget.get(), QOverload<const QString &>::of(&YLogWidget::externalBrowse));

        // Each edit must emit its own signal once with the new value; the clicks invert the start
        // states of delayed write (off) and application info (on).
        child<QLineEdit>(widget.get(), "lineEditPath")->setText(QStringLiteral("/var/log"));
        child<QLineEdit>(widget.get(), "lineEditSuffix")->setText(QStringLiteral("MM"));
        // Index 0 of the format combo is expected to be ASCII, away from the UTF8 the widget was
        // built with.
        child<QComboBox>(widget.get(), "comboBoxFormat")->setCurrentIndex(0);
        child<QCheckBox>(widget.get(), "checkBoxDelayedWrite")->click();
        child<QCheckBox>(widget.get(), "checkBoxAppInfos")->click();
        child<QLineEdit>(widget.get(), "lineEditDateFormat")->setText(QStringLiteral("ss"));
        child<QPushButton>(widget.get(), "pushButtonAdvanced")->click();

        for (QSignalSpy *spy : {&path, &file, &encoding, &delayed, &info, &date, &advanced})
            QCOMPARE(spy->size(), 1);
        QCOMPARE(path.value(0).value(0).toString(), QStringLiteral("/var/log"));
        QCOMPARE(file.value(0).value(0).toString(), QStringLiteral("MM"));
        QCOMPARE(encoding.value(0).value(0).value<CLog::Format>(), CLog::ASCII);
        QCOMPARE(delayed.value(0).value(0).toBool(), true);
        QCOMPARE(info.value(0).value(0).toBool(), false);
        QCOMPARE(date.value(0).value(0).toString(), QStringLiteral("ss"));
        QCOMPARE(advanced.value(0).value(0).toBool(), true);
        // Opening the advanced part also shows the filtering group.
        QVERIFY(!child<QGroupBox>(widget.get(), "groupBoxFiltering")->isHidden());
        QVERIFY(widget->advancedSettings());

        // With external browsing the owner is asked, with the current path.
        widget->setExternalBrowse(true);
        child<QPushButton>(widget.get(), "pushButtonPath")->click();
        QCOMPARE(external.size(), 1);
        // The path sent is the line edit's current text.
        QCOMPARE(external.at(0).at(0).toString(), QStringLiteral("/var/log"));
    }

    void advancedSwitchUsesTheTextsAndIconsGiven()
    {
        std::unique_ptr<YLogWidget> widget(makeWidget(0));
        auto *button = child<QPushButton>(widget.get(), "pushButtonAdvanced");
        QVERIFY(!button->isChecked());
        QVERIFY(child<QGroupBox>(widget.get(), "groupBoxContents")->isHidden());
        const int closedHeight = widget->sizeHint().height();
        // Texts set after construction apply at once to the button's current state.
        widget->setAdvancedButtonOnText(QStringLiteral("Less"));
        widget->setAdvancedButtonOffText(QStringLiteral("More"));
        QCOMPARE(button->text(), QStringLiteral("More"));
        widget->setAdvanced(true);
        QVERIFY(button->isChecked());
        QCOMPARE(button->text(), QStringLiteral("Less"));
        QVERIFY(!child<QGroupBox>(widget.get(), "groupBoxContents")->isHidden());
        // The size hint grows while the contents group shows, and returns exactly to its closed
        // height once it is hidden.
        QVERIFY(widget->sizeHint().height() > closedHeight);
        widget->setAdvanced(false);
        QCOMPARE(button->text(), QStringLiteral("More"));
        QCOMPARE(widget->sizeHint().height(), closedHeight);
    }

    void readAndWriteRoundTrip()
    {
        QTemporaryDir folder;
        CLog source;
        QVERIFY(source.setPath(folder.path()));
        source.setFileNameFormat(QStringLiteral("'log_'yyyyMMdd"));
        source.setTextFormat(CLog::ASCII);
        source.enableStartupInfo(false);
        source.setDelayedWrite(true);
        source.setDateTimeFormat(QStringLiteral("hh:mm:ss"));
        // (3 << 8) | 1 sets Network to Info and System to Error, with the rest 0, so Network's
        // combo shows 3 and the global combo shows 4.
        source.setLevel((quint32(3) << 8) | 1);
        source.enableThreadIDLogging(true);

        std::unique_ptr<YLogWidget> widget(makeWidget(0x55555555));
        QList<QSignalSpy *> spies;
        const QMetaObject *meta = widget->metaObject();
        // Starting at methodOffset spies only on the signals YLogWidget declares itself, not on
        // those of its base classes.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                spies << new QSignalSpy(widget.get(), meta->method(i));
        }
        widget->readFromLog(&source);
        for (QSignalSpy *spy : qAsConst(spies)) {
            QCOMPARE(spy->size(), 0);
            delete spy;
        }
        // The widget holds the path with native separators.
        QCOMPARE(widget->filePath(), QDir::toNativeSeparators(source.path()));
        QCOMPARE(widget->fileNameFormat(), QStringLiteral("'log_'yyyyMMdd"));
        QCOMPARE(widget->fileEncoding(), CLog::ASCII);
        QVERIFY(!widget->logAppInfo());
        QVERIFY(widget->asyncWrite());
        QVERIFY(widget->logThread());
        QCOMPARE(widget->logDateFormat(), QStringLiteral("hh:mm:ss"));
        QCOMPARE(widget->logLevel(), (quint32(3) << 8) | 1);
        QCOMPARE(combo(*widget, CLog::Network)->currentIndex(), 3);
        QCOMPARE(child<QComboBox>(widget.get(), "comboBoxLevel")->currentIndex(), 4);

        CLog target;
        // A fresh CLog must receive every setting back, so each getter matches the source.
        QVERIFY(widget->writeToLog(&target));
        QCOMPARE(target.path(), source.path());
        QCOMPARE(target.fileNameFormat(), source.fileNameFormat());
        QCOMPARE(target.textFormat(), source.textFormat());
        QCOMPARE(target.startupInfoEnabled(), false);
        QCOMPARE(target.delayedWrite(), true);
        QCOMPARE(target.dateTimeFormat(), source.dateTimeFormat());
        QCOMPARE(target.level(), source.level());
        QCOMPARE(target.threadIDLoggingEnabled(), true);
    }
};

// Uses QTEST_MAIN rather than the GUI-less form, since the widgets need a GUI application.
QTEST_MAIN(TstLogWidget)
#include "tst_logwidget.moc"
