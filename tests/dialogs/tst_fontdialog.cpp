/*
 * Checks the font selection dialog. It covers its texts and ranges, the weight and stretch preset
 * combo boxes and their thresholds, how edits reach both the returned config and the sample label,
 * how the sample scrolls, and how OK without an edit returns the given font unchanged. The preview
 * cases pass a YStateConfig and a timer flag. With the preview checked, the dialog writes edits
 * into the state font or the state's timer font, and closing puts that font back. The font()
 * helper builds a config from plain numbers. installedFamily() takes a family name from a
 * QFontComboBox, so the tests use a font that exists on the machine.
 */
#include "DialogWidgets.h"
#include "YFontSelectDialog.h"
#include "YStateConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

namespace {

// The default stretch of 100 is the value the threshold table maps to "Unstretched".
YFontConfig font(const QString &family, int size, int weight = 50, int stretch = 100)
{
    YFontConfig value;
    value.setName(family);
    value.setSize(size);
    value.setWeight(weight);
    value.setStretch(stretch);
    return value;
}

QString installedFamily(int index = 0)
{
    QFontComboBox combo;
    // An index past the end of the list falls back to the last family, so any index gives an
    // installed name.
    return combo.itemText(qMin(index, combo.count() - 1));
}

// A widget that counts the repaints the preview asks for.
class PaintCounter : public QWidget
{
public:
    // Public so a test can reset the count after the first expose and read it later.
    int paints = 0;

protected:
    // Only counts. It draws nothing, since the tests care only that a repaint was asked for.
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

// Needed so YFontConfig can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(YFontConfig)

class TstFontDialog : public QObject
{
    Q_OBJECT

private slots:
    void formTextsAndRanges()
    {
        YFontSelectDialog dialog(YFontConfig(), nullptr, false, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select font"));
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxSize")->toolTip(), QStringLiteral("Fons size"));
        QCOMPARE(child<QFontComboBox>(&dialog, "fontComboBox")->toolTip(),
                 QStringLiteral("Font families available on the system"));
        QCOMPARE(child<QLabel>(&dialog, "labelSample")->text(),
                 QStringLiteral("The quick brown fox jumps over the lazy dog"));
        QCOMPARE(child<QCheckBox>(&dialog, "checkBoxPreview")->text(), QStringLiteral("&Preview"));
        auto *weight = child<QSpinBox>(&dialog, "spinBoxWeight");
        // Weight runs 1 to 100, stretch 1 to 4000 and size 1 to 200. The "beyond the field" and
        // zero rows further down rely on these limits.
        QCOMPARE(qMakePair(weight->minimum(), weight->maximum()), qMakePair(1, 100));
        QVERIFY(weight->toolTip().contains(QLatin1String("<b>Not all fonts support all weights.</b>")));
        auto *stretch = child<QSpinBox>(&dialog, "spinBoxStretch");
        QCOMPARE(qMakePair(stretch->minimum(), stretch->maximum()), qMakePair(1, 4000));
        QVERIFY(stretch->toolTip().contains(QLatin1String("<i>Unstretched</i>")));
        QVERIFY(stretch->toolTip().contains(QLatin1String("ultra expanded")));
        auto *size = child<QSpinBox>(&dialog, "spinBoxSize");
        QCOMPARE(qMakePair(size->minimum(), size->maximum()), qMakePair(1, 200));
        // Five weight presets. The stretch combo box has at least nine items, and the ninth (index
        // 8) is the widest preset.
        QCOMPARE(child<QComboBox>(&dialog, "comboBoxWeight")->count(), 5);
        QCOMPARE(child<QComboBox>(&dialog, "comboBoxStretch")->itemText(8), QStringLiteral("Ultra expanded"));
    }

    void presetsFollowTheThresholds_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("weightPreset");
        QTest::addColumn<int>("stretch");
        QTest::addColumn<QString>("stretchPreset");
        QTest::newRow("lowest") << 1 << "Light" << 1 << "Ultra condensed";
        // The threshold values themselves belong to the lower preset. For example, weight 25 is
        // still "Light" while 26 is "Normal", and stretch 50 is "Ultra condensed" while 51 is
        // "Extra condensed".
        QTest::newRow("on the values") << 25 << "Light" << 50 << "Ultra condensed";
        QTest::newRow("just above") << 26 << "Normal" << 51 << "Extra condensed";
        QTest::newRow("between") << 40 << "Normal" << 100 << "Unstretched";
        QTest::newRow("upper middle") << 64 << "Bold" << 113 << "Expanded";
        // Weight 87 and everything above it up to 100 show "Black". Stretch 150 is the last "Extra
        // expanded" value, and 151 moves on to "Ultra expanded".
        QTest::newRow("last value") << 87 << "Black" << 150 << "Extra expanded";
        QTest::newRow("above the last") << 100 << "Black" << 151 << "Ultra expanded";
    }
    void presetsFollowTheThresholds()
    {
        QFETCH(int, weight);
        QFETCH(QString, weightPreset);
        QFETCH(int, stretch);
        QFETCH(QString, stretchPreset);
        YFontSelectDialog dialog(font(installedFamily(), 12, weight, stretch), nullptr, false, nullptr);
        QCOMPARE(child<QComboBox>(&dialog, "comboBoxWeight")->currentText(), weightPreset);
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxWeight")->value(), weight);
        QCOMPARE(child<QComboBox>(&dialog, "comboBoxStretch")->currentText(), stretchPreset);
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxStretch")->value(), stretch);
        // Picking the preset on load must not change the value: both the spin box and the config
        // keep the exact number given.
        QCOMPARE(dialog.config().weight(), weight);
        QCOMPARE(dialog.config().stretch(), stretch);
    }

