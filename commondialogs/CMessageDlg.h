#ifndef CMESSAGEDLG_H
#define CMESSAGEDLG_H

#include "ui_MessageDialog.h"

#include <QDialog>

class QTimer;

// A message with up to four answer buttons and a count-down: when the
// count-down runs out, the dialog closes by itself with the default answer.
class CMessageDlg : public QDialog, private Ui::MessageDialog
{
    Q_OBJECT

public:
    // defaultAnswer: the index (0 to 3) of the button whose code is given when
    // the count-down ends, or any other value to be the result itself.
    // seconds: the count-down's start; 0 or less shows no count-down.
    CMessageDlg(const QString &text, int defaultAnswer, int seconds, QWidget *parent = nullptr);

    // Shows button index (0 to 3) with the label; it closes the dialog with result.
    void setButton(int index, const QString &label, int result);

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

protected slots:
    void slotTimer();
    void slotButton0Pressed();
    void slotButton1Pressed();
    void slotButton2Pressed();
    void slotButton3Pressed();

private:
    QPushButton *button(int index) const;

    int m_defaultAnswer;
    int m_buttonResult[4] = {0, 1, 2, 3};
    QTimer *m_timer;
};

#endif
