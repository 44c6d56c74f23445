// The scan run of module mScanCD: the walk, then the disk, its folders and its entries
// written to the catalog in one transaction.

#include "scan/mScanCD.h"

#include "catalog/CatalogSchema.h"
#include "catalog/CatalogState.h"
#include "catalog/mAccess.h"
#include "core/HuntERR31.h"
#include "core/Prompts.h"
#include "core/RunTimeErrors.h"
#include "core/mCommon.h"
#include "core/mDrive.h"
#include "core/mLanguageGobals.h"
#include "optical/mCDDB.h"
#include "platform/DbError.h"
#include "platform/VolumeLayer.h"
#include "scan/ScanPump.h"

#include <limits>
#include <optional>

namespace {

// The most characters a text field of the catalog holds; 0 for no limit.
qsizetype fieldSize(QStringView table, QStringView field)
{
    return CatalogSchema::table(table).field(field)->size;
}

// The piece of a name after its last "."; empty when it holds none.
QStringView extensionOf(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView(u"") : name.sliced(dot + 1);
}

// The next key of a table, taken inside the writing transaction so that no other writer
// can take it before the commit.
qint64 nextKey(const QString& sql)
{
    const QVariant v = CatalogDatabase.lookup(sql);
    return v.isNull() ? 1 : v.toLongLong() + 1;
}

// The shift from the IDs the walk gave (from the largest keys when the scan began) to the
// keys free now: 0 unless another program added rows meanwhile.
qint64 shiftTo(qint64 nextFree, qint64 firstGiven, qint64 lastGiven)
{
    const qint64 shift = nextFree - firstGiven;
    if (lastGiven + shift > std::numeric_limits<qint32>::max())
        RunTimeError::raise(RunTimeError::Overflow);
    return shift;
}

QString insertSql(const char* table, std::initializer_list<const char*> columns)
{
    QStringList names;
    QStringList marks;
    for (const char* c : columns) {
        names << QString::fromLatin1(c);
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The three statements that add the rows, prepared once per scan.
struct ScanWriter {
    // The parameters of the Elements statement.
    enum E {
        eID = 1,
        eIDPATH,
        eElementName,
        eElementSize,
        eIDPATHSELF,
        eReadOnly,
        eArchive,
        eHidden,
        eSystem,
        eCompressed,
        eContainsOfFiles,
        eContainsOfFolders,
        eContainsOfFilesSelf,
        eContainsOfFoldersSelf,
        eCreationTime,
        eLastAccessTime,
        eLastWriteTime,
        eIsFolder,
        eExt,
        eUnpackedSize,
        eScannedArchives,
        eDuration,
        eDescription,
        eIsAudio,
        eTrackN,
        eRealName,
        eIsRenamed,
    };

    Statement cds;
    Statement paths;
    Statement elements;

    ScanWriter()
        : cds(CatalogDatabase.prepare(insertSql("CDs", {"IDCD",
                                                        "FileSystem",
                                                        "DriveType",
                                                        "ComputerName",
                                                        "Label",
                                                        "SN",
                                                        "Drive_Folder",
                                                        "TotalSize",
                                                        "Capacity",
                                                        "FreeSpace",
                                                        "Comment",
                                                        "DiskCase",
                                                        "DiskNumber",
                                                        "IDC",
                                                        "IDX",
                                                        "FolderName",
                                                        "ContainsOfFiles",
                                                        "ContainsOfFolders",
                                                        "ContainsOfFilesSelf",
                                                        "ContainsOfFoldersSelf",
                                                        "ScannedArchives",
                                                        "ReadOnly",
                                                        "Archive",
                                                        "Hidden",
                                                        "System",
                                                        "Compressed",
                                                        "CreationTime",
                                                        "LastAccessTime",
                                                        "LastWriteTime",
                                                        "IsFolder",
                                                        "IsAudio",
                                                        "Description",
                                                        "IsLend",
                                                        "DriveRoot"})))
        , paths(CatalogDatabase.prepare(insertSql("Paths", {"IDPATH", "IDCD", "Path", "IsArchive"})))
        , elements(CatalogDatabase.prepare(insertSql("Elements", {"ID",
                                                                  "IDPATH",
                                                                  "ElementName",
                                                                  "ElementSize",
                                                                  "IDPATHSELF",
                                                                  "ReadOnly",
                                                                  "Archive",
                                                                  "Hidden",
                                                                  "System",
                                                                  "Compressed",
                                                                  "ContainsOfFiles",
                                                                  "ContainsOfFolders",
                                                                  "ContainsOfFilesSelf",
                                                                  "ContainsOfFoldersSelf",
                                                                  "CreationTime",
                                                                  "LastAccessTime",
                                                                  "LastWriteTime",
                                                                  "IsFolder",
                                                                  "Ext",
                                                                  "UnpackedSize",
                                                                  "ScannedArchives",
                                                                  "Duration",
                                                                  "Description",
                                                                  "IsAudio",
                                                                  "TrackN",
                                                                  "RealName",
                                                                  "IsRenamed"})))
    {
        // What no entry of a walk changes is bound once.
        paths.bind(4, false);
        bindPlainEntry();
        elements.bind(eUnpackedSize, 0.0).bind(eScannedArchives, 0);
    }

    void bindPlainEntry()
    {
        elements.bindNull(eDuration).bindNull(eDescription).bindNull(eTrackN).bindNull(eRealName);
        elements.bind(eIsRenamed, false);
    }
};

} // namespace

namespace mScanCD {

QString LanguageConvertedScanResults(double cntFiles, double cntFolders, const QLocale& locale)
{
    ErrScope err("mScanCD.LanguageConvertedScanResults(cntFiles,cntFolders)", cntFiles, cntFolders);
    ERR_LINE;
    return mCommon::SizeCorrectView(cntFiles, 0, false, locale) + u' ' +
           (cntFiles == 1 ? lngCountFile : lngCountFiles) + QStringLiteral(", ") +
           mCommon::SizeCorrectView(cntFolders, 0, false, locale) + u' ' +
           (cntFolders == 1 ? lngCountFolder : lngCountFolders);
}

bool Scan(QString& Drive, const ScanOptions& options, ScanHost& host)
{
    ErrScope err("mScanCD.Scan(Drive)", Drive);
    std::optional<ScanWriter> writer;
    bool begun = false;
    bool committed = false;
    try {
        ERR_LINE;
        const double capacity = mDrive::GetCapacityWork(Drive);
        const double freeSpace = mDrive::GetFreeSpaceWork(Drive);
        host.setField(ScanHost::Field::Capacity, mDrive::sizeText(capacity, true));
        host.setField(ScanHost::Field::FreeSpace, mDrive::sizeText(freeSpace, true));
        ERR_LINE;
        iniCounters();
        ERR_LINE;
        Drive = ScanRootPath(Drive);

        if (IDCDCounter == std::numeric_limits<qint32>::max())
            RunTimeError::raise(RunTimeError::Overflow);
        ++IDCDCounter;
        ScanStatusTick = 0;
        ScanUnreadableFolders = 0;
        const qint32 givenIDCD = IDCDCounter;
        const qint64 givenFirstPath = qint64(IDPATHCounter) + 1;
        const qint64 givenFirstElement = qint64(ElementIDCounter) + 1;

        ERR_LINE;
        qint32 rootID = -1;
        const ScanTotals totals = ShowDir3_API(Drive, IDCDCounter, rootID, options, host);
        host.setStatusText(QString());
        if (ScanCancel) {
            ScanCancel = false;
            ClearBuffers();
            return true;
        }

        ERR_LINE;
        const VolumeLayer& volumes = VolumeLayer::current();
        const bool isFolder = !volumes.isVolumeRoot(Drive);
        const QString driveRoot = volumes.volumeRootOf(Drive);
        const FolderData folder = isFolder ? GetFolderData(mDrive::GetPathWithNoSlash(Drive)) : FolderData();
        ERR_LINE;
        writer.emplace();

        ERR_LINE;
        CatalogWorkspace.BeginTrans();
        begun = true;
        // The keys are taken here, inside the transaction; the walk's IDs move up when another
        // program added rows since the walk began.
        ERR_LINE;
        const qint64 pathCount = qint64(ScanPathBuffer.size());
        const qint64 elementCount = ScanElementBuffer.size();
        const qint64 cdShift = shiftTo(nextKey(QStringLiteral("SELECT Max(IDCD) FROM CDs")), givenIDCD, givenIDCD);
        const qint64 pathShift = shiftTo(nextKey(QStringLiteral("SELECT Max(IDPATH) FROM Paths")), givenFirstPath,
                                         givenFirstPath + pathCount - 1);
        const qint64 elementShift = shiftTo(nextKey(QStringLiteral("SELECT Max(ID) FROM Elements")), givenFirstElement,
                                            givenFirstElement + elementCount - 1);
        IDCDCounter = qint32(givenIDCD + cdShift);

        ERR_LINE;
        const ScanDiskTexts texts = host.diskTexts();
        host.diskTextsTaken(texts.comment, texts.userDiskName);
        const bool audio = AudioCDFound;
        Statement& cd = writer->cds;
        cd.bind(1, IDCDCounter)
            .bind(2, fitToField(texts.fileSystem, u"CDs", u"FileSystem"))
            .bind(3, fitToField(texts.driveType, u"CDs", u"DriveType"))
            .bind(4, fitToField(texts.computerName, u"CDs", u"ComputerName"))
            .bind(5, fitToField(texts.label, u"CDs", u"Label"))
            .bind(6, fitToField(texts.sn, u"CDs", u"SN"))
            .bind(7, Drive)
            .bind(8, totals.TotalSize)
            .bind(9, capacity)
            .bind(10, freeSpace);
        if (texts.comment.isEmpty())
            cd.bindNull(11);
        else
            cd.bind(11, texts.comment);
        if (texts.diskCase.isEmpty())
            cd.bindNull(12);
        else
            cd.bind(12, fitToField(texts.diskCase, u"CDs", u"DiskCase"));
        cd.bind(13, texts.diskNumber)
            .bind(14, 1) // the category "Others"
            .bind(15, 1) // the location "Others"
            .bind(16, fitToField(texts.userDiskName.trimmed(), u"CDs", u"FolderName"))
            .bind(17, qint32(totals.ContainsOfFiles))
            .bind(18, qint32(totals.ContainsOfFolders))
            .bind(19, qint32(totals.ContainsOfFilesSelf))
            .bind(20, qint32(totals.ContainsOfFoldersSelf))
            .bind(21, qint32(totals.ScannedArchives))
            .bind(22, folder.ReadOnly)
            .bind(23, folder.Archive)
            .bind(24, folder.Hidden)
            .bind(25, folder.System)
            .bind(26, folder.Compressed);
        if (isFolder)
            cd.bind(27, folder.CreationTime).bind(28, folder.LastAccessTime).bind(29, folder.LastWriteTime);
        else
            cd.bindNull(27).bindNull(28).bindNull(29);
        cd.bind(30, isFolder).bind(31, audio);
        if (audio && !CDDBDiscDescription.isEmpty())
            cd.bind(32, CDDBDiscDescription);
        else
            cd.bindNull(32);
        cd.bind(33, false);
        if (driveRoot.isEmpty())
            cd.bindNull(34);
        else
            cd.bind(34, driveRoot);
        ERR_LINE;
        cd.exec();
        if (audio)
            host.audioDescriptionTaken(texts.description);
        host.setStatusText(QString());

        if (elementCount == 0) {
            // A disk with nothing in it keeps its row alone, without even its root folder.
            host.setProgressRange(1, 100);
            host.setProgressValue(100);
        } else {
            const qint64 total = pathCount + elementCount;
            host.setProgressRange(1, int(total));
            const qint64 step = (total + 99) / 100;
            qint64 n = 0;
            ScanPump pump;
            // Every step-th row first looks for a cancel, then shows the progress and lets
            // pending events run: at most a hundred times per write.
            const auto cancelled = [&] {
                if (++n % step != 0)
                    return false;
                if (ScanCancel)
                    return true;
                host.setProgressValue(int(n));
                pump.now();
                return false;
            };
            const auto cancel = [&] {
                ScanCancel = false;
                writer.reset();
                begun = false;
                CatalogWorkspace.Rollback();
                ClearBuffers();
                return true;
            };

            ERR_LINE;
            Statement& p = writer->paths;
            for (const ScanPathRecord& r : ScanPathBuffer) {
                if (cancelled())
                    return cancel();
                p.bind(1, r.IDPATH + pathShift).bind(2, r.IDCD + cdShift).bind(3, r.Path);
                p.exec();
                p.reset();
            }

            ERR_LINE;
            const bool titled = mCDDB::CDDBOk;
            const qsizetype realNameSize = fieldSize(u"Elements", u"RealName");
            Statement& e = writer->elements;
            using W = ScanWriter;
            for (qsizetype i = 0; i < elementCount; ++i) {
                if (cancelled())
                    return cancel();
                const ScanElementRecord& r = ScanElementBuffer[i];
                const QStringView name = r.ElementName();
                e.bind(W::eID, r.ID + elementShift).bind(W::eIDPATH, r.IDPATH + pathShift).bind(W::eElementName, name);
                e.bind(W::eElementSize, r.ElementSize);
                if (r.IDPATHSELF > 0)
                    e.bind(W::eIDPATHSELF, r.IDPATHSELF + pathShift);
                else
                    e.bindNull(W::eIDPATHSELF);
                e.bind(W::eReadOnly, bool(r.ReadOnly))
                    .bind(W::eArchive, bool(r.Archive))
                    .bind(W::eHidden, bool(r.Hidden))
                    .bind(W::eSystem, bool(r.System))
                    .bind(W::eCompressed, bool(r.Compressed))
                    .bind(W::eContainsOfFiles, r.ContainsOfFiles)
                    .bind(W::eContainsOfFolders, r.ContainsOfFolders)
                    .bind(W::eContainsOfFilesSelf, r.ContainsOfFilesSelf)
                    .bind(W::eContainsOfFoldersSelf, r.ContainsOfFoldersSelf)
                    .bind(W::eCreationTime, r.CreationTime)
                    .bind(W::eLastAccessTime, r.LastAccessTime)
                    .bind(W::eLastWriteTime, r.LastWriteTime)
                    .bind(W::eIsFolder, bool(r.IsFolder));
                const ScanAudioFields* track = ScanElementBuffer.audio(r);
                const bool audioTrack = track && r.IsAudio && audio;
                e.bind(W::eIsAudio, audioTrack);
                if (track) {
                    e.bind(W::eExt, QStringView(u"cda"))
                        .bind(W::eDuration, track->Duration)
                        .bind(W::eTrackN, track->TrackN);
                    if (track->Description.isEmpty())
                        e.bindNull(W::eDescription);
                    else
                        e.bind(W::eDescription, track->Description);
                    if (titled && !track->RealName.isEmpty())
                        e.bind(W::eRealName, fitToField(track->RealName, realNameSize)).bind(W::eIsRenamed, true);
                } else {
                    e.bind(W::eExt, extensionOf(name));
                }
                e.exec();
                e.reset();
                if (track)
                    writer->bindPlainEntry();
            }
            host.setProgressValue(int(total));
        }

        ERR_LINE;
        CatalogWorkspace.CommitTrans();
        committed = true;
        begun = false;

        ERR_LINE;
        host.setStatusText(QString());
        host.setField(ScanHost::Field::DataSize, mDrive::sizeText(totals.TotalSize, true));
        host.setField(ScanHost::Field::Contains,
                      LanguageConvertedScanResults(totals.ContainsOfFiles, totals.ContainsOfFolders));
        writer.reset();
        ClearBuffers();
        return false;
    } catch (const AppError& e) {
        const qint32 number = e.number();
        const bool fixedMessage =
            DbError::isNotACatalog(number) || DbError::isAccessDenied(number) || DbError::isOutOfSpace(number);
        if (!fixedMessage)
            HuntERR31::ErrPreserve();
        writer.reset();
        ClearBuffers();
        if (begun)
            CatalogWorkspace.rollbackQuietly();
        if (!fixedMessage)
            throw;
        ErrClear();
        Prompts::error(mAccess::DatabaseErrorMessage(number, lngCannotSaveDataSpace));
        return !committed;
    } catch (...) {
        HuntERR31::ErrPreserve();
        writer.reset();
        ClearBuffers();
        if (begun)
            CatalogWorkspace.rollbackQuietly();
        throw;
    }
}

} // namespace mScanCD
