/*
 * Drives the VU-meter settings dialog through its named child widgets and checks the configuration
 * it reports back. Most tests build a dialog from a config made by meter(), then click radio
 * buttons, set combo boxes, spin boxes and line edits, and read dialog.config(). The preview tests
 * make a YVUMeterControl, placed inside a fake state host, the dialog's parent, so the live
 * changes to that control and their undoing can be watched. The last test opens the dialog through
 * the control's own changeVUMeter() call, with a scripted prompter playing the user inside exec.
 */
#include "DialogWidgets.h"
#include "YFakeStateHost.h"
#include "YScriptedPrompter.h"
#include "YSelectDialogs.h"
#include "YVUMeterControl.h"
#include "YVUSelectDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Base config shared by the tests: logarithmic display, linear input and vertical orientation,
// with the style and channel chosen by the caller (Block and Left by default). Both YDM inputs get
// known values, 3 and 4, so the spin boxes start from something checkable.
YVUMeterConfig meter(int style = YVUMeterConfig::Block, int channel = YVUMeterConfig::Left)
{
    YVUMeterConfig value(YVUMeterConfig::Logarithmic, YVUMeterConfig::Linear, style, 6, YVUMeterConfig::Vertical,
                         channel, true, -1, -1);
    value.setYdmInput1(3);
    value.setYdmInput2(4);
    return value;
}

QRadioButton *radio(QWidget *dialog, const char *name)
{
    return child<QRadioButton>(dialog, name);
}

// What a user's typing does: the text changes one character at a time.
void type(QLineEdit *edit, const QString &text)
{
    // Starting from an empty field means only the given text counts, and each prefix, such as the
    // lone "-" before "-12", reaches the field on its own, as with typing.
    edit->clear();
    for (const QChar c : text)
        edit->insert(QString(c));
}

// A VU-meter state under a display control, as the dialog's opener.
struct Opener
{
    // The control is a child of the host, so the host owns it. Its size matches the host's, which
    // gives the meter a non-empty rectangle to lay out in.
    explicit Opener(const YVUMeterConfig &value)
    {
        host.resize(300, 100);
        // The control is built from this state, and the tests later compare
        // stateConfig().vuMeter() against the value passed in here.
        YStateConfig state(QStringLiteral("VU"));
        state.setVUMeter(value);
        control = new YVUMeterControl(YBackgroundConfig(), state, &host);
        control->resize(host.size());
    }
    YFakeStateHost host;
    // Owned by host through Qt parenting; the tests use it only while the Opener is alive.
    YVUMeterControl *control;
};

} // namespace

class TstVUDialog : public QObject
{
    Q_OBJECT

private slots:
    // Each row clicks one button of a two-button group, then expects the partner unchecked and the
    // type, orientation and input that config() reports. The rows give these values: display
    // Linear 2 and Logarithmic 1, Horizontal 0 and Vertical 1, input Logarithmic 1 and Linear 2.
    void buttonPairsKeepOneChecked_data()
    {
        QTest::addColumn<QByteArray>("clicked");
        QTest::addColumn<QByteArray>("other");
        QTest::addColumn<bool>("otherChecked");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("input");
        // The dialog opens logarithmic, vertical, continuous, linear input.
        QTest::newRow("display linear") << QByteArray("radioButtonDisplayLinear")
                                        << QByteArray("radioButtonDisplayLogarithmic") << false << 2 << 1 << 2;
        // Rows that click the button already checked prove that a click never unchecks it and
        // keeps the value the dialog opened with.
        QTest::newRow("display logarithmic again") << QByteArray("radioButtonDisplayLogarithmic")
                                                   << QByteArray("radioButtonDisplayLinear") << false << 1 << 1 << 2;
        QTest::newRow("horizontal") << QByteArray("radioButtonDisplayHorizontal")
                                    << QByteArray("radioButtonDisplayVertical") << false << 1 << 0 << 2;
        QTest::newRow("vertical again") << QByteArray("radioButtonDisplayVertical")
                                        << QByteArray("radioButtonDisplayHorizontal") << false << 1 << 1 << 2;
        QTest::newRow("input logarithmic") << QByteArray("radioButtonInputLogarithmic")
                                           << QByteArray("radioButtonInputLinear") << false << 1 << 1 << 1;
        QTest::newRow("input linear again") << QByteArray("radioButtonInputLinear")
                                            << QByteArray("radioButtonInputLogarithmic") << false << 1 << 1 << 2;
    }
    void buttonPairsKeepOneChecked()
    {
        QFETCH(QByteArray, clicked);
        QFETCH(QByteArray, other);
        QFETCH(bool, otherChecked);
        QFETCH(int, type);
        QFETCH(int, orientation);
        QFETCH(int, input);
        // With a null parent there is no preview target, so only the dialog's own copy changes.
        YVUSelectDialog dialog(meter(), nullptr);
        radio(&dialog, clicked.constData())->click();
        QVERIFY(radio(&dialog, clicked.constData())->isChecked());
        QCOMPARE(radio(&dialog, other.constData())->isChecked(), otherChecked);
        QCOMPARE(dialog.config().type(), type);
        QCOMPARE(dialog.config().orientation(), orientation);
        QCOMPARE(dialog.config().input(), input);
    }

