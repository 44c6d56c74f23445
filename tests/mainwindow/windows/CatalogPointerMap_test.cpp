// Catalogs that the program makes, and those it compacts, carry SQLite's pointer map
// (auto_vacuum INCREMENTAL), so that reading the fields stored after a long text does not read
// the whole text: the catalog made by File > New and at the first start, and an older catalog
// without the map once File > Compact has run on it, with every row it held.

#include "base/InterfaceTexts.h"
#include "catalog/Program.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "options/windows/CompactionDialog.h"
#include "state/CatalogState.h"
#include "support/TestCatalog.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

namespace {

// The catalog's auto_vacuum setting, read by a plain SQLite connection of its own (0 none,
// 1 full, 2 incremental); -1 when the file cannot be read.
int autoVacuum(const QString& path)
{
    sqlite3* db = nullptr;
    int mode = -1;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA auto_vacuum", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        mode = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return mode;
}

// Every row of every table of the catalog, table by table in rowid order.
QStringList everyRow(const QString& path)
{
    const Database db = Database::open(path, OpenMode::ReadOnly);
    QStringList out;
    for (const QString& table :
         TestCatalog::rows(db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"))) {
        out << QStringLiteral("-- ") + table;
        out << TestCatalog::rows(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    }
    return out;
}

TEST(CatalogPointerMap, EveryCatalogTheProgramMakesHasIt)
{
    const struct {
        const char* how;
        std::function<QString(AssembledProgram&)> make; // the path of the catalog made
    } cases[] = {
        {"File > New",
         [](AssembledProgram& program) {
             MainWindow* w = program.startShown();
             const QString made = program.home.filePath(QStringLiteral("films.tnwc"));
             if (!w)
                 return made;
             program.files.chooseNext(made);
             UserActions::chooseFromMenus(w, {cmd(CommandId::FileMenu), cmd(CommandId::FileNew)});
             QApplication::processEvents();
             EXPECT_EQ(CatalogPath, made);
             return made;
         }},
        {"the first start",
         [](AssembledProgram& program) {
             // No catalog named and none used before: the first start makes the default catalog.
             EXPECT_EQ(Program::Main({QStringLiteral("tarnwick")}, program.homePath()),
                       Program::StartupOutcome::WithCatalog);
             return program.home.filePath(QStringLiteral("Documents/Tarnwick Deluxe/catalog.tnwc"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        AssembledProgram program;
        const QString made = c.make(program);
        ASSERT_TRUE(DatabaseOpen);
        EXPECT_EQ(autoVacuum(made), 2);
        // A new catalog, with its root rows.
        EXPECT_EQ(Database::open(made, OpenMode::ReadOnly).lookup(QStringLiteral("SELECT count(*) FROM CDs")).toInt(),
                  0);
    }
}

TEST(CatalogPointerMap, CompactingAnOlderCatalogGivesItTheMapAndKeepsEveryRow)
{
    AssembledProgram program;
    // A catalog made before catalogs had the map: VACUUM rewrites it without one.
    program.changeCatalog(QStringLiteral("PRAGMA auto_vacuum = NONE; VACUUM"));
    ASSERT_EQ(autoVacuum(program.catalogPath()), 0);
    const QStringList before = everyRow(program.catalogPath());
    ASSERT_GT(before.size(), 40);

    MainWindow* w = program.startShown();
    ASSERT_NE(w, nullptr);
    // File > Compact catalog, then the dialog's Compact button.
    const auto compact = [w] {
        return ModalWindows::whileRunning(
            [w] {
                UserActions::chooseFromMenus(w, {cmd(CommandId::FileMenu), cmd(CommandId::FileCompactDB)});
            },
            [](QWidget* window) {
                auto* dialog = qobject_cast<CompactionDialog*>(window);
                ASSERT_NE(dialog, nullptr);
                QTest::mouseClick(dialog->bnCompact, Qt::LeftButton);
            });
    };
    EXPECT_EQ(compact(), QStringList{QStringLiteral("CompactionDialog")});
    EXPECT_EQ(program.prompts.texts(), QStringList{lngDatabaseCompacted});
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_EQ(autoVacuum(program.catalogPath()), 2);
    EXPECT_EQ(everyRow(program.catalogPath()), before);

    // Compacting a catalog that has the map keeps it.
    EXPECT_EQ(compact(), QStringList{QStringLiteral("CompactionDialog")});
    EXPECT_EQ(program.prompts.texts(), (QStringList{lngDatabaseCompacted, lngDatabaseCompacted}));
    EXPECT_EQ(autoVacuum(program.catalogPath()), 2);
    EXPECT_EQ(everyRow(program.catalogPath()), before);
}

} // namespace
