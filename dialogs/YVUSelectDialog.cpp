/*
 * Edits a copy of a VU meter's settings, held in m_config, which starts as the value given. The
 * constructor fills every widget from the copy and only then calls connectSlots. After that, each
 * radio group, spin box, combo and line edit writes its one field into the copy and calls
 * updatePreview. Radio groups and the four calibration edits share one path through a pointer to a
 * YVUMeterConfig setter. While Preview is checked the copy is pushed onto the parent meter; that
 * meter's own settings are saved in m_saved when the preview starts and written back when it
 * stops, including from accept and reject.
 */
#include "YVUSelectDialog.h"
#include "ui_VUSelectDialog.h"

#include "YVUMeterControl.h"

#include <QButtonGroup>
#include <QIntValidator>
#include <limits>

YVUSelectDialog::YVUSelectDialog(const YVUMeterConfig &config, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_VUSelectDialog)
    , m_validator(nullptr)
{
    m_ui->setupUi(this);
    m_config = config;

    // Any type other than Linear shows as Logarithmic, and the copy keeps that type until a button
    // in this pair is clicked.
    m_ui->radioButtonDisplayLinear->setChecked(m_config.type() == YVUMeterConfig::Linear);
    m_ui->radioButtonDisplayLogarithmic->setChecked(m_config.type() != YVUMeterConfig::Linear);
    // Any orientation other than Horizontal shows as Vertical.
    m_ui->radioButtonDisplayVertical->setChecked(m_config.orientation() != YVUMeterConfig::Horizontal);
    m_ui->radioButtonDisplayHorizontal->setChecked(m_config.orientation() == YVUMeterConfig::Horizontal);
    // Styles other than LED show as continuous but keep their value until a
    // style button is used.
    const bool led = m_config.style() == YVUMeterConfig::Led;
    m_ui->radioButtonDisplayLED->setChecked(led);
    m_ui->radioButtonDisplayBlock->setChecked(!led);
    // The LED width is editable only when the dialog opens on the LED style.
    m_ui->labelLedWidth->setEnabled(led);
    m_ui->spinBoxLedWidth->setEnabled(led);
    m_ui->radioButtonInputLinear->setChecked(m_config.input() == YVUMeterConfig::Linear);
    m_ui->radioButtonInputLogarithmic->setChecked(m_config.input() != YVUMeterConfig::Linear);
    m_ui->radioButtonChannelRight->setChecked(m_config.channel() == YVUMeterConfig::Right);
    m_ui->radioButtonChannelLeft->setChecked(m_config.channel() == YVUMeterConfig::Left);
    // Any channel other than Right and Left counts as stereo, and only then is the second YDM
    // input enabled.
    const bool stereo = m_config.channel() != YVUMeterConfig::Right && m_config.channel() != YVUMeterConfig::Left;
    m_ui->radioButtonChannelStereo->setChecked(stereo);
    m_ui->labelYDMInput_2->setEnabled(stereo);
    m_ui->spinBoxInputYDM_2->setEnabled(stereo);

    // "Auto" and "Disabled" are -1 and 0, the other items their size.
    for (int i = 0; i < m_ui->comboBoxFontSize->count(); ++i)
        m_ui->comboBoxFontSize->setItemData(i, i < 2 ? i - 1 : m_ui->comboBoxFontSize->itemText(i).toInt());
    // If no item holds the stored size, the combo keeps the index the form gave it, and the copy
    // keeps its value until another item is chosen.
    selectData(m_ui->comboBoxFontSize, m_config.fontSize());
    // Item i of the granularity combo stands for graduations[i], so the combo must hold no more
    // than these six items.
    static const int graduations[] = {-1, 0, 1, 2, 3, 6};
    for (int i = 0; i < m_ui->comboBoxGranularity->count(); ++i)
        m_ui->comboBoxGranularity->setItemData(i, graduations[i]);
    selectData(m_ui->comboBoxGranularity, m_config.graduation());

    m_ui->checkBoxDisplay3D->setChecked(m_config.relief());
    m_ui->spinBoxLedWidth->setValue(m_config.ledSize());
    m_ui->spinBoxInputYDM_1->setValue(m_config.ydmInput1());
    m_ui->spinBoxInputYDM_2->setValue(m_config.ydmInput2());

    // One validator, owned by the dialog, serves all four calibration edits and allows the whole
    // int range; partial text such as "-" still gets through and is skipped by takeValue.
    m_validator = new QIntValidator(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), this);
    const std::pair<QLineEdit *, int> values[] = {{m_ui->lineEditMinValue, m_config.min()},
                                                  {m_ui->lineEditHalfValue, m_config.half()},
                                                  {m_ui->lineEditZeroValue, m_config.zero()},
                                                  {m_ui->lineEditMaxValue, m_config.max()}};
    for (const auto &value : values) {
        value.first->setValidator(m_validator);
        value.first->setText(QString::number(value.second));
    }
    // Connected last, so filling the widgets above calls no slot and leaves the copy and the
    // preview untouched.
    connectSlots();
}

