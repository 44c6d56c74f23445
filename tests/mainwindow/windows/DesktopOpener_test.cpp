// The desktop's opener on the assembled program: when it starts but cannot open what it was
// given, the user is told what could not be opened; when it opens it, nothing is said.

#include "base/InterfaceTexts.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "support/FakeOpener.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/UserActions.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The exit status of the desktop's opener when it finds no way to open what it was given.
constexpr int NoMethodAvailable = 3;

TEST(DesktopOpener, AnOpenerThatFailsIsToldWithWhatItCouldNotOpen)
{
    AssembledProgram program;
    ASSERT_TRUE(program.start());
    MainWindow* w = program.mainWindow();
    w->resize(1000, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
    QTreeView* details = w->lists()->fileView()->details();
    const auto onTheFile = [details](qint32 command) {
        UserActions::choosePopupItems(
            [details] {
                const QModelIndexList found = details->model()->match(details->model()->index(0, 0), Qt::DisplayRole,
                                                                      QStringLiteral("notes.txt"), 1, Qt::MatchExactly);
                ASSERT_FALSE(found.isEmpty());
                QTest::mouseClick(details->viewport(), Qt::RightButton, {},
                                  details->visualRect(found.front()).center());
            },
            {command});
    };
    const QString file = program.stickRoot() + QStringLiteral("notes.txt");
    const struct {
        const char* what;
        std::function<void()> act;
        QString shown;
    } cases[] = {
        {"Open", [&] { onTheFile(cmd(CommandId::ViewExecute)); }, file},
        {"Open in file manager", [&] { onTheFile(cmd(CommandId::ViewOpenInExplorer)); },
         QDir::cleanPath(program.stickRoot())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.prompts.clear();
        {
            // An opener that opens it first: that is not told.
            FakeOpener opener;
            c.act();
            ASSERT_EQ(opener.calls().size(), 1);
        }
        FakeOpener opener(NoMethodAvailable);
        c.act();
        ASSERT_EQ(opener.calls().size(), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !program.prompts.shown().empty(); }, 5000));
        EXPECT_EQ(program.prompts.texts(), QStringList{lngOpenerFailed + QStringLiteral("\r\n") + c.shown});
        EXPECT_EQ(program.prompts.shown().front().icon, Prompts::Icon::Warning);
    }
}

} // namespace
