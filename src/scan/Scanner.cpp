// The scan run of module Scanner: the walk, then the disk, its folders and its entries
// written to the catalog in one transaction.

#include "scan/Scanner.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/RunTimeErrors.h"
#include "catalog/CatalogFields.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/CatalogSchema.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "optical/Cddb.h"
#include "platform/DbError.h"
#include "platform/VolumeLayer.h"
#include "scan/ScanPump.h"
#include "state/CatalogState.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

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
        // A failure that ended the transaction on one of the two threads (a trigger's
        // RAISE(ROLLBACK, ...)) leaves no row of the other written on its own.
        cds.onlyInTransaction();
        paths.onlyInTransaction();
        elements.onlyInTransaction();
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

// Writes the folders and entries of a walk while the walk goes on. Every few thousand entries
// the walk hands over what it appended since the last time, and one writer thread adds the
// rows in buffer order inside the scan's transaction; the walk never waits for it. The
// records are read where they lie: element records and their names never move once
// appended; folder records are copied, since the path buffer moves as it grows. The
// transaction begins with the first hand-over (for a small disk: after the walk), and the
// keys are taken then.
class ScanWrite final : public Scanner::ScanRecordSink {
public:
    // Entries per hand-over during the walk.
    static constexpr qsizetype HandOverEntries = 1024;

    ScanWrite(qint64 givenIDCD, qint64 givenFirstPath, qint64 givenFirstElement)
        : m_givenIDCD(givenIDCD)
        , m_givenFirstPath(givenFirstPath)
        , m_givenFirstElement(givenFirstElement)
    {
    }
    ~ScanWrite() override { stop(); }

    bool begun() const { return m_begun; }
    qint64 cdShift() const { return m_cdShift; }
    Statement& cds() { return m_statements->cds; }

    void recordsAppended() override
    {
        if (Scanner::ScanElementBuffer.size() - m_elementsHanded >= HandOverEntries) {
            if (!m_begun)
                begin();
            handOver();
        }
    }

    // Prepares the statements, begins the transaction, takes the keys (the walk's IDs move up
    // when another program added rows since the walk began) and starts the writer.
    void begin()
    {
        m_statements.emplace();
        CatalogWorkspace.BeginTrans();
        m_begun = true;
        m_cdShift = shiftTo(nextKey(QStringLiteral("SELECT Max(IDCD) FROM CDs")), m_givenIDCD, m_givenIDCD);
        m_pathShift = shiftTo(nextKey(QStringLiteral("SELECT Max(IDPATH) FROM Paths")), m_givenFirstPath,
                              qint64(Scanner::IDPATHCounter));
        m_elementShift = shiftTo(nextKey(QStringLiteral("SELECT Max(ID) FROM Elements")), m_givenFirstElement,
                                 qint64(Scanner::ElementIDCounter));
        // The audio tracks are listed before any other entry: what they need is known now.
        m_audio = Scanner::AudioCDFound;
        m_titled = Cddb::CDDBOk;
        m_realNameSize = fieldSize(u"Elements", u"RealName");
        m_thread = std::thread([this] { run(); });
    }

    // After the walk: the last keys that the walk gave still fit their columns once moved.
    void checkLastKeys() const
    {
        shiftTo(m_givenFirstPath + m_pathShift, m_givenFirstPath, qint64(Scanner::IDPATHCounter));
        shiftTo(m_givenFirstElement + m_elementShift, m_givenFirstElement, qint64(Scanner::ElementIDCounter));
    }

    // Hands every record appended since the last hand-over to the writer. Raises the
    // writer's error when it failed.
    void handOver()
    {
        raiseFailure();
        Stretch stretch;
        const qsizetype paths = qsizetype(Scanner::ScanPathBuffer.size());
        const qsizetype elements = Scanner::ScanElementBuffer.size();
        stretch.paths.assign(Scanner::ScanPathBuffer.begin() + m_pathsHanded, Scanner::ScanPathBuffer.end());
        stretch.elements.reserve(size_t(elements - m_elementsHanded));
        for (qsizetype i = m_elementsHanded; i < elements; ++i) {
            const ScanElementRecord& r = Scanner::ScanElementBuffer[i];
            Item item{&r, -1};
            if (const ScanAudioFields* track = Scanner::ScanElementBuffer.audio(r)) {
                item.audio = qint32(stretch.audio.size());
                stretch.audio.push_back(*track);
            }
            stretch.elements.push_back(item);
        }
        m_pathsHanded = paths;
        m_elementsHanded = elements;
        {
            const std::lock_guard lock(m_lock);
            m_queue.push_back(std::move(stretch));
        }
        m_wake.notify_one();
    }

