/*
 * Lets the user show, hide, reorder and resize a list's columns on a working copy, m_rows, and
 * writes the result back only on OK. PrepareColumnList fills the copy from the target's layout and
 * showRows rebuilds the tree from it. The slots change the copy first; moves and the reset then
 * redraw all rows, while a typed width updates just its own cell. m_showing marks changes the code
 * itself makes to the tree, so that the slots do not take them for user input. Without a working
 * copy the slots do nothing, and OK and Cancel simply close.
 */
#include "options/windows/CustomizeColumnsDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "lists/windows/ListHeader.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using WindowParts::button;
using WindowParts::pixels;

} // namespace

CustomizeColumnsDialog::CustomizeColumnsDialog(Lists::ListHeader* target, qint16 pLV, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_target(target)
    , m_pLV(pLV)
{
    setObjectName(QStringLiteral("CustomizeColumnsDialog"));
    lvColumns = new QTreeWidget(this);
    lvColumns->setObjectName(QStringLiteral("lvColumns"));
    lvColumns->setRootIsDecorated(false);
    lvColumns->setColumnCount(2);
    lvColumns->setMinimumSize(pixels(this, 2775), pixels(this, 5535));
    // Only the mouse ticks a box.
    lvColumns->installEventFilter(this);
    bnUp = button(this, "bnUp");
    bnUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    bnDown = button(this, "bnDown");
    bnDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    bnDefault = button(this, "bnDefault");
    bnOK = button(this, "bnOK");
    bnCancel = button(this, "bnCancel");
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    fdWidth = new QLineEdit(this);
    fdWidth->setObjectName(QStringLiteral("fdWidth"));
    fdWidth->setMaxLength(6);
    fdWidth->installEventFilter(this);

    auto* side = new QVBoxLayout;
    side->addWidget(bnUp);
    side->addWidget(bnDown);
    side->addStretch();
    side->addWidget(bnDefault);
    side->addSpacing(16);
    side->addWidget(bnOK);
    side->addWidget(bnCancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(lvColumns, 0, 0, 1, 2);
    layout->addLayout(side, 0, 2);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(fdWidth, 1, 1);

    // The connections are made before loadWindow fills the tree, so the signals sent while filling
    // already arrive here; m_showing is what makes the slots ignore them.
    connect(lvColumns, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { selectColumn(item); });
    connect(lvColumns, &QTreeWidget::itemChanged, this, &CustomizeColumnsDialog::toggleColumn);
    connect(fdWidth, &QLineEdit::textChanged, this, &CustomizeColumnsDialog::widthTyped);
    connect(fdWidth, &QLineEdit::editingFinished, this, &CustomizeColumnsDialog::applyWidth);
    connect(bnUp, &QPushButton::clicked, this, &CustomizeColumnsDialog::moveColumnUp);
    connect(bnDown, &QPushButton::clicked, this, &CustomizeColumnsDialog::moveColumnDown);
    connect(bnDefault, &QPushButton::clicked, this, &CustomizeColumnsDialog::restoreDefaultColumns);
    connect(bnOK, &QPushButton::clicked, this, &CustomizeColumnsDialog::confirm);
    connect(bnCancel, &QPushButton::clicked, this, &CustomizeColumnsDialog::cancelDialog);
    loadWindow();
}

void CustomizeColumnsDialog::loadWindow()
{
    ErrScope err("CustomizeColumnsDialog.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngCustomizeColumns);
        Label1->setText(lngWidthOfSelectedColumnLabel);
        bnDefault->setText(lngDefault);
        bnOK->setText(lngOK);
        bnCancel->setText(lngCancel);
        lvColumns->setHeaderLabels({lngColumns, lngWidth});
        lvColumns->setColumnWidth(0, pixels(this, 1500));
        lvColumns->setColumnWidth(1, pixels(this, 700));
        ERR_LINE;
        PrepareColumnList();
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
    } catch (...) {
        err.handle();
    }
}

void CustomizeColumnsDialog::PrepareColumnList()
{
    ErrScope err("CustomizeColumnsDialog.PrepareColumnList");
    // Another list number, or a list that has gone, leaves the dialog empty.
    if (!m_target || (m_pLV != 1 && m_pLV != 2 && m_pLV != 8))
        return;
    ERR_LINE;
    // Until this runs m_rows is empty, which the other methods test before they use it. From here
    // on edits stay in the copy and the list itself is unchanged.
    m_rows.emplace(m_target->layout());
    showRows();
}

// Rebuilds the tree from the working copy. Items are added in row order, so an item's top-level
// index is also its index in rows(); selectColumn, toggleColumn and widthTyped rely on that.
void CustomizeColumnsDialog::showRows()
{
    // Clearing and refilling send currentItemChanged and itemChanged. Unguarded, clear() would
    // reach selectColumn with no item and wipe the selection that is read back further down.
    m_showing = true;
    lvColumns->clear();
    if (m_rows) {
        for (const Options::CustomizeRow& row : m_rows->rows()) {
            auto* item = new QTreeWidgetItem(lvColumns, {row.caption, row.widthText});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
            item->setData(0, Qt::UserRole, row.column);
        }
        // The selection lives in the working copy, so it survives the rebuild; a negative number
        // means that no row is selected.
        const int selected = m_rows->selected();
        lvColumns->setCurrentItem(selected >= 0 ? lvColumns->topLevelItem(selected) : nullptr);
        if (selected < 0)
            lvColumns->clearSelection();
    }
    m_showing = false;
}

void CustomizeColumnsDialog::selectColumn(QTreeWidgetItem* item)
{
    if (m_showing || !m_rows)
        return;
    ErrScope err("CustomizeColumnsDialog.selectColumn(Item)");
    try {
        ERR_LINE;
        // The row must be selected before its width goes into fdWidth: setText triggers
        // widthTyped, which writes to the selected row. In the other order, going from a row of
        // width 100 to one of width 60 would store 60 in the first row. With no item the selection
        // becomes -1 and the field keeps its text.
        m_rows->select(item ? lvColumns->indexOfTopLevelItem(item) : -1);
        if (m_rows->selected() >= 0)
            fdWidth->setText(m_rows->rows()[size_t(m_rows->selected())].widthText);
    } catch (...) {
        err.handle();
    }
}

void CustomizeColumnsDialog::toggleColumn(QTreeWidgetItem* item, int column)
{
    // Column 0 carries the tick box; changes to the width text in column 1 send the same signal
    // and are left out.
    if (m_showing || !m_rows || column != 0)
        return;
    const int row = lvColumns->indexOfTopLevelItem(item);
    if (row < 0)
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    // itemChanged does not say what changed, and toggle takes only a row, not the wanted state.
    // Comparing first keeps a change of something else in the cell, such as its font, from
    // flipping the column.
    if (checked != m_rows->rows()[size_t(row)].checked)
        m_rows->toggle(row);
}

void CustomizeColumnsDialog::widthTyped(const QString& text)
{
    if (!m_rows || m_rows->selected() < 0)
        return;
    // Stores the text as typed, even when it is half finished; applyWidth corrects it once editing
    // ends.
    m_rows->setWidthText(text);
    // Writing the cell sends itemChanged, so the guard is up while the tree is brought in line
    // with the field.
    m_showing = true;
    if (QTreeWidgetItem* item = lvColumns->topLevelItem(m_rows->selected()))
        item->setText(1, text);
    m_showing = false;
}

void CustomizeColumnsDialog::applyWidth()
{
    const QString valid = Options::ColumnCustomizer::validatedWidth(fdWidth->text());
    // Setting a corrected text triggers widthTyped, which carries it into the selected row and its
    // cell. A text that is already valid needs no second pass.
    if (valid != fdWidth->text())
        fdWidth->setText(valid);
}

void CustomizeColumnsDialog::moveColumnUp()
{
    ErrScope err("CustomizeColumnsDialog.moveColumnUp");
    try {
        if (!m_rows)
            return;
        ERR_LINE;
        m_rows->moveUp();
        // The whole tree is redrawn from the new order, with the selection as m_rows now holds it.
        showRows();
    } catch (...) {
        err.handle();
    }
}

void CustomizeColumnsDialog::moveColumnDown()
{
    ErrScope err("CustomizeColumnsDialog.moveColumnDown");
    try {
        if (!m_rows)
            return;
        ERR_LINE;
        m_rows->moveDown();
        showRows();
    } catch (...) {
        err.handle();
    }
}

void CustomizeColumnsDialog::restoreDefaultColumns()
{
    ErrScope err("CustomizeColumnsDialog.restoreDefaultColumns");
    try {
        if (!m_rows)
            return;
        ERR_LINE;
        m_rows->resetToDefaults();
        showRows();
    } catch (...) {
        err.handle();
    }
}

void CustomizeColumnsDialog::confirm()
{
    ErrScope err("CustomizeColumnsDialog.confirm");
    try {
        // Corrects the width field first, so that applyTo works from the validated text and not
        // from what was last typed.
        applyWidth();
        // m_target is a QPointer and turns null if the list's header is destroyed while the dialog
        // is open; the dialog then still closes, with nothing applied.
        if (m_rows && m_target) {
            ERR_LINE;
            // Starts from the list's present layout rather than the one read at opening, lets the
            // working copy change it, and hands it back in one call.
            Lists::ColumnLayout layout = m_target->layout();
            m_rows->applyTo(layout);
            ERR_LINE;
            m_target->apply(layout);
        }
        accept();
    } catch (...) {
        err.handle();
    }
}

void CustomizeColumnsDialog::cancelDialog()
{
    reject();
}

bool CustomizeColumnsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Swallowing Space keeps the tree from switching the tick box of the current row.
        if (watched == lvColumns && key->key() == Qt::Key_Space)
            return true;
        // A key is dropped when widthKeys would alter its text. Keys without text, such as the
        // arrows, pass, but Backspace may carry a control character, so widthKeys decides on it
        // too. Text pasted with the mouse does not come this way and is left to applyWidth.
        if (watched == fdWidth && !key->text().isEmpty() &&
            Options::ColumnCustomizer::widthKeys(key->text()) != key->text())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CustomizeColumnsDialog::done(int result)
{
    // Runs for OK and Cancel alike, before the base class closes the dialog; the columns were
    // already applied in confirm if they were to be.
    UserSettings::UnloadWindow(this, "CustomizeColumnsDialog.unloadWindow(Cancel)");
    QDialog::done(result);
}