YVUSelectDialog::~YVUSelectDialog() = default;

void YVUSelectDialog::connectSlots()
{
    // Each button's id in its group is the enum value it stands for, and a click passes that id to
    // the setter.
    groupButtons({{m_ui->radioButtonDisplayLinear, YVUMeterConfig::Linear},
                  {m_ui->radioButtonDisplayLogarithmic, YVUMeterConfig::Logarithmic}},
                 &YVUMeterConfig::setType);
    groupButtons({{m_ui->radioButtonDisplayVertical, YVUMeterConfig::Vertical},
                  {m_ui->radioButtonDisplayHorizontal, YVUMeterConfig::Horizontal}},
                 &YVUMeterConfig::setOrientation);
    groupButtons(
        {{m_ui->radioButtonDisplayBlock, YVUMeterConfig::Block}, {m_ui->radioButtonDisplayLED, YVUMeterConfig::Led}},
        &YVUMeterConfig::setStyle);
    groupButtons({{m_ui->radioButtonInputLinear, YVUMeterConfig::Linear},
                  {m_ui->radioButtonInputLogarithmic, YVUMeterConfig::Logarithmic}},
                 &YVUMeterConfig::setInput);
    groupButtons({{m_ui->radioButtonChannelLeft, YVUMeterConfig::Left},
                  {m_ui->radioButtonChannelRight, YVUMeterConfig::Right},
                  {m_ui->radioButtonChannelStereo, YVUMeterConfig::Stereo}},
                 &YVUMeterConfig::setChannel);
    connect(m_ui->pushButtonAuto, &QPushButton::clicked, this, &YVUSelectDialog::slotComputeHalf);
    connect(m_ui->spinBoxLedWidth, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &YVUSelectDialog::slotLEDWidthChanged);
    connect(m_ui->comboBoxFontSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &YVUSelectDialog::slotFontSizeChanged);
    connect(m_ui->comboBoxGranularity, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &YVUSelectDialog::slotGranularityChanged);
    connect(m_ui->checkBoxDisplay3D, &QAbstractButton::toggled, this, &YVUSelectDialog::slot3DChanged);
    connect(m_ui->spinBoxInputYDM_1, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &YVUSelectDialog::slotYM1Changed);
    connect(m_ui->spinBoxInputYDM_2, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &YVUSelectDialog::slotYM2Changed);
    connect(m_ui->lineEditMinValue, &QLineEdit::textChanged, this, &YVUSelectDialog::slotMinValueChanged);
    connect(m_ui->lineEditHalfValue, &QLineEdit::textChanged, this, &YVUSelectDialog::slotHalfValueChanged);
    connect(m_ui->lineEditZeroValue, &QLineEdit::textChanged, this, &YVUSelectDialog::slotZeroValueChanged);
    connect(m_ui->lineEditMaxValue, &QLineEdit::textChanged, this, &YVUSelectDialog::slotMaxValueChanged);
    // Preview reacts to clicked, which setChecked does not emit, so accept and reject call
    // slotPreview themselves after unchecking the box.
    connect(m_ui->checkBoxPreview, &QCheckBox::clicked, this, &YVUSelectDialog::slotPreview);
}

