#include "YTriggerSelectDialog.h"
#include "ui_TriggerSelectDialog.h"

#include "YDHelper.h"
#include "YTriggerConfig.h"

#include <QApplication>
#include <QKeyEvent>

YTriggerSelectDialog::YTriggerSelectDialog(const YTriggerConfig &trigger, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_TriggerSelectDialog)
    , m_key(trigger.key())
{
    m_ui->setupUi(this);
    showKey();
    m_ui->spinBoxYDMin->setValue(trigger.ydmInput());
    m_ui->spinBoxYDMvalue->setValue(trigger.ydmValue());
    connect(m_ui->pushButtonKey, &QPushButton::pressed, this, &YTriggerSelectDialog::selectKey);
    connect(m_ui->pushButtonClear, &QPushButton::pressed, this, &YTriggerSelectDialog::clearKey);
}

YTriggerSelectDialog::~YTriggerSelectDialog() = default;

QPair<int, int> YTriggerSelectDialog::ydm() const
{
    return qMakePair(m_ui->spinBoxYDMin->value(), m_ui->spinBoxYDMvalue->value());
}

// From a press on the key button to the next key that is not ignored, every
// key press goes to the dialog.
void YTriggerSelectDialog::selectKey()
{
    if (!m_capturing) {
        m_capturing = true;
        // Shortcuts and mnemonics must not take a key that is being captured.
        qApp->installEventFilter(this);
    }
    grabKeyboard();
    showKey();
}

void YTriggerSelectDialog::clearKey()
{
    m_key.clear();
    showKey();
}

// While capturing, the key button says that the dialog waits for a key.
void YTriggerSelectDialog::showKey()
{
    QString text = m_key;
    if (m_capturing)
        text = QCoreApplication::translate("TriggerSelectDialog", "Press a key",
                                           "Text displayed while the dialog waits for the trigger key");
    else if (m_key.isEmpty())
        text =
            QCoreApplication::translate("TriggerSelectDialog", "NONE", "Text displayed when there is no trigger key");
    m_ui->pushButtonKey->setText(text);
}

void YTriggerSelectDialog::endCapture()
{
    if (!m_capturing)
        return;
    m_capturing = false;
    qApp->removeEventFilter(this);
    releaseKeyboard();
    showKey();
}

bool YTriggerSelectDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (m_capturing && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Tab and Backtab would move the focus before keyPressEvent sees them.
bool YTriggerSelectDialog::event(QEvent *event)
{
    if (m_capturing && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QDialog::event(event);
}

void YTriggerSelectDialog::keyPressEvent(QKeyEvent *event)
{
    if (!m_capturing) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (YDHelper::isIgnoredKey(event->key())) {
        event->ignore();
        return;
    }
    m_key = YDHelper::keyText(event);
    endCapture();
    event->accept();
}

void YTriggerSelectDialog::hideEvent(QHideEvent *event)
{
    endCapture();
    QDialog::hideEvent(event);
}
