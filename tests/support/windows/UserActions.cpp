/*
 * Drives the widgets of a running main window with mouse and key events, then waits for or checks
 * the state these lead to. A menu or modal window can hold the call that opens it until it closes,
 * so the popup helpers run the caller's opener while a timer works on the menu, and the dialog
 * helpers leave that to ModalWindows::whileRunning. The ASSERT checks return only from the helper
 * or lambda they stand in: the caller goes on unless it looks for a fatal failure itself.
 */
#include "support/windows/UserActions.h"

#include "lists/CatTreeModel.h"
#include "lists/DiskListModel.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"
#include "properties/windows/PropertiesDialog.h"
#include "scan/windows/ManualEntryDialog.h"
#include "state/CommandNumbers.h"
#include "support/windows/ModalWindows.h"
#include "trees/windows/CatTreePane.h"
#include "trees/windows/ContactChooserDialog.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

namespace UserActions {

// The click on an item that opens a modal window may return only after that window has closed,
// which is why renameInProperties passes this call as an opener to whileRunning.
void chooseFromMenus(MainWindow* w, const std::vector<qint32>& path)
{
    ASSERT_FALSE(path.empty());
    QMenuBar* bar = w->menuBar();
    QMenu* menu = w->commandMenu(path.front());
    ASSERT_NE(menu, nullptr) << path.front();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); })) << path.front();
    for (auto id = path.begin() + 1; id != path.end(); ++id) {
        QAction* item = w->commandAction(*id);
        ASSERT_NE(item, nullptr) << *id;
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << *id;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // The next id is clicked in this submenu, so it has to be on the screen first.
        if (item->menu()) {
            menu = item->menu();
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); })) << *id;
        }
    }
}

void clickDiskRow(MainWindow* w, qint32 IDCD)
{
    Lists::DiskListModel& model = w->lists()->diskModel();
    const int row = model.rowOf(QStringLiteral("ID%1").arg(IDCD));
    ASSERT_GE(row, 0) << IDCD;
    Lists::DiskListView* view = w->lists()->diskView();
    // The click needs a point inside the viewport: the row is scrolled into view before its
    // rectangle is taken.
    view->scrollTo(model.index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model.index(row, 0)).center());
    // The list's release is handled once the event loop runs, before the user's next step.
    QApplication::processEvents();
}

void showNode(MainWindow* w, qint32 modeButton, const QString& nodeKey)
{
    QTest::mouseClick(w->Toolbar1->widgetForAction(w->commandAction(modeButton)), Qt::LeftButton);
    // The mode's change is handled before the node is looked up, so that the index comes from the
    // tree as it stands afterwards.
    QApplication::processEvents();
    CatTreePane* tree = w->catTreePane();
    const QModelIndex node = tree->treeModel().indexOf(nodeKey);
    ASSERT_TRUE(node.isValid()) << nodeKey.toStdString();
    // A node under a collapsed parent has no rectangle to click. The walk opens the ancestors
    // only; the node itself stays as it was.
    for (QModelIndex up = node.parent(); up.isValid(); up = up.parent())
        tree->expand(up);
    tree->scrollTo(node);
    // A name wider than the pane reaches past its edge: the click goes to what shows.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      (tree->visualRect(node) & tree->viewport()->rect()).center());
    QApplication::processEvents();
}

namespace {

// The command of a menu's item: its data, or for a column menu's item (whose data is its
// column) its "commandId".
qint32 commandOf(const QAction* a)
{
    const QVariant command = a->property("commandId");
    return command.isValid() ? command.toInt() : a->data().toInt();
}

QAction* itemOf(QMenu* menu, qint32 id)
{
    for (QAction* a : menu->actions()) {
        // Separators are passed over first, since one without data would give the number 0.
        if (!a->isSeparator() && commandOf(a) == id)
            return a;
    }
    return nullptr;
}

} // namespace

// The event is delivered at once, so a handler that runs its menu in a loop of its own holds this
// call until the menu closes. That makes it fit as the opener of choosePopupItems or lookAtPopup.
void rightClickHeader(QHeaderView* header)
{
    const QPoint at(header->sectionViewportPosition(header->logicalIndexAt(4)) + 4, header->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
}

void choosePopupItems(const std::function<void()>& opener, const std::vector<qint32>& path)
{
    // Counts the items whose click has been queued. For a path of two, the first poll that finds
    // the menu queues the first click and makes it 1; the polls then wait for the submenu, and the
    // second click makes it 2.
    size_t next = 0;
    QString failure;
    // The submenu that an item's click opens, which the next item is chosen from.
    QPointer<QMenu> awaited;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || next >= path.size() || !failure.isEmpty())
            return;
        // Until the submenu shows, the parent is still the active popup, and the next id would be
        // looked for in the wrong menu. After an item without a submenu awaited is null and holds
        // nothing back.
        if (awaited && menu != awaited)
            return;
        QAction* item = itemOf(menu, path[next]);
        if (!item || !item->isVisible() || !item->isEnabled()) {
            failure = QStringLiteral("the menu has no usable item %1").arg(path[next]);
            // Closing the menu lets an opener that is held in the menu's loop return, so the
            // failure can be reported below.
            menu->close();
            return;
        }
        ++next;
        awaited = item->menu();
        // The click comes from the event loop, not from inside this poll.
        QTimer::singleShot(0, menu, [menu, item] {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        });
    });
    poll.start(10);
    opener();
    // A submenu's item may still be waiting for its click.
    static_cast<void>(QTest::qWaitFor([&] { return next >= path.size() || !failure.isEmpty(); }, 2000));
    // The count goes up before the click is sent, so the wait can end with the last click still in
    // the queue; this lets it run.
    QApplication::processEvents();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(next, path.size()) << "the menu did not pop up";
}

