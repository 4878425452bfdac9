/*
 * Builds one channel's row in the layout dialog's grid and keeps a packed speaker position in step
 * with it. The position holds width, depth and height as bit fields under WidthMask, DepthMask and
 * HeightMask, plus WooferBit. The three field combos and the check box each edit one part, and the
 * well-known combo sets the whole value from a table. Each user change updates position, then
 * redisplays the other widgets with their signals blocked so no slot fires back, then emits
 * newPosition for the dialog to store.
 */
#include "ChannelSettingsWidget.h"

#include "ChannelLayoutDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// A combo entry: text marked for translation in the ChannelSettingsWidget context, and the value
// stored as item data.
struct Entry
{
    const char *text;
    int value;
};

// Whole positions for the well-known combo. The last entry, -1, is the fallback for any value not
// listed. E.g. "Everywhere", 0x366, splits into 0x60 (Full width), 6 (Full depth) and 0x300
// (Both).
const Entry wellKnownEntries[] = {
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Unknown"), 0},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front Left"), 0x211},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front Left of center"), 0x221},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front Center"), 0x231},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front Right of center"), 0x241},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front Right"), 0x251},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front of middle Left"), 0x212},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front of middle Right"), 0x252},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Middle Left"), 0x213},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Middle Right"), 0x253},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear of middle Left"), 0x214},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear of middle Right"), 0x254},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear Left"), 0x215},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear Left of center"), 0x225},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear Center"), 0x235},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear Right of center"), 0x245},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear Right"), 0x255},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front Left Top"), 0x111},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front Left of center Top"), 0x121},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front Center Top"), 0x131},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front Right of center Top"), 0x141},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front Right Top"), 0x151},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Middle Front Left Top"), 0x112},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Middle Front Right Top"), 0x152},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Middle Left Top"), 0x113},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Center Top"), 0x133},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Middle Right Top"), 0x153},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Middle Rear Left Top"), 0x114},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Middle Rear Right Top"), 0x154},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear Left Top"), 0x115},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear Left of center Top"), 0x125},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear Center Top"), 0x135},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear Right of center Top"), 0x145},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear Right Top"), 0x155},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Subwoofer"), 0x1000},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear Subwoofer"), 0x1005},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Everywhere"), 0x366},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "== Custom =="), -1},
};

// Each field table's values lie inside that field's mask, so a value can be ORed into a position
// as it is.
const Entry widthEntries[] = {
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Unknown"), 0},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Left"), 0x10},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Left of center"), 0x20},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Center"), 0x30},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Right of center"), 0x40},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Right"), 0x50},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Full width"), 0x60},
};

const Entry depthEntries[] = {
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Unknown"), 0},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front"), 1},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Front of middle"), 2},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Middle"), 3},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear of middle"), 4},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Rear"), 5},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Full depth"), 6},
};

const Entry heightEntries[] = {
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Unknown"), 0},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Bottom"), 0x200},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Top"), 0x100},
    {QT_TRANSLATE_NOOP("ChannelSettingsWidget", "Both"), 0x300},
};

// The masks split a position: 0x235 (Rear Center) gives width 0x30 Center, depth 5 Rear and height
// 0x200 Bottom, with WooferBit clear.
const CYemraAudioFormat::Position WidthMask = 0x70;
const CYemraAudioFormat::Position DepthMask = 0x07;
const CYemraAudioFormat::Position HeightMask = 0x300;
const CYemraAudioFormat::Position WooferBit = 0x1000;

template<std::size_t N> void fill(QComboBox *combo, const Entry (&entries)[N])
{
    // Texts are translated as they are added, while the item data keeps the raw value that the
    // slots read back.
    for (const Entry &entry : entries)
        combo->addItem(ChannelSettingsWidget::tr(entry.text), entry.value);
}

// The entry holding `value`, else the first ("Unknown") or, when given, the
// fallback.
void select(QComboBox *combo, int value, int fallback = 0)
{
    // findData needs an exact match on item data, so a value with no entry selects the fallback
    // index.
    const int index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : fallback);
}

} // namespace

