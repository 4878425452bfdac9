/*
 * Declares one channel's row in the channel layout dialog. The row creates its widgets, holds the
 * channel's packed position and reports each change through newPosition.
 */
#ifndef CHANNELSETTINGSWIDGET_H
#define CHANNELSETTINGSWIDGET_H

#include "CYemraAudioFormat.h"

#include <QObject>
#include <QPointer>

class ChannelLayoutDlg;
class QCheckBox;
class QComboBox;
class QLabel;

// One channel's row of the channel layout dialog: a well-known position, or
// width, depth, height and woofer set one by one.
class ChannelSettingsWidget : public QObject
{
    Q_OBJECT

public:
    ChannelSettingsWidget(int channel, CYemraAudioFormat::Position position, ChannelLayoutDlg *dialog);
    ~ChannelSettingsWidget() override;

signals:
    // Carries the channel index given at construction and the full position; when Custom is
    // picked, the position is sent unchanged.
    void newPosition(int nChannelID, CYemraAudioFormat::Position pos);

private slots:
    void wellKnownChanged(int nIndex);
    void widthPosChanged(int nIndex);
    void depthPosChanged(int nIndex);
    void heightPosChanged(int nIndex);
    void wooferChanged(int nStatus);

private:
    QComboBox *addCombo(const char *name, int column);
    void showPosition();
    void showWellKnown();
    void fieldChanged(QComboBox *combo, int nIndex, CYemraAudioFormat::Position mask);

    ChannelLayoutDlg *dialog;
    int channel;
    // The packed position this row edits, kept in step with its widgets.
    CYemraAudioFormat::Position position;
    QPointer<QLabel> label;
    QPointer<QComboBox> wellKnown;
    QPointer<QComboBox> width;
    QPointer<QComboBox> depth;
    QPointer<QComboBox> height;
    QPointer<QCheckBox> woofer;
};

#endif
