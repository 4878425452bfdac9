/*
 * Edits a copy of a text configuration. The constructor fills the form from the value and only
 * then connects every widget to somethingChanged(), which rebuilds the whole copy from the form on
 * each change and refreshes which alignment buttons are enabled. The colour goes through a
 * YLooseColorField over the line edit and picker, and formatHelp() turns the timeFields table into
 * the HTML tooltip of the text box.
 */
#include "YTextSelectDialog.h"
#include "ui_TextSelectDialog.h"

#include "YColorField.h"
#include "YLooseColorField.h"
#include "YFileChooser.h"

namespace {

// The context matches the one the QT_TRANSLATE_NOOP marks in timeFields use, so formatHelp finds
// their translations through this function.
QString translated(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("TextSelectDialog", text, comment);
}

// One radio button and the value it stands for, as checkedValue reads them.
struct ButtonValue
{
    QAbstractButton *button;
    int value;
};

// The value of the checked button; with none checked the first one is
// checked and its value taken.
int checkedValue(std::initializer_list<ButtonValue> buttons)
{
    for (const ButtonValue &entry : buttons) {
        if (entry.button->isChecked())
            return entry.value;
    }
    // The list must not be empty. Checking the first button emits toggled, which calls
    // somethingChanged again once the edits are connected.
    buttons.begin()->button->setChecked(true);
    return buttons.begin()->value;
}

// Each row pairs a time format field with its help text; the text is only marked for translation
// here and is translated when formatHelp builds the table.
const char *const timeFields[][2] = {
    {"d", QT_TRANSLATE_NOOP("TextSelectDialog", "the day as number without a leading zero (1 to 31)")},
    {"dd", QT_TRANSLATE_NOOP("TextSelectDialog", "the day as number with a leading zero (01 to 31)")},
    {"ddd", QT_TRANSLATE_NOOP("TextSelectDialog", "the abbreviated localized day name (e.g. 'Mon' to 'Sun')")},
    {"dddd", QT_TRANSLATE_NOOP("TextSelectDialog", "the long localized day name (e.g. 'Monday' to 'Sunday')")},
    {"M", QT_TRANSLATE_NOOP("TextSelectDialog", "the month as number without a leading zero (1-12)")},
    {"MM", QT_TRANSLATE_NOOP("TextSelectDialog", "the month as number with a leading zero (01-12)")},
    {"MMM", QT_TRANSLATE_NOOP("TextSelectDialog", "the abbreviated localized month name (e.g. 'Jan' to 'Dec')")},
    {"MMMM", QT_TRANSLATE_NOOP("TextSelectDialog", "the long localized month name (e.g. 'January' to 'December')")},
    {"yy", QT_TRANSLATE_NOOP("TextSelectDialog", "the year as two digit number (00-99)")},
    {"yyyy", QT_TRANSLATE_NOOP("TextSelectDialog", "the year as four digit number")},
    {"h",
     QT_TRANSLATE_NOOP("TextSelectDialog", "the hour without a leading zero (0 to 23 or 1 to 12 if AM/PM display)")},
    {"hh",
     QT_TRANSLATE_NOOP("TextSelectDialog", "the hour with a leading zero (00 to 23 or 01 to 12 if AM/PM display)")},
    {"m", QT_TRANSLATE_NOOP("TextSelectDialog", "the minute without a leading zero (0 to 59)")},
    {"mm", QT_TRANSLATE_NOOP("TextSelectDialog", "the minute with a leading zero (00 to 59)")},
    {"s", QT_TRANSLATE_NOOP("TextSelectDialog", "the second without a leading zero (0 to 59)")},
    {"ss", QT_TRANSLATE_NOOP("TextSelectDialog", "the second with a leading zero (00 to 59)")},
    {"z", QT_TRANSLATE_NOOP("TextSelectDialog", "the 1/10th of seconds (0 to 9)")},
    {"zz", QT_TRANSLATE_NOOP("TextSelectDialog", "the 1/100th of seconds with leading zeroes (00 to 99)")},
    {"zzz", QT_TRANSLATE_NOOP("TextSelectDialog", "the milliseconds with leading zeroes (000 to 999)")},
    {"AP", QT_TRANSLATE_NOOP("TextSelectDialog",
                             "use AM/PM display. AP will be replaced by either \"<b>AM</b>\" or \"<b>PM</b>\"")},
    {"ap", QT_TRANSLATE_NOOP("TextSelectDialog",
                             "use am/pm display. ap will be replaced by either \"<b>am</b>\" or \"<b>pm</b>\"")},
};

} // namespace

