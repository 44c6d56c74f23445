// The tree windows offscreen: the tree pane (clicks, F2 and an edit committed with the
// keyboard, the drop highlight, the pictures of contacts), the node properties dialog and the
// contact chooser.

#include "../TreeTestSupport.h"

#include "state/CatalogState.h"
#include "support/windows/IconThemes.h"
#include "trees/TreeDrag.h"
#include "trees/TreePane.h"
#include "trees/windows/CatTreePane.h"
#include "trees/windows/ContactChooserDialog.h"
#include "trees/windows/NodePropertiesDialog.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

// The main window as the pane serves it: its tree is the pane's model.
class PaneWindow : public RecordingWindow {
public:
    // Null means that the recording window's own tree is served. A test that shows a pane sets
    // this pointer and clears it again before the pane goes out of scope, because TearDown still
    // uses the window.
    CatTreePane* pane = nullptr;
    CatTreeModel* catTree() override { return pane ? &pane->treeModel() : &tree; }
};

// Replaces the window that TreeCatalog installs with one that can serve the model of a real pane.
// Widgets and code under test then work on the same tree, while calls to the window are still
// recorded.
class TreeWindowsTest : public TreeCatalog {
protected:
    void SetUp() override
    {
        TreeCatalog::SetUp();
        // The base has registered its own window, which must give up both roles before paneWindow
        // can take them.
        ListPanes::uninstall(&window);
        MainFormDisks::uninstall(&window);
        MainFormDisks::install(&paneWindow);
        ListPanes::install(&paneWindow);
        MainFormFrame::install(&frame);
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        // Jazz below Music gives the rename test a child whose path must follow. It also takes ID
        // 7, so the next new category gets 8.
        addNode(Categories, 7, QStringLiteral("Jazz"), 2);
    }
    void TearDown() override
    {
        ErrorHandling::setReportPresenter({});
        MainFormFrame::uninstall(&frame);
        ListPanes::uninstall(&paneWindow);
        MainFormDisks::uninstall(&paneWindow);
        // A click in the pane sets this global key, and it must not reach the next test.
        TreePane::DragNodeKey.clear();
        // The base comes last, after everything built on top of its catalog has been removed.
        TreeCatalog::TearDown();
    }
    // The rectangle is in viewport coordinates and is valid only while the node is visible, with
    // its parents expanded.
    QRect rectOf(QTreeView& view, const QString& key, CatTreeModel& model)
    {
        return view.visualRect(model.indexOf(key));
    }

    PaneWindow paneWindow;
    RecordingFrame frame;
    QStringList reports;
};

