/*
 * Edits a copy of a blinker's settings: the states it steps through and their order, the delay and
 * the cycle count. Names the blinker may use are split between a sorted list of available states
 * and an unsorted list of used states. Add and Remove move the current item between the two lists,
 * and Up and Down reorder the used list. Each move reselects an item and refreshes the button
 * states through the row slots. accept() writes the spin boxes and the used list's order into the
 * copy before closing.
 */
#include "YBlinkSelectDialog.h"
#include "ui_BlinkSelectDialog.h"

YBlinkSelectDialog::YBlinkSelectDialog(const YBlinkerConfig &config, const QStringList &stateNames, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_BlinkSelectDialog)
    , m_config(false)
{
    m_ui->setupUi(this);
    // The placeholder value from the initialiser list is replaced by the caller's config.
    m_config = config;

    connect(m_ui->listWidgetAvailable, &QListWidget::currentRowChanged, this,
            &YBlinkSelectDialog::slotAvailableChanged);
    connect(m_ui->listWidgetUsed, &QListWidget::currentRowChanged, this, &YBlinkSelectDialog::slotUsedChanged);
    connect(m_ui->pushButtonAdd, &QPushButton::clicked, this, &YBlinkSelectDialog::slotAdd);
    connect(m_ui->pushButtonRemove, &QPushButton::clicked, this, &YBlinkSelectDialog::slotRemove);
    connect(m_ui->pushButtonUp, &QPushButton::clicked, this, &YBlinkSelectDialog::slotUp);
    connect(m_ui->pushButtonDown, &QPushButton::clicked, this, &YBlinkSelectDialog::slotDown);
    m_ui->pushButtonDown->setEnabled(false);

    m_ui->spinBoxMaxCycles->setValue(config.maxCycles());
    // The delay shows as seconds with their milliseconds.
    m_ui->spinBoxDelay->setValue(qMax(config.delay(), 0) / 1000.0);

    m_ui->listWidgetAvailable->setSortingEnabled(true);
    m_ui->listWidgetUsed->setSortingEnabled(false);
    // The used states keep the configured order, so that OK without an edit
    // keeps the sequence; names the blinker may not use are left out.
    QStringList used;
    // Duplicates and names outside stateNames are dropped, so each name ends up in exactly one
    // list.
    for (const QString &name : config.states()) {
        if (stateNames.contains(name) && !used.contains(name))
            used << name;
    }
    m_ui->listWidgetUsed->addItems(used);
    // Everything not used is offered, in alphabetical order since the list sorts.
    for (const QString &name : stateNames) {
        if (!used.contains(name))
            m_ui->listWidgetAvailable->addItem(name);
    }
}

YBlinkSelectDialog::~YBlinkSelectDialog() = default;

void YBlinkSelectDialog::accept()
{
    // The value is parsed from the displayed text in base 10; text that does not parse gives 0.
    m_config.setMaxCycles(int(m_ui->spinBoxMaxCycles->text().toUInt(nullptr, 10)));
    // Seconds go back to rounded milliseconds: 1.5 becomes 1500.
    m_config.setDelay(int(qRound64(m_ui->spinBoxDelay->value() * 1000)));
    QStringList states;
    for (int row = 0; row < m_ui->listWidgetUsed->count(); ++row)
        states << m_ui->listWidgetUsed->item(row)->text();
    m_config.setStates(states);
    QDialog::accept();
}

void YBlinkSelectDialog::slotAvailableChanged(int row)
{
    m_ui->pushButtonAdd->setEnabled(row >= 0);
}

void YBlinkSelectDialog::slotUsedChanged(int row)
{
    m_ui->pushButtonRemove->setEnabled(row >= 0);
    m_ui->pushButtonUp->setEnabled(row > 0);
    m_ui->pushButtonDown->setEnabled(row >= 0 && row < m_ui->listWidgetUsed->count() - 1);
}

void YBlinkSelectDialog::slotAdd()
{
    QListWidget *available = m_ui->listWidgetAvailable;
    const int row = available->currentRow();
    if (row < 0)
        return;
    QListWidgetItem *item = available->takeItem(row);
    // The selection stays at the same index, or moves to the last row if the taken item was last.
    // With three items, taking row 2 selects row 1; an emptied list gives -1.
    available->setCurrentRow(qMin(row, available->count() - 1));
    // The used list does not sort, so the item is appended at the end.
    m_ui->listWidgetUsed->addItem(item);
    m_ui->listWidgetUsed->setCurrentItem(item);
    // Called directly to refresh the Add button for the new row, including -1 when the list is
    // empty.
    slotAvailableChanged(available->currentRow());
}

void YBlinkSelectDialog::slotRemove()
{
    QListWidget *used = m_ui->listWidgetUsed;
    const int row = used->currentRow();
    if (row < 0)
        return;
    QListWidgetItem *item = used->takeItem(row);
    used->setCurrentRow(qMin(row, used->count() - 1));
    // The available list sorts, so the item lands in its alphabetical place, and setCurrentItem
    // finds it there.
    m_ui->listWidgetAvailable->addItem(item);
    m_ui->listWidgetAvailable->setCurrentItem(item);
    slotUsedChanged(used->currentRow());
}

void YBlinkSelectDialog::slotUp()
{
    const int row = m_ui->listWidgetUsed->currentRow();
    if (row >= 1)
        moveUsed(row, row - 1);
}

void YBlinkSelectDialog::slotDown()
{
    const int row = m_ui->listWidgetUsed->currentRow();
    if (row >= 0 && row < m_ui->listWidgetUsed->count() - 1)
        moveUsed(row, row + 1);
}

void YBlinkSelectDialog::moveUsed(int from, int to)
{
    QListWidget *used = m_ui->listWidgetUsed;
    QListWidgetItem *item = used->takeItem(from);
    // Taking the item and reinserting it keeps the same object, so it can be reselected by
    // pointer.
    used->insertItem(to, item);
    used->setCurrentItem(item);
    // Called explicitly so that the Up and Down buttons reflect the item's new row.
    slotUsedChanged(used->currentRow());
}