YTextSelectDialog::YTextSelectDialog(const YTextConfig &text, bool formatHelp, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_TextSelectDialog)
    , m_config(text)
{
    m_ui->setupUi(this);
    // Without formatHelp the text box gets no tooltip at all.
    if (formatHelp)
        m_ui->textEdit->setToolTip(YTextSelectDialog::formatHelp());

    showType();
    m_ui->textEdit->setPlainText(text.text());

    const QColor colour = text.color();
    YColorField::fill(m_ui->colorpicker, colour, translated("Current", "Name of current color"));
    m_colourField = new YLooseColorField(m_ui->lineEditColor, m_ui->colorpicker, this);
    // An invalid colour leaves the text empty, and color() stays invalid until the user types one,
    // so somethingChanged keeps the configured colour.
    if (colour.isValid())
        m_colourField->show(colour);

    showAlignment();
    showScroll();
    m_ui->spinBoxScrollSpeed->setValue(text.speed());
    // Run after showScroll so the alignment buttons are enabled to match the scroll direction just
    // shown.
    updateWidgets();

    m_ui->lineEditFile->setText(text.url());
    m_ui->lineEditSeparator->setText(text.separator());
    m_ui->checkBoxCRLF->setChecked(text.crlf());
    connectEdits();
}

// The colour field goes first: a field that still has the focus finishes its
// edit as it goes, and would report to a dialog whose form is gone.
YTextSelectDialog::~YTextSelectDialog()
{
    delete m_colourField;
}

void YTextSelectDialog::showType()
{
    QRadioButton *button;
    // None and any type not listed check the None button.
    switch (m_config.type()) {
    case YTextConfig::Static:
        button = m_ui->radioButtonStatic;
        break;
    case YTextConfig::File:
        button = m_ui->radioButtonFile;
        break;
    case YTextConfig::Reference:
        button = m_ui->radioButtonReference;
        break;
    default:
        button = m_ui->radioButtonNone;
        break;
    }
    button->setChecked(true);
    m_ui->groupBoxText->setEnabled(button != m_ui->radioButtonNone);
    m_ui->groupBoxFile->setEnabled(button == m_ui->radioButtonFile || button == m_ui->radioButtonReference);
}

void YTextSelectDialog::showAlignment()
{
    // Horizontal bits are tested in the order centre, right, justify, so a value holding several
    // shows the first one found; with none the Left button is checked, and with no vertical bit
    // Top is. Example: AlignRight | AlignBottom checks Right and Bottom.
    const int alignment = m_config.alignment();
    if (alignment & Qt::AlignHCenter)
        m_ui->radioButtonHCenter->setChecked(true);
    else if (alignment & Qt::AlignRight)
        m_ui->radioButtonRight->setChecked(true);
    else if (alignment & Qt::AlignJustify)
        m_ui->radioButtonJustify->setChecked(true);
    else
        m_ui->radioButtonLeft->setChecked(true);

    if (alignment & Qt::AlignVCenter)
        m_ui->radioButtonVCenter->setChecked(true);
    else if (alignment & Qt::AlignBottom)
        m_ui->radioButtonBottom->setChecked(true);
    else
        m_ui->radioButtonTop->setChecked(true);
}

