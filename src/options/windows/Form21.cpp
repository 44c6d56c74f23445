/*
 * Edits the columns of a list in a dialog: a tree shows one row per column with a tick box and a
 * width, and buttons move rows or restore the defaults. The edits go to m_rows, which
 * PrepareColumnList fills from the target's layout, and only confirm carries them to the list.
 * After a move or a reset showRows draws the tree anew from m_rows. Tree and width field also
 * signal changes made by the code, so m_showing is raised around such writes to the tree. Cancel
 * drops m_rows along with the dialog.
 */
#include "options/windows/Form21.h"

#include "core/ErrorHandling.h"
#include "core/InterfaceTexts.h"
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

Form21::Form21(Lists::ListHeader* target, qint16 pLV, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_target(target)
    , m_pLV(pLV)
{
    setObjectName(QStringLiteral("Form21"));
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
    // Limits the field to six characters; whether they form a usable width is settled in
    // fdWidth_Validate.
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

    // The lambda passes on only the new current item and drops the previous one that the signal
    // also carries. It fires for keyboard moves too, not just for clicks.
    connect(lvColumns, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { lvColumns_ItemClick(item); });
    connect(lvColumns, &QTreeWidget::itemChanged, this, &Form21::lvColumns_ItemChanged);
    connect(fdWidth, &QLineEdit::textChanged, this, &Form21::fdWidth_Change);
    connect(fdWidth, &QLineEdit::editingFinished, this, &Form21::fdWidth_Validate);
    connect(bnUp, &QPushButton::clicked, this, &Form21::bnUp_Click);
    connect(bnDown, &QPushButton::clicked, this, &Form21::bnDown_Click);
    connect(bnDefault, &QPushButton::clicked, this, &Form21::bnDefault_Click);
    connect(bnOK, &QPushButton::clicked, this, &Form21::confirm);
    connect(bnCancel, &QPushButton::clicked, this, &Form21::cancelDialog);
    // Comes last because it fills the widgets and needs the slots' guard in place for the signals
    // this sends.
    loadWindow();
}

void Form21::loadWindow()
{
    ErrScope err("Form21.loadWindow");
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

void Form21::PrepareColumnList()
{
    ErrScope err("Form21.PrepareColumnList");
    // Another list number, or a list that has gone, leaves the dialog empty.
    if (!m_target || (m_pLV != 1 && m_pLV != 2 && m_pLV != 8))
        return;
    ERR_LINE;
    // Takes the working state from the list as it is now. If the check above returned early,
    // m_rows stays empty and the editing slots return at once.
    m_rows.emplace(m_target->layout());
    showRows();
}

// Draws every row afresh in the order of m_rows, which keeps tree index and row index equal. The
// slots turn an item into a row through that equality, so the tree must not be sorted or filtered
// by itself.
void Form21::showRows()
{
    // Raised before clear(), because losing the current item already sends a signal that would
    // otherwise set the selection in m_rows to -1.
    m_showing = true;
    lvColumns->clear();
    if (m_rows) {
        for (const mOptions::CustomizeRow& row : m_rows->rows()) {
            auto* item = new QTreeWidgetItem(lvColumns, {row.caption, row.widthText});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
            item->setData(0, Qt::UserRole, row.column);
        }
        const int selected = m_rows->selected();
        lvColumns->setCurrentItem(selected >= 0 ? lvColumns->topLevelItem(selected) : nullptr);
        // Makes sure no row stays highlighted when m_rows has no selection.
        if (selected < 0)
            lvColumns->clearSelection();
    }
    m_showing = false;
}

void Form21::lvColumns_ItemClick(QTreeWidgetItem* item)
{
    if (m_showing || !m_rows)
        return;
    ErrScope err("Form21.lvColumns_ItemClick(Item)");
    try {
        ERR_LINE;
        // Selecting comes before filling the field, since the setText below runs fdWidth_Change,
        // which writes into whichever row is selected. Done this way, the new row merely gets its
        // own width back.
        m_rows->select(item ? lvColumns->indexOfTopLevelItem(item) : -1);
        if (m_rows->selected() >= 0)
            fdWidth->setText(m_rows->rows()[size_t(m_rows->selected())].widthText);
    } catch (...) {
        err.handle();
    }
}

void Form21::lvColumns_ItemChanged(QTreeWidgetItem* item, int column)
{
    // Ignores the code's own writes and the width cell; only column 0 has a tick box.
    if (m_showing || !m_rows || column != 0)
        return;
    const int row = lvColumns->indexOfTopLevelItem(item);
    if (row < 0)
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    // toggle is called only when the box and the stored state differ. If the row is stored as
    // checked and the box is still ticked, some other property of the cell changed and nothing is
    // flipped.
    if (checked != m_rows->rows()[size_t(row)].checked)
        m_rows->toggle(row);
}

void Form21::fdWidth_Change(const QString& text)
{
    // With no row selected there is nowhere to store the width, so typing has no effect on the
    // columns.
    if (!m_rows || m_rows->selected() < 0)
        return;
    m_rows->setWidthText(text);
    // Copies the text into the tree while the user types, with the guard up because setText on an
    // item sends itemChanged.
    m_showing = true;
    if (QTreeWidgetItem* item = lvColumns->topLevelItem(m_rows->selected()))
        item->setText(1, text);
    m_showing = false;
}

void Form21::fdWidth_Validate()
{
    // Runs when editing ends and again from confirm. A changed text goes back through the field,
    // so fdWidth_Change updates the row and the tree along with it.
    const QString valid = mOptions::ColumnCustomizer::validatedWidth(fdWidth->text());
    if (valid != fdWidth->text())
        fdWidth->setText(valid);
}

void Form21::bnUp_Click()
{
    ErrScope err("Form21.bnUp_Click");
    try {
        if (!m_rows)
            return;
        ERR_LINE;
        m_rows->moveUp();
        // m_rows has changed its order by now, and the tree follows only through this redraw.
        showRows();
    } catch (...) {
        err.handle();
    }
}

void Form21::bnDown_Click()
{
    ErrScope err("Form21.bnDown_Click");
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

void Form21::bnDefault_Click()
{
    ErrScope err("Form21.bnDefault_Click");
    try {
        if (!m_rows)
            return;
        ERR_LINE;
        // Affects only the working state: Cancel after a reset still leaves the list's own columns
        // as they were.
        m_rows->resetToDefaults();
        showRows();
    } catch (...) {
        err.handle();
    }
}

void Form21::confirm()
{
    ErrScope err("Form21.confirm");
    try {
        // Has to precede applyTo, which would otherwise receive the width text before it was
        // corrected.
        fdWidth_Validate();
        if (m_rows && m_target) {
            ERR_LINE;
            // Fetches the layout again at this moment, so that applyTo changes the list's current
            // state; the list sees the result only through apply.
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

void Form21::cancelDialog()
{
    // Leaves without calling apply, so the list keeps its layout.
    reject();
}

// Sees the events of the tree and the width field before they do; returning true keeps a key from
// reaching them.
bool Form21::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == lvColumns && key->key() == Qt::Key_Space)
            return true;
        // Compares the key's text with what widthKeys leaves of it and blocks the key if anything
        // was removed. Keys with empty text, such as Home or the arrows, are let through, so the
        // cursor can still be moved.
        if (watched == fdWidth && !key->text().isEmpty() &&
            mOptions::ColumnCustomizer::widthKeys(key->text()) != key->text())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Form21::done(int result)
{
    // The settings are unloaded before QDialog::done hides the window, for confirm and
    // cancelDialog alike.
    UserSettings::UnloadWindow(this, "Form21.unloadWindow(Cancel)");
    QDialog::done(result);
}