    // No more records come: the writer ends when it has written what it holds.
    void close()
    {
        {
            const std::lock_guard lock(m_lock);
            m_closed = true;
        }
        m_wake.notify_one();
    }

    qint64 written() const { return m_written.load(std::memory_order_acquire); }

    // Waits until the writer has written at least n rows, letting pending events run; raises
    // its error when it failed.
    void waitFor(qint64 n, ScanPump& pump)
    {
        while (written() < n && !m_failed.load(std::memory_order_acquire)) {
            {
                std::unique_lock lock(m_lock);
                m_progress.wait_for(lock, std::chrono::milliseconds(5),
                                    [&] { return written() >= n || m_failed.load(std::memory_order_acquire); });
            }
            pump.maybe();
        }
        raiseFailure();
    }

    // Waits for the writer to end after close(); raises its error when it failed.
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
        raiseFailure();
    }

    // Ends the writer at once; what it wrote stays in the transaction.
    void stop()
    {
        {
            const std::lock_guard lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    struct Item {
        const ScanElementRecord* record;
        qint32 audio; // the track's fields in the stretch, -1 for none
    };
    struct Stretch {
        std::vector<ScanPathRecord> paths;
        std::vector<Item> elements;
        std::vector<ScanAudioFields> audio;
    };

    // Raises the writer's failure on the thread that runs the scan, where the catalog's
    // handlers tell what they tell (a change that the catalog refused).
    void raiseFailure()
    {
        if (!m_failed.load(std::memory_order_acquire))
            return;
        if (m_thread.joinable())
            m_thread.join();
        if (m_failure)
            CatalogDatabase.raiseMetElsewhere(*m_failure);
        std::rethrow_exception(m_otherFailure);
    }

    void run()
    {
        try {
            for (;;) {
                Stretch stretch;
                {
                    std::unique_lock lock(m_lock);
                    m_wake.wait(lock, [this] { return m_stop || m_closed || !m_queue.empty(); });
                    if (m_stop || m_queue.empty())
                        return;
                    stretch = std::move(m_queue.front());
                    m_queue.pop_front();
                }
                if (!write(stretch))
                    return;
            }
        } catch (const AppError& e) {
            m_failure = e.record();
        } catch (...) {
            m_otherFailure = std::current_exception();
        }
        m_failed.store(true, std::memory_order_release);
        m_progress.notify_all();
    }

    bool stopped()
    {
        const std::lock_guard lock(m_lock);
        return m_stop;
    }

    void rowWritten()
    {
        const qint64 n = m_written.fetch_add(1, std::memory_order_acq_rel) + 1;
        if (n % 256 == 0)
            m_progress.notify_all();
    }

    // Adds the rows of a stretch; false when the writer was stopped meanwhile.
    bool write(const Stretch& stretch)
    {
        // An edit that the scan dialog stores meanwhile gets its turn between two rows.
        WriteTurns::WriterTurn turn(CatalogWorkspace.turns());
        Statement& p = m_statements->paths;
        for (const ScanPathRecord& r : stretch.paths) {
            turn.giveWay();
            p.bind(1, r.IDPATH + m_pathShift).bind(2, r.IDCD + m_cdShift).bind(3, r.Path);
            p.exec();
            p.reset();
            rowWritten();
        }

        Statement& e = m_statements->elements;
        using W = ScanWriter;
        qint64 n = 0;
        for (const Item& item : stretch.elements) {
            if (++n % 1024 == 0 && stopped())
                return false;
            turn.giveWay();
            const ScanElementRecord& r = *item.record;
            const QStringView name = r.ElementName();
            e.bind(W::eID, r.ID + m_elementShift).bind(W::eIDPATH, r.IDPATH + m_pathShift).bind(W::eElementName, name);
            e.bind(W::eElementSize, r.ElementSize);
            if (r.IDPATHSELF > 0)
                e.bind(W::eIDPATHSELF, r.IDPATHSELF + m_pathShift);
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
            const ScanAudioFields* track = item.audio >= 0 ? &stretch.audio[size_t(item.audio)] : nullptr;
            const bool audioTrack = track && r.IsAudio && m_audio;
            e.bind(W::eIsAudio, audioTrack);
            if (track) {
                e.bind(W::eExt, QStringView(u"cda"))
                    .bind(W::eDuration, track->Duration)
                    .bind(W::eTrackN, track->TrackN);
                if (track->Description.isEmpty())
                    e.bindNull(W::eDescription);
                else
                    e.bind(W::eDescription, track->Description);
                if (m_titled && !track->RealName.isEmpty())
                    e.bind(W::eRealName, CatalogFields::fitToField(track->RealName, m_realNameSize))
                        .bind(W::eIsRenamed, true);
            } else {
                e.bind(W::eExt, extensionOf(name));
            }
            e.exec();
            e.reset();
            if (track)
                m_statements->bindPlainEntry();
            rowWritten();
        }
        m_progress.notify_all();
        return true;
    }

    const qint64 m_givenIDCD;
    const qint64 m_givenFirstPath;
    const qint64 m_givenFirstElement;
    std::optional<ScanWriter> m_statements;
    bool m_begun = false;
    qint64 m_cdShift = 0;
    qint64 m_pathShift = 0;
    qint64 m_elementShift = 0;
    bool m_audio = false;
    bool m_titled = false;
    qsizetype m_realNameSize = 0;
    qsizetype m_pathsHanded = 0;
    qsizetype m_elementsHanded = 0;

    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;     // the writer: a stretch, the close or the stop
    std::condition_variable m_progress; // the walk's thread: rows written, or a failure
    std::deque<Stretch> m_queue;
    bool m_closed = false;
    bool m_stop = false;
    std::atomic<qint64> m_written{0};
    std::atomic<bool> m_failed{false};
    std::optional<ErrRecord> m_failure;
    std::exception_ptr m_otherFailure;
};

} // namespace