void YTextSelectDialog::showScroll()
{
    // A scroll value not listed checks the None button.
    switch (m_config.scroll()) {
    case YTextConfig::ScrollLeft:
        m_ui->radioButtonScrollLeft->setChecked(true);
        break;
    case YTextConfig::ScrollRight:
        m_ui->radioButtonScrollRight->setChecked(true);
        break;
    case YTextConfig::ScrollUp:
        m_ui->radioButtonScrollUp->setChecked(true);
        break;
    case YTextConfig::ScrollDown:
        m_ui->radioButtonScrollDown->setChecked(true);
        break;
    default:
        m_ui->radioButtonScrollNone->setChecked(true);
        break;
    }
}

// Filling the form before this edits nothing, so an untouched dialog gives
// the value back as it came.
void YTextSelectDialog::connectEdits()
{
    connect(m_ui->pushButtonBrowse, &QPushButton::clicked, this, &YTextSelectDialog::selectTextFile);
    // The list covers every radio button and the CRLF box; a button left out of it would change
    // the form without reaching the copy.
    const QList<QAbstractButton *> buttons = {m_ui->radioButtonNone,       m_ui->radioButtonStatic,
                                              m_ui->radioButtonFile,       m_ui->radioButtonReference,
                                              m_ui->radioButtonLeft,       m_ui->radioButtonHCenter,
                                              m_ui->radioButtonRight,      m_ui->radioButtonJustify,
                                              m_ui->radioButtonTop,        m_ui->radioButtonVCenter,
                                              m_ui->radioButtonBottom,     m_ui->radioButtonScrollNone,
                                              m_ui->radioButtonScrollLeft, m_ui->radioButtonScrollRight,
                                              m_ui->radioButtonScrollUp,   m_ui->radioButtonScrollDown,
                                              m_ui->checkBoxCRLF};
    // In a radio group both the button turned off and the one turned on emit toggled, so one click
    // calls somethingChanged twice; each call rebuilds the same copy.
    for (QAbstractButton *button : buttons)
        connect(button, &QAbstractButton::toggled, this, &YTextSelectDialog::somethingChanged);
    connect(m_ui->spinBoxScrollSpeed, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &YTextSelectDialog::somethingChanged);
    connect(m_ui->textEdit, &QTextEdit::textChanged, this, &YTextSelectDialog::somethingChanged);
    connect(m_ui->lineEditFile, &QLineEdit::textChanged, this, &YTextSelectDialog::somethingChanged);
    connect(m_ui->lineEditSeparator, &QLineEdit::textChanged, this, &YTextSelectDialog::somethingChanged);
    connect(m_colourField, &YLooseColorField::textChanged, this, &YTextSelectDialog::somethingChanged);
}

