/*
 * Shows one audio format as lists of channel counts, sample rates, resolutions and bitrates, plus
 * a layout combo, and lets the user change them. fill() rebuilds each list from
 * CYemraAudioFormat::validParams for the current format. Each pick is first announced by a signal,
 * then applied through changeField(), which checks it against a scratch format before storing it
 * and refilling. connected records whether the lists drive the page; wire() switches those
 * connections together with the relays to a CSoundFormatDlg.
 */
#include "FullFormatWidget.h"

#include "CSoundFormatDlg.h"
#include "ChannelLayoutDlg.h"
#include "ui_FullFormatWidget.h"

#include <QListWidget>

#include <algorithm>

namespace {

// Keeps the first copy of each text, in the order first seen.
void addUnique(QStringList *texts, const QString &text)
{
    if (!texts->contains(text))
        texts->append(text);
}

// Refills a list: "Unspecified" first, then the texts; the row showing
// `current` is selected, else "Unspecified".
void refill(QListWidget *list, QStringList texts, bool sorted, ulong current)
{
    // Sorting compares text, which matches numeric order because fill() pads numbers to a fixed
    // width: "  8000" sorts before " 44100", since a space sorts before a digit.
    list->clear();
    if (sorted)
        std::sort(texts.begin(), texts.end());
    list->addItem(FullFormatWidget::tr("Unspecified"));
    list->addItems(texts);
    int row = 0;
    for (int i = 0; i < texts.size(); ++i) {
        // Texts are compared as numbers after trimming. With no match, row stays 0 and
        // "Unspecified" is selected, as when current is 0.
        if (texts.at(i).trimmed().toULong() == current)
            row = i + 1;
    }
    list->setCurrentRow(row);
}

} // namespace

FullFormatWidget::FullFormatWidget(const CYemraAudioFormat &format, QWidget *parent)
    : QWidget(parent)
    , form(new Ui::FullFormatWidget)
{
    form->setupUi(this);
    connect(form->editLayoutButton, &QPushButton::clicked, this, &FullFormatWidget::slotEditLayout);
    setFormat(format);
}

FullFormatWidget::~FullFormatWidget()
{
    delete form;
}

CYemraAudioFormat FullFormatWidget::format() const
{
    return m_format;
}

void FullFormatWidget::setFormat(const CYemraAudioFormat &format)
{
    m_format = format;
    fill();
}

void FullFormatWidget::fill()
{
    // Where resolution or bitrate does not apply, 16 and 0 are passed to validParams instead of
    // the format's values.
    const ulong resolution = m_format.isResolutionRelevant() ? m_format.resolution() : 16;
    const ulong bitrate = m_format.isBitrateRelevant() ? m_format.bitrate() : 0;
    QStringList channels, samplerates, resolutions, bitrates;
    for (const CYemraAudioFormat::Params &p : CYemraAudioFormat::validParams(
             m_format.format(), m_format.samplerate(), m_format.channels(), ushort(resolution), bitrate)) {
        // Zero fields are skipped so that no list gets a 0 row; row 0 is the added "Unspecified".
        if (p.channels)
            addUnique(&channels, QString::asprintf("%2u", uint(p.channels)));
        if (p.samplerate)
            addUnique(&samplerates, QString::asprintf("%6lu", ulong(p.samplerate)));
        if (p.resolution)
            addUnique(&resolutions, QString::asprintf("%2u", uint(p.resolution)));
        if (p.bitrate)
            addUnique(&bitrates, QString::asprintf("%6lu", ulong(p.bitrate)));
    }
    // Clearing and reselecting rows would fire the page's slots and queue changes, so the
    // connections are dropped during the rebuild and restored only if they were on.
    const bool wasConnected = connected;
    if (wasConnected)
        wire(false);
    form->channels->setEnabled(m_format.isChannelsRelevant());
    form->samplerates->setEnabled(m_format.isSamplerateRelevant());
    form->resolutions->setEnabled(m_format.isResolutionRelevant());
    form->bitrates->setEnabled(m_format.isBitrateRelevant());
    form->layouts->setEnabled(m_format.isLayoutRelevant());
    form->editLayoutButton->setEnabled(m_format.isLayoutRelevant());
    if (m_format.isChannelsRelevant())
        refill(form->channels, channels, false, m_format.channels());
    if (m_format.isSamplerateRelevant())
        refill(form->samplerates, samplerates, true, m_format.samplerate());
    if (m_format.isResolutionRelevant())
        refill(form->resolutions, resolutions, true, m_format.resolution());
    if (m_format.isBitrateRelevant())
        refill(form->bitrates, bitrates, true, m_format.bitrate());
    if (m_format.isLayoutRelevant()) {
        form->layouts->clear();
        for (int code : CYemraAudioFormat::validLayouts(m_format.format(), m_format.channels()))
            form->layouts->addItem(CYemraAudioFormat::layoutName(code, m_format.channels()), code);
        form->layouts->addItem(tr("Custom"), -1);
        const int index = form->layouts->findData(m_format.channelLayout());
        // A layout code with no entry selects the trailing "Custom" item.
        form->layouts->setCurrentIndex(index >= 0 ? index : form->layouts->count() - 1);
    }
    if (wasConnected) {
        wire(true);
        emit validFormat(m_format.valid());
    }
}

