/*
 * Edits a copy of a state's clock settings for one control and shows them in a live preview. A
 * combo box lists the parts of an LED or analog clock and loads the chosen part into the form; a
 * digital clock gets no parts, only the blinking colon. Form changes are written into the selected
 * part of m_config, then copied into the preview's clock with sizes scaled by m_ratio, the ratio
 * of preview pixels to control pixels. The constructor must read the placeholder's width before
 * makePreview deletes it. It creates the colour fields before partChanged uses them.
 */
#include "YClockSelectDialog.h"
#include "ui_ClockSelectDialog.h"

#include "YLayoutFiles.h"
#include "YLooseColorField.h"
#include "YPrompter.h"
#include "YStateConfig.h"
#include "YStateHost.h"
#include "YStatePreview.h"
#include "YVirtualControl.h"
#include "YWidgetConfig.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// Neither preview side is taken below 150 pixels when the ratio is computed.
constexpr int MinimumPreviewWidth = 150;
// The widest a digital clock's preview gets; a control of the display's
// shape then previews at a quarter of a 1280-pixel screen.
constexpr int DigitalPreviewWidth = 320;

bool isHand(int type)
{
    return type == YPartConfig::HourHand || type == YPartConfig::MinuteHand || type == YPartConfig::SecondHand;
}

// Rounds half up for non-negative values: 7 at ratio 0.5 gives 3.5 + 0.5, which becomes 4.
int scaled(int value, double ratio)
{
    return int(value * ratio + 0.5);
}

struct PartName
{
    const char *name;
    int type;
};

const PartName ledParts[] = {
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Dial"), YPartConfig::Dial},
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Hour dots"), YPartConfig::HourDots},
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Minute dots"), YPartConfig::MinuteDots},
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Second dots"), YPartConfig::SecondHand},
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Hour digits"), YPartConfig::GorgyHour},
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Minute digits"), YPartConfig::GorgyMinute},
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Colon"), YPartConfig::GorgyColon},
};

const PartName analogParts[] = {
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Dial"), YPartConfig::Dial},
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Hour dots"), YPartConfig::HourDots},
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Minute dots"), YPartConfig::MinuteDots},
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Central dot"), YPartConfig::CentralDot},
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Hour hand"), YPartConfig::HourHand},
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Minute hand"), YPartConfig::MinuteHand},
    {QT_TRANSLATE_NOOP("ClockSelectDialog", "Second hand"), YPartConfig::SecondHand},
};

} // namespace

YClockSelectDialog::YClockSelectDialog(const YWidgetConfig &control, const YStateConfig &state, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_ClockSelectDialog)
    , m_config(YClockConfig::None)
{
    m_ui->setupUi(this);
    m_config = state.clock();

    // The smaller side is at least 1, so the ratio below never divides by zero.
    int side = qMin(control.width(), control.height());
    if (side <= 0)
        side = 1;
    // Example: a 200-pixel-wide placeholder and a 400×300 control give 200/300, about 0.667. A
    // placeholder narrower than 150 counts as 150.
    m_ratio = double(qMax(MinimumPreviewWidth, m_ui->widget->width())) / side;

    m_ui->checkBoxTimeOffset->setChecked(true);
    // No slot is connected yet, so neither setChecked writes anything back; the config's value is
    // what remains.
    m_ui->checkBoxTimeOffset->setChecked(m_config.offsetFileEnabled());
    m_ui->lineEditTimeOffsetFile->setText(m_config.offsetFile());

    // Each item carries its part type as data, which currentType and partChanged read back.
    if (m_config.type() == YClockConfig::Gorgy) {
        for (const PartName &part : ledParts)
            m_ui->comboBoxPart->addItem(tr(part.name, "Clock part name"), part.type);
    } else if (m_config.type() == YClockConfig::Analog) {
        for (const PartName &part : analogParts)
            m_ui->comboBoxPart->addItem(tr(part.name, "Clock part name"), part.type);
    }
    showOnlyWhatApplies();
    m_ui->colorpicker->standardColors();
    m_ui->colorpickerBorder->standardColors();
    // Created after the pickers are filled with standard colours, and before partChanged, which
    // shows colours through them.
    m_colourField = new YLooseColorField(m_ui->lineEditColor, m_ui->colorpicker, this);
    m_borderColourField = new YLooseColorField(m_ui->lineEditBorderColor, m_ui->colorpickerBorder, this);

    const auto changed = &YClockSelectDialog::somethingChanged;
    const auto spinChanged = QOverload<int>::of(&QSpinBox::valueChanged);
    connect(m_ui->comboBoxPart, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &YClockSelectDialog::partChanged);
    connect(m_ui->checkBoxEnable, &QCheckBox::toggled, this, changed);
    connect(m_ui->spinBoxWidth, spinChanged, this, changed);
    connect(m_ui->spinBoxLength, spinChanged, this, changed);
    connect(m_colourField, &YLooseColorField::textChanged, this, &YClockSelectDialog::colorEdited);
    connect(m_ui->spinBoxBorderWidth, spinChanged, this, changed);
    connect(m_borderColourField, &YLooseColorField::textChanged, this, &YClockSelectDialog::borderColorEdited);
    connect(m_ui->comboBoxStyle, QOverload<int>::of(&QComboBox::currentIndexChanged), this, changed);
    connect(m_ui->checkBoxTimeOffset, &QCheckBox::toggled, this, changed);
    connect(m_ui->lineEditTimeOffsetFile, &QLineEdit::textChanged, this, changed);
    connect(m_ui->pushButtonBrowseFile, &QPushButton::clicked, this, &YClockSelectDialog::browseForOffsetFile);
    m_ui->checkBoxBlinkingColon->setChecked(m_config.blinkingColon());
    connect(m_ui->checkBoxBlinkingColon, &QCheckBox::toggled, this, &YClockSelectDialog::blinkingColonChanged);

    // The preview must exist before updatePreview runs. partChanged(0) loads the first part with
    // signals blocked, and only then is the config copied into the preview.
    makePreview(control, state);
    partChanged(0);
    updatePreview();
}