    void presetsSetTheValuesAndTypedValuesLeaveThePresets()
    {
        YFontSelectDialog dialog(font(installedFamily(), 12, 40, 100), nullptr, false, nullptr);
        auto *weightPresets = child<QComboBox>(&dialog, "comboBoxWeight");
        // Preset index 3 sets weight 75, and stretch preset index 8 sets stretch 200.
        weightPresets->setCurrentIndex(3);
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxWeight")->value(), 75);
        QCOMPARE(dialog.config().weight(), 75);
        child<QComboBox>(&dialog, "comboBoxStretch")->setCurrentIndex(8);
        QCOMPARE(dialog.config().stretch(), 200);

        child<QSpinBox>(&dialog, "spinBoxWeight")->setValue(30);
        // A typed weight of 30 leaves the preset combo box on index 3. The preset only follows the
        // value when the dialog loads, not while the user types.
        QCOMPARE(weightPresets->currentIndex(), 3);
        QCOMPARE(dialog.config().weight(), 30);

        // The forced-preset slots are called directly with indexes outside the list. Index -1
        // gives weight 87, and index 9 gives the same stretch, 200, as index 8.
        dialog.weightForced(-1);
        QCOMPARE(dialog.config().weight(), 87);
        dialog.stretchForced(9);
        QCOMPARE(dialog.config().stretch(), 200);
    }

    void editsReachTheValueAndTheSample()
    {
        YFontSelectDialog dialog(font(installedFamily(), 12), nullptr, false, nullptr);
        child<QSpinBox>(&dialog, "spinBoxSize")->setValue(33);
        child<QCheckBox>(&dialog, "checkBoxItalic")->setChecked(true);
        child<QCheckBox>(&dialog, "checkBoxUnderline")->setChecked(true);
        child<QCheckBox>(&dialog, "checkBoxStrikeout")->setChecked(true);
        child<QCheckBox>(&dialog, "checkBoxOverline")->setChecked(true);
        // A reference to the dialog's config. It is read only after all edits have been made.
        const YFontConfig &value = dialog.config();
        QCOMPARE(value.size(), 33);
        QVERIFY(value.italic() && value.underline() && value.strikeout() && value.overline());
        // The sample label's font follows the size and all four style flags.
        const QFont sample = child<QLabel>(&dialog, "labelSample")->font();
        QCOMPARE(sample.pointSize(), 33);
        QVERIFY(sample.italic() && sample.underline() && sample.strikeOut() && sample.overline());
    }