void FullFormatWidget::connectDialog(CSoundFormatDlg *target)
{
    // Disconnecting first keeps wire(true) from making every connection twice.
    if (connected)
        disconnectDialog();
    dialog = target;
    wire(true);
}

void FullFormatWidget::disconnectDialog()
{
    if (connected)
        wire(false);
    dialog = nullptr;
}

// The lists of the relevant fields drive the page, and the page's signals
// reach the dialog's relays of the same names.
void FullFormatWidget::wire(bool on)
{
    // Set before anything else, so a later fill() knows whether to rewire.
    connected = on;
    if (!on) {
        // disconnect(this) on a widget removes only its connections to this page;
        // disconnect(dialog) removes this page's connections to the dialog.
        form->channels->disconnect(this);
        form->samplerates->disconnect(this);
        form->resolutions->disconnect(this);
        form->bitrates->disconnect(this);
        form->layouts->disconnect(this);
        if (dialog)
            disconnect(dialog);
        return;
    }
    if (m_format.isChannelsRelevant())
        connect(form->channels, &QListWidget::currentRowChanged, this, &FullFormatWidget::slotChannelsChanged);
    if (m_format.isSamplerateRelevant())
        connect(form->samplerates, &QListWidget::currentRowChanged, this, &FullFormatWidget::slotSamplerateChanged);
    if (m_format.isResolutionRelevant())
        connect(form->resolutions, &QListWidget::currentRowChanged, this, &FullFormatWidget::slotResolutionChanged);
    if (m_format.isBitrateRelevant())
        connect(form->bitrates, &QListWidget::currentRowChanged, this, &FullFormatWidget::slotBitrateChanged);
    if (m_format.isLayoutRelevant())
        connect(form->layouts, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &FullFormatWidget::slotLayoutChanged);
    if (!dialog)
        return;
    // These connections find the dialog's slots by name at run time, so a slot with another name
    // fails only when connecting.
    connect(this, SIGNAL(validFormat(bool)), dialog, SLOT(slotValidFormat(bool)));
    connect(this, SIGNAL(channelsChanged(uint)), dialog, SLOT(slotChangeChannels(uint)));
    connect(this, SIGNAL(samplerateChanged(ulong)), dialog, SLOT(slotChangeSamplerate(ulong)));
    connect(this, SIGNAL(resolutionChanged(uint)), dialog, SLOT(slotChangeResolution(uint)));
    connect(this, SIGNAL(bitrateChanged(ulong)), dialog, SLOT(slotChangeBitrate(ulong)));
    connect(this, SIGNAL(layoutChanged(CYemraAudioFormat::PositionList)), dialog,
            SLOT(slotChangeLayout(CYemraAudioFormat::PositionList)));
}

ulong FullFormatWidget::listValue(int nPos, Field field) const
{
    // One list per Field, in the same order as values[] in changeField. Row 0, "Unspecified", does
    // not parse as a number, so it yields 0.
    const QListWidget *lists[] = {form->channels, form->samplerates, form->resolutions, form->bitrates};
    const QListWidgetItem *item = lists[field]->item(nPos);
    return item ? item->text().trimmed().toULong() : 0;
}

// A list choice is announced, then applied to the page's format once the
// list has finished delivering its signal (applying refills the list).
void FullFormatWidget::slotChannelsChanged(int nPos)
{
    if (nPos < 0)
        return;
    const uint value = uint(listValue(nPos, Channels));
    emit channelsChanged(value);
    QMetaObject::invokeMethod(this, "slotChangeChannels", Qt::QueuedConnection, Q_ARG(uint, value));
}

