#ifndef CSOUNDFORMATDLG_H
#define CSOUNDFORMATDLG_H

#include "CYemraAudioFormat.h"
#include "CYemraMediaType.h"

#include <QDialog>
#include <QMap>

namespace Ui {
class SoundFormatDialog;
}

// Lets the user pick an audio format: the format names, one editor page per
// format and, when shown, the storage (container type) and its extension.
class CSoundFormatDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CSoundFormatDlg(QWidget *parent = nullptr, bool withStorage = true);
    ~CSoundFormatDlg() override;

    // The format of the page shown; Invalid when none is.
    CYemraAudioFormat format() const;
    // Shows the page of the format's code with the format's values.
    void setFormat(const CYemraAudioFormat &format);
    // The storage chosen for the format shown.
    CYemraMediaType::Type storageType() const;

signals:
    void formatChanged(CYemraAudioFormat::Format format);
    void channelsChanged(uint nChannels);
    void samplerateChanged(ulong lSamplerate);
    void bitrateChanged(ulong lBitrate);
    void resolutionChanged(uint nResolution);
    void layoutChanged(CYemraAudioFormat::PositionList layout);
    void validFormat(bool bYes);

protected slots:
    void slotInvertDB();

private slots:
    void slotFormatChanged(int nPos);
    void slotStorageChanged(int nPos);
    void slotChangeChannels(uint nChannels);
    void slotChangeSamplerate(ulong lSamplerate);
    void slotChangeResolution(uint nResolution);
    void slotChangeBitrate(ulong lBitrate);
    void slotChangeLayout(CYemraAudioFormat::PositionList layout);
    void slotValidFormat(bool bYes);

private:
    void changeFormat();
    void updateStorage();
    void showExtension();
    QString currentName() const;

    Ui::SoundFormatDialog *form;
    bool withStorage;
    CYemraAudioFormat::Format currentFormat = CYemraAudioFormat::Invalid;
    QMap<QString, QWidget *> pages;
    QMap<QString, CYemraMediaType::Type> storage;
};

#endif
