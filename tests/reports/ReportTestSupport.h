#pragma once
// What the report tests share: a new catalog made by CreateDB for each test, helpers that add
// disks, folders and entries as the scanner stores them (a disk's root folder has the disk's
// own place as its path), a plan with the wizard's defaults in an English locale, a host that
// records the progress, and the scripted save dialog and messages.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/Program.h"
#include "core/Common.h"
#include "platform/JetValues.h"
#include "reports/ReportCells.h"
#include "reports/ReportOptions.h"
#include "reports/ReportPlan.h"
#include "reports/ReportWriters.h"
#include "state/CatalogState.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class RecordingHost : public Reports::ReportHost {
public:
    qint64 max = -1;
    QList<qint64> values;
    bool visible = false;
    std::function<void()> onEvents;

    void showProgress(qint64 m) override
    {
        max = m;
        visible = true;
    }
    void setProgress(qint64 v) override { values << v; }
    void hideProgress() override { visible = false; }
    void processEvents() override
    {
        if (onEvents)
            onEvents();
    }
};

class ReportCatalog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorHandling::resetState();
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ASSERT_EQ(CatalogMaintenance::CreateDB(dir.filePath(QStringLiteral("reports.tnwc")), false), 1);
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
        ArchivesSupported = true;
        Reports::ReportCancel = false;
    }
    void TearDown() override
    {
        Program::Closing();
        CatalogPath.clear();
        FileReadOnly = AccessReadOnly = ReadOnlyMode = false;
        ArchivesSupported = false;
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    static void exec(const QString& sql, const QVariantList& params = {}) { CatalogDatabase.execute(sql, params); }

    // A disk scanned from place (a folder path closed by "/"), with its root folder
    // (IDPATH = 100 * IDCD); returns the root folder's IDPATH.
    static int addDisk(int IDCD, const QString& name, int number = 0, double size = 0,
                       const QString& place = QStringLiteral("/media/cd/"))
    {
        exec(QStringLiteral("INSERT INTO CDs (IDCD, FolderName, IDC, IDX, IDB, DriveType, IsFolder, IsLend, "
                            "Drive_Folder, DriveRoot, TotalSize, ContainsOfFiles, ContainsOfFolders, Label, "
                            "FileSystem, ComputerName, DiskNumber, DateScan) "
                            "VALUES (?, ?, 1, 1, -1, 'CDROM', 0, 0, ?, ?, ?, 0, 0, 'LBL', 'iso9660', 'host', ?, ?)"),
             {IDCD, name, place, place, size, number, Jet::fromDateTime(QDateTime(QDate(2009, 6, 15), QTime(15, 45)))});
        return addFolder(IDCD, 100 * IDCD, place);
    }
    static int addFolder(int IDCD, int IDPATH, const QString& path)
    {
        exec(QStringLiteral("INSERT INTO Paths (IDPATH, IDCD, Path, IsArchive) VALUES (?, ?, ?, 0)"),
             {IDPATH, IDCD, path});
        return IDPATH;
    }
    static void setDisk(int IDCD, const QString& field, const QVariant& value)
    {
        exec(QStringLiteral("UPDATE CDs SET %1 = ? WHERE IDCD = ?").arg(field), {value, IDCD});
    }
    // An entry of the folder IDPATH; a folder entry names its own folder IDPATHSELF.
    static void addEntry(int ID, int IDPATH, const QString& name, double size, int IDPATHSELF = 0)
    {
        const QString ext = name.contains(u'.') ? name.section(u'.', -1) : QString();
        exec(QStringLiteral("INSERT INTO Elements (ID, IDPATH, ElementName, ElementSize, IDPATHSELF, IsFolder, Ext, "
                            "ContainsOfFiles, ContainsOfFolders, CreationTime, LastAccessTime, LastWriteTime, "
                            "IsAudio, IsRenamed) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, 0, 0)"),
             {ID, IDPATH, name, size, IDPATHSELF == 0 ? QVariant() : QVariant(IDPATHSELF), IDPATHSELF == 0 ? 0 : -1,
              ext, stamp(), stamp(), stamp()});
    }
    static void setEntry(int ID, const QString& field, const QVariant& value)
    {
        exec(QStringLiteral("UPDATE Elements SET %1 = ? WHERE ID = ?").arg(field), {value, ID});
    }
    static double stamp() { return Jet::fromDateTime(QDateTime(QDate(2009, 6, 15), QTime(15, 45))); }

    // The wizard's defaults, with the given disk rows of the source list, all chosen.
    static Reports::ReportPlan diskPlan(const QList<int>& disks)
    {
        Reports::ReportPlan plan;
        plan.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        const Reports::ReportOptions o;
        plan.diskColumns = Reports::FillColumnList(Reports::ColumnKind::Disk, Reports::DefaultDiskColumns());
        plan.fileColumns = Reports::FillColumnList(Reports::ColumnKind::File, Reports::DefaultFileColumns());
        plan.separator = QStringLiteral(",");
        plan.open = false;
        for (const int id : disks)
            plan.rows.push_back({Common::DiskKey(id), false, QString()});
        return plan;
    }
    // Only these columns ticked, in this order.
    static Reports::ColumnList columns(const QStringList& keys)
    {
        Reports::ColumnList list;
        for (const QString& key : keys)
            list.push_back({key, true});
        return list;
    }

    // Runs the writer into the file name (in the test's folder) and returns the file's bytes.
    QByteArray write(const Reports::ReportPlan& plan, const QString& name = QStringLiteral("report.out"))
    {
        ScriptedFileDialogs dialogs;
        dialogs.chooseNext(dir.filePath(name));
        RecordingHost host;
        lastResult = Reports::CreateReport(plan, host);
        return TestCatalog::bytes(dir.filePath(name));
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    Reports::RunResult lastResult = Reports::RunResult::NoPath;
};
