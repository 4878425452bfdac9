/*
 * Runs a Qt Test suite over three format-editing widgets: the channel layout dialog, the full
 * format page, and the sound format dialog. The channel layout dialog builds one row of combos per
 * channel position. The full format page lists channels, rates, resolutions, bitrates and layouts
 * for one audio format. The sound format dialog switches between such pages and also picks
 * storage, extension and level. Each test builds a widget and drives it through its named child
 * widgets or public slots. It then compares the resulting format, positions, texts and spied
 * signals. For the channel dialog, setPositions must come before buildRows, because the row
 * widgets only exist after buildRows.
 */
#include "CSoundFormatDlg.h"
#include "ChannelLayoutDlg.h"
#include "ChannelSettingsWidget.h"
#include "FullFormatWidget.h"
#include "ModuleEntry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

// These short aliases for the audio format type and its position list are used throughout the
// tests.
typedef CYemraAudioFormat AF;
typedef AF::PositionList PL;
// Declaring the enum as a metatype lets QVariant hold it, so spied formatChanged arguments can be
// read back with value<AF::Format>().
Q_DECLARE_METATYPE(AF::Format)

namespace {

// Finds a named descendant of the given type; findChild searches recursively by default, so
// widgets nested inside rows or pages are found from the top widget. A missing child aborts the
// whole run with qFatal instead of returning null, so callers can dereference the result directly.
template<typename T> T *child(QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

// Collects item texts in row order, so a comparison checks both the content and the order of the
// list; an empty list yields an empty QStringList.
QStringList texts(QListWidget *list)
{
    QStringList all;
    for (int i = 0; i < list->count(); ++i)
        all << list->item(i)->text();
    return all;
}

// Collects combo item texts in index order, in the same way as the list overload.
QStringList texts(QComboBox *combo)
{
    QStringList all;
    for (int i = 0; i < combo->count(); ++i)
        all << combo->itemText(i);
    return all;
}

// Holds the five editors of one channel row, in the same order that shown() reports them.
struct Row
{
    QComboBox *standard;
    QComboBox *width;
    QComboBox *depth;
    QComboBox *height;
    QCheckBox *woofer;
};

// Row widgets carry the channel index as a name suffix, so channel 0 uses "standardCombo0" and so
// on; the lookup is fatal if buildRows has not yet created that channel.
Row row(ChannelLayoutDlg &dialog, int channel)
{
    const QString n = QString::number(channel);
    return Row{child<QComboBox>(&dialog, "standardCombo" + n), child<QComboBox>(&dialog, "widthCombo" + n),
               child<QComboBox>(&dialog, "depthCombo" + n), child<QComboBox>(&dialog, "heightCombo" + n),
               child<QCheckBox>(&dialog, "wooferCheck" + n)};
}

// Flattens a row into comparable strings, with the checkbox given as "woofer" or "-"; for example,
// an unchecked 0x211 row yields {"Front Left","Left","Front","Bottom","-"}.
QStringList shown(const Row &r)
{
    return {r.standard->currentText(), r.width->currentText(), r.depth->currentText(), r.height->currentText(),
            r.woofer->isChecked() ? "woofer" : "-"};
}

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies table rows to the
// test of the same name.
class TstFormatDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registering both types under their qualified names lets QSignalSpy and queued
        // connections store signal arguments declared with those names.
        qRegisterMetaType<AF::Format>("CYemraAudioFormat::Format");
        qRegisterMetaType<PL>("CYemraAudioFormat::PositionList");
    }
    void channelDialogForm();
    void channelRowsShowPositions_data();
    void channelRowsShowPositions();
    void channelRowEdits();
    void channelRowsRebuiltOnce();

    void pageListsOfLinear();
    void pageUnspecifiedRate();
    void pageRefusesWhatItCannotKeep();
    void pageLayouts();
    void pageLayoutList();

    void dialogWithoutFormat();
    void dialogStorage();
    void dialogPickingRowsChangesFormat();
    void dialogDisconnectsOldPage();
    void dialogInvertsLevel();
    void registered();
};