// The colour fields go first: a field that still has the focus finishes its
// edit as it goes, and would report to a dialog whose form is gone.
YClockSelectDialog::~YClockSelectDialog()
{
    delete m_colourField;
    delete m_borderColourField;
}

void YClockSelectDialog::makePreview(const YWidgetConfig &control, const YStateConfig &state)
{
    QWidget *placeholder = m_ui->widget;
    // A digital clock's time is text: the preview has the control's shape,
    // and the font is scaled as the whole control is, so that the time is
    // laid out as the state lays it.
    YStateConfig previewed = state;
    const bool digital = state.clock().type() == YClockConfig::Digital;
    // Example: a 640×480 control and a 100-pixel-high placeholder give min(320/640, 150/480) =
    // 0.3125.
    const double fit = qMin(double(DigitalPreviewWidth) / qMax(1, control.width()),
                            double(qMax(MinimumPreviewWidth, placeholder->height())) / qMax(1, control.height()));
    if (digital) {
        m_ratio = fit;
        // With that ratio a font size of 24 becomes 8; a size of 0 or less is left as it is.
        if (previewed.font().size() > 0)
            previewed.font().setSize(qMax(1, scaled(previewed.font().size(), fit)));
    }
    m_preview = YStatePreview::make(control.background(), previewed, m_ui->groupBoxPreview);
    // Without a preview the placeholder stays in the layout.
    if (!m_preview)
        return;
    if (digital) {
        // The same example gives a fixed 200×150 preview.
        m_preview->setFixedSize(qMax(1, scaled(control.width(), fit)), qMax(1, scaled(control.height(), fit)));
    } else {
        m_preview->setSizePolicy(placeholder->sizePolicy());
        m_preview->setMinimumSize(placeholder->minimumSize());
        // The other clocks take over the placeholder's size policy, minimum size and geometry.
        m_preview->setGeometry(placeholder->geometry());
    }
    m_preview->setContextMenuPolicy(Qt::NoContextMenu);
    m_preview->setAutoFillBackground(true);
    m_preview->setToolTip(placeholder->toolTip() + QLatin1Char('\n')
                          + tr("Ratio: %1%", "Preview ratio").arg(m_ratio * 100, 0, 'f', 0));
    m_ui->gridLayoutPreview->removeWidget(placeholder);
    delete placeholder;
    // Nulled because the placeholder is gone; nothing may use m_ui->widget after this.
    m_ui->widget = nullptr;
    m_ui->gridLayoutPreview->addWidget(m_preview, 0, 0);
}

