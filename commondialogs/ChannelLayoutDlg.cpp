/*
 * Lets the user edit a list of speaker positions, one ChannelSettingsWidget row per channel. Call
 * setPositions() before run(). Each row reports edits through newPosition, which writes straight
 * into m_positions, and positions() returns that list.
 */
#include "ChannelLayoutDlg.h"

#include "ChannelSettingsWidget.h"
#include "ui_ChannelMappingForm.h"

ChannelLayoutDlg::ChannelLayoutDlg(QWidget *parent)
    : QDialog(parent)
{
}

ChannelLayoutDlg::~ChannelLayoutDlg()
{
    delete form;
}

void ChannelLayoutDlg::setPositions(const CYemraAudioFormat::PositionList &positions)
{
    m_positions = positions;
}

CYemraAudioFormat::PositionList ChannelLayoutDlg::positions() const
{
    return m_positions;
}

bool ChannelLayoutDlg::run()
{
    buildRows();
    return exec() == QDialog::Accepted;
}

void ChannelLayoutDlg::buildRows()
{
    // The form is created on the first call only and reused afterwards; each row places itself in
    // the form's grid, so the form must exist before any row is built.
    if (!form) {
        form = new Ui::ChannelMappingForm;
        form->setupUi(this);
        connect(form->okButton, &QPushButton::clicked, this, &QDialog::accept);
        connect(form->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    }
    // A second run shows the positions as they are now, in fresh rows.
    qDeleteAll(rows);
    rows.clear();
    for (int i = 0; i < m_positions.size(); ++i) {
        ChannelSettingsWidget *row = new ChannelSettingsWidget(i, m_positions.at(i), this);
        connect(row, &ChannelSettingsWidget::newPosition, this, &ChannelLayoutDlg::slotNewPosition);
        rows.append(row);
    }
}

QGridLayout *ChannelLayoutDlg::channelGrid() const
{
    return form ? form->gridChannels : nullptr;
}

void ChannelLayoutDlg::slotNewPosition(int nChannelID, CYemraAudioFormat::Position pos)
{
    // Channel IDs outside the list are ignored.
    if (nChannelID >= 0 && nChannelID < m_positions.size())
        m_positions[nChannelID] = pos;
}