void YVUSelectDialog::selectData(QComboBox *combo, int value)
{
    // findData gives -1 when no item holds the value, and the current item is then left as it is.
    const int index = combo->findData(value);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// A click takes the button's value, also on the button already checked (a
// style the buttons do not offer is kept only until then).
void YVUSelectDialog::groupButtons(std::initializer_list<std::pair<QAbstractButton *, int>> buttons, Setter setter)
{
    // The group is owned by the dialog and is exclusive by default, so one button of the set stays
    // checked.
    auto *group = new QButtonGroup(this);
    for (const auto &button : buttons)
        group->addButton(button.first, button.second);
    // The setter is captured by value, so each group keeps writing its own field after
    // groupButtons returns.
    connect(group, &QButtonGroup::idClicked, this, [this, setter](int value) {
        (m_config.*setter)(value);
        updatePreview();
    });
}

// The half value that puts the silence point of the logarithmic law at min.
// The sum of two ints is taken in 64 bits; half of it always fits again.
void YVUSelectDialog::slotComputeHalf()
{
    // Text that is no number reads as 0. For min -60 and zero 0 the half becomes -30; integer
    // division truncates, so min -61 also gives -30.
    const qint64 min = m_ui->lineEditMinValue->text().toInt(nullptr, 10);
    const qint64 zero = m_ui->lineEditZeroValue->text().toInt(nullptr, 10);
    const int half = int((min + zero) / 2);
    // setText emits textChanged, so slotHalfValueChanged also stores this value and refreshes the
    // preview.
    m_ui->lineEditHalfValue->setText(QString::number(half));
    m_config.setHalf(half);
}

void YVUSelectDialog::slotLEDWidthChanged(int size)
{
    m_config.setLedSize(size);
    updatePreview();
}

void YVUSelectDialog::slotFontSizeChanged(int index)
{
    // A combo emits index -1 when it has no current item, and that case changes nothing.
    if (index < 0 || index >= m_ui->comboBoxFontSize->count())
        return;
    m_config.setFontSize(m_ui->comboBoxFontSize->itemData(index).toInt());
    updatePreview();
}

void YVUSelectDialog::slotGranularityChanged(int index)
{
    if (index < 0 || index >= m_ui->comboBoxGranularity->count())
        return;
    m_config.setGraduation(m_ui->comboBoxGranularity->itemData(index).toInt());
    updatePreview();
}

void YVUSelectDialog::slot3DChanged(bool relief)
{
    m_config.setRelief(relief);
    updatePreview();
}

void YVUSelectDialog::slotYM1Changed(int input)
{
    m_config.setYdmInput1(input);
    updatePreview();
}

void YVUSelectDialog::slotYM2Changed(int input)
{
    m_config.setYdmInput2(input);
    updatePreview();
}

void YVUSelectDialog::slotMinValueChanged(const QString &text)
{
    // The four calibration edits differ only in the setter they hand to takeValue.
    takeValue(text, &YVUMeterConfig::setMin);
}

void YVUSelectDialog::slotHalfValueChanged(const QString &text)
{
    takeValue(text, &YVUMeterConfig::setHalf);
}

void YVUSelectDialog::slotZeroValueChanged(const QString &text)
{
    takeValue(text, &YVUMeterConfig::setZero);
}

void YVUSelectDialog::slotMaxValueChanged(const QString &text)
{
    takeValue(text, &YVUMeterConfig::setMax);
}

// A text being typed ("" or "-") is no number yet and changes nothing.
void YVUSelectDialog::takeValue(const QString &text, Setter setter)
{
    bool ok = false;
    // Text beyond the int range also fails, while "-12" gives -12.
    const int value = text.toInt(&ok, 10);
    if (!ok)
        return;
    (m_config.*setter)(value);
    updatePreview();
}

YVUMeterControl *YVUSelectDialog::previewMeter() const
{
    // qobject_cast gives null when the parent is missing or of another class, and a meter whose
    // state has no VU meter is refused as well.
    auto *meter = qobject_cast<YVUMeterControl *>(parentWidget());
    return meter && meter->stateConfig().hasVUMeter() ? meter : nullptr;
}

void YVUSelectDialog::showOnMeter(YVUMeterControl *meter, const YVUMeterConfig &value)
{
    // The settings go into the meter's state, and its geometry is recomputed from them before the
    // repaint is requested.
    meter->stateConfig().setVUMeter(value);
    meter->computeGeometry();
    meter->update();
}

void YVUSelectDialog::updatePreview()
{
    // m_previewed is a QPointer, so a meter destroyed during the preview reads as null and is no
    // longer touched.
    if (m_ui->checkBoxPreview->isChecked() && m_previewed)
        showOnMeter(m_previewed, m_config);
}

// The meter is taken when the preview starts, so its settings are put back
// whatever the previewed copy holds.
void YVUSelectDialog::slotPreview()
{
    if (m_ui->checkBoxPreview->isChecked()) {
        // With no suitable parent m_previewed stays null; the box stays checked, but nothing is
        // shown and nothing is restored later.
        m_previewed = previewMeter();
        if (m_previewed)
            m_saved = m_previewed->stateConfig().vuMeter();
        updatePreview();
        return;
    }
    // Unchecking writes back the settings saved when this preview started, not the edited copy.
    if (m_previewed)
        showOnMeter(m_previewed, m_saved);
    m_previewed = nullptr;
}

void YVUSelectDialog::accept()
{
    if (m_ui->checkBoxPreview->isChecked()) {
        // Unchecking first means the meter gets its saved settings back before the dialog closes.
        m_ui->checkBoxPreview->setChecked(false);
        slotPreview();
    }
    QDialog::accept();
}

void YVUSelectDialog::reject()
{
    if (m_ui->checkBoxPreview->isChecked()) {
        m_ui->checkBoxPreview->setChecked(false);
        slotPreview();
    }
    QDialog::reject();
}
