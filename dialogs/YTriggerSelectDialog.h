#ifndef YTRIGGERSELECTDIALOG_H
#define YTRIGGERSELECTDIALOG_H

#include <QDialog>
#include <QPair>
#include <QString>
#include <memory>

class YTriggerConfig;
class Ui_TriggerSelectDialog;

// Edits what makes a state appear: a key, captured from the keyboard after a
// press on the key button (which asks for the key while it waits), and a YDM
// pair. Outside a capture Enter accepts and Escape cancels. The opener reads
// key() and ydm() back when the dialog was accepted; the trigger given is
// never changed.
class YTriggerSelectDialog : public QDialog
{
    Q_OBJECT

public:
    YTriggerSelectDialog(const YTriggerConfig &trigger, QWidget *parent);
    ~YTriggerSelectDialog() override;

    QString key() const { return m_key; }
    QPair<int, int> ydm() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void selectKey();
    void clearKey();

private:
    void showKey();
    void endCapture();

    std::unique_ptr<Ui_TriggerSelectDialog> m_ui;
    QString m_key;
    bool m_capturing = false;
};

#endif // YTRIGGERSELECTDIALOG_H
