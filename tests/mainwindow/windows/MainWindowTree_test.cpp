// The category and location trees of the assembled program as the user clicks through them:
// every node has a picture in every state, nodes the user adds too, and in advanced mode the
// listed subtree, and only that, shows the marked picture.

#include "lists/CatTreeModel.h"
#include "lists/DiskListModel.h"
#include "lists/ListImages.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "state/CatalogState.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/IconThemes.h"
#include "support/windows/UserActions.h"
#include "support/windows/VirtualDesktop.h"
#include "trees/windows/CatTreePane.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using IconThemes::drawsSomething;

class TreeOnTheMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.start());
        w = program.mainWindow();
        w->resize(1000, 700);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        tree = w->catTreePane();
    }

    // The node's picture as the tree draws it, plain or selected.
    QImage pictureOf(const QString& key, QIcon::Mode mode = QIcon::Normal) const
    {
        const QIcon icon = tree->treeModel().indexOf(key).data(Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(QSize(22, 22), mode).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // Every node shows a picture, selected or not: the root its own, the nodes of the listed
    // subtree the marked picture of the tree (a tree without one marks nothing), every other
    // node the plain one. Nothing is listed for an empty key.
    void expectPictures(const QString& listed, const char* plain, const char* marked, const char* root)
    {
        SCOPED_TRACE("listed " + listed.toStdString());
        const auto pictureOfKey = [](const char* key) {
            return IconThemes::picture(ListImages::icon(QString::fromLatin1(key)));
        };
        const QImage plainPicture = pictureOfKey(plain);
        const QImage markedPicture = marked ? pictureOfKey(marked) : plainPicture;
        const QImage rootPicture = pictureOfKey(root);
        ASSERT_TRUE(drawsSomething(plainPicture)) << plain;
        ASSERT_TRUE(drawsSomething(markedPicture)) << marked;
        ASSERT_TRUE(drawsSomething(rootPicture)) << root;
        if (marked) {
            ASSERT_NE(plainPicture, markedPicture) << "the marking cannot be seen";
        }
        const CatTreeModel& model = tree->treeModel();
        const QString rootKey = QStringLiteral("ID0");
        QStringList pending{rootKey};
        while (!pending.isEmpty()) {
            const QString key = pending.takeFirst();
            pending << model.childKeys(key);
            SCOPED_TRACE(key.toStdString());
            EXPECT_TRUE(drawsSomething(pictureOf(key)));
            // Selected, it shows the picture of its selected image.
            const QString selectedImage = model.indexOf(key).data(CatTreeModel::SelectedImageRole).toString();
            EXPECT_TRUE(drawsSomething(IconThemes::picture(ListImages::icon(selectedImage))))
                << selectedImage.toStdString();
            EXPECT_TRUE(drawsSomething(pictureOf(key, QIcon::Selected)));
            bool inListed = false;
            for (QString up = key; !up.isEmpty() && listed != rootKey; up = model.parentKey(up))
                inListed = inListed || up == listed;
            const QImage& expected = key == rootKey ? rootPicture : inListed ? markedPicture : plainPicture;
            EXPECT_TRUE(pictureOf(key) == expected);
        }
    }

    // Quick add from the Categories menu under the selected node, named with the keys; the
    // new node is selected.
    QString quickAdd(const QString& name)
    {
        UserActions::chooseFromMenus(w, {cmd(CommandId::CategoriesMenu), cmd(CommandId::CategoryQuickAdd)});
        QApplication::processEvents();
        auto* editor = tree->findChild<QLineEdit*>();
        EXPECT_NE(editor, nullptr);
        if (editor) {
            editor->selectAll();
            QTest::keyClicks(editor, name);
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();
        }
        return tree->treeModel().selectedKey();
    }

    AssembledProgram program;
    MainWindow* w = nullptr;
    CatTreePane* tree = nullptr;
};

TEST_F(TreeOnTheMainWindow, AdvancedModeMarksTheListedSubtreeAndEveryNodeHasAPicture)
{
    const QString root = QStringLiteral("ID0"), music = QStringLiteral("ID2"), software = QStringLiteral("ID5");
    const QString others = QStringLiteral("ID1"), cabinet = QStringLiteral("ID2"), shelf = QStringLiteral("ID3");
    for (const QString& theme : IconThemes::desktopThemes()) {
        SCOPED_TRACE(theme.toStdString());
        DesktopIconTheme desktop(theme);

        // In normal mode nothing is marked; a category the user adds has its picture at once.
        UserActions::chooseFromMenus(w, {cmd(CommandId::CategoriesMenu), cmd(CommandId::CategoryNormalMode)});
        UserActions::showNode(w, cmd(CommandId::TbCategories), music);
        const QString jazz = quickAdd(QStringLiteral("Jazz ") + theme);
        ASSERT_NE(jazz, music);
        expectPictures(QString(), "CAT", "CATSEL", "CATS");

        // Advanced mode: the listed node and its subtree are marked, wherever it lies, and
        // the marking leaves the nodes listed before; the root marks nothing.
        UserActions::chooseFromMenus(w, {cmd(CommandId::CategoriesMenu), cmd(CommandId::CategoryAdvancedMode)});
        for (const QString& node : {music, jazz, software, music, root}) {
            UserActions::showNode(w, cmd(CommandId::TbCategories), node);
            expectPictures(node, "CAT", "CATSEL", "CATS");
        }

        // The locations behave the same; a location the user adds is listed at once.
        for (const QString& node : {cabinet, shelf, others, cabinet}) {
            UserActions::showNode(w, cmd(CommandId::TbLocations), node);
            expectPictures(node, "BOX", "BOXSEL", "BOXS");
        }
        const QString drawer = quickAdd(QStringLiteral("Drawer ") + theme);
        expectPictures(drawer, "BOX", "BOXSEL", "BOXS");
        UserActions::showNode(w, cmd(CommandId::TbLocations), root);
        expectPictures(root, "BOX", "BOXSEL", "BOXS");

        // Contacts are never marked.
        UserActions::showNode(w, cmd(CommandId::TbContacts), QStringLiteral("ID1"));
        expectPictures(QString(), "BOR", nullptr, "BORS");
    }
}

} // namespace

