/*
 * Builds the format chooser, where a list of format names picks one page from a stack of
 * per-format pages, and the storage combo and extension follow whichever format is current. Pages
 * and remembered storage types are both keyed by the format's name, so the list text,
 * AF::formatName and AF::formatFromName must agree. Selecting a row runs changeFormat, which
 * detaches the old editor page, switches the stack, refills storage and hooks the new page to the
 * dialog. The slotChange… slots only re-emit their argument as the matching signal.
 */
#include "CSoundFormatDlg.h"

#include "FullFormatWidget.h"
#include "UnsupportedFormatWidget.h"
#include "ui_SoundFormatDialog.h"

#include <QSignalBlocker>

typedef CYemraAudioFormat AF;

CSoundFormatDlg::CSoundFormatDlg(QWidget *parent, bool withStorage)
    : QDialog(parent)
    , form(new Ui::SoundFormatDialog)
    , withStorage(withStorage)
{
    form->setupUi(this);
    form->storageBox->setVisible(withStorage);
    // Each format gets one list row and one page, registered in pages under its name. Later
    // lookups go by that name, not by row number.
    for (AF::Format code : {AF::Linear, AF::MpegLayer1, AF::MpegLayer2, AF::MpegLayer3, AF::Mpeg4, AF::Flac, AF::Vorbis,
                            AF::SameFormat}) {
        const QString name = AF::formatName(code);
        QWidget *page = nullptr;
        // Layer 1 has no field that means something to choose.
        if (code == AF::MpegLayer1) {
            page = new UnsupportedFormatWidget(form->stackPages);
        } else {
            AF initial;
            // Every editor page starts from 44100 Hz, 2 channels, 16 bits, bitrate 0,
            // little-endian, which setValidFormat bends to what the code accepts. For Linear the
            // values stay and the bitrate becomes 16 × 2 × 44100 = 1411200.
            initial.setValidFormat(code, 44100, 2, 16, 0, false);
            page = new FullFormatWidget(initial, form->stackPages);
        }
        page->setObjectName(QStringLiteral("page ") + name);
        form->stackPages->addWidget(page);
        pages.insert(name, page);
        form->formats->addItem(name);
    }
    connect(form->formats, &QListWidget::currentRowChanged, this, &CSoundFormatDlg::slotFormatChanged);
    connect(form->storageType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CSoundFormatDlg::slotStorageChanged);
    connect(form->invertDB, &QCheckBox::toggled, this, &CSoundFormatDlg::slotInvertDB);
    connect(form->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(form->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CSoundFormatDlg::~CSoundFormatDlg()
{
    delete form;
}

QString CSoundFormatDlg::currentName() const
{
    const QListWidgetItem *item = form->formats->currentItem();
    return item ? item->text() : QString();
}

AF CSoundFormatDlg::format() const
{
    // Only editor pages carry values. For the Layer 1 page, or no page, the result is whatever
    // setFormat makes of the bare code with every number zero.
    if (const auto *page = qobject_cast<FullFormatWidget *>(pages.value(AF::formatName(currentFormat))))
        return page->format();
    AF chosen;
    chosen.setFormat(currentFormat, 0, 0, 0, 0, false);
    return chosen;
}

void CSoundFormatDlg::setFormat(const AF &format)
{
    // A code with no list row leaves the dialog unchanged.
    const QList<QListWidgetItem *> items = form->formats->findItems(AF::formatName(format.format()), Qt::MatchExactly);
    if (items.isEmpty())
        return;
    // The page is filled before the row is selected, so changeFormat, run by the selection change,
    // reports the new values through validFormat. If the row is already current, no change signal
    // fires and the page just holds the new values.
    if (auto *page = qobject_cast<FullFormatWidget *>(pages.value(items.first()->text())))
        page->setFormat(format);
    form->formats->setCurrentItem(items.first());
}

CYemraMediaType::Type CSoundFormatDlg::storageType() const
{
    // With withStorage false, updateStorage returns early and the combo stays empty, so this stays
    // Invalid.
    return storage.value(AF::formatName(currentFormat), CYemraMediaType::Invalid);
}

void CSoundFormatDlg::slotFormatChanged(int)
{
    changeFormat();
    updateStorage();
}

void CSoundFormatDlg::changeFormat()
{
    // With no current row, the state is reset to Invalid and reported, and the pages are left
    // alone.
    if (!form->formats->currentItem()) {
        currentFormat = AF::Invalid;
        emit formatChanged(AF::Invalid);
        emit validFormat(false);
        return;
    }
    const AF::Format code = AF::formatFromName(currentName());
    // Reselecting the same format emits nothing and neither disconnects nor reconnects its page.
    if (code == currentFormat)
        return;
    // The old page is found by the old currentFormat, so it must be detached before currentFormat
    // is overwritten.
    if (auto *old = qobject_cast<FullFormatWidget *>(pages.value(AF::formatName(currentFormat))))
        old->disconnectDialog();
    currentFormat = code;
    emit formatChanged(code);
    QWidget *page = pages.value(AF::formatName(code));
    if (page)
        form->stackPages->setCurrentWidget(page);
    updateStorage();
    if (auto *full = qobject_cast<FullFormatWidget *>(page)) {
        // validFormat reports the new page's present values before the page is connected to the
        // dialog.
        emit validFormat(full->format().valid());
        full->connectDialog(this);
    }
}

// The combo is refilled without announcing each change; the extension
// follows the remembered type.
void CSoundFormatDlg::updateStorage()
{
    if (!withStorage)
        return;
    const QString name = AF::formatName(currentFormat);
    {
        // The blocker keeps clear() and addItem from reaching slotStorageChanged, which would
        // overwrite the remembered type with whatever row happens to be current while refilling.
        const QSignalBlocker blocker(form->storageType);
        form->storageType->clear();
        for (CYemraMediaType::Type type : CYemraMediaType::supportedTypes(currentFormat))
            form->storageType->addItem(CYemraMediaType::TypeName(type, currentFormat), int(type));
        // When no type is remembered, or the remembered one is not offered for this format, the
        // type CYemraMediaType makes of Automatic is stored. If that type is missing too, the
        // index stays -1 and no row shows.
        int index = form->storageType->findData(int(storage.value(name, CYemraMediaType::Invalid)));
        if (index < 0) {
            storage.insert(name, CYemraMediaType(CYemraMediaType::Automatic, currentFormat).type());
            index = form->storageType->findData(int(storage.value(name)));
        }
        form->storageType->setCurrentIndex(index);
    }
    showExtension();
}

void CSoundFormatDlg::showExtension()
{
    form->extension->setText(CYemraMediaType::typeExt(storage.value(AF::formatName(currentFormat)), currentFormat));
}

void CSoundFormatDlg::slotStorageChanged(int nPos)
{
    // The index is -1 while the combo is being cleared. With no format row there is no name to key
    // the choice by.
    if (nPos < 0 || !form->formats->currentItem())
        return;
    storage.insert(currentName(), CYemraMediaType::Type(form->storageType->itemData(nPos).toInt()));
    showExtension();
}

// Mirrors the level range about zero when the box flips: unchecked turns 0..max into -max..0,
// checked turns min..0 into 0..-min, and the value is negated. For example, 0..60 at 12 becomes
// -60..0 at -12. The range is set before the value so the negated value is not clamped, and the
// range tests keep a repeated signal from flipping twice.
void CSoundFormatDlg::slotInvertDB()
{
    QSpinBox *level = form->levelDB;
    const int value = level->value();
    if (!form->invertDB->isChecked() && level->minimum() == 0) {
        level->setRange(-level->maximum(), 0);
        level->setValue(-value);
    } else if (form->invertDB->isChecked() && level->maximum() == 0) {
        level->setRange(0, -level->minimum());
        level->setValue(-value);
    }
}

// These slots pass a page's change on unchanged as the dialog's own signal.
void CSoundFormatDlg::slotChangeChannels(uint nChannels)
{
    emit channelsChanged(nChannels);
}

void CSoundFormatDlg::slotChangeSamplerate(ulong lSamplerate)
{
    emit samplerateChanged(lSamplerate);
}

void CSoundFormatDlg::slotChangeResolution(uint nResolution)
{
    emit resolutionChanged(nResolution);
}

void CSoundFormatDlg::slotChangeBitrate(ulong lBitrate)
{
    emit bitrateChanged(lBitrate);
}

void CSoundFormatDlg::slotChangeLayout(CYemraAudioFormat::PositionList layout)
{
    emit layoutChanged(layout);
}

void CSoundFormatDlg::slotValidFormat(bool bYes)
{
    emit validFormat(bYes);
}