ChannelSettingsWidget::ChannelSettingsWidget(int channel, CYemraAudioFormat::Position position,
                                             ChannelLayoutDlg *dialog)
    : QObject(dialog)
    , dialog(dialog)
    , channel(channel)
    , position(position)
{
    // channelGrid() is null until the dialog's form exists. Rows sit at channel + 1, so grid row 0
    // holds no channel; the label goes in column 0, the combos in 1 to 4 and the check box in 5.
    QGridLayout *grid = dialog->channelGrid();
    const int row = channel + 1;
    // The label counts channels from 1, while object names use the 0-based channel.
    label = new QLabel(tr("Channel %1").arg(channel + 1), dialog);
    label->setObjectName(QStringLiteral("channelLabel%1").arg(channel));
    grid->addWidget(label, row, 0);
    wellKnown = addCombo("standardCombo", 1);
    fill(wellKnown, wellKnownEntries);
    width = addCombo("widthCombo", 2);
    fill(width, widthEntries);
    depth = addCombo("depthCombo", 3);
    fill(depth, depthEntries);
    height = addCombo("heightCombo", 4);
    fill(height, heightEntries);
    woofer = new QCheckBox(dialog);
    woofer->setObjectName(QStringLiteral("wooferCheck%1").arg(channel));
    grid->addWidget(woofer, row, 5);

    // The starting position is shown before any signal is connected, so filling and selecting the
    // combos reaches no slot.
    showPosition();
    connect(wellKnown, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ChannelSettingsWidget::wellKnownChanged);
    connect(width, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ChannelSettingsWidget::widthPosChanged);
    connect(depth, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ChannelSettingsWidget::depthPosChanged);
    connect(height, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ChannelSettingsWidget::heightPosChanged);
    connect(woofer, &QCheckBox::stateChanged, this, &ChannelSettingsWidget::wooferChanged);
}

ChannelSettingsWidget::~ChannelSettingsWidget()
{
    // The widgets are children of the dialog, not of this object, so they are deleted here to take
    // a rebuilt row off the grid. A QPointer whose widget was already destroyed is null, and
    // deleting it does nothing.
    delete label;
    delete wellKnown;
    delete width;
    delete depth;
    delete height;
    delete woofer;
}

QComboBox *ChannelSettingsWidget::addCombo(const char *name, int column)
{
    QComboBox *combo = new QComboBox(dialog);
    combo->setObjectName(QLatin1String(name) + QString::number(channel));
    dialog->channelGrid()->addWidget(combo, channel + 1, column);
    return combo;
}

void ChannelSettingsWidget::showWellKnown()
{
    const QSignalBlocker blocker(wellKnown);
    // A position missing from the table shows the last entry, "== Custom =="; e.g. 0x1231 has no
    // entry.
    select(wellKnown, int(position), wellKnown->count() - 1);
}

// Showing is not editing: the widgets are set with their signals blocked.
void ChannelSettingsWidget::showPosition()
{
    showWellKnown();
    const QSignalBlocker blockWidth(width);
    const QSignalBlocker blockDepth(depth);
    const QSignalBlocker blockHeight(height);
    const QSignalBlocker blockWoofer(woofer);
    select(width, int(position & WidthMask));
    select(depth, int(position & DepthMask));
    select(height, int(position & HeightMask));
    woofer->setChecked(position & WooferBit);
}

void ChannelSettingsWidget::wellKnownChanged(int nIndex)
{
    const int value = wellKnown->itemData(nIndex).toInt();
    // Picking "== Custom ==" leaves the position as it is and only reports it again.
    if (value == -1) {
        emit newPosition(channel, position);
        return;
    }
    // Index -1 and reselecting the current value change nothing.
    if (nIndex < 0 || CYemraAudioFormat::Position(value) == position)
        return;
    position = CYemraAudioFormat::Position(value);
    showPosition();
    emit newPosition(channel, position);
}

void ChannelSettingsWidget::fieldChanged(QComboBox *combo, int nIndex, CYemraAudioFormat::Position mask)
{
    if (nIndex < 0)
        return;
    // The item data read as unsigned is the field's bits, already placed under mask.
    const CYemraAudioFormat::Position value = combo->itemData(nIndex).toUInt();
    if (value == (position & mask))
        return;
    // Only the bits under mask are replaced: 0x211 (Front Left) with depth Rear (5) becomes (0x211
    // & ~0x07) | 5 = 0x215, which showWellKnown then shows as Rear Left.
    position = (position & ~mask) | value;
    showWellKnown();
    emit newPosition(channel, position);
}

void ChannelSettingsWidget::widthPosChanged(int nIndex)
{
    fieldChanged(width, nIndex, WidthMask);
}

void ChannelSettingsWidget::depthPosChanged(int nIndex)
{
    fieldChanged(depth, nIndex, DepthMask);
}

void ChannelSettingsWidget::heightPosChanged(int nIndex)
{
    fieldChanged(height, nIndex, HeightMask);
}

void ChannelSettingsWidget::wooferChanged(int nStatus)
{
    // Only WooferBit is set or cleared. Checking it on Unknown (0) gives 0x1000, which shows as
    // Subwoofer; any state other than Checked clears it.
    const CYemraAudioFormat::Position changed = nStatus == Qt::Checked ? position | WooferBit : position & ~WooferBit;
    if (changed == position)
        return;
    position = changed;
    showWellKnown();
    emit newPosition(channel, position);
}
