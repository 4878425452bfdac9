/*
 * Edits a log's settings in a form: folder, file-name format, encoding, date format, start-up
 * header, delayed writing, thread IDs and one level per category. The constructor fills the fields
 * and only then connects them to their change handlers. readFromLog and writeToLog copy the
 * settings from or to a given CLog, or through the GLog facade when it is null. The level mask
 * holds two bits per category, which sixteen category combos and one global combo show and edit,
 * kept in step by updateFilterCombos.
 */
#include "YLogWidget.h"
#include "ui_YLogWidgetForm.h"

#include "GLog.h"

#include <QFileDialog>
#include <QSignalBlocker>

namespace {

// Sixteen categories at two bits each fill the 32-bit mask; category t sits at bits 2t and 2t+1.
constexpr int CategoryCount = 16;
// Index of the global combo's entry for categories at differing levels; picking an index of 4 or
// more leaves the mask alone.
constexpr int MixedLevel = 4;

} // namespace

YLogWidget::YLogWidget(QWidget *parent, const QDir &folder, const QString &fileNameMask, quint32 level,
                       CLog::Format encoding, const QString &dateFormat, bool logAppInfo, bool delayedWrite,
                       bool advanced)
    : QWidget(parent)
    , m_form(new Ui_YLogWidgetForm())
{
    m_form->setupUi(this);
    // Both states start with the form's own text and icon, so toggling before the setters are
    // called keeps the button labelled.
    m_offText = m_onText = m_form->pushButtonAdvanced->text();
    m_offIcon = m_onIcon = m_form->pushButtonAdvanced->icon();
    m_form->lineEditPath->setText(QDir::toNativeSeparators(folder.path()));
    m_form->lineEditSuffix->setText(fileNameMask);
    m_form->pushButtonAdvanced->setChecked(advanced);
    m_form->groupBoxContents->setVisible(advanced);
    m_form->groupBoxFiltering->setVisible(advanced);
    // The Format values serve as the combo's indices.
    m_form->comboBoxFormat->setCurrentIndex(encoding);
    m_form->checkBoxAppInfos->setChecked(logAppInfo);
    m_form->checkBoxDelayedWrite->setChecked(delayedWrite);
    m_form->lineEditDateFormat->setText(dateFormat);
    // In the order of CLog::Type.
    m_combos = {m_form->comboBoxSystem,  m_form->comboBoxDocument, m_form->comboBoxInterface, m_form->comboBoxDisplay,
                m_form->comboBoxNetwork, m_form->comboBoxIO,       m_form->comboBoxDatabase,  m_form->comboBoxMisc,
                m_form->comboBoxUser1,   m_form->comboBoxUser2,    m_form->comboBoxUser3,     m_form->comboBoxUser4,
                m_form->comboBoxUser5,   m_form->comboBoxUser6,    m_form->comboBoxUser7,     m_form->comboBoxDLLs};
    // Synced silently: building the widget reports no level changes.
    m_filter = level;
    updateFilterCombos(true);

    // Connections come after the fields are filled, so setting the initial values triggers none of
    // the handlers.
    connect(m_form->lineEditPath, &QLineEdit::textChanged, this, &YLogWidget::pathChanged);
    connectBrowse();
    connect(m_form->lineEditSuffix, &QLineEdit::textChanged, this, &YLogWidget::fileFormatChanged);
    connect(m_form->comboBoxLevel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &YLogWidget::globalComboChanged);
    connect(m_form->pushButtonAdvanced, &QPushButton::clicked, this, &YLogWidget::showAdvanced);
    connect(m_form->comboBoxFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &YLogWidget::encodingComboChanged);
    connect(m_form->checkBoxAppInfos, &QCheckBox::clicked, this, &YLogWidget::logInfoChanged);
    connect(m_form->checkBoxDelayedWrite, &QCheckBox::clicked, this, &YLogWidget::delayedWriteChanged);
    connect(m_form->lineEditDateFormat, &QLineEdit::textChanged, this, &YLogWidget::dateFormatChanged);
    for (QComboBox *combo : qAsConst(m_combos))
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &YLogWidget::comboChanged);
    adjustSize();
}

