// The main window's title on the assembled program while the user opens another catalog: it
// never names a file that has not opened as a catalog, also while the message that says why
// is up and the window's clock refreshes the title underneath.

#include "base/AppInfo.h"
#include "base/SettingsStore.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "state/CatalogState.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(MainWindowTitle, AFileThatDoesNotOpenIsNeverNamedInTheTitle)
{
    AssembledProgram program;
    // A file that is no catalog, chosen with Open and also listed among the recent catalogs
    // (it was replaced since it was used last).
    const QString text = program.home.filePath(QStringLiteral("notes.tnwc"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a catalog");
    file.close();
    SettingsStore::write(SettingsStore::Section::Recent, QStringLiteral("1"), text);
    ASSERT_TRUE(program.start());
    MainWindow* w = program.mainWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QString opened = w->windowTitle();
    ASSERT_TRUE(opened.startsWith(AppInfo::AppTitle + QStringLiteral(" - ") + program.catalogPath()))
        << opened.toStdString();

    const struct {
        const char* what;
        std::function<void()> choose;
    } cases[] = {
        {"Ctrl+O, the file chosen in the file dialog",
         [&] {
             program.files.chooseNext(text);
             QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
         }},
        {"File > Recent files, its entry",
         [&] {
             UserActions::chooseFromMenus(w, {cmd(CommandId::FileMenu), cmd(CommandId::FileRecentMenu)});
             QMenu* recent = w->commandMenu(cmd(CommandId::FileRecentMenu));
             ASSERT_TRUE(recent->isVisible());
             QTest::keyClick(recent, Qt::Key_2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!DatabaseOpen) {
            // The catalog opened again first, with Ctrl+O.
            program.files.chooseNext(program.catalogPath());
            QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
            QApplication::processEvents();
            ASSERT_EQ(w->windowTitle().toStdString(), opened.toStdString());
        }
        // The title the user sees while the message is up, after the window's clock has
        // refreshed it at least once.
        QStringList titlesWhileAsked;
        program.prompts.whenShown = [&](const Prompts::Message&) {
            QTest::qWait(1500);
            titlesWhileAsked << w->windowTitle();
        };
        const QString before = w->windowTitle();
        c.choose();
        QApplication::processEvents();
        program.prompts.whenShown = nullptr;
        ASSERT_EQ(titlesWhileAsked.size(), 1) << program.prompts.texts().join(u'/').toStdString();
        EXPECT_EQ(titlesWhileAsked.front().toStdString(), before.toStdString());
        // Once the message is answered the catalog in use is still open, and the title names it.
        EXPECT_TRUE(DatabaseOpen);
        EXPECT_EQ(w->windowTitle().toStdString(), before.toStdString());
        QTest::qWait(1100);
        EXPECT_EQ(w->windowTitle().toStdString(), before.toStdString());
    }
}

} // namespace
