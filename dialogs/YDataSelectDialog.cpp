/*
 * A dialog that edits a copy of a timer's data source. The constructor fills the form from the
 * given config and only then connects the slots, so filling writes nothing back. Afterwards each
 * slot writes its field into m_config at once, and config() adds the YDM input and autostart read
 * from the form. The filtering combo lists samples(); choosing one copies its expression into the
 * filter line, which turns red while QRegExp rejects it.
 */
#include "YDataSelectDialog.h"
#include "ui_DataSelectDialog.h"

#include "YFileChooser.h"

#include <QRegExp>

namespace {

// Uses the DataSelectDialog context, the one samples() marks its names in, so those names
// translate.
QString translated(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("DataSelectDialog", text, comment);
}

bool isUnit(int index)
{
    // Units run from Minute to MS inclusive; every other index is treated as Second.
    return index >= YDataConfig::Minute && index <= YDataConfig::MS;
}

// The timer matches with QRegExp, whose "." also takes line breaks.
bool isValidFilter(const QString &filter)
{
    // An empty filter counts as valid.
    return filter.isEmpty() || QRegExp(filter, Qt::CaseSensitive, QRegExp::RegExp).isValid();
}

} // namespace

// Every sample that picks the n-th value lets any text stand between two
// values.
const QVector<YDataSelectDialog::Sample> &YDataSelectDialog::samples()
{
    // Example: in "a 12 b 34", the "Second numerical value" expression matches "12 b 34" and
    // captures 34.
    static const QVector<Sample> list = {
        {QT_TRANSLATE_NOOP("DataSelectDialog", "First numerical value"), "(\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Second numerical value"), "\\d+[^\\d]+(\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Third numerical value"), "(?:\\d+[^\\d]+){2,2}(\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Last numerical value"), "(?:\\d+[^\\d]+){0,}(\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "First hh:mm or mm:ss value"), "(\\d+:\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Second hh:mm or mm:ss value"),
         "\\d+:\\d+(?:.(?!\\d+:\\d+))*.(\\d+:\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Third hh:mm or mm:ss value"),
         "(?:\\d+:\\d+(?:.(?!\\d+:\\d+))*.){2,2}(\\d+:\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Last hh:mm or mm:ss value of the FIRST line"),
         "(?:\\d+:\\d+(?:[^\\r\\n](?!\\d+:\\d+))*[^\\r\\n]){0,}(\\d+:\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Last hh:mm or mm:ss value of the FILE"), ".*(\\d+:\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "First hh:mm:ss value"), "(\\d+:\\d+:\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Second hh:mm:ss value"),
         "\\d+:\\d+:\\d+(?:.(?!\\d+:\\d+:\\d+))*.(\\d+:\\d+:\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Third hh:mm:ss value"),
         "(?:\\d+:\\d+:\\d+(?:.(?!\\d+:\\d+:\\d+))*.){2,2}(\\d+:\\d+:\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Last hh:mm:ss or hh:mm:ss value of the FIRST line"),
         "(?:\\d+:\\d+:\\d+(?:[^\\r\\n](?!\\d+:\\d+:\\d+))*[^\\r\\n]){0,}(\\d+:\\d+:\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Last hh:mm:ss value of the FILE"), ".*(\\d+:\\d+:\\d+)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "First line of file"), "^([^\\r\\n]*)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Second line of file"), "^[^\\r\\n]*\\r?\\n([^\\r\\n]*)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Third line of file"), "^(?:[^\\r\\n]*\\r?\\n){2,2}([^\\r\\n]*)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Last line of file"), "^(?:.*\\r?\\n){0,}([^\\r\\n]*)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "First field, separated with ';'"), "([^;]*);?"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Second field, separated with ';'"), ";([^;]*);?"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Third field, separated with ';'"), "(?:;[^;]*);([^;]*);?"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Fourth field, separated with ';'"), "(?:;[^;]*){2,2};([^;]*);?"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Last field of the FIRST line, separated with ';'"),
         "^[^;\\r\\n]*(?:;[^;\\r\\n]*){0,};([^;\\r\\n]*)"},
        {QT_TRANSLATE_NOOP("DataSelectDialog", "Last field of the FILE, separated with ';'"), "(?:;[^;]*){0,};([^;]*)"},
    };
    return list;
}