void FullFormatWidget::slotSamplerateChanged(int nPos)
{
    if (nPos < 0)
        return;
    const ulong value = listValue(nPos, Samplerate);
    emit samplerateChanged(value);
    QMetaObject::invokeMethod(this, "slotChangeSamplerate", Qt::QueuedConnection, Q_ARG(ulong, value));
}

void FullFormatWidget::slotResolutionChanged(int nPos)
{
    if (nPos < 0)
        return;
    const uint value = uint(listValue(nPos, Resolution));
    emit resolutionChanged(value);
    QMetaObject::invokeMethod(this, "slotChangeResolution", Qt::QueuedConnection, Q_ARG(uint, value));
}

void FullFormatWidget::slotBitrateChanged(int nPos)
{
    if (nPos < 0)
        return;
    const ulong value = listValue(nPos, Bitrate);
    emit bitrateChanged(value);
    QMetaObject::invokeMethod(this, "slotChangeBitrate", Qt::QueuedConnection, Q_ARG(ulong, value));
}

void FullFormatWidget::slotLayoutChanged(int nPos)
{
    if (nPos < 0)
        return;
    // The layout is looked up from the shown name, not the item data. A result of -1 is ignored,
    // and the signal goes out only if the format accepts the layout.
    const int layout = CYemraAudioFormat::layoutFromName(form->layouts->currentText());
    if (layout != -1 && m_format.setChannelLayout(layout))
        emit layoutChanged(m_format.channelsPosition());
}

void FullFormatWidget::slotEditLayout()
{
    ChannelLayoutDlg layoutDialog(this);
    layoutDialog.setPositions(m_format.channelsPosition());
    // Rejecting the modal dialog leaves the page unchanged.
    if (!layoutDialog.run())
        return;
    // Applied before the announcement, so the page already holds the new positions when the dialog
    // hears of them.
    slotChangeLayout(layoutDialog.positions());
    emit layoutChanged(layoutDialog.positions());
}

bool FullFormatWidget::changeField(Field field, ulong value)
{
    ulong values[] = {m_format.channels(), m_format.samplerate(), m_format.resolution(), m_format.bitrate()};
    // Picking the value already held returns false without a refill.
    if (values[field] == value)
        return false;
    values[field] = value;
    const CYemraAudioFormat::Format code = m_format.format();
    const bool bigEndian = m_format.bigEndian();
    // A value of 0 (Unspecified) is stored without this check.
    if (value != 0) {
        // Only a value that a valid format keeps exactly is taken.
        CYemraAudioFormat scratch;
        scratch.setValidFormat(code, values[Samplerate], ushort(values[Channels]), ushort(values[Resolution]),
                               values[Bitrate], bigEndian);
        const ulong kept[] = {scratch.channels(), scratch.samplerate(), scratch.resolution(), scratch.bitrate()};
        // If the scratch format is invalid or altered the value, fill() puts the page's current
        // values back in the lists and false is returned.
        if (!scratch.valid() || kept[field] != value) {
            fill();
            return false;
        }
    }
    m_format.setFormat(code, values[Samplerate], ushort(values[Channels]), ushort(values[Resolution]), values[Bitrate],
                       bigEndian);
    fill();
    return true;
}

void FullFormatWidget::slotChangeChannels(uint nChannels)
{
    // Counts above 0xFFFF are refused because the ushort conversion in changeField would wrap
    // them, e.g. 65537 to 1.
    if (nChannels > 0xFFFF)
        return;
    // After a changed count, the format's channel positions are sent on, but only while connected.
    if (changeField(Channels, nChannels) && connected)
        emit layoutChanged(m_format.channelsPosition());
}

void FullFormatWidget::slotChangeSamplerate(ulong lSamplerate)
{
    changeField(Samplerate, lSamplerate);
}

void FullFormatWidget::slotChangeResolution(uint nResolution)
{
    if (nResolution <= 0xFFFF)
        changeField(Resolution, nResolution);
}

void FullFormatWidget::slotChangeBitrate(ulong lBitrate)
{
    changeField(Bitrate, lBitrate);
}

void FullFormatWidget::slotChangeLayout(CYemraAudioFormat::PositionList layout)
{
    if (layout == m_format.channelsPosition())
        return;
    // A list of another length first sets the channel count to its size, e.g. six positions for a
    // 2-channel format ask for 6 channels. The positions are then applied, and the page is
    // refilled only if the format accepts them.
    if (layout.size() != m_format.channels())
        slotChangeChannels(uint(layout.size()));
    if (m_format.setChannelsPosition(layout))
        fill();
}