void TstFormatDialogs::channelDialogForm()
{
    ChannelLayoutDlg dialog;
    dialog.setPositions(PL{0x211});
    dialog.buildRows();
    // The 38 standard entries are 37 positions followed by "== Custom ==" at index 37, which
    // carries data -1 rather than a position.
    QCOMPARE(dialog.windowTitle(), QString("Channel Mapping"));
    QCOMPARE(dialog.font().family(), QString("Arial Unicode MS"));
    QCOMPARE(child<QLabel>(&dialog, "labelStandard")->text(), QString("Standard positions"));
    QCOMPARE(child<QLabel>(&dialog, "channelLabel0")->text(), QString("Channel 1"));
    const Row r = row(dialog, 0);
    QCOMPARE(r.standard->count(), 38);
    QCOMPARE(r.standard->itemText(37), QString("== Custom =="));
    QCOMPARE(r.standard->itemData(37).toInt(), -1);
    QCOMPARE(r.standard->itemText(25), QString("Center Top"));
    QCOMPARE(r.standard->itemData(25).toInt(), 0x133);
    QCOMPARE(texts(r.height), (QStringList{"Unknown", "Bottom", "Top", "Both"}));
    QCOMPARE(texts(r.width),
             (QStringList{"Unknown", "Left", "Left of center", "Center", "Right of center", "Right", "Full width"}));
    // Clicking OK and then Cancel on the same dialog shows that each button overwrites result():
    // first Accepted, then Rejected.
    child<QPushButton>(&dialog, "okButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    child<QPushButton>(&dialog, "cancelButton")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TstFormatDialogs::channelRowsShowPositions_data()
{
    QTest::addColumn<uint>("position");
    QTest::addColumn<QStringList>("expected");
    // Each row pairs one position with the five texts its row must show; 0x216 and 0x277 have no
    // standard entry, so the first combo falls back to "== Custom ==" while the other combos still
    // show the parts they can match.
    QTest::newRow("custom 0x216") << 0x216u << QStringList{"== Custom ==", "Left", "Full depth", "Bottom", "-"};
    QTest::newRow("front left") << 0x211u << QStringList{"Front Left", "Left", "Front", "Bottom", "-"};
    QTest::newRow("rear subwoofer") << 0x1005u << QStringList{"Rear Subwoofer", "Unknown", "Rear", "Unknown", "woofer"};
    QTest::newRow("unknown") << 0u << QStringList{"Unknown", "Unknown", "Unknown", "Unknown", "-"};
    // For 0x277 the width combo also finds no match and shows "Unknown", while the height combo
    // still shows "Bottom".
    QTest::newRow("width no entry") << 0x277u << QStringList{"== Custom ==", "Unknown", "Unknown", "Bottom", "-"};
}

void TstFormatDialogs::channelRowsShowPositions()
{
    QFETCH(uint, position);
    QFETCH(QStringList, expected);
    ChannelLayoutDlg dialog;
    // A single-channel list gives exactly one row, which is row 0.
    dialog.setPositions(PL{position});
    dialog.buildRows();
    QCOMPARE(shown(row(dialog, 0)), expected);
    // Showing a position edits nothing.
    QCOMPARE(dialog.positions(), PL{position});
}

void TstFormatDialogs::channelRowEdits()
{
    ChannelLayoutDlg dialog;
    // Four channels are edited independently; each edit updates positions() at once and reselects
    // the standard entry that matches the new value.
    dialog.setPositions(PL{0x215, 0x211, 0x231, 0x216});
    dialog.buildRows();

    // Checking the woofer box turns 0x215 into 0x1215; no standard entry matches that value, so
    // the first combo switches to custom.
    row(dialog, 0).woofer->setChecked(true);
    QCOMPARE(dialog.positions().at(0), 0x1215u);
    QCOMPARE(row(dialog, 0).standard->currentText(), QString("== Custom =="));

    Row r = row(dialog, 1);
    // Picking a standard entry replaces the whole position (0x366 here) and pushes each of its
    // parts into the width, depth and height combos.
    r.standard->setCurrentIndex(r.standard->findText("Everywhere"));
    QCOMPARE(dialog.positions().at(1), 0x366u);
    QCOMPARE(shown(r), (QStringList{"Everywhere", "Full width", "Full depth", "Both", "-"}));

    r = row(dialog, 2);
    // Changing the width to Right turns 0x231 into 0x251, which matches Front Right. Top then
    // gives 0x151 (Front Right Top), and Full depth gives 0x156, which matches no entry.
    r.width->setCurrentIndex(r.width->findText("Right"));
    QCOMPARE(dialog.positions().at(2), 0x251u);
    QCOMPARE(r.standard->currentText(), QString("Front Right"));
    r.height->setCurrentIndex(r.height->findText("Top"));
    QCOMPARE(dialog.positions().at(2), 0x151u);
    QCOMPARE(r.standard->currentText(), QString("Front Right Top"));
    r.depth->setCurrentIndex(r.depth->findText("Full depth"));
    QCOMPARE(dialog.positions().at(2), 0x156u);
    QCOMPARE(r.standard->currentText(), QString("== Custom =="));

    // "== Custom ==" keeps the position and still announces it.
    r = row(dialog, 3);
    r.standard->setCurrentIndex(r.standard->findText("Front Center"));
    QCOMPARE(dialog.positions().at(3), 0x231u);
    // Index 37 is the custom entry, so selecting it leaves 0x231 unchanged and keeps the part
    // combos showing Center, Front and Bottom.
    r.standard->setCurrentIndex(37);
    QCOMPARE(dialog.positions().at(3), 0x231u);
    QCOMPARE(shown(r), (QStringList{"== Custom ==", "Center", "Front", "Bottom", "-"}));
    // Choosing "Unknown" resets the position to 0.
    r.standard->setCurrentIndex(r.standard->findText("Unknown"));
    QCOMPARE(dialog.positions().at(3), 0u);
}

void TstFormatDialogs::channelRowsRebuiltOnce()
{
    ChannelLayoutDlg dialog;
    dialog.setPositions(PL{0x211, 0x251});
    // Calling buildRows a second time must replace the rows rather than add more. Exactly two row
    // widgets remain, each parented directly to the dialog, and the object names stay unique. The
    // woofer edit made before the rebuild survives, because the rows are rebuilt from the edited
    // positions.
    dialog.buildRows();
    row(dialog, 1).woofer->setChecked(true);
    dialog.buildRows();
    const QList<ChannelSettingsWidget *> rows = dialog.findChildren<ChannelSettingsWidget *>();
    QCOMPARE(rows.size(), 2);
    for (ChannelSettingsWidget *r : rows)
        QCOMPARE(r->parent(), &dialog);
    QCOMPARE(dialog.findChildren<QComboBox *>("standardCombo1").size(), 1);
    QCOMPARE(dialog.findChildren<QLabel *>("channelLabel0").size(), 1);
    QCOMPARE(shown(row(dialog, 1)).last(), QString("woofer"));
    QCOMPARE(dialog.positions(), (PL{0x211, 0x1251}));
}

void TstFormatDialogs::pageListsOfLinear()
{
    // A 44100 Hz, 2-channel, 16-bit Linear page lists only "Unspecified" plus the current value in
    // each list. Numbers are padded with leading spaces, as in " 2" and " 44100".
    FullFormatWidget page(AF(AF::Linear, 44100, 2, 16, 0, 0, false));
    auto *channels = child<QListWidget>(&page, "channels");
    auto *rates = child<QListWidget>(&page, "samplerates");
    auto *resolutions = child<QListWidget>(&page, "resolutions");
    QCOMPARE(texts(channels), (QStringList{"Unspecified", " 2"}));
    QCOMPARE(texts(rates), (QStringList{"Unspecified", " 44100"}));
    QCOMPARE(texts(resolutions), (QStringList{"Unspecified", "16"}));
    QCOMPARE(rates->currentRow(), 1);
    // The test expects the bitrate list to be disabled for this Linear format, while the layout
    // combo shows Stereo.
    QVERIFY(!child<QListWidget>(&page, "bitrates")->isEnabled());
    QCOMPARE(child<QComboBox>(&page, "layouts")->currentText(), QString("Stereo"));
}

void TstFormatDialogs::pageUnspecifiedRate()
{
    FullFormatWidget page(AF(AF::Linear, 44100, 2, 16, 0, 0, false));
    page.connectDialog(nullptr);
    QSignalSpy rateSpy(&page, &FullFormatWidget::samplerateChanged);
    auto *rates = child<QListWidget>(&page, "samplerates");
    // Picking row 0 ("Unspecified") emits samplerateChanged(0) exactly once and widens the list to
    // 16 rates after "Unspecified", each padded to six characters, from "  6000" to "192000".
    rates->setCurrentRow(0);
    QCOMPARE(rateSpy.count(), 1);
    QCOMPARE(rateSpy.at(0).at(0).toULongLong(), 0ull);
    // QTRY_COMPARE keeps processing events until the value matches, so the format update may
    // arrive after the signal.
    QTRY_COMPARE(page.format().samplerate(), 0ul);
    QCOMPARE(rates->count(), 17);
    QCOMPARE(rates->currentRow(), 0);
    QCOMPARE(rates->item(1)->text(), QString("  6000"));
    QCOMPARE(rates->item(16)->text(), QString("192000"));
    // Choosing a rate again applies it.
    rates->setCurrentRow(rates->row(rates->findItems(" 48000", Qt::MatchExactly).first()));
    QTRY_COMPARE(page.format().samplerate(), 48000ul);
    QCOMPARE(page.format().bitrate(), 48000ul * 2 * 16);
    QCOMPARE(texts(rates), (QStringList{"Unspecified", " 48000"}));
}

void TstFormatDialogs::pageRefusesWhatItCannotKeep()
{
    // Slot calls with values the format cannot take leave the old value in place. Mpeg4 keeps 6
    // channels when given 7 but accepts 8.
    FullFormatWidget mpeg4(AF(AF::Mpeg4, 48000, 6, 16, 192000, 0, false));
    mpeg4.slotChangeChannels(7);
    QCOMPARE(mpeg4.format().channels(), ushort(6));
    mpeg4.slotChangeChannels(8);
    QCOMPARE(mpeg4.format().channels(), ushort(8));

    FullFormatWidget linear(AF(AF::Linear, 44100, 2, 16, 0, 0, false));
    // Linear keeps 16 bits when given 12 but accepts 24, and it also selects "24" in the
    // resolution list.
    linear.slotChangeResolution(12);
    QCOMPARE(linear.format().resolution(), ushort(16));
    linear.slotChangeResolution(24);
    QCOMPARE(linear.format().resolution(), ushort(24));
    QCOMPARE(child<QListWidget>(&linear, "resolutions")->currentItem()->text(), QString("24"));

    FullFormatWidget mp3(AF(AF::MpegLayer3, 44100, 2, 16, 128000, 0, false));
    // MPEG Layer 3 ignores a 48000 bitrate. Lowering the sample rate to 8000 keeps the 128000
    // bitrate, and the format stays valid.
    mp3.slotChangeBitrate(48000);
    QCOMPARE(mp3.format().bitrate(), 128000ul);
    mp3.slotChangeSamplerate(8000);
    QCOMPARE(mp3.format().samplerate(), 8000ul);
    QCOMPARE(mp3.format().bitrate(), 128000ul);
    QVERIFY(mp3.format().valid());
}

void TstFormatDialogs::pageLayouts()
{
    AF custom(AF::Linear, 44100, 2, 16, 0, 0, false);
    // The reversed order {0x251, 0x211} does not count as Stereo, so the combo adds "Custom" and
    // selects it.
    custom.setChannelsPosition(PL{0x251, 0x211});
    FullFormatWidget page(custom);
    auto *layouts = child<QComboBox>(&page, "layouts");
    QCOMPARE(texts(layouts), (QStringList{"Stereo", "Custom"}));
    QCOMPARE(layouts->currentText(), QString("Custom"));

    page.connectDialog(nullptr);
    QSignalSpy layoutSpy(&page, &FullFormatWidget::layoutChanged);
    // Choosing Stereo rewrites the positions into Stereo's order and emits layoutChanged exactly
    // once.
    layouts->setCurrentIndex(0);
    QCOMPARE(page.format().channelsPosition(), (PL{0x211, 0x251}));
    QCOMPARE(layoutSpy.count(), 1);

    // Setting a layout through the slot also updates the channel count (3 here) and selects the
    // matching named layout in the combo.
    page.slotChangeLayout(PL{0x211, 0x251, 0x1000});
    QCOMPARE(page.format().channels(), ushort(3));
    QCOMPARE(page.format().channelsPosition(), (PL{0x211, 0x251, 0x1000}));
    QCOMPARE(layouts->currentText(), QString("Stereo 2.1"));
}

void TstFormatDialogs::pageLayoutList()
{
    FullFormatWidget page(AF(AF::Vorbis, 48000, 6, 16, 0, 0, false));
    auto *layouts = child<QComboBox>(&page, "layouts");
    // For six-channel Vorbis the combo holds two named layouts plus "Custom", and the first entry
    // is selected by default.
    QCOMPARE(texts(layouts), (QStringList{"Dolby Digital 5.1 (aka DTS or AC3 5.1)",
                                          "Dolby Digital 6.0 EX (aka DTS-ES or THX Surround EX)", "Custom"}));
    QCOMPARE(layouts->itemData(1).toInt(), 60);
    QCOMPARE(layouts->currentIndex(), 0);
}

void TstFormatDialogs::dialogWithoutFormat()
{
    CSoundFormatDlg dialog;
    auto *formats = child<QListWidget>(&dialog, "formats");
    // A row is selected before the spies are created, so only the later deselection is counted.
    formats->setCurrentRow(2);
    QSignalSpy formatSpy(&dialog, &CSoundFormatDlg::formatChanged);
    QSignalSpy validSpy(&dialog, &CSoundFormatDlg::validFormat);
    // Clearing the selection with -1 emits formatChanged(Invalid) and validFormat(false) once
    // each, and the dialog's format becomes invalid.
    formats->setCurrentRow(-1);
    QCOMPARE(formatSpy.count(), 1);
    QCOMPARE(formatSpy.at(0).at(0).value<AF::Format>(), AF::Invalid);
    QCOMPARE(validSpy.count(), 1);
    QCOMPARE(validSpy.at(0).at(0).toBool(), false);
    QVERIFY(!dialog.format().valid());
}

void TstFormatDialogs::dialogStorage()
{
    CSoundFormatDlg dialog;
    auto *formats = child<QListWidget>(&dialog, "formats");
    auto *storage = child<QComboBox>(&dialog, "storageType");
    auto *extension = child<QLineEdit>(&dialog, "extension");
    // The storage combo offers containers for the chosen format, and the extension follows the
    // storage choice: raw gives "mp3", while index 4 (ASF) gives "asf" and storageType Asf.
    formats->setCurrentItem(formats->findItems("MPEG Layer 3", Qt::MatchExactly).first());
    QCOMPARE(texts(storage), (QStringList{"RAW MPEG Layer 3", "Wave MPEG Layer 3", "Wave64/BWF MPEG Layer 3",
                                          "Sony Wave64 MPEG Layer 3", "ASF MPEG Layer 3"}));
    QCOMPARE(storage->currentText(), QString("RAW MPEG Layer 3"));
    QCOMPARE(extension->text(), QString("mp3"));
    storage->setCurrentIndex(4);
    QCOMPARE(extension->text(), QString("asf"));
    QCOMPARE(dialog.storageType(), CYemraMediaType::Asf);

    formats->setCurrentItem(formats->findItems("Linear", Qt::MatchExactly).first());
    QCOMPARE(storage->currentText(), QString("Wave Linear"));
    QCOMPARE(extension->text(), QString("wav"));
    // Returning to MPEG Layer 3 after Linear brings back the ASF choice, so the storage choice is
    // kept per format.
    formats->setCurrentItem(formats->findItems("MPEG Layer 3", Qt::MatchExactly).first());
    QCOMPARE(storage->currentText(), QString("ASF MPEG Layer 3"));
    QCOMPARE(extension->text(), QString("asf"));

    // Flac is stored in Ogg only; its automatic type (raw) is not offered.
    formats->setCurrentItem(formats->findItems("Flac", Qt::MatchExactly).first());
    QCOMPARE(texts(storage), QStringList{"OGG Flac"});
    // With its only entry left unselected, the combo reports index -1, while the extension still
    // shows "flac".
    QCOMPARE(storage->currentIndex(), -1);
    QCOMPARE(extension->text(), QString("flac"));

    // With false as the second constructor argument, the dialog offers no storage entries and
    // hides the storage box.
    CSoundFormatDlg bare(nullptr, false);
    auto *bareFormats = child<QListWidget>(&bare, "formats");
    bareFormats->setCurrentRow(0);
    QCOMPARE(child<QComboBox>(&bare, "storageType")->count(), 0);
    QVERIFY(child<QWidget>(&bare, "storageBox")->isHidden());
}

void TstFormatDialogs::dialogPickingRowsChangesFormat()
{
    CSoundFormatDlg dialog;
    QSignalSpy bitrateSpy(&dialog, &CSoundFormatDlg::bitrateChanged);
    QSignalSpy formatSpy(&dialog, &CSoundFormatDlg::formatChanged);
    // setFormat emits formatChanged once, and the format keeps the 128000 bitrate.
    dialog.setFormat(AF(AF::MpegLayer3, 44100, 2, 16, 128000, 0, false));
    QCOMPARE(formatSpy.count(), 1);
    QCOMPARE(dialog.format().bitrate(), 128000ul);

    // Each format has its own page, named "page " followed by the format's list text.
    auto *page = child<QWidget>(&dialog, "page MPEG Layer 3");
    auto *bitrates = child<QListWidget>(page, "bitrates");
    // Each list offers what combines with the other choices: another bit
    // rate is reached through "Unspecified".
    QCOMPARE(texts(bitrates), (QStringList{"Unspecified", "128000"}));
    QCOMPARE(bitrates->currentItem()->text(), QString("128000"));
    bitrates->setCurrentRow(0);
    QTRY_COMPARE(dialog.format().bitrate(), 0ul);
    // After "Unspecified" is picked, the list grows to 10 bitrates plus "Unspecified".
    QCOMPARE(bitrates->count(), 11);
    bitrates->setCurrentItem(bitrates->findItems("192000", Qt::MatchExactly).value(0));
    // The spy has recorded two emissions, 0 and then 192000.
    QCOMPARE(bitrateSpy.count(), 2);
    QCOMPARE(bitrateSpy.at(1).at(0).toULongLong(), 192000ull);
    QTRY_COMPARE(dialog.format().bitrate(), 192000ul);
    QCOMPARE(dialog.format().format(), AF::MpegLayer3);

    QSignalSpy validSpy(&dialog, &CSoundFormatDlg::validFormat);
    auto *rates = child<QListWidget>(page, "samplerates");
    // Clearing the sample rate still leaves a format that the dialog reports as valid.
    rates->setCurrentRow(0);
    QTRY_COMPARE(dialog.format().samplerate(), 0ul);
    QVERIFY(validSpy.count() >= 1);
    QCOMPARE(validSpy.last().at(0).toBool(), true);
}

void TstFormatDialogs::dialogDisconnectsOldPage()
{
    CSoundFormatDlg dialog;
    auto *formats = child<QListWidget>(&dialog, "formats");
    // Selecting a format connects its page, and switching to another format disconnects the
    // previous page.
    formats->setCurrentItem(formats->findItems("Vorbis", Qt::MatchExactly).first());
    auto *vorbis = child<FullFormatWidget>(&dialog, "page Vorbis");
    QVERIFY(vorbis->isConnected());
    formats->setCurrentItem(formats->findItems("MPEG Layer 1", Qt::MatchExactly).first());
    QVERIFY(!vorbis->isConnected());
    QSignalSpy channelsSpy(&dialog, &CSoundFormatDlg::channelsChanged);
    // Changes on the detached Vorbis page, whether through the slot or its list, reach no dialog
    // signal and leave the dialog on MPEG Layer 1.
    vorbis->slotChangeChannels(1);
    child<QListWidget>(vorbis, "channels")->setCurrentRow(0);
    QCOMPARE(channelsSpy.count(), 0);
    QCOMPARE(dialog.format().format(), AF::MpegLayer1);
}

void TstFormatDialogs::dialogInvertsLevel()
{
    CSoundFormatDlg dialog;
    auto *level = child<QSpinBox>(&dialog, "levelDB");
    auto *gain = child<QCheckBox>(&dialog, "invertDB");
    // The invert box starts checked, with the level range [0, 96].
    QVERIFY(gain->isChecked());
    level->setValue(12);
    // Unchecking the box flips the range to [-96, 0] and negates the value, so 12 becomes -12;
    // checking it again restores [0, 96] and 12.
    gain->setChecked(false);
    QCOMPARE(level->minimum(), -96);
    QCOMPARE(level->maximum(), 0);
    QCOMPARE(level->value(), -12);
    gain->setChecked(true);
    QCOMPARE(level->minimum(), 0);
    QCOMPARE(level->maximum(), 96);
    QCOMPARE(level->value(), 12);
}

void TstFormatDialogs::registered()
{
    // The module entry reports the library name and a version built by shifting 3 to bit 48 and
    // ORing in 1 shifted to bit 16.
    const CYemraVersionEntry entry = moduleEntry("YemraDialogs");
    QCOMPARE(entry.name(), QString("YemraDialogs.lib"));
    QCOMPARE(entry.version(), (quint64(3) << 48) | (quint64(1) << 16));
}

// QTEST_MAIN creates the application object that widgets need and runs every slot; the moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstFormatDialogs)
#include "tst_formatdialogs.moc"
