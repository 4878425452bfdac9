#ifndef YDATASELECTDIALOG_H
#define YDATASELECTDIALOG_H

#include "YDataConfig.h"

#include <QDialog>
#include <QVector>
#include <memory>

class Ui_DataSelectDialog;

// Edits a copy of where a timer takes its value from: a default value, a
// data or reference file with the unit of its value and a filtering
// expression, and a YDM input. Edits go into the copy at once, except the
// YDM input and the autostart flag, which config() takes from the form.
class YDataSelectDialog : public QDialog
{
    Q_OBJECT

public:
    YDataSelectDialog(const YDataConfig &data, QWidget *parent);
    ~YDataSelectDialog() override;

    YDataConfig &config();

    // The sample filters offered: untranslated name and expression.
    struct Sample
    {
        const char *name;
        const char *expression;
    };
    static const QVector<Sample> &samples();

private slots:
    void defaultChanged(int value);
    void fileChanged(const QString &text);
    void filterChanged(const QString &text);
    void filterSampleSelected(int index);
    void unitChanged(int index);
    void browseForFile();

private:
    std::unique_ptr<Ui_DataSelectDialog> m_ui;
    YDataConfig m_config;
};

#endif // YDATASELECTDIALOG_H