// A digital clock draws its time as text, in its font and format: of the
// clock's own settings it has only the blinking colon. An analog clock has no
// colon, and the LED clock's colon is one of its parts.
void YClockSelectDialog::showOnlyWhatApplies()
{
    const bool digital = m_config.type() == YClockConfig::Digital;
    // Only direct children of the settings group are switched: for a digital clock only the
    // blinking-colon checkbox stays visible, for the others everything except it.
    for (QWidget *widget : m_ui->groupBoxSettings->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        widget->setVisible(digital == (widget == m_ui->checkBoxBlinkingColon));
    // The time offset controls show only for non-digital clocks.
    for (QWidget *widget :
         {static_cast<QWidget *>(m_ui->checkBoxTimeOffset), static_cast<QWidget *>(m_ui->labelTimeOffsetFile),
          static_cast<QWidget *>(m_ui->lineEditTimeOffsetFile), static_cast<QWidget *>(m_ui->pushButtonBrowseFile)})
        widget->setVisible(!digital);
}

void YClockSelectDialog::blinkingColonChanged(bool blinking)
{
    m_config.setBlinkingColon(blinking);
    updatePreview();
}

int YClockSelectDialog::currentType() const
{
    return m_ui->comboBoxPart->currentData().toInt();
}

YPartConfig &YClockSelectDialog::currentPart()
{
    // Returns a reference, so callers edit the stored part in place.
    return m_config.part(currentType());
}

// Loading writes nothing back: the widgets' signals are blocked, and each
// range is set before its value, so a part shows as stored and stays so.
void YClockSelectDialog::partChanged(int index)
{
    const int type = m_ui->comboBoxPart->itemData(index).toInt();
    // Copied, so loading the form cannot change the stored part.
    const YPartConfig part = m_config.part(type);
    // The blockers release the widgets when the function returns.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(m_ui->checkBoxEnable),      QSignalBlocker(m_ui->spinBoxWidth),
        QSignalBlocker(m_ui->spinBoxLength),       QSignalBlocker(m_ui->lineEditColor),
        QSignalBlocker(m_ui->colorpicker),         QSignalBlocker(m_ui->spinBoxBorderWidth),
        QSignalBlocker(m_ui->lineEditBorderColor), QSignalBlocker(m_ui->colorpickerBorder),
        QSignalBlocker(m_ui->comboBoxStyle)};

    // Example: a dot length of 200 would be clamped to 100 if the 1–100 range left by a hand were
    // still in place.
    fitWidgetsTo(type);
    m_ui->checkBoxEnable->setChecked(part.isEnabled());
    m_ui->spinBoxWidth->setValue(part.width());
    m_ui->spinBoxLength->setValue(part.length());
    const QColor colour = part.background().color();
    // An invalid colour is shown by the field while the picker keeps its previous colour.
    m_colourField->show(colour);
    if (colour.isValid())
        m_ui->colorpicker->setCurrentColor(colour);
    m_ui->spinBoxBorderWidth->setValue(part.background().border().width());
    const QColor border = part.background().border().color();
    m_borderColourField->show(border);
    if (border.isValid())
        m_ui->colorpickerBorder->setCurrentColor(border);
    // Index 1 is Triangle, 2 Losange, and any other style shows as 0.
    m_ui->comboBoxStyle->setCurrentIndex(part.style() == YPartConfig::Triangle  ? 1
                                         : part.style() == YPartConfig::Losange ? 2
                                                                                : 0);
}

void YClockSelectDialog::fitWidgetsTo(int type)
{
    // Width is disabled only for the dial.
    const bool width = type != YPartConfig::Dial;
    m_ui->labelWidth->setEnabled(width);
    m_ui->spinBoxWidth->setEnabled(width);
    bool length = false;
    bool style = false;
    // LED clock parts never get a length or style.
    if (m_config.type() != YClockConfig::Gorgy) {
        style = isHand(type);
        length = style || type == YPartConfig::HourDots || type == YPartConfig::MinuteDots;
        // Hand lengths are percentages from 1 to 100; dot lengths are pixels from 1 to 4096.
        if (style) {
            m_ui->spinBoxLength->setSuffix(tr(" %", "Percent suffix"));
            m_ui->spinBoxLength->setRange(1, 100);
        } else {
            m_ui->spinBoxLength->setSuffix(tr(" px", "Pixel suffix"));
            m_ui->spinBoxLength->setRange(1, 4096);
        }
    }
    m_ui->labelLength->setEnabled(length);
    m_ui->spinBoxLength->setEnabled(length);
    m_ui->labelStyle->setEnabled(style);
    m_ui->comboBoxStyle->setEnabled(style);
}