void YTextSelectDialog::somethingChanged()
{
    // Every change rebuilds the whole copy from the form, not only the field that changed: each
    // setter below gets the form's current state.
    m_config.setType(checkedValue({{m_ui->radioButtonNone, YTextConfig::None},
                                   {m_ui->radioButtonStatic, YTextConfig::Static},
                                   {m_ui->radioButtonFile, YTextConfig::File},
                                   {m_ui->radioButtonReference, YTextConfig::Reference}}));
    m_config.setText(m_ui->textEdit->toPlainText());
    // An invalid colour, such as a half-typed one, leaves the last valid colour in the copy.
    // Example: the user clears the field and types 12; the copy keeps the colour it held before.
    const QColor colour = m_colourField->color();
    if (colour.isValid())
        m_config.setColor(colour);
    const int horizontal = checkedValue({{m_ui->radioButtonLeft, Qt::AlignLeft},
                                         {m_ui->radioButtonHCenter, Qt::AlignHCenter},
                                         {m_ui->radioButtonRight, Qt::AlignRight},
                                         {m_ui->radioButtonJustify, Qt::AlignJustify}});
    const int vertical = checkedValue({{m_ui->radioButtonTop, Qt::AlignTop},
                                       {m_ui->radioButtonVCenter, Qt::AlignVCenter},
                                       {m_ui->radioButtonBottom, Qt::AlignBottom}});
    // Horizontal and vertical flags are separate bits, so or-ing them gives one alignment, e.g.
    // AlignRight | AlignBottom.
    m_config.setAlignment(horizontal | vertical);
    m_config.setUrl(m_ui->lineEditFile->text());
    m_config.setSeparator(m_ui->lineEditSeparator->text());
    m_config.setCrlf(m_ui->checkBoxCRLF->isChecked());
    m_config.setScroll(checkedValue({{m_ui->radioButtonScrollNone, YTextConfig::ScrollNone},
                                     {m_ui->radioButtonScrollLeft, YTextConfig::ScrollLeft},
                                     {m_ui->radioButtonScrollRight, YTextConfig::ScrollRight},
                                     {m_ui->radioButtonScrollUp, YTextConfig::ScrollUp},
                                     {m_ui->radioButtonScrollDown, YTextConfig::ScrollDown}}));
    m_config.setSpeed(m_ui->spinBoxScrollSpeed->value());
    // Disabled buttons keep their checked state and are still read above, so the copy keeps an
    // alignment in the disabled direction.
    updateWidgets();
}

// A text scrolling sideways has no horizontal alignment, one scrolling up
// or down no vertical one.
void YTextSelectDialog::updateWidgets()
{
    // With no scrolling both groups are enabled.
    const bool sideways = m_ui->radioButtonScrollLeft->isChecked() || m_ui->radioButtonScrollRight->isChecked();
    const bool upDown = m_ui->radioButtonScrollUp->isChecked() || m_ui->radioButtonScrollDown->isChecked();
    for (QRadioButton *button :
         {m_ui->radioButtonLeft, m_ui->radioButtonHCenter, m_ui->radioButtonRight, m_ui->radioButtonJustify})
        button->setEnabled(!sideways);
    for (QRadioButton *button : {m_ui->radioButtonTop, m_ui->radioButtonVCenter, m_ui->radioButtonBottom})
        button->setEnabled(!upDown);
}

void YTextSelectDialog::selectTextFile()
{
    const QString filter = translated("Text file", "Data file selection dialog format") + QLatin1String(" (*.txt);;")
                           + translated("Any file", "Data file selection dialog format") + QLatin1String(" (*)");
    const QString title = translated("Select data file", "Data file selection dialog title");
    // The chooser starts from the field's current text; an empty result leaves the field
    // unchanged.
    const QString file = YFileChooser::chooseFile(this, title, m_ui->lineEditFile->text(), filter);
    if (!file.isEmpty())
        m_ui->lineEditFile->setText(file);
}

QString YTextSelectDialog::formatHelp()
{
    QString rows;
    // Each row shows the field code in bold, right-aligned, beside its translated description.
    for (const auto &field : timeFields)
        rows += QStringLiteral("<tr><td align=\"right\"><b>%1</b></td><td>%2</td></tr>")
                    .arg(QLatin1String(field[0]), translated(field[1]));
    // The whole help is one HTML document, so the tooltip shows it as rich text; the %1 to %99 in
    // the strings are literal help text, not arguments to arg().
    return QStringLiteral("<html><body>") + translated("Static format for data fields extracted from file.")
           + QStringLiteral("<br />")
           + translated("The tags <b>%1</b> to <b>%99</b> are replaced with the text fields,")
           + QStringLiteral("<br />")
           + translated("<b>%%</b> is replaced with <b>%</b> and <b>''</b> (two single quotes) with <b>'</b> (one "
                        "single quote).")
           + QStringLiteral("<br />")
           + translated("In the resulting string, texts must be single quoted and the following time format "
                        "fields are replaced:")
           + QStringLiteral("<table>") + rows + QStringLiteral("</table></body></html>");
}