    // A weight of 100 is beyond what QFont takes: the sample shows 99, the
    // value keeps 100.
    // However large the font, the dialog keeps its size: the sample scrolls.
    void theSampleScrollsAndTheDialogKeepsItsSize()
    {
        YFontConfig small;
        small.setSize(10);
        YFontSelectDialog dialog(small, nullptr, false, nullptr);
        // The size hint is taken before the dialog is shown. Each larger font must leave it
        // unchanged.
        const QSize hint = dialog.sizeHint();
        auto *view = child<QScrollArea>(&dialog, "scrollAreaSample");
        auto *sample = child<QLabel>(&dialog, "labelSample");
        // The sample is placed inside the scroll area's viewport, so a growing font only makes the
        // area scroll.
        QCOMPARE(sample->parentWidget(), view->viewport());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize shown = dialog.size();
        for (int size : {28, 60, 200}) {
            child<QSpinBox>(&dialog, "spinBoxSize")->setValue(size);
            QCOMPARE(sample->font().pointSize(), size);
            QCOMPARE(dialog.sizeHint(), hint);
            // Lets pending layout events run before the window size is compared.
            QTest::qWait(0);
            QCOMPARE(dialog.size(), shown);
        }
        // The scroll bar range is updated after layout, so the check is retried until it holds or
        // times out.
        QTRY_VERIFY(view->verticalScrollBar()->maximum() > 0);
    }

    void aWeightOf100IsClampedOnlyInTheSample()
    {
        YFontSelectDialog dialog(font(installedFamily(), 12, 100), nullptr, false, nullptr);
        QCOMPARE(dialog.config().weight(), 100);
        QCOMPARE(child<QLabel>(&dialog, "labelSample")->font().weight(), 99);
    }