void YClockSelectDialog::somethingChanged()
{
    // Every change also rewrites the offset-file setting from its two widgets.
    m_config.setOffsetFile(m_ui->checkBoxTimeOffset->isChecked(), m_ui->lineEditTimeOffsetFile->text());
    YPartConfig &part = currentPart();
    part.setEnabled(m_ui->checkBoxEnable->isChecked());
    // Disabled fields are skipped, so the part keeps its stored width, length and style.
    if (m_ui->spinBoxWidth->isEnabled())
        part.setWidth(m_ui->spinBoxWidth->value());
    if (m_ui->spinBoxLength->isEnabled())
        part.setLength(m_ui->spinBoxLength->value());
    // The border width is always written, and the border keeps its colour.
    part.background().border() = YBorderConfig(part.background().border().color(), m_ui->spinBoxBorderWidth->value());
    if (m_ui->comboBoxStyle->isEnabled()) {
        const int index = m_ui->comboBoxStyle->currentIndex();
        part.setStyle(index == 1 ? YPartConfig::Triangle : index == 2 ? YPartConfig::Losange : YPartConfig::Rectangle);
    }
    updatePreview();
}

// A colour is taken once the field names one: six digits while typing,
// three as well when the edit ends. Setting the background colour gives the
// border the new colour's alpha.
void YClockSelectDialog::colorEdited()
{
    const QColor colour = m_colourField->color();
    YBackgroundConfig &background = currentPart().background();
    // An invalid or unchanged colour neither edits the part nor redraws the preview.
    if (!colour.isValid() || colour == background.color())
        return;
    background.setColor(colour);
    updatePreview();
}

void YClockSelectDialog::borderColorEdited()
{
    const QColor colour = m_borderColourField->color();
    YBorderConfig &border = currentPart().background().border();
    if (!colour.isValid() || colour == border.color())
        return;
    // Only the colour changes; the border width stays.
    border = YBorderConfig(colour, border.width());
    updatePreview();
}

// Sizes are scaled to the preview; a hand's length of an analog clock is a
// share of the radius and stays.
void YClockSelectDialog::updatePreview()
{
    // Without a preview or a shown state there is nothing to update.
    YVirtualControl *state = YStatePreview::shownState(m_preview);
    if (!state)
        return;
    YClockConfig &clock = state->stateConfig().clock();
    // Every part type is copied, not only those listed in the combo box. Example: a width of 10 at
    // ratio 0.5 becomes 5, while an analog hand's 80% length stays 80.
    for (int type = 0; type < YPartConfig::TypeCount; ++type) {
        YPartConfig part = m_config.part(type);
        part.setWidth(scaled(part.width(), m_ratio));
        if (!(isHand(type) && m_config.type() == YClockConfig::Analog))
            part.setLength(scaled(part.length(), m_ratio));
        part.background().border() =
            YBorderConfig(part.background().border().color(), scaled(part.background().border().width(), m_ratio));
        clock.part(type) = part;
    }
    clock.setOffsetFile(m_config.offsetFileEnabled(), m_config.offsetFile());
    clock.setBlinkingColon(m_config.blinkingColon());
    // The preview is repainted with the new settings.
    m_preview->update();
}

void YClockSelectDialog::browseForOffsetFile()
{
    // Uses its own translation context, separate from this dialog's tr().
    const auto translated = [](const char *text, const char *comment) {
        return QCoreApplication::translate("TimeOffsetFileSelectDialog", text, comment);
    };
    const QFileInfo current(YLayoutFiles::locate(m_ui->lineEditTimeOffsetFile->text()));
    QFileDialog dialog(this, translated("Select time offset file", "Time offset data file selection dialog title"),
                       current.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The ";;" separates the text-file filter from the any-file filter.
    dialog.setNameFilter(translated("Text file", "Data file selection dialog format") + QLatin1String(" (*.txt);;")
                         + translated("Any file", "Data file selection dialog format") + QLatin1String(" (*)"));
    if (!current.fileName().isEmpty())
        dialog.selectFile(current.fileName());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (YPrompter::instance()->exec(&dialog) != QDialog::Accepted)
        return;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty())
        m_ui->lineEditTimeOffsetFile->setText(YLayoutFiles::relative(files.first()));
}
