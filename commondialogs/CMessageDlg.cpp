/*
 * A message dialog with up to four buttons and an optional countdown. setButton labels and shows a
 * button and records its result; a press ends the dialog with that result, and when the countdown
 * runs out the dialog ends as if the default answer were chosen. The timer starts on show only
 * when the countdown is visible and stops in done.
 */
#include "CMessageDlg.h"

#include <QTimer>

CMessageDlg::CMessageDlg(const QString &text, int defaultAnswer, int seconds, QWidget *parent)
    : QDialog(parent)
    , m_defaultAnswer(defaultAnswer)
    , m_timer(new QTimer(this))
{
    setupUi(this);
    message->setText(text);
    countdown->display(seconds);
    // A countdown of zero or less hides the display, so the timer never starts and the dialog
    // waits for a button.
    countdown->setVisible(seconds > 0);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &CMessageDlg::slotTimer);
    connect(button0, &QPushButton::clicked, this, &CMessageDlg::slotButton0Pressed);
    connect(button1, &QPushButton::clicked, this, &CMessageDlg::slotButton1Pressed);
    connect(button2, &QPushButton::clicked, this, &CMessageDlg::slotButton2Pressed);
    connect(button3, &QPushButton::clicked, this, &CMessageDlg::slotButton3Pressed);
}

QPushButton *CMessageDlg::button(int index) const
{
    QPushButton *const buttons[4] = {button0, button1, button2, button3};
    return index >= 0 && index < 4 ? buttons[index] : nullptr;
}

void CMessageDlg::setButton(int index, const QString &label, int result)
{
    QPushButton *answer = button(index);
    if (!answer)
        return;
    m_buttonResult[index] = result;
    answer->setText(label);
    // Only the button whose index equals the default answer becomes the default button.
    answer->setDefault(index == m_defaultAnswer);
    answer->setVisible(true);
}

void CMessageDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (countdown->isVisibleTo(this))
        m_timer->start();
}

void CMessageDlg::done(int result)
{
    m_timer->stop();
    QDialog::done(result);
}

void CMessageDlg::slotTimer()
{
    // Example: starting at 3, the ticks show 2, then 1, and the third tick ends the dialog, about
    // three seconds after it appeared.
    const int left = countdown->intValue() - 1;
    if (left > 0) {
        countdown->display(left);
        return;
    }
    // A default answer outside 0 to 3 is itself used as the result.
    done(m_defaultAnswer >= 0 && m_defaultAnswer < 4 ? m_buttonResult[m_defaultAnswer] : m_defaultAnswer);
}

void CMessageDlg::slotButton0Pressed()
{
    done(m_buttonResult[0]);
}

void CMessageDlg::slotButton1Pressed()
{
    done(m_buttonResult[1]);
}

void CMessageDlg::slotButton2Pressed()
{
    done(m_buttonResult[2]);
}

void CMessageDlg::slotButton3Pressed()
{
    done(m_buttonResult[3]);
}
