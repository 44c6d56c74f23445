// The directory walker of module Scanner and the small routines around it.

#include "scan/Scanner.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "catalog/CatalogSchema.h"
#include "core/Common.h"
#include "core/NameMatch.h"
#include "optical/Cddb.h"
#include "platform/DirectoryListing.h"
#include "platform/FileNames.h"
#include "scan/ScanPump.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

using Entry = DirectoryListing::Entry;
using Kind = DirectoryListing::Kind;

// Days from 1 January 1970 to a date of the proleptic Gregorian calendar.
constexpr qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}
constexpr qint64 JetDay0 = daysFromCivil(1899, 12, 30);

// Whether the text holds nothing but blanks: such a mask text counts as none.
bool isBlank(const QString& text)
{
    for (QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

// The name of an entry as text, in a buffer reused from entry to entry. Names that are not
// valid UTF-8 keep their bytes (FileNames), so the catalog can reach the file again.
void decodeName(const char* raw, QString& name)
{
    const size_t n = std::strlen(raw);
    bool ascii = true;
    for (size_t i = 0; i < n && ascii; ++i)
        ascii = (unsigned char)raw[i] < 0x80;
    if (!ascii) {
        name = FileNames::decode(QByteArrayView(raw, qsizetype(n)));
        return;
    }
    name.resize(qsizetype(n));
    QChar* out = name.data();
    for (size_t i = 0; i < n; ++i)
        out[i] = QChar(ushort(raw[i]));
}

qsizetype elementNameSize()
{
    static const qsizetype size = CatalogSchema::table(u"Elements").field(u"ElementName")->size;
    return size;
}

// One folder being walked.
struct Frame {
    DirectoryListing listing;
    QString path; // closed by "/"
    qint32 IDPATH = 0;
    bool root = false;
    bool incomplete = false; // already counted as a folder that could not be read completely

    double bytesHere = 0;  // files counted directly here
    double bytesBelow = 0; // the walked subtrees
    double filesBelow = 0; // files of the whole subtree, these included
    double foldersBelow = 0;
    double filesHere = 0;
    double foldersHere = 0;
    double archives = 0;

    // This folder's own entry in its parent, appended when its walk ends.
    QString name;
    Entry self;
    bool selfKnown = false;
};

class Walker {
public:
    Walker(const ScanOptions& options, ScanHost& host, qint32 IDCD, Scanner::ScanRecordSink* sink)
        : m_options(options)
        , m_host(host)
        , m_sink(sink)
        , m_IDCD(IDCD)
        , m_nameSize(elementNameSize())
        , m_includeAll(isBlank(options.includeMasks))
        , m_excludeNone(isBlank(options.excludeMasks))
        , m_include(m_includeAll ? QString() : options.includeMasks)
        , m_exclude(m_excludeNone ? QString() : options.excludeMasks)
    {
    }

    ScanTotals walk(const QString& sParentPath, qint32& IDPATH, QString& current);

private:
    qint32 appendPath(const QString& path);
    void appendFolder(const Frame& parent, QStringView name, const Entry& e, bool known, qint32 own,
                      const ScanTotals& sub);
    void appendFile(const Frame& parent, QStringView name, const Entry& e, bool known);
    void fillEntry(ScanElementRecord& r, QStringView name, const Entry& e, bool known);
    bool wanted(const QString& name, bool root) const;
    ScanTotals totalsOf(const Frame& f) const;
    bool otherFileSystem(const Entry& e) const;
    void markIncomplete(Frame& f);

    const ScanOptions& m_options;
    ScanHost& m_host;
    Scanner::ScanRecordSink* const m_sink;
    const qint32 m_IDCD;
    const qsizetype m_nameSize;
    const bool m_includeAll;
    const bool m_excludeNone;
    const Common::LikeMasks m_include;
    const Common::LikeMasks m_exclude;
    ScanTotals m_audio; // the root's audio tracks
    quint64 m_rootDevice = 0;
    ScanPump m_pump;
};

qint32 Walker::appendPath(const QString& path)
{
    if (Scanner::IDPATHCounter == std::numeric_limits<qint32>::max())
        RunTimeError::raise(RunTimeError::Overflow);
    if (Scanner::ScanPathBuffer.size() == Scanner::ScanPathBuffer.capacity())
        Scanner::CheckArrayLimits(false);
    ++Scanner::IDPATHCounter;
    Scanner::ScanPathBuffer.push_back({Scanner::IDPATHCounter, m_IDCD, path, false});
    return Scanner::IDPATHCounter;
}

void Walker::fillEntry(ScanElementRecord& r, QStringView name, const Entry& e, bool known)
{
    Scanner::ScanElementBuffer.setName(r, name, m_nameSize);
    if (known) {
        r.CreationTime = Scanner::SysToVBTime(e.birth);
        r.LastAccessTime = Scanner::SysToVBTime(e.access);
        r.LastWriteTime = Scanner::SysToVBTime(e.write);
        r.ReadOnly = !e.ownerMayWrite;
        r.System = e.kind == Kind::Other;
    }
    r.Archive = e.archive;
    r.Compressed = e.compressed;
    r.Hidden = name.startsWith(u'.');
}

ScanElementRecord& newElement()
{
    if (Scanner::ElementIDCounter == std::numeric_limits<qint32>::max())
        RunTimeError::raise(RunTimeError::Overflow);
    if (Scanner::ScanElementBuffer.size() == Scanner::ScanElementBuffer.capacity())
        Scanner::CheckArrayLimits(true);
    ScanElementRecord& r = Scanner::ScanElementBuffer.append();
    r.ID = ++Scanner::ElementIDCounter;
    return r;
}

void Walker::appendFolder(const Frame& parent, QStringView name, const Entry& e, bool known, qint32 own,
                          const ScanTotals& sub)
{
    ScanElementRecord& r = newElement();
    r.IDPATH = parent.IDPATH;
    r.IDPATHSELF = own;
    r.IsFolder = true;
    fillEntry(r, name, e, known);
    r.ElementSize = sub.TotalSize;
    r.ContainsOfFiles = qint32(sub.ContainsOfFiles);
    r.ContainsOfFolders = qint32(sub.ContainsOfFolders);
    r.ContainsOfFilesSelf = qint32(sub.ContainsOfFilesSelf);
    r.ContainsOfFoldersSelf = qint32(sub.ContainsOfFoldersSelf);
}

void Walker::appendFile(const Frame& parent, QStringView name, const Entry& e, bool known)
{
    ScanElementRecord& r = newElement();
    r.IDPATH = parent.IDPATH;
    fillEntry(r, name, e, known);
    r.ElementSize = double(e.size);
}

bool Walker::wanted(const QString& name, bool root) const
{
    const bool included = m_includeAll || m_include.matches(name);
    bool excluded = !m_excludeNone && m_exclude.matches(name);
    // The track lister has recorded the tracks that these files stand for.
    if (root && Scanner::AudioCDFound && NameMatch::IsLikeText(name, QStringLiteral("*.cda")))
        excluded = true;
    return included && !excluded;
}

ScanTotals Walker::totalsOf(const Frame& f) const
{
    ScanTotals t;
    t.TotalSize = f.bytesBelow + f.bytesHere;
    t.ContainsOfFiles = f.filesBelow + (f.root ? m_audio.ContainsOfFiles : 0);
    t.ContainsOfFolders = f.foldersBelow;
    t.ContainsOfFilesSelf = f.filesHere + (f.root ? m_audio.ContainsOfFilesSelf : 0);
    t.ContainsOfFoldersSelf = f.foldersHere;
    t.ScannedArchives = f.archives;
    return t;
}

// A folder on which another file system (or another part of this one) is mounted is not
// entered: the walk stays on the volume it started on, and a mount cannot lead it in circles.
bool Walker::otherFileSystem(const Entry& e) const
{
    return e.mountRootKnown ? e.mountRoot : e.device != m_rootDevice;
}

void Walker::markIncomplete(Frame& f)
{
    if (!f.incomplete) {
        f.incomplete = true;
        ++Scanner::ScanUnreadableFolders;
    }
}

// Depth-first with a stack of open folders rather than by recursion, so that no depth of
// folders on a medium can exhaust the program's stack. The records come out in the same
// order: a folder's path record before those of its subtree, its own element after them.
ScanTotals Walker::walk(const QString& sParentPath, qint32& IDPATH, QString& current)
{
    std::vector<Frame> stack;
    {
        Frame root;
        root.path = sParentPath;
        current = sParentPath;
        if (IDPATH == -1) {
            IDPATH = appendPath(sParentPath);
            m_audio = Scanner::ShowDir3_AUDIO(sParentPath, IDPATH, m_options, m_host);
            root.root = true;
        }
        root.IDPATH = IDPATH;
        root.listing = DirectoryListing::open(FileNames::encode(sParentPath));
        m_rootDevice = root.listing.device();
        // An audio CD without a mounted session is scanned through its drive's device node,
        // which has no entries to list: that is no folder that could not be read.
        const bool audioDevice = Scanner::AudioCDFound && sParentPath == Cddb::CDDBDrive + u'/';
        if (!root.listing.isOpen() && !audioDevice)
            markIncomplete(root);
        stack.push_back(std::move(root));
    }

    QString name;
    Entry e;
    for (;;) {
        Frame& f = stack.back();
        const char* raw = f.listing.next();
        if (!raw) {
            if (f.listing.isOpen() && f.listing.error() != 0)
                markIncomplete(f);
            const ScanTotals sub = totalsOf(f);
            if (stack.size() == 1)
                return sub;
            const Frame done = std::move(f);
            stack.pop_back();
            Frame& parent = stack.back();
            current = parent.path;
            appendFolder(parent, done.name, done.self, done.selfKnown, done.IDPATH, sub);
            parent.bytesBelow += sub.TotalSize;
            parent.foldersBelow += sub.ContainsOfFolders;
            parent.filesBelow += sub.ContainsOfFiles;
            parent.archives += sub.ScannedArchives;
            if (m_options.foldersOnly)
                m_host.setStatusText(parent.path + done.name);
            continue;
        }

        m_pump.maybe();
        if (Scanner::ScanCancel)
            return {};
        if (m_sink)
            m_sink->recordsAppended();

        decodeName(raw, name);
        const bool known = f.listing.look(raw, e);
        if (!known) {
            if (f.listing.error() == ENOENT)
                continue; // removed since it was listed
            markIncomplete(f);
            e = Entry();
            e.kind = f.listing.nextWasFolder() ? Kind::Folder : Kind::File;
        }

        if (e.kind == Kind::Folder) {
            // Also "." and "..", and every folder whose name begins with a dot.
            if (name.startsWith(u'.'))
                continue;
            QString path = f.path + name + u'/';
            f.foldersHere += 1;
            f.foldersBelow += 1;
            const qint32 own = appendPath(path);
            if (m_options.subfolders) {
                DirectoryListing child;
                if (!(known && otherFileSystem(e))) {
                    child = f.listing.openChild(raw);
                    if (!child.isOpen())
                        ++Scanner::ScanUnreadableFolders;
                }
                if (child.isOpen()) {
                    Frame next;
                    next.listing = std::move(child);
                    next.path = std::move(path);
                    next.IDPATH = own;
                    next.name = name;
                    next.self = e;
                    next.selfKnown = known;
                    current = next.path;
                    stack.push_back(std::move(next)); // f is not used past this point
                    continue;
                }
            }
            appendFolder(f, name, e, known, own, ScanTotals());
            if (m_options.foldersOnly)
                m_host.setStatusText(f.path + name);
            continue;
        }

        // Every other entry is a file: links, pipes and devices too.
        if (m_options.foldersOnly || !wanted(name, f.root))
            continue;
        appendFile(f, name, e, known);
        if (++Scanner::ScanStatusTick >= 10) {
            m_host.setStatusText(f.path + name);
            Scanner::ScanStatusTick = 0;
        }
        f.filesBelow += 1;
        f.filesHere += 1;
        f.bytesHere += double(e.size);
    }
}

} // namespace

namespace Scanner {

ScanTotals ShowDir3_API(const QString& sParentPath, qint32 IDCD, qint32& IDPATH, const ScanOptions& options,
                        ScanHost& host, ScanRecordSink* sink)
{
    // The folder being walked when an error strikes, for the report.
    QString folder = sParentPath;
    ErrScope err("Scanner.ShowDir3_API(sParentPath,IDCD,IDPATH)", folder, IDCD, IDPATH);
    ERR_LINE;
    Walker walker(options, host, IDCD, sink);
    ERR_LINE;
    return walker.walk(sParentPath, IDPATH, folder);
}

double SysToVBTime(qint64 seconds)
{
    const time_t t = time_t(seconds);
    struct tm local;
    if (!::localtime_r(&t, &local))
        return 0;
    qint64 year = qint64(local.tm_year) + 1900;
    if (year > 9999)
        year = 1970;
    const qint64 days = daysFromCivil(year, unsigned(local.tm_mon + 1), unsigned(local.tm_mday)) - JetDay0;
    const double fraction = double(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QString NormalizePath(const QString& sPath)
{
    ErrScope err("Scanner.NormalizePath(sPath)", sPath);
    ERR_LINE;
    return sPath.endsWith(u'/') ? sPath : sPath + u'/';
}

QString ScanRootPath(const QString& Drive)
{
    ErrScope err("Scanner.ScanRootPath(Drive)", Drive);
    ERR_LINE;
    const QString resolved = QFileInfo(NormalizePath(Drive)).canonicalFilePath();
    return NormalizePath(resolved.isEmpty() ? Drive : resolved);
}

FolderData GetFolderData(const QString& folderPath)
{
    ErrScope err("Scanner.GetFolderData(folderPath)", folderPath);
    ERR_LINE;
    FolderData d;
    Entry e;
    if (!DirectoryListing::lookAt(FileNames::encode(folderPath), e))
        return d;
    d.CreationTime = SysToVBTime(e.birth);
    d.LastAccessTime = SysToVBTime(e.access);
    d.LastWriteTime = SysToVBTime(e.write);
    d.Archive = e.archive;
    d.Compressed = e.compressed;
    d.Hidden = folderPath.mid(folderPath.lastIndexOf(u'/') + 1).startsWith(u'.');
    d.ReadOnly = !e.ownerMayWrite;
    d.System = e.kind != Kind::Folder && e.kind != Kind::File && e.kind != Kind::Link;
    return d;
}

} // namespace Scanner
