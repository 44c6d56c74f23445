#pragma once
// What the browsing tests share: a catalog made by CreateDB with three disks, and a main
// window that shows a DiskContents as its contents pane.
//
// Disk 1 "Backup" (a CD): root folder 1 "/media/cd/" holding the folders "b" (2) and "a" (3,
// with the subfolder "deep" 6), the archives "z.zip" (4) and "c.zip" (5), the file
// "readme.txt" and "photo.jpg", renamed from "IMG_001.jpg". Folder "a" holds "it's [x]" (7).
// Disk 2 "Album": an audio CD without folders, two tracks in its root 50.
// Disk 3 "Nothing": no folders, no files.

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "browse/DiskContents.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/Program.h"
#include "core/Common.h"
#include "lists/FileListModel.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/PropertiesWindows.h"
#include "support/ScriptedPrompts.h"
#include "support/StubMainForm.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the same
// namespace as QString. Failed comparisons then print readable text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Names on a medium that name no one entry of their folder: its parent, the folder itself,
// nothing, a path below it, a name cut by a NUL character.
inline QStringList namesOfNoOneEntry()
{
    // The last name has three characters with the NUL in the middle, so code that stops at a NUL
    // would take it for "x".
    return {QStringLiteral(".."), QStringLiteral("."), QString(), QStringLiteral("b/c"),
            QStringLiteral("x") + QChar(0) + QStringLiteral("y")};
}

// A name as a test's trace shows it, a NUL character included.
inline std::string traced(const QString& name)
{
    // replace() changes the string in place, hence the copy of the const argument. The name x,
    // NUL, y comes out as x<NUL>y.
    return QString(name).replace(QChar(0), QStringLiteral("<NUL>")).toStdString();
}

// Turns each request for a properties window into one line of text, in call order, so a test can
// compare the whole sequence at once.
class RecordingProperties : public PropertiesWindows {
public:
    QStringList shown;
    void showEntries(const QObject*, const QList<qint32>& ids) override
    {
        QStringList t;
        for (qint32 id : ids)
            t << QString::number(id);
        // One call gives one string however many ids it carries: ids 11 and 14 become "entries
        // 11,14".
        shown << QStringLiteral("entries ") + t.join(u',');
    }
    void showDisk(const QObject*, qint32 IDCD) override { shown << QStringLiteral("disk %1").arg(IDCD); }
};

class EnablingFrame : public StubMainFormFrame {
public:
    // Holds the last state set for each command. A command that was never set has no key, which
    // value() with a default can tell from one that was disabled.
    QMap<qint32, bool> enabled;
    void setCommandEnabled(qint32 id, bool on) override { enabled[id] = on; }
};

class PaneWindow : public MainFormDisks, public ListPanes {
public:
    // Not owned. It stays null until a test fixture points it at its own pane.
    Lists::FileListWindow* pane = nullptr;
    QString selectedDiskKey() const override { return {}; }
    QString rememberedKey() const override { return {}; }
    void clearDiskSelection() override { }
    void MenuNoBorrow() override { }
    void removeDiskRow(const QString&) override { }
    void clearDiskContents() override { }
    void UpdateCounters() override { }
    Lists::FileListWindow* contentsPane() override { return pane; }
};

