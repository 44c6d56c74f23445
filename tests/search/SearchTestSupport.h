#pragma once
// What the search tests share: a catalog made by CreateDB for each test, with a small
// fixture of disks, folders and entries that the criteria tell apart, and helpers to add
// more; a progress host that records the run's yields and can press Stop; recording
// stand-ins for the properties window and the search window's openers.

#include "base/Clock.h"
#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "lists/Lists.h"
#include "platform/JetValues.h"
#include "search/SearchCriteria.h"
#include "search/SearchResultModel.h"
#include "search/SearchRun.h"
#include "search/SearchWindows.h"
#include "state/CatalogState.h"
#include "state/PropertiesWindows.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The run's progress as a window shows it: every yield, and Stop pressed at a yield.
class RecordingProgress : public CatalogSearch::SearchProgress {
public:
    qint64 shown = -1;
    QList<qint64> yields;
    bool hidden = false;
    qint64 stopAt = -1; // Stop is pressed at the yield of this position
    bool stop = false;

    void showProgress(qint64 count) override { shown = count; }
    void yieldAt(qint64 position) override
    {
        yields << position;
        if (stopAt >= 0 && position >= stopAt)
            stop = true;
    }
    void hideProgress() override { hidden = true; }
    bool stopRequested() const override { return stop; }
};

class RecordingProperties : public PropertiesWindows {
public:
    QStringList calls;
    void showEntries(const QObject*, const QList<qint32>& ids) override
    {
        QStringList parts;
        for (qint32 id : ids)
            parts << QString::number(id);
        calls << QStringLiteral("entries ") + parts.join(u',');
    }
    void showDisk(const QObject*, qint32 IDCD) override { calls << QStringLiteral("disk %1").arg(IDCD); }
    void showSummary(const QObject*, double disks, double folders, double files, double totalSize) override
    {
        calls << QStringLiteral("summary %1 %2 %3 %4").arg(disks).arg(folders).arg(files).arg(totalSize);
    }
};

class RecordingSearchWindows : public SearchWindows {
public:
    QList<CatalogSearch::SearchPreset> searches;
    QList<DiskBrowserRequest> browsers;
    void showSearch(const QObject*, const CatalogSearch::SearchPreset& preset) override { searches << preset; }
    void showDiskBrowser(const QObject*, const DiskBrowserRequest& request) override { browsers << request; }
};