namespace Scanner {

QString LanguageConvertedScanResults(double cntFiles, double cntFolders, const QLocale& locale)
{
    ErrScope err("Scanner.LanguageConvertedScanResults(cntFiles,cntFolders)", cntFiles, cntFolders);
    ERR_LINE;
    return Common::SizeCorrectView(cntFiles, 0, false, locale) + u' ' + (cntFiles == 1 ? lngCountFile : lngCountFiles) +
           QStringLiteral(", ") + Common::SizeCorrectView(cntFolders, 0, false, locale) + u' ' +
           (cntFolders == 1 ? lngCountFolder : lngCountFolders);
}

bool Scan(QString& Drive, const ScanOptions& options, ScanHost& host, const std::function<void()>& beforeCommit)
{
    ErrScope err("Scanner.Scan(Drive)", Drive);
    // Declared first, so that the writer thread has ended before anything it reads goes.
    std::optional<ScanWrite> write;
    bool begun = false;
    bool committed = false;
    // Ends the writer, rolls back what it wrote and empties the buffers: a cancel.
    const auto cancel = [&] {
        ScanCancel = false;
        if (write)
            write->stop();
        if (begun) {
            begun = false;
            write.reset();
            CatalogWorkspace.Rollback();
        }
        write.reset();
        ClearBuffers();
        return true;
    };
    // Ends the writer and rolls back what the scan wrote, for the error being handled: a
    // fixed message or a trouble of the catalog that was told ends the scan with nothing
    // stored; any other error goes on.
    const auto undo = [&] {
        if (write) {
            write->stop();
            begun = begun || write->begun();
        }
        write.reset();
        ClearBuffers();
        if (begun)
            CatalogWorkspace.rollbackQuietly();
    };
    const auto failedWith = [&](qint32 number) {
        const bool fixedMessage =
            DbError::isNotACatalog(number) || DbError::isAccessDenied(number) || DbError::isOutOfSpace(number);
        if (!fixedMessage && !DbError::isGivenUp(number))
            ErrorHandling::ErrPreserve();
        undo();
        // The user gave up waiting for another program's lock, or was told that the catalog
        // is damaged or refused the change: nothing more to tell.
        if (DbError::isGivenUp(number)) {
            ErrClear();
            return !committed;
        }
        if (!fixedMessage)
            throw;
        ErrClear();
        Prompts::error(CatalogMaintenance::DatabaseErrorMessage(number, lngCannotSaveDataSpace));
        return !committed;
    };
    const auto failedOtherwise = [&]() -> bool {
        ErrorHandling::ErrPreserve();
        undo();
        throw;
    };
    try {
        ERR_LINE;
        const double capacity = DriveInfo::GetCapacityWork(Drive);
        const double freeSpace = DriveInfo::GetFreeSpaceWork(Drive);
        host.setField(ScanHost::Field::Capacity, DriveInfo::sizeText(capacity, true));
        host.setField(ScanHost::Field::FreeSpace, DriveInfo::sizeText(freeSpace, true));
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
        write.emplace(givenIDCD, qint64(IDPATHCounter) + 1, qint64(ElementIDCounter) + 1);

        ERR_LINE;
        qint32 rootID = -1;
        const ScanTotals totals = ShowDir3_API(Drive, IDCDCounter, rootID, options, host, &*write);
        begun = write->begun();
        host.setStatusText(QString());
        if (ScanCancel)
            return cancel();

        ERR_LINE;
        const VolumeLayer& volumes = VolumeLayer::current();
        const bool isFolder = !volumes.isVolumeRoot(Drive);
        const QString driveRoot = volumes.volumeRootOf(Drive);
        const FolderData folder = isFolder ? GetFolderData(DriveInfo::GetPathWithNoSlash(Drive)) : FolderData();

        ERR_LINE;
        if (!begun) {
            write->begin();
            begun = true;
        }
        write->checkLastKeys();
        const qint64 pathCount = qint64(ScanPathBuffer.size());
        const qint64 elementCount = ScanElementBuffer.size();
        // A disk with nothing in it keeps its row alone, without even its root folder.
        if (elementCount > 0)
            write->handOver();
        write->close();
        IDCDCounter = qint32(givenIDCD + write->cdShift());

        ERR_LINE;
        const ScanDiskTexts texts = host.diskTexts();
        host.diskTextsTaken(texts.comment, texts.userDiskName);
        const bool audio = AudioCDFound;
        Statement& cd = write->cds();
        cd.bind(1, IDCDCounter)
            .bind(2, CatalogFields::fitToField(texts.fileSystem, u"CDs", u"FileSystem"))
            .bind(3, CatalogFields::fitToField(texts.driveType, u"CDs", u"DriveType"))
            .bind(4, CatalogFields::fitToField(texts.computerName, u"CDs", u"ComputerName"))
            .bind(5, CatalogFields::fitToField(texts.label, u"CDs", u"Label"))
            .bind(6, CatalogFields::fitToField(texts.sn, u"CDs", u"SN"))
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
            cd.bind(12, CatalogFields::fitToField(texts.diskCase, u"CDs", u"DiskCase"));
        cd.bind(13, texts.diskNumber)
            .bind(14, 1) // the category "Others"
            .bind(15, 1) // the location "Others"
            .bind(16, CatalogFields::fitToField(texts.userDiskName.trimmed(), u"CDs", u"FolderName"))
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

        ScanPump pump;
        if (elementCount == 0) {
            host.setProgressRange(1, 100);
            host.setProgressValue(100);
        } else {
            // The bar follows the writer: every step-th row first looks for a cancel, then
            // shows the progress and lets pending events run, at most a hundred times.
            const qint64 total = pathCount + elementCount;
            host.setProgressRange(1, int(total));
            const qint64 step = (total + 99) / 100;
            for (qint64 n = step; n <= total; n += step) {
                ERR_LINE;
                write->waitFor(n - 1, pump);
                if (ScanCancel)
                    return cancel();
                host.setProgressValue(int(n));
                pump.now();
            }
        }
        ERR_LINE;
        write->finish();
        if (elementCount > 0)
            host.setProgressValue(int(pathCount + elementCount));
        // A cancel that the last look at the events let through still stops the scan: nothing
        // is stored once the user has asked for the stop, and no request is left for the next.
        pump.now();
        if (ScanCancel)
            return cancel();

        ERR_LINE;
        write->stop();
        if (beforeCommit)
            beforeCommit();
        ERR_LINE;
        CatalogWorkspace.CommitTrans();
        committed = true;
        begun = false;

        ERR_LINE;
        host.setStatusText(QString());
        host.setField(ScanHost::Field::DataSize, DriveInfo::sizeText(totals.TotalSize, true));
        host.setField(ScanHost::Field::Contains,
                      LanguageConvertedScanResults(totals.ContainsOfFiles, totals.ContainsOfFolders));
        write.reset();
        ClearBuffers();
        return false;
    } catch (const AppError& e) {
        // A statement of this thread finds the transaction gone when the writer's failure
        // ended it (a trigger's RAISE(ROLLBACK, ...)): the writer's failure is the one to tell.
        // Every row it still has fails the same way, so it ends at once.
        if (e.number() == DbError::NoTransaction && write) {
            try {
                write->close();
                write->finish();
            } catch (const AppError& cause) {
                return failedWith(cause.number());
            } catch (...) {
                return failedOtherwise();
            }
        }
        return failedWith(e.number());
    } catch (...) {
        return failedOtherwise();
    }
}

} // namespace Scanner