class BrowseCatalog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorHandling::resetState();
        // Keeps the settings in the temporary folder, away from those of the user who runs the
        // tests.
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ASSERT_EQ(CatalogMaintenance::CreateDB(dir.filePath(QStringLiteral("browse.tnwc")), false), 1);
        // SQLite then doesn't wait for the disk after each insert. The file lives only as long as
        // the test, so durability doesn't matter.
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
        ArchivesSupported = true;
        // The counts are stored, not computed, and must agree with the rows below: files 14, 15,
        // 21 and 30, folders 10, 11, 20 and 22, archives 12 and 13.
        addDisk(1, QStringLiteral("Backup"), 4, 4, 2, false);
        addPath(1, 1, QStringLiteral("/media/cd/"));
        addPath(2, 1, QStringLiteral("/media/cd/b/"));
        addPath(3, 1, QStringLiteral("/media/cd/a/"));
        addPath(4, 1, QStringLiteral("/media/cd/z.zip/"), true);
        addPath(5, 1, QStringLiteral("/media/cd/c.zip/"), true);
        addPath(6, 1, QStringLiteral("/media/cd/a/deep/"));
        addPath(7, 1, QStringLiteral("/media/cd/a/it's [x]/"));
        // "b" goes in before "a" and "z.zip" before "c.zip", so insertion order differs from order
        // by name.
        addEntry(10, 1, QStringLiteral("b"), 2, true);
        addEntry(11, 1, QStringLiteral("a"), 3, true, {}, 2);
        addEntry(12, 1, QStringLiteral("z.zip"), 4, false);
        addEntry(13, 1, QStringLiteral("c.zip"), 5, false);
        addEntry(14, 1, QStringLiteral("readme.txt"), 0, false);
        addEntry(15, 1, QStringLiteral("photo.jpg"), 0, false, QStringLiteral("IMG_001.jpg"));
        addEntry(20, 3, QStringLiteral("deep"), 6, true);
        addEntry(21, 3, QStringLiteral("x.txt"), 0, false);
        addEntry(22, 3, QStringLiteral("it's [x]"), 7, true);
        addEntry(30, 4, QStringLiteral("inside.txt"), 0, false);

        addDisk(2, QStringLiteral("Album"), 2, 0, 0, true);
        addPath(50, 2, QStringLiteral("/dev/sr0/"));
        addEntry(60, 50, QStringLiteral("Overture"), 0, false, QStringLiteral("Track01.cda"));
        addEntry(61, 50, QStringLiteral("Track02.cda"), 0, false);

        addDisk(3, QStringLiteral("Nothing"), 0, 0, 0, false);

        MainFormFrame::install(&frame);
        MainFormDisks::install(&window);
        ListPanes::install(&window);
        PropertiesWindows::install(&properties);
    }
    void TearDown() override
    {
        // The installed objects are members of the fixture, so they are taken out here while they
        // still exist.
        PropertiesWindows::uninstall(&properties);
        ListPanes::uninstall(&window);
        MainFormDisks::uninstall(&window);
        MainFormFrame::uninstall(&frame);
        // A request left pending here would be carried over into the next test of the same
        // process.
        Lists::PropertiesRequest = 0;
        DiskFolders::SearchRequest = false;
        DiskFolders::EditedNodeKey.clear();
        Program::Closing();
        CatalogPath.clear();
        FileReadOnly = AccessReadOnly = ReadOnlyMode = false;
        ArchivesSupported = false;
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    static void exec(const QString& sql, const QVariantList& params = {}) { CatalogDatabase.execute(sql, params); }
    static void addDisk(int IDCD, const QString& name, int files, int folders, int archives, bool audio)
    {
        exec(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, IDB, DriveType, IsFolder, IsLend, IsAudio, "
                            "Drive_Folder, DriveRoot, TotalSize, ContainsOfFiles, ContainsOfFolders, ScannedArchives, "
                            "Label, FileSystem, ComputerName) VALUES (?, ?, 1, 1, -1, 'CDROM', 0, 0, ?, '/media/cd/', "
                            "'/media/cd/', 0, ?, ?, ?, 'LBL', 'iso9660', 'host')"),
             {IDCD, name, audio ? -1 : 0, files, folders, archives});
    }
    static void addPath(int IDPATH, int IDCD, const QString& path, bool archive = false)
    {
        exec(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path, IsArchive) VALUES (?, ?, ?, ?)"),
             {IDPATH, IDCD, path, archive ? -1 : 0});
    }
    // self is the IDPATH of the entry's own Paths row, which folders and archives have; 0 is
    // stored as NULL. A non-empty realName also sets IsRenamed. True is stored as -1, and the size
    // is id * 1024, so entry 10 has 10240 bytes.
    static void addEntry(int id, int IDPATH, const QString& name, int self, bool folder, const QString& realName = {},
                         int subfolders = 0)
    {
        exec(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, IDPATHSELF, IsFolder, IsRenamed, RealName, "
                            "ContainsOfFolders, ScannedArchives, ElementSize) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
             {id, IDPATH, name, self ? QVariant(self) : QVariant(), folder ? -1 : 0, realName.isEmpty() ? 0 : -1,
              realName.isEmpty() ? QVariant() : QVariant(realName), subfolders, id * 1024});
    }
    static QVariantList element(int id)
    {
        Snapshot rs(CatalogDatabase,
                    QStringLiteral("SELECT ElementName, RealName, IsRenamed FROM Elements WHERE ID = ?"), {id});
        return {rs.field(0), rs.field(1), rs.field(2).toBool()};
    }

    // Declared first and so destroyed last: the folder outlasts the other members.
    QTemporaryDir dir;
    EnablingFrame frame;
    PaneWindow window;
    RecordingProperties properties;
};