// The fixture catalog:
//   categories 1 to 6 of a new catalog, and 20 "Audio" below 2 (Music), 21 "Live" below 20;
//   disk 1 "Holiday CD", CDROM at /media/cd/, category 21, location 3, lent to contact 1,
//     number 7, case "B12", comment "first\nsecond" (typed here: a line feed):
//     folder 1 /media/cd/          : 100 "red car.jpg" (1536 bytes, archive+read-only),
//                                    101 "Music" (folder 2), 102 "Mix [#1]" (folder 3),
//                                    103 "Mix X1" (folder 4), 104 "pack.zip" (folder 5)
//     folder 2 /media/cd/Music/     : 110 "song.mp3" (1025 bytes, comment "red line"),
//                                    111 "Track01" (audio, 0:04:05)
//     folder 3 /media/cd/Mix [#1]/  : 120 "a.txt"
//     folder 4 /media/cd/Mix X1/    : 130 "b.txt"
//     folder 5 /media/cd/pack.zip/  : 140 "inner.txt" (inside an archive)
//   disk 2 "Photos 2010", a scanned folder /data/Photos/2010/, category 4, location 1,
//     borrowed from contact 1:
//     folder 6 /data/Photos/2010/   : 150 "Beach", renamed in the catalog from
//                                    "holiday.jpg", 1,048,576 bytes, written 2019-03-15 23:59:59
//   disk 3 "Lost disk", FIXED, category 99 (missing): folder 7 /mnt/x/ : 160 "red apple"
class SearchCatalog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorHandling::resetState();
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ASSERT_EQ(CatalogMaintenance::CreateDB(dir.filePath(QStringLiteral("search.tnwc")), false), 1);
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
        ArchivesSupported = true;
        ShowFolderSizePref = true;
        FileDoubleClickPref = 0;
        Lists::PropertiesRequest = 0;
        Clock::setFixed(QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
        results.setLocale(en);
        addNode(0, 20, QStringLiteral("Audio"), 2);
        addNode(0, 21, QStringLiteral("Live"), 20);

        addDisk(1, QStringLiteral("Holiday CD"), QStringLiteral("CDROM"), false, QStringLiteral("/media/cd/"), 21, 3, 1,
                true);
        exec(QStringLiteral("UPDATE CDs SET DiskNumber = 7, DiskCase = 'B12', Comment = ?, TotalSize = 4096 "
                            "WHERE IDCD = 1"),
             {QStringLiteral("first\nsecond")});
        addFolder(1, 1, QStringLiteral("/media/cd/"));
        addFolder(2, 1, QStringLiteral("/media/cd/Music/"));
        addFolder(3, 1, QStringLiteral("/media/cd/Mix [#1]/"));
        addFolder(4, 1, QStringLiteral("/media/cd/Mix X1/"));
        addFolder(5, 1, QStringLiteral("/media/cd/pack.zip/"), true);
        addEntry(100, 1, QStringLiteral("red car.jpg"), 1536);
        exec(QStringLiteral("UPDATE Elements SET Archive = -1, ReadOnly = -1 WHERE ID = 100"));
        addEntry(101, 1, QStringLiteral("Music"), 2561, 2);
        addEntry(102, 1, QStringLiteral("Mix [#1]"), 0, 3);
        addEntry(103, 1, QStringLiteral("Mix X1"), 0, 4);
        addEntry(104, 1, QStringLiteral("pack.zip"), 0, 5);
        addEntry(110, 2, QStringLiteral("song.mp3"), 1025);
        exec(QStringLiteral("UPDATE Elements SET Comment = 'red line' WHERE ID = 110"));
        addEntry(111, 2, QStringLiteral("Track01"), 1536);
        exec(QStringLiteral("UPDATE Elements SET IsAudio = -1, Duration = ? WHERE ID = 111"), {245.0 / 86400});
        addEntry(120, 3, QStringLiteral("a.txt"), 10);
        addEntry(130, 4, QStringLiteral("b.txt"), 10);
        addEntry(140, 5, QStringLiteral("inner.txt"), 10);

        addDisk(2, QStringLiteral("Photos 2010"), QStringLiteral("FIXED"), true, QStringLiteral("/data/Photos/2010/"),
                4, 1, 1, false);
        exec(QStringLiteral("UPDATE CDs SET LastWriteTime = ? WHERE IDCD = 2"),
             {QDateTime(QDate(2010, 6, 1), QTime(10, 30))});
        addFolder(6, 2, QStringLiteral("/data/Photos/2010/"));
        addEntry(150, 6, QStringLiteral("Beach"), 1048576);
        exec(QStringLiteral("UPDATE Elements SET IsRenamed = -1, RealName = 'holiday.jpg', LastWriteTime = ? "
                            "WHERE ID = 150"),
             {QDateTime(QDate(2019, 3, 15), QTime(23, 59, 59))});

        addDisk(3, QStringLiteral("Lost disk"), QStringLiteral("FIXED"), false, QStringLiteral("/mnt/x/"), 99, 1, -1,
                false);
        addFolder(7, 3, QStringLiteral("/mnt/x/"));
        addEntry(160, 7, QStringLiteral("red apple"), 5);
    }

    void TearDown() override
    {
        Program::Closing();
        CatalogPath.clear();
        FileReadOnly = AccessReadOnly = ReadOnlyMode = false;
        ArchivesSupported = false;
        Lists::PropertiesRequest = 0;
        Clock::setFixed(QDateTime());
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    static void exec(const QString& sql, const QVariantList& params = {}) { CatalogDatabase.execute(sql, params); }

    static void addNode(qint16 mode, int id, const QString& name, int parent)
    {
        const QString t = mode == 0   ? QStringLiteral("Categories")
                          : mode == 1 ? QStringLiteral("Boxes")
                                      : QStringLiteral("Borrows");
        exec(QStringLiteral("INSERT INTO %1 (ID, Name, IDPARENT, Pedigree, Catpath) SELECT ?, ?, ?, "
                            "Pedigree || 'ID' || ? || 'E', "
                            "CASE WHEN IDPARENT = -1 THEN ? ELSE Catpath || '/' || ? END FROM %1 WHERE ID = ?")
                 .arg(t),
             {id, name, parent, id, name, name, parent});
    }
    static void addDisk(int IDCD, const QString& name, const QString& driveType, bool isFolder, const QString& path,
                        int idc, int idx, int idb, bool isLend)
    {
        exec(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, IDB, DriveType, IsFolder, IsLend, "
                            "Drive_Folder, DriveRoot, TotalSize, Label) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'L')"),
             {IDCD, name, idc, idx, idb, driveType, isFolder ? -1 : 0, isLend ? -1 : 0, path, path});
    }
    static void addFolder(int IDPATH, int IDCD, const QString& path, bool archive = false)
    {
        exec(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path, IsArchive) VALUES (?, ?, ?, ?)"),
             {IDPATH, IDCD, path, archive ? -1 : 0});
    }
    static void addEntry(int ID, int IDPATH, const QString& name, double size, int selfPath = 0)
    {
        exec(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IDPATHSELF, IsFolder, "
                            "LastWriteTime, Archive, ReadOnly, Hidden, System, Compressed) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)"),
             {ID, IDPATH, name, size, selfPath > 0 ? QVariant(selfPath) : QVariant(), selfPath > 0 ? -1 : 0,
              QDateTime(QDate(2020, 1, 2), QTime(3, 4))});
    }

    // Criteria as the window starts with them: every drive type ticked (no preset).
    static CatalogSearch::SearchCriteria allTypes(const QString& text = QString())
    {
        CatalogSearch::SearchCriteria c;
        for (const char* t : {"CDROM", "FIXED", "FOLDER"})
            c.driveTypes << CatalogSearch::DriveTypeRow{QLatin1String(t), true};
        c.text = text;
        return c;
    }

    // Runs a search into the results; the keys of the rows in their order.
    QString run(const CatalogSearch::SearchCriteria& c)
    {
        RecordingProgress progress;
        counts = CatalogSearch::StartSearch(c, results, progress, en);
        return keys();
    }
    QString keys() const
    {
        QStringList out;
        for (int r = 0; r < results.rowCount(); ++r)
            out << results.keyOf(r);
        return out.join(u' ');
    }
    // The keys found, sorted, whatever the list's order.
    QString found(const CatalogSearch::SearchCriteria& c)
    {
        run(c);
        QStringList out;
        for (int r = 0; r < results.rowCount(); ++r)
            out << results.keyOf(r);
        out.sort();
        return out.join(u' ');
    }
    QString cell(const QString& key, Lists::SearchColumn column) const
    {
        const int r = results.rowOf(key);
        return r < 0 ? QStringLiteral("<no row>") : results.index(r, int(column)).data().toString();
    }

    QTemporaryDir dir;
    QLocale en{QLocale::English, QLocale::UnitedStates};
    CatalogSearch::SearchResultModel results;
    CatalogSearch::SearchCounts counts;
};
