#ifndef CHANNELLAYOUTDLG_H
#define CHANNELLAYOUTDLG_H

#include "CYemraAudioFormat.h"

#include <QDialog>
#include <QList>

class ChannelSettingsWidget;
class QGridLayout;
namespace Ui {
class ChannelMappingForm;
}

// Edits the speaker position of every channel, one row per channel.
class ChannelLayoutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ChannelLayoutDlg(QWidget *parent = nullptr);
    ~ChannelLayoutDlg() override;

    void setPositions(const CYemraAudioFormat::PositionList &positions);
    CYemraAudioFormat::PositionList positions() const;

    // Builds the form and the rows, runs the dialog modally and answers
    // whether the user accepted.
    bool run();
    // The form and one row per channel, as run() shows them.
    void buildRows();
    // The grid the rows are placed in; null before the form exists.
    QGridLayout *channelGrid() const;

protected slots:
    void slotNewPosition(int nChannelID, CYemraAudioFormat::Position pos);

private:
    Ui::ChannelMappingForm *form = nullptr;
    CYemraAudioFormat::PositionList m_positions;
    QList<ChannelSettingsWidget *> rows;
};

#endif
