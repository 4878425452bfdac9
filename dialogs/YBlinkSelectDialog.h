#ifndef YBLINKSELECTDIALOG_H
#define YBLINKSELECTDIALOG_H

#include "YBlinkerConfig.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class Ui_BlinkSelectDialog;

// Edits which of a control's states a blinker steps through, in which order,
// the delay between two steps and the number of cycles. The copy changes
// only on OK; the opener reads config() back when the dialog was accepted.
class YBlinkSelectDialog : public QDialog
{
    Q_OBJECT

public:
    // stateNames: the states the blinker may use, in the control's order.
    YBlinkSelectDialog(const YBlinkerConfig &config, const QStringList &stateNames, QWidget *parent);
    ~YBlinkSelectDialog() override;

    const YBlinkerConfig &config() const { return m_config; }

private slots:
    void accept() override;
    void slotAvailableChanged(int row);
    void slotUsedChanged(int row);
    void slotAdd();
    void slotRemove();
    void slotUp();
    void slotDown();

private:
    void moveUsed(int from, int to);

    std::unique_ptr<Ui_BlinkSelectDialog> m_ui;
    YBlinkerConfig m_config;
};

#endif // YBLINKSELECTDIALOG_H
