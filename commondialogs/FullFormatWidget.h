#ifndef FULLFORMATWIDGET_H
#define FULLFORMATWIDGET_H

#include "CYemraAudioFormat.h"

#include <QPointer>
#include <QWidget>

class CSoundFormatDlg;
namespace Ui {
class FullFormatWidget;
}

// The editor page of one format in the sound format dialog: lists of the
// channel counts, sample rates, resolutions and bit rates that combine with
// the current choices, and the channel layout.
class FullFormatWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FullFormatWidget(const CYemraAudioFormat &format, QWidget *parent = nullptr);
    ~FullFormatWidget() override;

    CYemraAudioFormat format() const;
    void setFormat(const CYemraAudioFormat &format);

    // Wires the lists and the page's signals to the dialog (and back).
    void connectDialog(CSoundFormatDlg *dialog);
    void disconnectDialog();
    bool isConnected() const { return connected; }

signals:
    void channelsChanged(uint nChannels);
    void samplerateChanged(ulong lSamplerate);
    void bitrateChanged(ulong lBitrate);
    void resolutionChanged(uint nResolution);
    void layoutChanged(CYemraAudioFormat::PositionList layout);
    void validFormat(bool bYes);

public slots:
    void slotChangeChannels(uint nChannels);
    void slotChangeSamplerate(ulong lSamplerate);
    void slotChangeResolution(uint nResolution);
    void slotChangeBitrate(ulong lBitrate);
    void slotChangeLayout(CYemraAudioFormat::PositionList layout);

private slots:
    void slotChannelsChanged(int nPos);
    void slotSamplerateChanged(int nPos);
    void slotResolutionChanged(int nPos);
    void slotBitrateChanged(int nPos);
    void slotLayoutChanged(int nPos);
    void slotEditLayout();

private:
    enum Field { Channels, Samplerate, Resolution, Bitrate };

    void fill();
    void wire(bool on);
    bool changeField(Field field, ulong value);
    ulong listValue(int nPos, Field field) const;

    Ui::FullFormatWidget *form;
    CYemraAudioFormat m_format;
    QPointer<CSoundFormatDlg> dialog;
    bool connected = false;
};

#endif
