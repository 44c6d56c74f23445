// Hit tests on a real list view, and the progress bar in a status bar.

#include "core/windows/CheckListsView.h"
#include "core/windows/StatusProgressBar.h"

#include <QListView>
#include <QMainWindow>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace CheckLists;

// Compares the list view hit test with what real mouse clicks do, and checks where a progress bar
// lands in a real status bar. The fixture shows a view with three checkable rows, because row
// rectangles and clicks depend on a laid-out, visible view. Tests take their points from
// visualRect and not from fixed pixels, so they hold for whatever style draws the list.
class ShownList : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Removable", "Fixed", "Network"}) {
            auto* item = new QStandardItem(QString::fromLatin1(name));
            item->setCheckable(true);
            model.appendRow(item);
        }
        view.setModel(&model);
        view.resize(300, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    Qt::CheckState state(int row) const { return model.item(row)->checkState(); }

    // Declared before the view, so the model outlives it; setModel does not take ownership.
    QStandardItemModel model;
    QListView view;
};

// The hit test finds the box exactly where a click ticks it.
TEST_F(ShownList, TheStateIconIsWhereAClickTicksTheBox)
{
    const QRect row = view.visualRect(model.index(1, 0));
    int onBox = 0;
    for (int x = row.left(); x < row.left() + 60; ++x) {
        const QPoint p(x, row.center().y());
        LVHITTESTINFO info;
        info.pt = p;
        ASSERT_EQ(ListView_HitTest(&view, info), 1);
        ASSERT_EQ(info.iItem, 1);
        const Qt::CheckState before = state(1);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, p);
        const bool toggled = state(1) != before;
        // Holds in both directions: a point reported as the box must toggle, and a point that
        // toggles must be reported as the box.
        EXPECT_EQ(info.flags == LVHT_ONITEMSTATEICON, toggled) << "x=" << x;
        if (toggled) {
            ++onBox;
            // Puts the tick back, so each click starts from the same state.
            model.item(1)->setCheckState(before);
        } else {
            EXPECT_EQ(info.flags, LVHT_ONITEMLABEL) << "x=" << x;
        }
    }
    // Without this the loop would also pass if no click ever reached a box.
    EXPECT_GT(onBox, 0);
}

TEST_F(ShownList, EmptySpaceBelowTheLastRowIsNoRow)
{
    LVHITTESTINFO info;
    info.pt = QPoint(20, view.visualRect(model.index(2, 0)).bottom() + 20);
    EXPECT_EQ(ListView_HitTest(&view, info), -1);
    EXPECT_EQ(info.iItem, -1);
    EXPECT_EQ(info.flags, LVHT_NOWHERE);
}

TEST(StatusBarProgress, TheBarBecomesTheFirstPartOfTheStatusBar)
{
    QMainWindow window;
    auto* text = new QWidget;
    window.statusBar()->addWidget(text);
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    StatusProgressBar::MoveIntoStatusBar(window.statusBar(), bar, 1);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(bar->parentWidget(), window.statusBar());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(window.statusBar()->rect().contains(bar->geometry()));
    // The text widget was added first, so the bar is on its left only if it was really inserted in
    // front.
    EXPECT_LT(bar->geometry().left(), text->geometry().left());
}

} // namespace
