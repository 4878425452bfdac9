#include "YFontSelectDialog.h"
#include "ui_FontSelectDialog.h"

#include "YStateConfig.h"
#include "YTextControl.h"

#include <QScrollArea>

#include <algorithm>
#include <iterator>

namespace {

const int weights[] = {25, 50, 63, 75, 87};
const int stretches[] = {50, 62, 75, 87, 100, 112, 125, 150, 200};

// The first preset whose value is not below the value; the last one above all.
template<std::size_t N> int presetIndex(const int (&values)[N], int value)
{
    const int *found = std::lower_bound(std::begin(values), std::end(values), value);
    return found == std::end(values) ? int(N) - 1 : int(found - std::begin(values));
}

// The last preset stands for any index out of range.
template<std::size_t N> int presetValue(const int (&values)[N], int index)
{
    return index >= 0 && index < int(N) ? values[index] : values[N - 1];
}

} // namespace

YFontSelectDialog::YFontSelectDialog(const YFontConfig &font, YStateConfig *state, bool timer, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_FontSelectDialog)
    , m_state(state)
    , m_timer(timer)
    , m_font(font)
    , m_family(font.name())
{
    m_ui->setupUi(this);
    // The sample shows the font at its size in a view of a fixed height and
    // no width of its own: a large font scrolls there rather than growing
    // the dialog over the screen and the control it previews.
    auto *sampleView = new QScrollArea(this);
    sampleView->setObjectName(QStringLiteral("scrollAreaSample"));
    sampleView->setFrameShape(QFrame::NoFrame);
    sampleView->setWidgetResizable(true);
    sampleView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    sampleView->setFixedHeight(6 * fontMetrics().lineSpacing());
    delete m_ui->verticalLayout->replaceWidget(m_ui->labelSample, sampleView);
    sampleView->setWidget(m_ui->labelSample);

    m_ui->fontComboBox->setCurrentFont(QFont(font.name()));
    connect(m_ui->fontComboBox, &QFontComboBox::currentFontChanged, this, &YFontSelectDialog::familyChanged);
    m_ui->spinBoxSize->setValue(font.size());
    connect(m_ui->spinBoxSize, QOverload<int>::of(&QSpinBox::valueChanged), this, &YFontSelectDialog::somethingChanged);

    m_ui->checkBoxItalic->setChecked(font.italic());
    m_ui->checkBoxUnderline->setChecked(font.underline());
    m_ui->checkBoxStrikeout->setChecked(font.strikeout());
    m_ui->checkBoxOverline->setChecked(font.overline());
    for (QCheckBox *box :
         {m_ui->checkBoxItalic, m_ui->checkBoxUnderline, m_ui->checkBoxStrikeout, m_ui->checkBoxOverline})
        connect(box, &QCheckBox::stateChanged, this, &YFontSelectDialog::somethingChanged);

    m_ui->spinBoxWeight->setValue(font.weight());
    connect(m_ui->spinBoxWeight, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &YFontSelectDialog::somethingChanged);
    m_ui->comboBoxWeight->setCurrentIndex(presetIndex(weights, font.weight()));
    connect(m_ui->comboBoxWeight, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &YFontSelectDialog::weightForced);

    m_ui->spinBoxStretch->setValue(font.stretch());
    connect(m_ui->spinBoxStretch, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &YFontSelectDialog::somethingChanged);
    m_ui->comboBoxStretch->setCurrentIndex(presetIndex(stretches, font.stretch()));
    connect(m_ui->comboBoxStretch, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &YFontSelectDialog::stretchForced);

    connect(m_ui->checkBoxPreview, &QCheckBox::clicked, this, &YFontSelectDialog::preview);
    // The font stays as given until the user changes something: the widgets
    // cannot show every stored value (an undefined font, a size beyond the
    // field), and OK alone must not rewrite it.
    showSample();
}

YFontSelectDialog::~YFontSelectDialog() = default;

void YFontSelectDialog::familyChanged(const QFont &font)
{
    m_family = font.family();
    somethingChanged();
}

void YFontSelectDialog::somethingChanged()
{
    if (m_family.isEmpty())
        m_family = m_ui->fontComboBox->currentFont().family();
    m_font.setName(m_family);
    m_font.setSize(m_ui->spinBoxSize->value());
    m_font.setItalic(m_ui->checkBoxItalic->isChecked());
    m_font.setUnderline(m_ui->checkBoxUnderline->isChecked());
    m_font.setStrikeout(m_ui->checkBoxStrikeout->isChecked());
    m_font.setOverline(m_ui->checkBoxOverline->isChecked());
    m_font.setWeight(m_ui->spinBoxWeight->value());
    m_font.setStretch(m_ui->spinBoxStretch->value());

    showSample();
    if (m_ui->checkBoxPreview->isChecked()) {
        target() = m_font;
        repaintParent();
    }
}

// The sample uses the font exactly as a text state draws it.
void YFontSelectDialog::showSample()
{
    m_ui->labelSample->setFont(YTextControl::qtFont(m_font));
}

void YFontSelectDialog::weightForced(int index)
{
    m_ui->spinBoxWeight->setValue(presetValue(weights, index));
}

void YFontSelectDialog::stretchForced(int index)
{
    m_ui->spinBoxStretch->setValue(presetValue(stretches, index));
}

void YFontSelectDialog::preview(bool on)
{
    if (!m_state) {
        m_ui->checkBoxPreview->setChecked(false);
        return;
    }
    if (on) {
        m_saved = target();
        target() = m_font;
    } else {
        target() = m_saved;
    }
    repaintParent();
}

// Escape and the window's close button reject too, so both paths put the
// state's font back before the opener looks at it.
void YFontSelectDialog::accept()
{
    endPreview();
    QDialog::accept();
}

void YFontSelectDialog::reject()
{
    endPreview();
    QDialog::reject();
}

void YFontSelectDialog::endPreview()
{
    if (!m_ui->checkBoxPreview->isChecked())
        return;
    m_ui->checkBoxPreview->setChecked(false);
    preview(false);
}

YFontConfig &YFontSelectDialog::target()
{
    return m_timer ? m_state->timer().font() : m_state->font();
}

void YFontSelectDialog::repaintParent()
{
    if (QWidget *parent = parentWidget())
        parent->update();
}