    // OK without an edit gives back the font as it was given, also where the
    // widgets cannot show it exactly, so the layout stays as it was.
    void okWithoutAnEditKeepsTheFont_data()
    {
        QTest::addColumn<YFontConfig>("given");
        QTest::newRow("undefined") << YFontConfig();
        QTest::newRow("installed") << font(installedFamily(), 28, 75);
        QTest::newRow("family not installed") << font(QStringLiteral("No Such Family Yemra"), 14);
        // 250 is above the size spin box's maximum of 200, and zeros are below every field's
        // minimum of 1. The widgets cannot show these values exactly, but OK must still return
        // them.
        QTest::newRow("size beyond the field") << font(installedFamily(), 250);
        QTest::newRow("no size, weight or stretch") << font(installedFamily(), 0, 0, 0);
        YFontConfig styled = font(installedFamily(), 12, 63, 150);
        styled.setItalic(true);
        styled.setOverline(true);
        QTest::newRow("styled") << styled;
    }
    void okWithoutAnEditKeepsTheFont()
    {
        QFETCH(YFontConfig, given);
        YFontSelectDialog dialog(given, nullptr, false, nullptr);
        // OK is clicked without showing the dialog. The result still has to be Accepted.
        child<QPushButton>(&dialog, "okButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.config() == given);
    }

    // Any edit defines the font, with what the dialog showed for the rest.
    void anEditDefinesTheFont()
    {
        const YFontConfig undefined;
        YFontSelectDialog dialog(undefined, nullptr, false, nullptr);
        child<QCheckBox>(&dialog, "checkBoxItalic")->setChecked(true);
        QVERIFY(dialog.config().isDefined());
        QCOMPARE(dialog.config().size(), undefined.size());
        QVERIFY(dialog.config().italic());
    }

    // The combo box shows a substitute for a family that is not installed;
    // OK without picking another must not rewrite it.
    void theConfiguredFamilyIsKeptUntilAnotherIsPicked()
    {
        const QString missing = QStringLiteral("No Such Family Yemra");
        YFontSelectDialog dialog(font(missing, 14), nullptr, false, nullptr);
        QCOMPARE(dialog.config().name(), missing);
        child<QSpinBox>(&dialog, "spinBoxSize")->setValue(15);
        QCOMPARE(dialog.config().name(), missing);

        auto *families = child<QFontComboBox>(&dialog, "fontComboBox");
        // Needs a family different from the one the combo box shows.
        if (families->count() < 2)
            QSKIP("needs two installed font families");
        // Picks whichever of the first two entries is not current, so the pick is always a real
        // change.
        const int other = families->currentIndex() == 0 ? 1 : 0;
        families->setCurrentIndex(other);
        QCOMPARE(dialog.config().name(), families->currentFont().family());
        // The size of 15 typed earlier survives the family change.
        QCOMPARE(dialog.config().size(), 15);
    }

    void previewIsRestoredOnEveryWayOfClosing_data()
    {
        QTest::addColumn<bool>("timer");
        QTest::addColumn<bool>("accept");
        QTest::newRow("state font, OK") << false << true;
        QTest::newRow("state font, Cancel") << false << false;
        QTest::newRow("timer font, OK") << true << true;
        QTest::newRow("timer font, Cancel") << true << false;
    }
    void previewIsRestoredOnEveryWayOfClosing()
    {
        QFETCH(bool, timer);
        QFETCH(bool, accept);
        YStateConfig state;
        const YFontConfig before = font(installedFamily(), 10);
        (timer ? state.timer().font() : state.font()) = before;
        // A copy of the other slot, used to prove it is never touched.
        const YFontConfig other = timer ? state.font() : state.timer().font();
        PaintCounter parent;
        parent.resize(50, 50);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Cleared after the first expose, so only repaints caused by the preview are counted.
        parent.paints = 0;

        YFontSelectDialog dialog(before, &state, timer, &parent);
        // The preview is switched on before the size edit, so the edit is written into the target
        // slot at once.
        child<QCheckBox>(&dialog, "checkBoxPreview")->click();
        child<QSpinBox>(&dialog, "spinBoxSize")->setValue(40);
        const YFontConfig &target = timer ? state.timer().font() : state.font();
        QCOMPARE(target.size(), 40);
        QVERIFY(target == dialog.config());
        // The repaint of the parent arrives later, so the check is retried until it holds or times
        // out.
        QTRY_VERIFY(parent.paints > 0);

        if (accept)
            child<QPushButton>(&dialog, "okButton")->click();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // Both OK and Escape put the previewed slot back to its starting font. The returned config
        // still keeps the edited size of 40.
        QVERIFY(target == before);
        QVERIFY((timer ? state.font() : state.timer().font()) == other);
        QCOMPARE(dialog.config().size(), 40);
    }

    void previewOffPutsTheFontBack()
    {
        YStateConfig state;
        const YFontConfig before = font(installedFamily(), 10);
        state.setFont(before);
        YFontSelectDialog dialog(before, &state, false, nullptr);
        auto *preview = child<QCheckBox>(&dialog, "checkBoxPreview");
        preview->click();
        child<QCheckBox>(&dialog, "checkBoxItalic")->setChecked(true);
        QVERIFY(state.font().italic());
        // Turning the preview off restores the state's font, and edits made afterwards no longer
        // reach the state.
        preview->click();
        QVERIFY(state.font() == before);
        child<QCheckBox>(&dialog, "checkBoxUnderline")->setChecked(true);
        QVERIFY(state.font() == before);
    }

    void withoutAStateThereIsNoPreview()
    {
        YFontSelectDialog dialog(font(installedFamily(), 10), nullptr, false, nullptr);
        auto *preview = child<QCheckBox>(&dialog, "checkBoxPreview");
        // With no state to preview into, the click leaves the box unchecked. Edits still reach the
        // returned config.
        preview->click();
        QVERIFY(!preview->isChecked());
        child<QSpinBox>(&dialog, "spinBoxSize")->setValue(20);
        dialog.accept();
        QCOMPARE(dialog.config().size(), 20);
    }
};

QTEST_MAIN(TstFontDialog)
#include "tst_fontdialog.moc"
