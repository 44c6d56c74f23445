// File names that are not UTF-8, from the scan to the file the main window opens: the names
// below all look alike on the screen, and each must still reach its own file.

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "browse/windows/DiskContentsPane.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/windows/FileListView.h"
#include "mainwindow/windows/MainWindow.h"
#include "platform/FileNames.h"
#include "scan/ScanTestSupport.h"
#include "state/CatalogState.h"
#include "state/ViewState.h"
#include "support/FakeOpener.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {

struct NamedFile {
    const char* what;
    QByteArray folder; // "" for the scanned root
    QByteArray name;
    QByteArray content;
    bool program;
};

// Three names that all read "��-latin1-�t�.txt", one of them valid UTF-8 holding the
// replacement characters themselves, a script that must not run without a question, and a
// folder and a file below it with Latin-1 names.
const std::vector<NamedFile> Files = {
    {"invalid bytes", "", "\xff\xfe-latin1-\xe9t\xe9.txt", "first", false},
    {"the same bytes swapped", "", "\xfe\xff-latin1-\xe9t\xe9.txt", "second", false},
    {"valid replacement characters", "", "\xef\xbf\xbd\xef\xbf\xbd-latin1-\xef\xbf\xbdt\xef\xbf\xbd.txt", "third",
     false},
    {"a program", "",
     "\xe9x\xe9"
     "cute.sh",
     "#!/bin/sh\n", true},
    {"inside a Latin-1 folder", "d\xe9j\xe0", "\xe9t\xe9.txt", "fourth", false},
};

class NonUtf8Names : public ScanTest {
protected:
    void SetUp() override
    {
        ScanTest::SetUp();
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::setReportPresenter([this](bool) { reports << ErrorHandling::ErrReportText(); });
        UserSettings::IniPreferences();
        for (const NamedFile& f : Files)
            write(f);
    }
    void TearDown() override
    {
        w.reset();
        IsNotConnected = false;
        ViewState::CurrentTreeMode.clear();
        ViewState::CurrentDType.clear();
        ViewState::CurrentNodeKey.clear();
        ErrorHandling::setReportPresenter({});
        SettingsStore::setFilePath(QString());
        ScanTest::TearDown();
    }

    QByteArray pathOf(const NamedFile& f) const
    {
        QByteArray p = QFile::encodeName(QFileInfo(tree()).canonicalFilePath()) + '/';
        if (!f.folder.isEmpty())
            p += f.folder + '/';
        return p + f.name;
    }
    void write(const NamedFile& f) const
    {
        if (!f.folder.isEmpty())
            ::mkdir(QByteArray(QFile::encodeName(tree()) + '/' + f.folder).constData(), 0755);
        const int fd = ::open(pathOf(f).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, f.program ? 0755 : 0644);
        ASSERT_GE(fd, 0) << f.what;
        ASSERT_EQ(::write(fd, f.content.constData(), size_t(f.content.size())), f.content.size());
        ::close(fd);
    }

    // The names in the catalog file, read by another connection as bytes.
    QList<QByteArray> storedNames() const
    {
        sqlite3* db = nullptr;
        QList<QByteArray> out;
        if (sqlite3_open_v2(QFile::encodeName(CatalogPath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, "SELECT CAST(ElementName AS BLOB) FROM Elements", -1, &s, nullptr);
            while (s && sqlite3_step(s) == SQLITE_ROW)
                out << QByteArray(static_cast<const char*>(sqlite3_column_blob(s, 0)), sqlite3_column_bytes(s, 0));
            sqlite3_finalize(s);
        }
        sqlite3_close(db);
        return out;
    }

    // Double-clicks the row of the file list that shows name.
    bool doubleClick(const QString& name)
    {
        Lists::FileListModel& list = w->diskContentsPane()->contents().fileList();
        QTreeView* view = w->diskContentsPane()->fileView()->details();
        for (int r = 0; r < list.rowCount(); ++r) {
            if (list.row(r).name != name)
                continue;
            const QPoint at = view->visualRect(list.index(r, 0)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            QCoreApplication::processEvents();
            return true;
        }
        return false;
    }

    std::unique_ptr<MainWindow> w;
    ScriptedPrompts prompts;
    QStringList reports;
};

TEST_F(NonUtf8Names, EachEntryOpensItsOwnFile)
{
    ASSERT_FALSE(scan(tree()));

    // The catalog holds every name as its own bytes.
    const QList<QByteArray> stored = storedNames();
    for (const NamedFile& f : Files)
        EXPECT_TRUE(stored.contains(f.name)) << f.what;
    EXPECT_TRUE(stored.contains(QByteArray("d\xe9j\xe0")));

    IsNotConnected = false;
    w = std::make_unique<MainWindow>();
    ConnectionState::NotConnected(false);
    w->IniToolBar2();
    w->MenuUpdate();
    w->resize(1000, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    w->PreFillTree(QStringLiteral("ID1"));
    for (const NamedFile& f : Files) {
        SCOPED_TRACE(f.what);
        if (!f.folder.isEmpty()) {
            ASSERT_TRUE(doubleClick(FileNames::decode(f.folder)));
        }
        FakeOpener opener;
        prompts.clear();
        prompts.answerNext(Prompts::Answer::Yes);
        ASSERT_TRUE(doubleClick(FileNames::decode(f.name)));
        // A program is opened only after the question, which shows its real path.
        EXPECT_EQ(prompts.shown().size(), f.program ? 1u : 0u) << prompts.texts().join(u'|').toStdString();
        const QList<QStringList> calls = opener.calls();
        ASSERT_EQ(calls.size(), 1);
        const QByteArray address = calls[0].value(0).toLatin1();
        ASSERT_TRUE(address.startsWith("file://"));
        const QByteArray path = QByteArray::fromPercentEncoding(address.mid(7));
        EXPECT_EQ(path, pathOf(f));
        QFile opened;
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(opened.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        EXPECT_EQ(opened.readAll(), f.content);
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

} // namespace
