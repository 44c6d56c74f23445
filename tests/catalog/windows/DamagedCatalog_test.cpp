// Damaged catalogs met by the assembled program: a table or a field dropped with SQLite
// itself and a page of the file overwritten. Damage found while opening or at a later read
// gets the damaged-catalog message, never the program-error window; the file stays as it was,
// and the program goes on without a catalog, ready to open another.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "catalog/ConnectionState.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "support/TestCatalog.h"
#include "support/windows/AssembledProgram.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs sql on the file with SQLite itself, as another tool would.
void withSqlite(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// Overwrites the first page of the table's b-tree with garbage; the file's header and schema
// stay readable.
void overwriteRootPage(const QString& path, const char* table)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema WHERE name = ?",
                       -1, &s, nullptr);
    sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const qint64 page = sqlite3_column_int64(s, 0);
    const qint64 size = sqlite3_column_int64(s, 1);
    sqlite3_finalize(s);
    sqlite3_close(db);
    ASSERT_GT(page, 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((page - 1) * size));
    f.write(QByteArray(int(size), char(0xA5)));
}

// Clicks the disk's row in the main window's disk list and lets the program act on it.
void clickDisk(MainWindow* w, qint32 IDCD)
{
    Lists::DiskListModel& model = w->lists()->diskModel();
    const int row = model.rowOf(QStringLiteral("ID%1").arg(IDCD));
    ASSERT_GE(row, 0);
    auto* view = qobject_cast<QAbstractItemView*>(w->lists()->diskView());
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model.index(row, 0)).center());
    QApplication::processEvents();
}

class DamagedCatalog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorHandling::setReportPresenter(
            [this](bool) { reports.push_back(ErrorHandling::ErrReportText().toStdString()); });
    }
    void TearDown() override { ErrorHandling::setReportPresenter({}); }

    std::vector<std::string> reports;
};

} // namespace

TEST_F(DamagedCatalog, DamageFoundWhileOpeningIsToldAndTheFileIsLeftAsItWas)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"a dropped table", "DROP TABLE Categories"},
        {"a dropped field", "ALTER TABLE Elements DROP COLUMN Comment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssembledProgram damaged;
        withSqlite(damaged.catalogPath(), c.sql);
        const QByteArray before = TestCatalog::bytes(damaged.catalogPath());
        EXPECT_FALSE(damaged.start());
        const QString path = damaged.catalogPath();
        EXPECT_EQ(damaged.prompts.texts(), (QStringList{lngNotADatabaseFile + QStringLiteral("\r\n") + path,
                                                        lngDatabaseNotFoundHint + QStringLiteral("\r\n") + path}));
        EXPECT_FALSE(DatabaseOpen);
        EXPECT_TRUE(IsNotConnected);
        ASSERT_NE(damaged.mainWindow(), nullptr);
        EXPECT_FALSE(damaged.mainWindow()->windowTitle().contains(damaged.catalogPath()));
        EXPECT_EQ(TestCatalog::bytes(damaged.catalogPath()), before);
        EXPECT_TRUE(reports.empty()) << reports.front();
    }
}

TEST_F(DamagedCatalog, DamageFoundAtALaterReadIsToldAndTheCatalogIsGivenUp)
{
    AssembledProgram program;
    const QString good = program.homePath() + QStringLiteral("/good.tnwc");
    ASSERT_TRUE(QFile::copy(program.catalogPath(), good));
    overwriteRootPage(program.catalogPath(), "Elements");
    const QByteArray before = TestCatalog::bytes(program.catalogPath());
    ASSERT_TRUE(program.start());
    MainWindow* w = program.mainWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(program.prompts.texts().isEmpty());

    // Showing a disk's contents reads the damaged page: the message, then the program is
    // without a catalog.
    clickDisk(w, AssembledProgram::StickDisk);
    QApplication::processEvents();
    EXPECT_EQ(program.prompts.texts(),
              QStringList{lngNotADatabaseFile + QStringLiteral("\r\n") + program.catalogPath()});
    EXPECT_FALSE(DatabaseOpen);
    EXPECT_TRUE(IsNotConnected);
    EXPECT_FALSE(w->windowTitle().contains(program.catalogPath()));
    EXPECT_EQ(w->lists()->diskModel().rowCount(), 0);
    EXPECT_EQ(TestCatalog::bytes(program.catalogPath()), before);
    EXPECT_TRUE(reports.empty()) << reports.front();

    // Another catalog opens from the File menu.
    program.files.chooseNext(good);
    w->executeCommand(cmd(CommandId::FileOpen));
    EXPECT_TRUE(DatabaseOpen);
    EXPECT_FALSE(IsNotConnected);
    EXPECT_TRUE(w->windowTitle().contains(good));
    EXPECT_GT(w->lists()->diskModel().rowCount(), 0);
    EXPECT_TRUE(reports.empty()) << reports.front();
}