// The form's widgets outlive this destructor: nothing they emit while they
// go may reach this half-destroyed widget.
YLogWidget::~YLogWidget()
{
    // Every child widget's connections to this are cut, not just the ones made here; deleting
    // m_form frees only the generated struct, not the widgets.
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *child : children)
        disconnect(child, nullptr, this, nullptr);
    delete m_form;
}

QSize YLogWidget::sizeHint() const
{
    if (!m_form || !m_form->pushButtonAdvanced || !layout())
        return QWidget::sizeHint();
    QSize hint = layout()->sizeHint();
    // With the advanced groups folded away, their heights are taken off the layout's hint.
    if (!m_form->pushButtonAdvanced->isChecked())
        hint.rheight() -=
            m_form->groupBoxContents->sizeHint().height() + m_form->groupBoxFiltering->sizeHint().height();
    return hint;
}

QString YLogWidget::filePath() const
{
    return QDir::toNativeSeparators(m_form->lineEditPath->text());
}

QString YLogWidget::fileNameFormat() const
{
    return m_form->lineEditSuffix->text();
}

CLog::Format YLogWidget::fileEncoding() const
{
    return CLog::Format(m_form->comboBoxFormat->currentIndex());
}

bool YLogWidget::asyncWrite() const
{
    return m_form->checkBoxDelayedWrite->isChecked();
}

bool YLogWidget::logAppInfo() const
{
    return m_form->checkBoxAppInfos->isChecked();
}

bool YLogWidget::logThread() const
{
    return m_form->checkBoxLogThreadID->isChecked();
}

QString YLogWidget::logDateFormat() const
{
    return m_form->lineEditDateFormat->text();
}

bool YLogWidget::advancedSettings() const
{
    return m_form->pushButtonAdvanced->isChecked();
}

QString YLogWidget::browseButtonText() const
{
    return m_form->pushButtonPath->text();
}

QIcon YLogWidget::browseButtonIcon() const
{
    return m_form->pushButtonPath->icon();
}

// This and the three setters below store the value for their state and show it at once only when
// the button is in that state; otherwise setAdvanced shows it when it switches.
void YLogWidget::setAdvancedButtonOnText(const QString &text)
{
    m_onText = text;
    if (m_form->pushButtonAdvanced->isChecked())
        m_form->pushButtonAdvanced->setText(text);
}

void YLogWidget::setAdvancedButtonOffText(const QString &text)
{
    m_offText = text;
    if (!m_form->pushButtonAdvanced->isChecked())
        m_form->pushButtonAdvanced->setText(text);
}

void YLogWidget::setAdvancedButtonOnIcon(const QIcon &icon)
{
    m_onIcon = icon;
    if (m_form->pushButtonAdvanced->isChecked())
        m_form->pushButtonAdvanced->setIcon(icon);
}

void YLogWidget::setAdvancedButtonOffIcon(const QIcon &icon)
{
    m_offIcon = icon;
    if (!m_form->pushButtonAdvanced->isChecked())
        m_form->pushButtonAdvanced->setIcon(icon);
}

void YLogWidget::setBrowseButtonText(const QString &text)
{
    m_form->pushButtonPath->setText(text);
}

void YLogWidget::setBrowseButtonIcon(const QIcon &icon)
{
    m_form->pushButtonPath->setIcon(icon);
}