// A disk dragged with the desktop's pointer from the disk list onto another category, with All
// categories listed and no row selected before the press: the disk is filed there and its row
// stays, and the list ends without a selected row, with the toolbar's Delete and Properties
// off as for any list without one. The button comes up inside the toolkit's drag, so the list
// never sees that release; only a real desktop drag shows what the user then sees.
TEST(TreeOnTheDesktop, ADiskDraggedOntoACategoryLeavesNoCommandOnForARowNoLongerSelected)
{
    if (!VirtualDesktop::inside()) {
        EXPECT_EQ(VirtualDesktop::run(QStringLiteral(
                      "TreeOnTheDesktop.ADiskDraggedOntoACategoryLeavesNoCommandOnForARowNoLongerSelected")),
                  0);
        return;
    }
    AssembledProgram program;
    MainWindow* w = program.startShown();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(VirtualDesktop::waitForFrame(w));
    CatTreePane* tree = w->catTreePane();
    QTreeView* list = w->lists()->diskView();
    Lists::DiskListModel& disks = *w->diskList();
    const QString disk = QStringLiteral("ID%1").arg(AssembledProgram::StickDisk);
    const QString movies = QStringLiteral("ID3");
    ASSERT_TRUE(disks.contains(disk));
    ASSERT_TRUE(tree->treeModel().contains(movies));
    disks.clearSelection();
    ASSERT_TRUE(disks.selectedKey().isEmpty());

    const QModelIndex row = disks.index(disks.rowOf(disk), 0);
    list->scrollTo(row);
    const QModelIndex node = tree->treeModel().indexOf(movies);
    tree->scrollTo(node);
    ASSERT_TRUE(VirtualDesktop::dragPointer(list->viewport()->mapToGlobal(list->visualRect(row).center()),
                                            tree->viewport()->mapToGlobal(tree->visualRect(node).center())));
    const auto category = [] {
        return CatalogDatabase
            .lookup(QStringLiteral("SELECT IDC FROM CDs WHERE IDCD = ?"), {AssembledProgram::StickDisk})
            .toInt();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return category() == 3; }, 5000));
    QTest::qWait(200);

    EXPECT_TRUE(disks.contains(disk));
    EXPECT_TRUE(disks.selectedKey().isEmpty());
    EXPECT_FALSE(w->commandAction(cmd(CommandId::TbDelete))->isEnabled());
    EXPECT_FALSE(w->commandAction(cmd(CommandId::TbProperties))->isEnabled());
}