    void styleOutsideTheButtonsIsKeptUntilChosen_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("analog") << int(YVUMeterConfig::Analog);
        QTest::newRow("digital") << int(YVUMeterConfig::Digital);
    }
    // Analog and Digital have no radio button of their own.
    void styleOutsideTheButtonsIsKeptUntilChosen()
    {
        QFETCH(int, style);
        YVUMeterConfig value = meter(style);
        value.setLedSize(2);
        YVUSelectDialog dialog(value, nullptr);
        // With no matching button, Block is shown checked and the LED width controls are disabled.
        // Yet config() still equals the opened value, style and LED size included, until the user
        // picks a style; the spin box meanwhile shows 4 while the size kept is 2.
        QVERIFY(radio(&dialog, "radioButtonDisplayBlock")->isChecked());
        QVERIFY(!child<QSpinBox>(&dialog, "spinBoxLedWidth")->isEnabled());
        QVERIFY(!child<QLabel>(&dialog, "labelLedWidth")->isEnabled());
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxLedWidth")->value(), 4);
        QVERIFY(dialog.config() == value);
        QCOMPARE(dialog.config().style(), style);
        QCOMPARE(dialog.config().ledSize(), 2);

        // Choosing LED switches the style and enables the width spin box; going back to Block
        // disables it again.
        radio(&dialog, "radioButtonDisplayLED")->click();
        QCOMPARE(dialog.config().style(), int(YVUMeterConfig::Led));
        QVERIFY(child<QSpinBox>(&dialog, "spinBoxLedWidth")->isEnabled());
        QVERIFY(!radio(&dialog, "radioButtonDisplayBlock")->isChecked());
        radio(&dialog, "radioButtonDisplayBlock")->click();
        QCOMPARE(dialog.config().style(), int(YVUMeterConfig::Block));
        QVERIFY(!child<QSpinBox>(&dialog, "spinBoxLedWidth")->isEnabled());

        // Clicking the only checked button leaves it checked.
        radio(&dialog, "radioButtonDisplayBlock")->click();
        QVERIFY(radio(&dialog, "radioButtonDisplayBlock")->isChecked());
        QCOMPARE(dialog.config().style(), int(YVUMeterConfig::Block));
    }

    // The rows give these channel values: Right 0, Left 1, Stereo 2. The second YDM input and its
    // label are expected to be enabled only while Stereo is selected.
    void channels_data()
    {
        QTest::addColumn<int>("opened");
        QTest::addColumn<QByteArray>("clicked");
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("secondInput");
        QTest::newRow("stereo to left") << int(YVUMeterConfig::Stereo) << QByteArray("radioButtonChannelLeft") << 1
                                        << false;
        QTest::newRow("left to right") << int(YVUMeterConfig::Left) << QByteArray("radioButtonChannelRight") << 0
                                       << false;
        QTest::newRow("right to stereo") << int(YVUMeterConfig::Right) << QByteArray("radioButtonChannelStereo") << 2
                                         << true;
        QTest::newRow("left clicked again")
            << int(YVUMeterConfig::Left) << QByteArray("radioButtonChannelLeft") << 1 << false;
        QTest::newRow("stereo clicked again")
            << int(YVUMeterConfig::Stereo) << QByteArray("radioButtonChannelStereo") << 2 << true;
    }
    void channels()
    {
        QFETCH(int, opened);
        QFETCH(QByteArray, clicked);
        QFETCH(int, channel);
        QFETCH(bool, secondInput);
        YVUSelectDialog dialog(meter(YVUMeterConfig::Block, opened), nullptr);
        // Before any click, the second input already follows the channel the dialog opened with.
        const bool stereo = opened == YVUMeterConfig::Stereo;
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxInputYDM_2")->isEnabled(), stereo);
        QCOMPARE(child<QLabel>(&dialog, "labelYDMInput_2")->isEnabled(), stereo);

        radio(&dialog, clicked.constData())->click();
        QCOMPARE(dialog.config().channel(), channel);
        // Counting the checked channel buttons shows the three act as one exclusive group, even
        // when the checked button is clicked again.
        int checked = 0;
        for (const char *name : {"radioButtonChannelLeft", "radioButtonChannelRight", "radioButtonChannelStereo"})
            checked += radio(&dialog, name)->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
        QVERIFY(radio(&dialog, clicked.constData())->isChecked());
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxInputYDM_2")->isEnabled(), secondInput);
        QCOMPARE(child<QLabel>(&dialog, "labelYDMInput_2")->isEnabled(), secondInput);
    }

    void comboAndSpinBoxFields()
    {
        // Font size 9 and graduation 3 are in the combo lists. A first YDM input of -1 makes its
        // spin box show the special text "disabled".
        YVUMeterConfig value = meter();
        value.setFontSize(9);
        value.setGraduation(3);
        value.setYdmInput1(-1);
        YVUSelectDialog dialog(value, nullptr);
        auto *font = child<QComboBox>(&dialog, "comboBoxFontSize");
        auto *granularity = child<QComboBox>(&dialog, "comboBoxGranularity");
        QCOMPARE(font->currentText(), QStringLiteral("9"));
        // Graduation 3 sits at granularity index 4. The later steps add two more pairs: index 5
        // gives 6 and index 1 gives 0.
        QCOMPARE(granularity->currentIndex(), 4);
        QCOMPARE(child<QSpinBox>(&dialog, "spinBoxInputYDM_1")->text(), QStringLiteral("disabled"));

        // Font index 1 maps to a size of 0 and index 0 to -1.
        font->setCurrentIndex(1);
        QCOMPARE(dialog.config().fontSize(), 0);
        font->setCurrentIndex(0);
        QCOMPARE(dialog.config().fontSize(), -1);
        granularity->setCurrentIndex(5);
        QCOMPARE(dialog.config().graduation(), 6);
        granularity->setCurrentIndex(1);
        QCOMPARE(dialog.config().graduation(), 0);
        child<QSpinBox>(&dialog, "spinBoxInputYDM_2")->setValue(12);
        QCOMPARE(dialog.config().ydmInput2(), 12);
        // One click on the 3D box must leave relief off.
        child<QCheckBox>(&dialog, "checkBoxDisplay3D")->click();
        QVERIFY(!dialog.config().relief());

        // Values that match no item are kept.
        value.setFontSize(30);
        value.setGraduation(5);
        // A font size of 30 leaves the combo on index 0, and graduation 5 matches no item. Still,
        // config() keeps both values until the user changes the combos.
        YVUSelectDialog other(value, nullptr);
        QCOMPARE(child<QComboBox>(&other, "comboBoxFontSize")->currentIndex(), 0);
        QCOMPARE(other.config().fontSize(), 30);
        QCOMPARE(other.config().graduation(), 5);
    }

    // Auto fills the half field with the midpoint of min and zero. -7 and 0 give -3, truncated
    // toward zero rather than down to -4. An empty min counts as 0, so 0 and 300 give 150. Equal
    // extremes give back their own value, with no int overflow on the way.
    void autoComputesTheHalfValue_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("zero");
        QTest::addColumn<int>("half");
        QTest::newRow("default calibration") << QStringLiteral("-10000") << QStringLiteral("0") << -5000;
        QTest::newRow("odd sum truncates towards zero") << QStringLiteral("-7") << QStringLiteral("0") << -3;
        QTest::newRow("empty min") << QString() << QStringLiteral("300") << 150;
        QTest::newRow("extremes do not overflow")
            << QStringLiteral("-2147483648") << QStringLiteral("-2147483648") << int(-2147483647 - 1);
        QTest::newRow("positive extremes")
            << QStringLiteral("2147483647") << QStringLiteral("2147483647") << 2147483647;
    }
    void autoComputesTheHalfValue()
    {
        QFETCH(QString, min);
        QFETCH(QString, zero);
        QFETCH(int, half);
        YVUMeterConfig value = meter();
        // A max of 77 that must survive checks that Auto changes only the half value.
        value.setMax(77);
        YVUSelectDialog dialog(value, nullptr);
        child<QLineEdit>(&dialog, "lineEditMinValue")->setText(min);
        child<QLineEdit>(&dialog, "lineEditZeroValue")->setText(zero);
        child<QPushButton>(&dialog, "pushButtonAuto")->click();
        QCOMPARE(child<QLineEdit>(&dialog, "lineEditHalfValue")->text(), QString::number(half));
        QCOMPARE(dialog.config().half(), half);
        QCOMPARE(dialog.config().max(), 77);
    }

    void valueFieldsTakeOnlyNumbers()
    {
        YVUSelectDialog dialog(meter(), nullptr);
        auto *min = child<QLineEdit>(&dialog, "lineEditMinValue");
        // Min opens at -10000. Clearing the field, or typing a lone minus, leaves config() at its
        // last valid value, while the field itself keeps the minus. A letter after -12 is refused,
        // and the text stays -12.
        QCOMPARE(min->text(), QStringLiteral("-10000"));
        min->clear();
        QCOMPARE(dialog.config().min(), -10000);
        type(min, QStringLiteral("-"));
        QCOMPARE(min->text(), QStringLiteral("-"));
        QCOMPARE(dialog.config().min(), -10000);
        type(min, QStringLiteral("-12"));
        QCOMPARE(dialog.config().min(), -12);
        type(min, QStringLiteral("-12x"));
        QCOMPARE(min->text(), QStringLiteral("-12"));
        // Max and zero follow the same rule: each valid entry reaches config() at once.
        type(child<QLineEdit>(&dialog, "lineEditMaxValue"), QStringLiteral("99"));
        QCOMPARE(dialog.config().max(), 99);
        type(child<QLineEdit>(&dialog, "lineEditZeroValue"), QStringLiteral("5"));
        QCOMPARE(dialog.config().zero(), 5);
    }

    // Three ways of ending a preview: cancel, ok, and unticking the preview box while the dialog
    // stays open.
    void previewShowsTheCopyAndPutsTheMeterBack_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("uncheck");
        QTest::newRow("cancel") << false << false;
        QTest::newRow("ok") << true << false;
        QTest::newRow("preview switched off") << false << true;
    }
    void previewShowsTheCopyAndPutsTheMeterBack()
    {
        QFETCH(bool, accept);
        QFETCH(bool, uncheck);
        const YVUMeterConfig before = meter();
        Opener opener(before);
        // The control is the dialog's parent, which is how the preview finds the meter it updates.
        YVUSelectDialog dialog(before, opener.control);

        // Edits before the preview stay in the copy only.
        radio(&dialog, "radioButtonDisplayHorizontal")->click();
        QVERIFY(opener.control->stateConfig().vuMeter() == before);

        auto *preview = child<QCheckBox>(&dialog, "checkBoxPreview");
        // Ticking preview pushes the copy, horizontal orientation included, into the control at
        // once, and the control lays the meter out with a non-empty rectangle.
        preview->click();
        QCOMPARE(opener.control->stateConfig().vuMeter().orientation(), int(YVUMeterConfig::Horizontal));
        QVERIFY(!opener.control->meterRect().isNull());
        const QRectF horizontal = opener.control->meterRect();
        // With preview on, each further edit goes straight to the control. Switching to stereo
        // must change the geometry, either by moving the meter rectangle or by adding a second
        // bar.
        radio(&dialog, "radioButtonChannelStereo")->click();
        QCOMPARE(opener.control->stateConfig().vuMeter().channel(), int(YVUMeterConfig::Stereo));
        QVERIFY(opener.control->meterRect() != horizontal || opener.control->barRect2() != QRectF());

        // Every ending returns the control to the opened value and unticks the preview box, while
        // config() keeps the edits. Even ok leaves it to whoever opened the dialog to apply them.
        if (uncheck)
            preview->click();
        else if (accept)
            dialog.accept();
        else
            dialog.reject();
        QVERIFY(opener.control->stateConfig().vuMeter() == before);
        QVERIFY(!preview->isChecked());
        QCOMPARE(dialog.config().channel(), int(YVUMeterConfig::Stereo));
        QCOMPARE(dialog.config().orientation(), int(YVUMeterConfig::Horizontal));
    }

    // A parent that is not a YVUMeterControl gives the preview no target; ticking it, editing and
    // rejecting must all pass without effect.
    void previewNeedsAVUMeterOpener()
    {
        QWidget plain;
        YVUSelectDialog dialog(meter(), &plain);
        child<QCheckBox>(&dialog, "checkBoxPreview")->click();
        radio(&dialog, "radioButtonDisplayHorizontal")->click();
        dialog.reject();

        // A VU-meter widget whose state has no VU meter is left alone too.
        Opener opener{YVUMeterConfig()};
        YVUSelectDialog second(meter(), opener.control);
        child<QCheckBox>(&second, "checkBoxPreview")->click();
        radio(&second, "radioButtonDisplayHorizontal")->click();
        // Type None stays None both during the preview and after reject.
        QCOMPARE(opener.control->stateConfig().vuMeter().type(), int(YVUMeterConfig::None));
        second.reject();
        QCOMPARE(opener.control->stateConfig().vuMeter().type(), int(YVUMeterConfig::None));
    }

    // changeVUMeter() runs the dialog through the registered YStateDialogs instance, and the
    // scripted prompter acts inside exec.
    void meterMenuRunsTheDialog()
    {
        YSelectDialogs dialogs;
        // Registers the local dialogs object. It is unregistered at the end, so the registration
        // does not outlive the object.
        YStateDialogs::setInstance(&dialogs);
        YScriptedPrompter prompter;
        const YVUMeterConfig before = meter();
        Opener opener(before);
        // Returns the dialog's result as exec would, after ok has closed it.
        prompter.onExec = [&](QDialog *dialog) {
            child<QCheckBox>(dialog, "checkBoxPreview")->click();
            radio(dialog, "radioButtonDisplayHorizontal")->click();
            child<QPushButton>(dialog, "okButton")->click();
            return dialog->result();
        };
        opener.control->changeVUMeter();
        // Ok stores the edited copy in the control's state.
        QCOMPARE(opener.control->stateConfig().vuMeter().orientation(), int(YVUMeterConfig::Horizontal));

        prompter.onExec = [&](QDialog *dialog) {
            child<QCheckBox>(dialog, "checkBoxPreview")->click();
            radio(dialog, "radioButtonDisplayVertical")->click();
            child<QPushButton>(dialog, "cancelButton")->click();
            return dialog->result();
        };
        // Cancel after previewing vertical restores horizontal, which is what the state held when
        // this second dialog opened, not the first config.
        opener.control->changeVUMeter();
        QCOMPARE(opener.control->stateConfig().vuMeter().orientation(), int(YVUMeterConfig::Horizontal));
        YStateDialogs::setInstance(nullptr);
    }
};

QTEST_MAIN(TstVUDialog)
#include "tst_vudialog.moc"