// With this widget's signals blocked the fields are filled without reporting changes; a null log
// reads through the GLog facade instead.
void YLogWidget::readFromLog(CLog *log)
{
    {
        const QSignalBlocker blocker(this);
        if (log) {
            m_form->lineEditPath->setText(QDir::toNativeSeparators(log->path()));
            m_form->lineEditSuffix->setText(log->fileNameFormat());
            m_form->comboBoxFormat->setCurrentIndex(log->textFormat());
            m_form->checkBoxAppInfos->setChecked(log->startupInfoEnabled());
            m_form->checkBoxDelayedWrite->setChecked(log->delayedWrite());
            m_form->lineEditDateFormat->setText(log->dateTimeFormat());
            m_form->checkBoxLogThreadID->setChecked(log->threadIDLoggingEnabled());
            m_filter = log->level();
        } else {
            m_form->lineEditPath->setText(QDir::toNativeSeparators(GLog::path()));
            m_form->lineEditSuffix->setText(GLog::fileNameFormat());
            m_form->comboBoxFormat->setCurrentIndex(GLog::textFormat());
            m_form->checkBoxAppInfos->setChecked(GLog::startupInfoEnabled());
            m_form->checkBoxDelayedWrite->setChecked(GLog::delayedWrite());
            m_form->lineEditDateFormat->setText(GLog::dateTimeFormat());
            m_form->checkBoxLogThreadID->setChecked(GLog::threadIDLoggingEnabled());
            m_filter = GLog::level();
        }
    }
    // Run after the block ends but silent, so the category combos follow the new mask without
    // signals.
    updateFilterCombos(true);
}

// Settings go out in a fixed order with the level next to last; only the result of enabling thread
// IDs is returned. A null log writes through the GLog facade, where setFileNameFormat also stops
// the executable-name prefix being added.
bool YLogWidget::writeToLog(CLog *log) const
{
    if (log) {
        log->setPath(filePath());
        log->setFileNameFormat(fileNameFormat());
        log->setTextFormat(fileEncoding());
        log->enableStartupInfo(logAppInfo());
        log->setDelayedWrite(asyncWrite());
        log->setDateTimeFormat(logDateFormat());
        log->setLevel(m_filter);
        return log->enableThreadIDLogging(logThread());
    }
    GLog::setPath(filePath());
    GLog::setFileNameFormat(fileNameFormat());
    GLog::setTextFormat(fileEncoding());
    GLog::enableStartupInfo(logAppInfo());
    GLog::setDelayedWrite(asyncWrite());
    GLog::setDateTimeFormat(logDateFormat());
    GLog::setLevel(m_filter);
    return GLog::enableThreadIDLogging(logThread());
}

void YLogWidget::setPath(const QString &path)
{
    m_form->lineEditPath->setText(QDir::toNativeSeparators(path));
}

void YLogWidget::setFileFormat(const QString &format)
{
    m_form->lineEditSuffix->setText(format);
}

void YLogWidget::setEncoding(CLog::Format format)
{
    m_form->comboBoxFormat->setCurrentIndex(format);
}

void YLogWidget::setDelayedWrite(bool delayed)
{
    m_form->checkBoxDelayedWrite->setChecked(delayed);
}

void YLogWidget::setLogInfo(bool log)
{
    m_form->checkBoxAppInfos->setChecked(log);
}

void YLogWidget::setLogThreadID(bool log)
{
    m_form->checkBoxLogThreadID->setChecked(log);
}

void YLogWidget::setDateFormat(const QString &format)
{
    m_form->lineEditDateFormat->setText(format);
}

// Unlike readFromLog this sync is not silent: every category combo that moves emits levelChanged,
// then filterChanged follows once.
void YLogWidget::setFilter(quint32 mask)
{
    m_filter = mask;
    updateFilterCombos(false);
}

void YLogWidget::setAdvanced(bool on)
{
    // Set only on change; setChecked does not emit clicked, so the button's clicked handler does
    // not run.
    if (m_form->pushButtonAdvanced->isChecked() != on)
        m_form->pushButtonAdvanced->setChecked(on);
    m_form->groupBoxContents->setVisible(on);
    m_form->groupBoxFiltering->setVisible(on);
    m_form->pushButtonAdvanced->setText(on ? m_onText : m_offText);
    m_form->pushButtonAdvanced->setIcon(on ? m_onIcon : m_offIcon);
    adjustSize();
}

// A level outside the combo's items would leave the mask undefined; it is ignored.
void YLogWidget::setLevel(CLog::Type type, CLog::Level level)
{
    // Type must be 0 to 15 and level None to Info; the combo index equals the level, and the index
    // change runs comboChanged, which rebuilds the mask.
    if (type < 0 || type >= CategoryCount || level < CLog::None || level > CLog::Info)
        return;
    m_combos.at(type)->setCurrentIndex(level);
}

