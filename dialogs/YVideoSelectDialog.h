#ifndef YVIDEOSELECTDIALOG_H
#define YVIDEOSELECTDIALOG_H

#include "YVideoConfig.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class Ui_VideoDialog;

// Edits a copy of a video: the file or reference file, how it is scaled and
// how often it plays. Every edit goes into the copy at once; the opener
// reads config() back when the dialog was accepted.
class YVideoSelectDialog : public QDialog
{
    Q_OBJECT

public:
    YVideoSelectDialog(const YVideoConfig &config, QWidget *parent);
    ~YVideoSelectDialog() override;

    const YVideoConfig &config() const { return m_config; }

    // The file chooser's filters for the MIME types the media backend plays,
    // in their order and each once: all video formats first, the reference
    // file last. Types that are not video and not known are left out.
    static QStringList videoFilters(const QStringList &mimeTypes);
    static QString referenceFilter();

private slots:
    void selectFile();
    void filterChanged(const QString &filter);
    void fileChanged(const QString &text);
    void fileTypeChanged();
    void fileAspectChanged();
    void loopChanged(int loop);
    void cropChanged();

private:
    void showError(const QString &text);

    std::unique_ptr<Ui_VideoDialog> m_ui;
    YVideoConfig m_config;
};

#endif // YVIDEOSELECTDIALOG_H