YDataSelectDialog::YDataSelectDialog(const YDataConfig &data, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_DataSelectDialog)
    , m_config(YDataConfig::Second)
{
    m_ui->setupUi(this);
    // The form exists now; m_config takes the whole given config, including any value the widgets
    // below cannot show.
    m_config = data;

    // A default above the spin box maximum shows as the maximum, while m_config keeps the stored
    // value until the box is edited.
    m_ui->spinBoxDefault->setValue(int(qMin<quint32>(data.defaultMs(), quint32(m_ui->spinBoxDefault->maximum()))));
    m_ui->lineEditFile->setText(data.url());
    // An out-of-range unit shows as Second, but m_config keeps it until the combo changes.
    m_ui->comboBoxFormat->setCurrentIndex(isUnit(data.unit()) ? data.unit() : YDataConfig::Second);
    m_ui->spinBoxYDM->setValue(data.ydmInput());
    m_ui->checkBoxYDM->setChecked(data.autostart());
    m_ui->lineEditFilter->setText(data.filter());
    // Called by hand because the slot is not yet connected; this colours the field for the initial
    // text and writes the same filter back.
    filterChanged(data.filter());

    for (const Sample &sample : samples())
        m_ui->comboBoxFiltering->addItem(translated(sample.name), QString::fromLatin1(sample.expression));

    connect(m_ui->spinBoxDefault, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &YDataSelectDialog::defaultChanged);
    connect(m_ui->lineEditFile, &QLineEdit::textChanged, this, &YDataSelectDialog::fileChanged);
    connect(m_ui->lineEditFilter, &QLineEdit::textChanged, this, &YDataSelectDialog::filterChanged);
    // Connected after the items are added, so adding the first item does not fire the slot and
    // overwrite the filter.
    connect(m_ui->comboBoxFiltering, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &YDataSelectDialog::filterSampleSelected);
    connect(m_ui->comboBoxFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &YDataSelectDialog::unitChanged);
    connect(m_ui->pushButtonBrowse, &QPushButton::clicked, this, &YDataSelectDialog::browseForFile);
}

YDataSelectDialog::~YDataSelectDialog() = default;

YDataConfig &YDataSelectDialog::config()
{
    // No slot tracks these two widgets; their values are read each time config() is called.
    m_config.setYdmInput(m_ui->spinBoxYDM->value());
    m_config.setAutostart(m_ui->checkBoxYDM->isChecked());
    return m_config;
}

void YDataSelectDialog::defaultChanged(int value)
{
    m_config.setDefaultMs(quint32(value));
}

void YDataSelectDialog::fileChanged(const QString &text)
{
    m_config.setUrl(text);
}

// An invalid expression is kept all the same: the red field says it.
void YDataSelectDialog::filterChanged(const QString &text)
{
    m_config.setFilter(text);
    // A valid filter takes the file field's base colour, so both fields match; an invalid one
    // turns red.
    QPalette palette = m_ui->lineEditFilter->palette();
    palette.setColor(QPalette::Base,
                     isValidFilter(text) ? m_ui->lineEditFile->palette().color(QPalette::Base) : QColor(Qt::red));
    m_ui->lineEditFilter->setPalette(palette);
}

void YDataSelectDialog::filterSampleSelected(int index)
{
    // Index 0 leaves the filter line as it is; any later item copies its stored expression, and
    // setText then fires filterChanged.
    if (index >= 1)
        m_ui->lineEditFilter->setText(m_ui->comboBoxFiltering->itemData(index).toString());
}

void YDataSelectDialog::unitChanged(int index)
{
    m_config.setUnit(isUnit(index) ? index : YDataConfig::Second);
}

void YDataSelectDialog::browseForFile()
{
    // In English this reads "Text file (*.txt);;Any file (*)": two entries separated by ";;".
    const QString filter = translated("Text file", "Select dialog file type") + QLatin1String(" (*.txt);;")
                           + translated("Any file", "Select dialog file type") + QLatin1String(" (*)");
    const QString title = translated("Select data file", "Select dialog title");
    const QString file = YFileChooser::chooseFile(this, title, m_ui->lineEditFile->text(), filter);
    // A cancelled choice leaves the field alone; otherwise setText fires fileChanged, which stores
    // the path.
    if (!file.isEmpty())
        m_ui->lineEditFile->setText(file);
}
