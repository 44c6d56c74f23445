// The search window opened from the running main window: the person can type the search words
// at once and start the search with Enter.

#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "search/SearchResultModel.h"
#include "search/windows/SearchWindow.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SearchFromTheMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.start());
        w = program.mainWindow();
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::processEvents();
    }

    AssembledProgram program;
    MainWindow* w = nullptr;
};

TEST_F(SearchFromTheMainWindow, TheSearchWordsAreTypedAtOnce)
{
    int found = -1;
    QString typed;
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsSearch)});
        }, // Tools > Search
        [&](QWidget* window) {
            auto* search = qobject_cast<SearchWindow*>(window);
            ASSERT_NE(search, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(search));
            // Whatever has the keyboard focus gets the keys, as on the desktop.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClicks(focus, QStringLiteral("notes"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            typed = search->searchText()->currentText();
            found = search->results().rowCount();
            ModalWindows::pressEscape(search);
        });
    EXPECT_EQ(shown, QStringList{QStringLiteral("SearchWindow")});
    EXPECT_EQ(typed, QStringLiteral("notes"));
    EXPECT_EQ(found, 1);
}

} // namespace
