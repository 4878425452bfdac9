#ifndef YBACKGROUNDSELECTDIALOG_H
#define YBACKGROUNDSELECTDIALOG_H

#include "YBackgroundConfig.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class Ui_BackgroundDialog;

// Edits a copy of a background: colour and opacity, picture, border. The
// opener chooses which of the three tabs are shown, runs the dialog and reads
// config() back when it was accepted.
class YBackgroundSelectDialog : public QDialog
{
    Q_OBJECT

public:
    YBackgroundSelectDialog(const YBackgroundConfig &background, QWidget *parent, bool colorTab, bool pictureTab,
                            bool borderTab);
    ~YBackgroundSelectDialog() override;

    YBackgroundConfig &config() { return m_config; }

    // The file chooser's filters for the picture formats given, in their
    // order: all formats first, one entry per format, the reference file last.
    static QStringList pictureFilters(const QList<QByteArray> &formats);
    static QString referenceFilter();

private slots:
    void colorSelected(const QColor &colour);
    void borderColorSelected(const QColor &colour);
    void colorChanged(const QString &text);
    void borderColorChanged(const QString &text);
    void selectFile();
    void filterChanged(const QString &filter);
    void fileChanged(const QString &path);
    void fileTypeChanged();
    void fileLayoutChanged();
    void alphaChanged(int alpha);
    void widthChanged(int width);
    void tabChanged(int index);

private:
    void setUpColorTab();
    void setUpPictureTab();
    void setUpBorderTab();
    void takeFile(const QString &path);
    void showError(const QString &text);
    QColor withAlpha(const QColor &colour) const;

    std::unique_ptr<Ui_BackgroundDialog> m_ui;
    YBackgroundConfig m_config;
    // Whether the border has a colour of its own, given or picked.
    bool m_borderColourChosen = false;

    // The tab that was current last, in any background dialog.
    static int s_lastTab;
};

#endif // YBACKGROUNDSELECTDIALOG_H