void YLogWidget::setExternalBrowse(bool bDefault)
{
    // Nothing to do when the mode is unchanged; otherwise the old connection is cut before the new
    // one is made, so a click never reaches both targets.
    if (bDefault == m_externalBrowse)
        return;
    disconnectBrowse();
    m_externalBrowse = bDefault;
    connectBrowse();
}

void YLogWidget::connectBrowse()
{
    if (m_externalBrowse)
        connect(m_form->pushButtonPath, &QPushButton::clicked, this, QOverload<>::of(&YLogWidget::externalBrowse));
    else
        connect(m_form->pushButtonPath, &QPushButton::clicked, this, &YLogWidget::browseForFolder);
}

void YLogWidget::disconnectBrowse()
{
    if (m_externalBrowse)
        disconnect(m_form->pushButtonPath, &QPushButton::clicked, this, QOverload<>::of(&YLogWidget::externalBrowse));
    else
        disconnect(m_form->pushButtonPath, &QPushButton::clicked, this, &YLogWidget::browseForFolder);
}

void YLogWidget::browseForFolder()
{
    const QString current = m_form->lineEditPath->text();
    const QString folder = QFileDialog::getExistingDirectory(
        this, QCoreApplication::translate("YLogWidgetForm", "Select log directory"),
        QDir::fromNativeSeparators(current), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled dialog returns empty and changes nothing; a folder equal to the current one
    // after separator conversion is not set again, so textChanged fires only on a real change.
    if (!folder.isEmpty() && QDir::toNativeSeparators(folder) != QDir::toNativeSeparators(current))
        m_form->lineEditPath->setText(QDir::toNativeSeparators(folder));
}

void YLogWidget::externalBrowse()
{
    emit externalBrowse(m_form->lineEditPath->text());
}

void YLogWidget::comboChanged(int)
{
    // Each combo's index, kept to two bits, is shifted to its category's place: System at Info (3)
    // and Network at Warn (2) with the rest None give 3 | 2 << 8 = 0x203.
    quint32 mask = 0;
    for (int t = 0; t < CategoryCount; ++t)
        mask |= quint32(m_combos.at(t)->currentIndex() & 3) << (2 * t);
    m_filter = mask;
    // The combos already show the new mask, so this sync only sets the global combo to their
    // common level or to Mixed.
    updateFilterCombos(false);
}

void YLogWidget::globalComboChanged(int index)
{
    // Multiplying by 0x55555555 copies the two-bit level into all sixteen places: Warn (2) gives
    // 0xAAAAAAAA, Info (3) gives 0xFFFFFFFF.
    if (index >= 0 && index < MixedLevel)
        m_filter = quint32(index) * 0x55555555u;
    // Also runs for Mixed, which puts the global combo back on the common level when all
    // categories agree.
    updateFilterCombos(false);
}

void YLogWidget::encodingComboChanged(int index)
{
    emit encodingChanged(CLog::Format(index));
}

void YLogWidget::updateFilterCombos(bool silent)
{
    bool anySet = false;
    bool same = true;
    // Every category is compared with System's level: mask 0x0000000F puts System and Document at
    // Info and the rest at None, so the global combo shows Mixed.
    const int first = int(m_filter & 3);
    for (int t = 0; t < CategoryCount; ++t) {
        const int level = int((m_filter >> (2 * t)) & 3);
        same = same && level == first;
        QComboBox *combo = m_combos.at(t);
        if (combo->currentIndex() == level)
            continue;
        {
            // Blocked so that setting the combo does not run comboChanged and rebuild the mask in
            // the middle of the loop.
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(level);
        }
        anySet = true;
        if (!silent)
            emit levelChanged(CLog::Type(t), CLog::Level(level));
    }
    {
        const QSignalBlocker blocker(m_form->comboBoxLevel);
        m_form->comboBoxLevel->setCurrentIndex(same ? first : MixedLevel);
    }
    // filterChanged is emitted once, and only when some combo moved.
    if (anySet && !silent)
        emit filterChanged(m_filter);
}
