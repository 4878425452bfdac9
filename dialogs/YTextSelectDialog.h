#ifndef YTEXTSELECTDIALOG_H
#define YTEXTSELECTDIALOG_H

#include "YTextConfig.h"

#include <QDialog>
#include <memory>

class Ui_TextSelectDialog;
class YLooseColorField;

// Edits a copy of a text: where it comes from, the text or format, its
// colour, alignment and scrolling, and the data file with its separator.
// The opener reads config() back when the dialog was accepted; a dialog
// accepted without any change returns the value unchanged.
class YTextSelectDialog : public QDialog
{
    Q_OBJECT

public:
    // formatHelp: the editor's tooltip explains the time format fields.
    YTextSelectDialog(const YTextConfig &text, bool formatHelp, QWidget *parent);
    ~YTextSelectDialog() override;

    const YTextConfig &config() const { return m_config; }

    // The rich text describing formats and the time format fields.
    static QString formatHelp();

private slots:
    void selectTextFile();
    void somethingChanged();

private:
    void showType();
    void showAlignment();
    void showScroll();
    void connectEdits();
    void updateWidgets();

    std::unique_ptr<Ui_TextSelectDialog> m_ui;
    YLooseColorField *m_colourField;
    YTextConfig m_config;
};

#endif // YTEXTSELECTDIALOG_H