void lookAtPopup(const std::function<void()>& opener, const std::function<void(QMenu*)>& look)
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || seen)
            return;
        // Set before look runs: if look lets events through, the next poll must not hand the menu
        // over again.
        seen = true;
        look(menu);
        // Closed from the event loop, after look has returned. With the menu as context, the call
        // is dropped if the menu is gone by then.
        QTimer::singleShot(0, menu, [menu] { menu->close(); });
    });
    poll.start(10);
    opener();
    static_cast<void>(QTest::qWaitFor([&] { return seen && !QApplication::activePopupWidget(); }, 2000));
    EXPECT_TRUE(seen) << "the menu did not pop up";
}

std::vector<std::vector<qint32>> popupItems(const std::function<void()>& opener)
{
    std::vector<std::vector<qint32>> paths;
    lookAtPopup(opener, [&](QMenu* menu) {
        const auto usable = [](const QAction* a) { return !a->isSeparator() && a->isVisible() && a->isEnabled(); };
        for (QAction* a : menu->actions()) {
            if (!usable(a))
                continue;
            // Submenus are read without being opened, one level deep. One with no usable item adds
            // no path, not even its own number.
            if (QMenu* sub = a->menu()) {
                for (QAction* item : sub->actions()) {
                    if (usable(item))
                        paths.push_back({commandOf(a), commandOf(item)});
                }
            } else {
                paths.push_back({commandOf(a)});
            }
        }
    });
    return paths;
}

void chooseInComboBox(QComboBox* box, const QString& text)
{
    int item = -1;
    for (int n = 0; n < box->count(); ++n) {
        // The search does not stop at a match, so of several items with the same text the last is
        // taken.
        if (box->itemText(n).trimmed() == text)
            item = n;
    }
    ASSERT_GE(item, 0) << text.toStdString();
    box->setFocus();
    // From item 1 to item 3 this takes two presses of Down. The bound on the steps ends the loop
    // when the keys do not move the box, and the check below then fails.
    for (int step = 0; step < box->count() && box->currentIndex() != item; ++step)
        QTest::keyClick(box, box->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(box->currentIndex(), item) << text.toStdString();
}

void typeOver(QLineEdit* field, const QString& text)
{
    field->setFocus();
    // The first key replaces the selection. An empty text sends no key, so the field keeps what it
    // held.
    field->selectAll();
    QTest::keyClicks(field, text);
}

QStringList renameInProperties(MainWindow* w, const QString& name, bool& leftOpen)
{
    leftOpen = false;
    return ModalWindows::whileRunning(
        [&] {
            chooseFromMenus(w, {cmd(CommandId::DisksMenu), cmd(CommandId::DiskProperties)});
        },
        [&](QWidget* window) {
            // The modal windows that this run hands over all come here, so one of another kind
            // fails the test.
            auto* dialog = qobject_cast<PropertiesDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            typeOver(dialog->fdDriveShow, name);
            QTest::mouseClick(dialog->bnOK, Qt::LeftButton);
            // The click has been handled by now, so a dialog still visible is one that OK did not
            // close.
            leftOpen = dialog->isVisible();
            if (leftOpen)
                ModalWindows::pressEscape(dialog);
        });
}

void addDiskNamed(ManualEntryDialog* dialog, const QString& name)
{
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fdUserDiskName"));
    ASSERT_NE(field, nullptr);
    // Nothing is selected first, unlike in typeOver, so the name is added to what the field
    // already holds.
    field->setFocus();
    QTest::keyClicks(field, name);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("bnAdd")), Qt::LeftButton);
}

QStringList lendToFirstContact(PropertiesDialog* dialog)
{
    return ModalWindows::whileRunning(
        [&] { QTest::mouseClick(dialog->bnLoanStart, Qt::LeftButton); },
        [](QWidget* window) {
            auto* contacts = qobject_cast<ContactChooserDialog*>(window);
            ASSERT_NE(contacts, nullptr);
            QTreeView* tree = contacts->CatTree;
            // The contact clicked is the first child of the first top row, which has a rectangle
            // only while its parent is expanded.
            tree->expandAll();
            const QModelIndex first = tree->model()->index(0, 0, tree->model()->index(0, 0));
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(first).center());
            QTest::mouseClick(contacts->bnOK, Qt::LeftButton);
        });
}

void clickDatePart(QDateEdit* field, int section)
{
    // The parts follow each other in the text: each one's text is looked for after the one
    // before, so that a day and a month of the same digits are told apart.
    const QString text = field->text();
    qsizetype at = 0;
    qsizetype found = -1;
    for (int i = 0; i < field->sectionCount(); ++i) {
        const QDateTimeEdit::Section part = field->sectionAt(i);
        const qsizetype start = text.indexOf(field->sectionText(part), at);
        ASSERT_GE(start, 0) << text.toStdString();
        if (part == QDateTimeEdit::Section(section)) {
            found = start;
            break;
        }
        // In 05.05.2026 the day is found at 0 and the search goes on from 2, so the month is found
        // at 3 and not at 0 again.
        at = start + field->sectionText(part).size();
    }
    ASSERT_GE(found, 0) << "no such part in " << text.toStdString();
    auto* edit = field->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // Where the part's first character ends on the screen.
    edit->setCursorPosition(int(found) + 1);
    // The cursor's rectangle gives that place in pixels; a little to its left the pointer is still
    // on the part's own character.
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint point(cursor.center().x() - 1, edit->height() / 2);
    QTest::mouseClick(edit, Qt::LeftButton, {}, point);
}

void typeDate(QDateEdit* field, const QString& text)
{
    auto* edit = field->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    // The inner line edit passes its focus on to the date field, so the field is the focus widget
    // although the click went to the edit.
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

} // namespace UserActions