TEST_F(TreeWindowsTest, ThePaneListsAClickedNodeAndRenamesWithF2)
{
    CatTreePane pane;
    // Set before the fill and the click, so that code asking the main window for its tree gets the
    // model of this pane.
    paneWindow.pane = &pane;
    pane.resize(300, 300);
    pane.show();
    // The click position depends on the layout, which is reliable only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    CatTreeModel& model = pane.treeModel();
    Trees::CategoryFill(model, Categories);
    paneWindow.calls.clear();

    // The event goes to the viewport, because that is the widget the rectangle is measured in.
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, rectOf(pane, QStringLiteral("ID2"), model).center());
    EXPECT_EQ(model.selectedKey(), QStringLiteral("ID2"));
    // The click also notes the node as the one a drag would move.
    EXPECT_EQ(TreePane::DragNodeKey, QStringLiteral("ID2"));
    EXPECT_EQ(paneWindow.calls, QStringList({"CheckTab ALL ID2 0 1"}));

    pane.setFocus();
    QTest::keyClick(&pane, Qt::Key_F2);
    // The editor exists only while a name is being edited. The check for null stops the test here
    // if F2 opened none.
    auto* editor = pane.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The editor holds the bare name, without the count in brackets that the tree adds to its
    // label.
    EXPECT_EQ(editor->text(), QStringLiteral("Music"));
    editor->setText(QStringLiteral("Records"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits through a queued call
    // Committing the name must also rewrite the paths below it: Jazz goes from Music/Jazz to
    // Records/Jazz.
    EXPECT_EQ(field(Categories, 2, "Name") + u'|' + field(Categories, 7, "Catpath"),
              QStringLiteral("Records|Records/Jazz"));
    EXPECT_EQ(model.indexOf(QStringLiteral("ID2")).data().toString(), QStringLiteral("Records (0)"));
    EXPECT_TRUE(reports.isEmpty());
    // The pane is a local object, so the window must forget it before it is destroyed.
    paneWindow.pane = nullptr;
}

TEST_F(TreeWindowsTest, TheNodePropertiesDialogStoresANewNodeAndCancelWritesNothing)
{
    Trees::CategoryFill(paneWindow.tree, Categories);
    // The selected node becomes the parent of the new one, which is the 2 at the end of the row
    // checked below.
    paneWindow.tree.select(QStringLiteral("ID2"));
    {
        // An ID of -1 asks for a new node, and the dialog then proposes a name.
        NodePropertiesDialog dialog(Categories, -1, false, false);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Category"));
        EXPECT_EQ(dialog.fdName->text(), QStringLiteral("New category"));
        EXPECT_TRUE(dialog.Picture1->isHidden());
        EXPECT_TRUE(dialog.bnOK->isEnabled());
        dialog.fdName->setText(QStringLiteral("Blues"));
        dialog.fdComment->setPlainText(QStringLiteral("Delta"));
        QTest::mouseClick(dialog.bnOK, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(column(QStringLiteral("SELECT Name || '|' || Comment || '|' || IDPARENT FROM Categories WHERE ID = 8")),
              QStringLiteral("Blues|Delta|2"));
    // The new node appears in the tree without the test filling it again.
    EXPECT_TRUE(paneWindow.tree.contains(QStringLiteral("ID8")));

    {
        // With an existing ID the dialog loads the stored row, here the one just created.
        NodePropertiesDialog dialog(Categories, 8, false, false);
        dialog.show();
        EXPECT_EQ(dialog.fdComment->toPlainText(), QStringLiteral("Delta"));
        dialog.fdName->setText(QStringLiteral("Not stored"));
        QTest::mouseClick(dialog.bnCancel, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // After Cancel the logic object still reports the stored name, not the text typed into the
        // field.
        EXPECT_EQ(dialog.logic().sName(), QStringLiteral("Blues"));
    }
    EXPECT_EQ(field(Categories, 8, "Name"), QStringLiteral("Blues"));

    // A contact shows its card; read-only disables OK.
    ReadOnlyMode = true;
    // Contact 1 comes with the catalog. In read-only mode it can still be looked at and the dialog
    // left through Cancel.
    NodePropertiesDialog contact(Contacts, 1, true, false);
    contact.show();
    EXPECT_FALSE(contact.Picture1->isHidden());
    EXPECT_FALSE(contact.bnOK->isEnabled());
    EXPECT_TRUE(contact.bnCancel->isEnabled());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TreeWindowsTest, EnterInTheNameStoresANewNodeAndTheCommentKeepsItsEnter)
{
    Trees::CategoryFill(paneWindow.tree, Categories);
    paneWindow.tree.select(QStringLiteral("ID2"));
    {
        NodePropertiesDialog dialog(Categories, -1, false, false);
        dialog.show();
        // Without an active window there is no focus widget, and the focus checks below would fail
        // for the wrong reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // The proposed name is selected: typing replaces it.
        ASSERT_EQ(QApplication::focusWidget(), dialog.fdName);
        QTest::keyClicks(dialog.fdName, QStringLiteral("Blues"));
        QTest::keyClick(dialog.fdName, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dialog.fdComment);
        QTest::keyClicks(dialog.fdComment, QStringLiteral("one"));
        // In the comment Enter must insert a line break and not press the default button, hence
        // the check that the dialog is still open.
        QTest::keyClick(dialog.fdComment, Qt::Key_Return);
        QTest::keyClicks(dialog.fdComment, QStringLiteral("two"));
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(dialog.fdComment, Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), dialog.fdName);
        // In the single-line name field the same key accepts the dialog.
        QTest::keyClick(dialog.fdName, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // The text field separates lines with a plain line feed, but the stored comment has a carriage
    // return before it.
    EXPECT_EQ(column(QStringLiteral("SELECT Name || '|' || Comment || '|' || IDPARENT FROM Categories WHERE ID = 8")),
              QStringLiteral("Blues|one\r\ntwo|2"));
    EXPECT_TRUE(paneWindow.tree.contains(QStringLiteral("ID8")));

    // Read-only: OK is disabled, and Enter stores nothing.
    ReadOnlyMode = true;
    NodePropertiesDialog dialog(Categories, -1, false, false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(dialog.fdName, Qt::Key_Return);
    // Still being open shows that Enter did not get past the disabled button.
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    // 9 would be the next free ID after Blues, so a count of 0 means that no row was added.
    EXPECT_EQ(column(QStringLiteral("SELECT Count(*) FROM Categories WHERE ID = 9")), QStringLiteral("0"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(TreeWindowsTest, TheContactChooserCreatesNamesAndHandsBackAContact)
{
    ContactChooserDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Browse Contacts"));
    // OK stays disabled until a contact is selected.
    EXPECT_FALSE(dialog.bnOK->isEnabled());
    // The keys are in the tree, where the contact is chosen.
    EXPECT_EQ(QApplication::focusWidget(), dialog.CatTree);

    // Add creates the contact and opens its name for editing in the tree, so the editor is looked
    // for below CatTree.
    QTest::mouseClick(dialog.bnAdd, Qt::LeftButton);
    auto* editor = dialog.CatTree->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Ann"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits through a queued call
    EXPECT_EQ(field(Contacts, 2, "Name"), QStringLiteral("Ann"));
    // The tree's next event lets OK follow the new contact.
    QTest::keyClick(dialog.CatTree, Qt::Key_Shift);
    // A click on a disabled button does nothing, so the test stops here rather than fail on the
    // results below.
    ASSERT_TRUE(dialog.bnOK->isEnabled());
    QTest::mouseClick(dialog.bnOK, Qt::LeftButton);
    // The result is read from the logic object after the dialog has closed: the flag, the key of
    // the contact and its name.
    EXPECT_TRUE(dialog.logic().AddBor);
    EXPECT_EQ(dialog.logic().NewDiskBor, QStringLiteral("ID2"));
    EXPECT_EQ(dialog.logic().BorrowerName, QStringLiteral("Ann"));
    EXPECT_TRUE(reports.isEmpty());
}

// A contact is drawn as a person in the contact tree and in the contact chooser, on the icon
// theme of each desktop, never with the picture of the command that adds a contact.
TEST_F(TreeWindowsTest, AContactIsDrawnAsAPerson)
{
    for (const QString& theme : IconThemes::desktopThemes()) {
        SCOPED_TRACE(theme.toStdString());
        // The theme has to be in place before an icon is looked up or a window is created, and it
        // holds for one pass of the loop.
        DesktopIconTheme desktop(theme);
        // The reference picture is taken anew under each theme, because pictures from different
        // themes would differ anyway.
        const QImage newContact = IconThemes::picture(QIcon::fromTheme(QStringLiteral("contact-new")));
        CatTreePane pane;
        paneWindow.pane = &pane;
        Trees::CategoryFill(pane.treeModel(), Contacts);
        pane.show();
        ContactChooserDialog chooser;
        chooser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
        QAbstractItemModel* chosen = chooser.CatTree->model();
        // The contacts lie below the first top-level row, so the search has to be recursive. It
        // stops at the first hit: a size of 1 means found, not unique.
        const QModelIndexList inChooser =
            chosen->match(chosen->index(0, 0), CatTreeModel::KeyRole, QStringLiteral("ID1"), 1,
                          Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(inChooser.size(), 1);
        const std::pair<const char*, QModelIndex> contacts[] = {
            {"the contact tree", pane.treeModel().indexOf(QStringLiteral("ID1"))},
            {"the contact chooser", inChooser.front()},
        };
        for (const auto& [where, contact] : contacts) {
            SCOPED_TRACE(where);
            const QImage drawn = IconThemes::picture(contact.data(Qt::DecorationRole).value<QIcon>());
            // An empty picture would also differ from the command's picture, so it has to be ruled
            // out separately.
            EXPECT_FALSE(drawn.isNull());
            EXPECT_TRUE(drawn != newContact) << "drawn as the command that adds a contact";
        }
        // The pane ends with this pass, and the next one sets its own.
        paneWindow.pane = nullptr;
    }
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
