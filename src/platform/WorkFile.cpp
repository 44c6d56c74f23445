#include "platform/WorkFile.h"

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/FileNames.h"
#include "platform/SqliteError.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const WorkFileSource = "WorkFile";

// The extended attribute that holds a work file's marker.
const char* const MarkerAttribute = "user.tarnwick.work";

// The length of the end of a work file's own name: a dot and six letters and digits.
constexpr qsizetype SuffixLength = 7;

// Whether name (a file name without folder) is one that a work file of its own is given:
// ".<target's name>.XXXXXX".
bool isOwnWorkFileName(QByteArrayView name)
{
    if (name.size() < 1 + 1 + SuffixLength || name.at(0) != '.' || name.at(name.size() - SuffixLength) != '.')
        return false;
    for (qsizetype i = name.size() - SuffixLength + 1; i < name.size(); ++i) {
        const char c = name.at(i);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Whether path is absolute and names its file without detours: no empty, "." or ".."
// component, no "/" at the end.
bool isPlainAbsolutePath(const QByteArray& path)
{
    if (path.size() < 2 || !path.startsWith('/') || path.endsWith('/'))
        return false;
    const QList<QByteArray> parts = path.sliced(1).split('/');
    return std::none_of(parts.begin(), parts.end(),
                        [](const QByteArray& part) { return part.isEmpty() || part == "." || part == ".."; });
}

// The record holds the path's bytes, percent-encoded, so that a path that is not valid UTF-8
// comes back as the same bytes, then a space and the marker in hexadecimal, then a space and
// the time of last change, in nanoseconds since 1970, that the program gives the file once its
// content is complete.
void recordPath(const QString& key, const QByteArray& path, const WorkFile::Marker& marker, qint64 completeNs) noexcept
{
    try {
        const QByteArray text =
            path.toPercentEncoding("/") + ' ' + FileMarks::hexOf(marker) + ' ' + QByteArray::number(completeNs);
        SettingsStore::write(SettingsStore::Section::WorkFiles, key, QString::fromLatin1(text));
    } catch (const AppError&) {
        ErrClear();
    }
}

void forgetPath(const QString& key) noexcept
{
    try {
        SettingsStore::remove(SettingsStore::Section::WorkFiles, key);
    } catch (const AppError&) {
        ErrClear();
    }
}

// Reads a record: false when it is not one that the program writes.
bool readRecord(const QString& text, QByteArray& path, WorkFile::Marker& marker, qint64& completeNs)
{
    const QByteArray record = text.toLatin1();
    if (QString::fromLatin1(record) != text)
        return false;
    const QList<QByteArray> fields = record.split(' ');
    if (fields.size() != 3)
        return false;
    const std::optional<WorkFile::Marker> recorded = FileMarks::fromHex(fields[1], FileMarks::HexLetters::LowerOrUpper);
    if (!recorded)
        return false;
    bool ok = false;
    completeNs = fields[2].toLongLong(&ok);
    if (!ok || completeNs <= 0)
        return false;
    marker = *recorded;
    path = QByteArray::fromPercentEncoding(fields[0]);
    return isPlainAbsolutePath(path);
}

// The mark that a database work file's header carries at the application id's place while it
// is written: the marker's first bytes, never zero and never the catalog's id.
quint32 headerMarkOf(const WorkFile::Marker& marker)
{
    quint32 mark = qFromBigEndian<quint32>(marker.data()) | 1;
    if (mark == quint32(Database::ApplicationId))
        mark ^= 2;
    return mark;
}

// The four bytes of a database header at the application id's place, most significant first;
// false when the file is shorter.
bool readHeaderId(int fd, quint32& id)
{
    char bytes[4];
    if (::pread(fd, bytes, sizeof bytes, MarkedDatabases::ApplicationIdOffset) != ssize_t(sizeof bytes))
        return false;
    id = qFromBigEndian<quint32>(bytes);
    return true;
}

// The time of last change of the file st describes, in nanoseconds since 1970.
qint64 changedNs(const struct stat& st)
{
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Writes all of bytes at offset; the errno of a failure, 0 on success.
int writeAt(int fd, const char* bytes, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, bytes, size_t(size), off_t(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes += n;
        size -= n;
        offset += n;
    }
    return 0;
}

// Copies everything from in to out; the errno of a failure, 0 on success. The kernel copies
// where the file system allows it; otherwise the bytes pass through a buffer.
int copyContent(int in, int out)
{
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n == 0)
            return 0;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return errno;
        break;
    }
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
}

// Whether the open file st describes is the work file that the program wrote under a record
// with marker and completeNs. While it is written, a stream ends with the marker; a database's
// first page is still empty (SQLite writes a new database's header last, as the transaction
// that fills it commits), and then its header carries the marker's mark. Once complete, it has
// the marker in its extended attribute and the time of change that the record planned for it.
// The attribute alone proves nothing: it stays with the inode when someone writes the file anew
// in place, which gives it other content and another time of change.
bool isProgramsFile(int fd, const struct stat& st, WorkFileRecord::Content content, const WorkFile::Marker& marker,
                    qint64 completeNs)
{
    WorkFile::Marker found{};
    const auto size = qint64(marker.size());
    if (content == WorkFileRecord::Content::Stream && st.st_size >= size &&
        ::pread(fd, found.data(), found.size(), st.st_size - size) == ssize_t(size) && found == marker)
        return true;
    quint32 id = 0;
    if (content == WorkFileRecord::Content::Database && readHeaderId(fd, id) && id == headerMarkOf(marker))
        return true;
    if (!FileMarks::carries(fd, MarkerAttribute, marker))
        return false;
    if (changedNs(st) == completeNs)
        return true;
    if (content == WorkFileRecord::Content::Stream)
        return false;
    char header[100];
    const ssize_t n = ::pread(fd, header, sizeof header, 0);
    return n >= 0 && n == std::min<ssize_t>(ssize_t(sizeof header), ssize_t(st.st_size)) &&
           std::all_of(header, header + n, [](char c) { return c == 0; });
}

// Removes the regular file of this user at path when it is what a work file of a database
// leaves beside it: its journal.
void removeJournalOf(const QByteArray& path)
{
    const QByteArray journal = path + "-journal";
    struct stat st;
    if (::lstat(journal.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
        ::unlink(journal.constData());
}

// Removes the journal beside a database work file at path that is gone or no longer the
// program's, as long as SQLite could only roll it back into an empty file: empty, with the
// header that SQLite completes only when the transaction commits still all zeros, or with a
// header that says the database was empty when the transaction began. Every journal of a work
// file is such a one, since a work file starts empty and is written in one transaction; left
// beside a file that the user put at its name, SQLite would empty that file at its opening.
void removeJournalOfEmptyFile(const QByteArray& path)
{
    const QByteArray journal = path + "-journal";
    const FileMarks::OwnFile file(journal);
    if (file.descriptor() < 0)
        return;
    static constexpr unsigned char Magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char header[20] = {};
    const ssize_t n = ::pread(file.descriptor(), header, sizeof header, 0);
    // The page count of the database before the transaction, at offset 16.
    const bool toEmpty = n == ssize_t(sizeof header) && std::equal(Magic, Magic + 8, header) && header[16] == 0 &&
                         header[17] == 0 && header[18] == 0 && header[19] == 0;
    if (n == 0 || (n > 0 && header[0] == 0) || toEmpty)
        ::unlink(journal.constData());
}

// Removes the work file at path when it is the program's (isProgramsFile) and no running
// program holds it; its journal goes first, so that no journal stays without its file. True
// when nothing is left to look after: the file is gone, or what is at the path is not the
// program's (and stays). A database work file's journal goes also when the file is gone or
// not the program's, while it is one that could only empty the file (removeJournalOfEmptyFile).
bool removeProgramsFile(const QByteArray& path, WorkFileRecord::Content content, const WorkFile::Marker& marker,
                        qint64 completeNs)
{
    const bool database = content == WorkFileRecord::Content::Database;
    const FileMarks::OwnFile file(path);
    if (file.openError() != 0) {
        if (file.openError() == ENOENT && database)
            removeJournalOfEmptyFile(path);
        return true;
    }
    bool done = true;
    const int fd = file.descriptor();
    const struct stat& st = file.status();
    if (fd >= 0 && isProgramsFile(fd, st, content, marker, completeNs)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            done = false;
        } else {
            // The name still names the file that was looked at.
            struct stat now;
            if (::lstat(path.constData(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev) {
                if (database)
                    removeJournalOf(path);
                ::unlink(path.constData());
            }
        }
    } else if (database) {
        removeJournalOfEmptyFile(path);
    }
    return done;
}

// Whether the work file with marker has taken its place at target: a kill between that moment
// and the end of its record leaves the target with the marker in its attribute. The mark then
// goes. A file at the work file's name is not the program's in that case, also when it carries
// the same attribute and time (a copy of the target that kept them, "cp -a").
bool wasPutInPlace(const QByteArray& target, const WorkFile::Marker& marker)
{
    // Through a link, as the work file took the place of the file that the link names.
    const int fd = ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool placed =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && FileMarks::removeIfCarried(fd, MarkerAttribute, marker);
    ::close(fd);
    return placed;
}

// The recorded path of a record's work file; empty when there is no record.
QByteArray recordedPath(const WorkFileRecord& record)
{
    QByteArray path;
    WorkFile::Marker marker;
    qint64 completeNs = 0;
    return readRecord(SettingsStore::read(SettingsStore::Section::WorkFiles, record.key()), path, marker, completeNs)
               ? path
               : QByteArray();
}

void closeDescriptor(int& fd) noexcept
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

QByteArray WorkFileRecord::targetName(QByteArrayView name) const
{
    if (isOwnWorkFileName(name))
        return name.sliced(1, name.size() - 1 - SuffixLength).toByteArray();
    if (!m_tag)
        return {};
    // "<name>" + tag + "(<n>)" + ".<ending>", the ending without a dot, or no ending at all.
    const qsizetype dot = name.lastIndexOf('.');
    QByteArrayView stem = dot > 0 ? name.first(dot) : name;
    const QByteArrayView ending = dot > 0 ? name.sliced(dot) : QByteArrayView();
    if (m_numbered && stem.endsWith(')')) {
        const qsizetype open = stem.lastIndexOf('(');
        if (open < 0 || open + 2 > stem.size() - 1)
            return {};
        for (const char c : stem.sliced(open + 1, stem.size() - open - 2)) {
            if (c < '0' || c > '9')
                return {};
        }
        stem = stem.first(open);
    }
    const QByteArrayView tag(m_tag);
    if (stem.size() <= tag.size() || !stem.endsWith(tag))
        return {};
    return stem.chopped(tag.size()).toByteArray() + ending.toByteArray();
}

void WorkFileRecord::removeLeftover() const noexcept
{
    try {
        const QString text = SettingsStore::read(SettingsStore::Section::WorkFiles, key());
        if (text.isEmpty())
            return;
        QByteArray path;
        WorkFile::Marker marker;
        qint64 completeNs = 0;
        const bool known = readRecord(text, path, marker, completeNs);
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray target = known ? targetName(QByteArrayView(path).sliced(slash + 1)) : QByteArray();
        if (target.isEmpty() || wasPutInPlace(path.first(slash + 1) + target, marker) ||
            removeProgramsFile(path, m_content, marker, completeNs))
            forgetPath(key());
    } catch (const AppError&) {
        ErrClear();
    }
}

QByteArray WorkFile::nameTemplate(const QString& target)
{
    const QFileInfo place(target);
    return FileNames::encode(QString(place.absolutePath() + QStringLiteral("/.") + place.fileName())) + ".XXXXXX";
}

WorkFile::WorkFile(const WorkFileRecord& record, const QString& target, mode_t mode)
    : m_record(record)
    , m_target(target)
{
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    record.removeLeftover();
    const QByteArray name = nameTemplate(target);
    for (int attempt = 0;; ++attempt) {
        QByteArray path = name;
        for (qsizetype i = path.size() - SuffixLength + 1; i < path.size(); ++i)
            path[i] = Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        try {
            create(path, mode);
            return;
        } catch (const AppError& e) {
            if (e.number() != DbError::FileExists || attempt == 99)
                throw;
            ErrClear();
        }
    }
}

WorkFile::WorkFile(const WorkFileRecord& record, const QString& target, const QString& name, mode_t mode)
    : m_record(record)
    , m_target(target)
{
    record.removeLeftover();
    create(FileNames::encode(name), mode);
}

void WorkFile::create(const QByteArray& path, mode_t mode)
{
    m_marker = FileMarks::newMark();
    // The time the complete file will have: now, at a random nanosecond of this second, which
    // a file written at any other moment does not have.
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    m_completeNs = qint64(now.tv_sec) * 1000000000 + QRandomGenerator::system()->bounded(1000000000);
    // Recorded before it exists: a kill at any moment leaves nothing unrecorded.
    recordPath(m_record.key(), path, m_marker, m_completeNs);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (m_fd < 0) {
        const int err = errno;
        forgetPath(m_record.key());
        if (err == EEXIST)
            ErrRaise(DbError::FileExists, QString::fromLatin1(WorkFileSource),
                     QStringLiteral("A file already exists at ") + FileNames::decode(path), err);
        SqliteError::raiseErrno(err, WorkFileSource, QStringLiteral("The file cannot be created"), m_target);
    }
    m_path = path;
    // The lock tells WorkFileRecord::removeLeftover of another program that this file is
    // alive; a descriptor of its own holds it until the file is in place.
    m_lock = ::dup(m_fd);
    if (m_lock >= 0)
        ::flock(m_lock, LOCK_EX);
    // The marker: where the file system keeps it apart from the content, at the end of a
    // stream (which is all of an empty one), and in the header that SQLite writes into a
    // database.
    FileMarks::set(m_fd, MarkerAttribute, m_marker);
    if (m_record.content() == WorkFileRecord::Content::Database)
        m_marking = std::make_unique<MarkedDatabases::Marking>(path, headerMarkOf(m_marker));
    if (m_record.content() == WorkFileRecord::Content::Stream) {
        if (const int err = writeAt(m_fd, m_marker.data(), qint64(m_marker.size()), 0)) {
            discard();
            fail(err, QStringLiteral("The file cannot be written"));
        }
    }
}

void WorkFile::fail(int err, const QString& what) const
{
    SqliteError::raiseErrno(err, WorkFileSource, what, m_target);
}

QString WorkFile::path() const
{
    return FileNames::decode(m_path);
}

WorkFile::~WorkFile()
{
    discard();
}

int WorkFile::write(QByteArrayView bytes) noexcept
{
    // The marker moves first to the new end, then the bytes take its old place: at every
    // moment the file ends with it.
    if (const int err = writeAt(m_fd, m_marker.data(), qint64(m_marker.size()), m_length + bytes.size()))
        return err;
    if (const int err = writeAt(m_fd, bytes.data(), bytes.size(), m_length))
        return err;
    m_length += bytes.size();
    return 0;
}

int WorkFile::copyFrom(int in) noexcept
{
    struct stat st;
    if (::fstat(in, &st) != 0)
        return errno;
    // The marker goes where the copy is to end; the copy fills the file before it. A source
    // that grew meanwhile writes over it: the file then lacks that mark, never its content.
    if (const int err = writeAt(m_fd, m_marker.data(), qint64(m_marker.size()), st.st_size))
        return err;
    if (::lseek(m_fd, 0, SEEK_SET) != 0)
        return errno;
    const int err = copyContent(in, m_fd);
    if (err != 0)
        return err;
    const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
    if (end < 0)
        return errno;
    m_length = end;
    return 0;
}

void WorkFile::putInPlace(FileReplace::Existing existing, const std::function<void(int)>& placing)
{
    if (::fsync(m_fd) != 0)
        fail(errno, QStringLiteral("The file cannot be written"));
    if (m_record.content() == WorkFileRecord::Content::Stream) {
        // The marker leaves the end of the complete stream, which then is synced once more.
        if (::ftruncate(m_fd, off_t(m_length)) != 0)
            fail(errno, QStringLiteral("The file cannot be written"));
        if (const int err = contentComplete())
            fail(err, QStringLiteral("The file cannot be written"));
        if (::fsync(m_fd) != 0)
            fail(errno, QStringLiteral("The file cannot be written"));
    } else {
        if (const int err = contentComplete())
            fail(err, QStringLiteral("The file cannot be written"));
        if (::fsync(m_fd) != 0)
            fail(errno, QStringLiteral("The file cannot be written"));
    }
    if (placing)
        placing(m_fd);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        fail(errno, QStringLiteral("The file cannot be written"));
    FileReplace::moveIntoPlace(FileNames::decode(m_path), m_target, existing);
    m_done = true;
    // The file is the target now: its mark goes, then the record. A kill before the mark is
    // gone leaves a record that the next start finds done (wasPutInPlace).
    if (m_lock >= 0)
        FileMarks::remove(m_lock, MarkerAttribute);
    forgetPath(m_record.key());
    closeDescriptor(m_lock);
}

int WorkFile::contentComplete() noexcept
{
    if (m_fd < 0)
        return EBADF;
    // A database's header gets the catalog's id back, and then at once the planned time.
    quint32 id = 0;
    if (m_record.content() == WorkFileRecord::Content::Database && readHeaderId(m_fd, id) &&
        id == headerMarkOf(m_marker)) {
        char bytes[4];
        qToBigEndian(quint32(Database::ApplicationId), bytes);
        if (const int err = writeAt(m_fd, bytes, sizeof bytes, MarkedDatabases::ApplicationIdOffset))
            return err;
    }
    m_marking.reset();
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {time_t(m_completeNs / 1000000000), long(m_completeNs % 1000000000)}};
    return ::futimens(m_fd, times) == 0 ? 0 : errno;
}

void WorkFile::discard() noexcept
{
    m_marking.reset();
    closeDescriptor(m_fd);
    if (!m_done && !m_path.isEmpty()) {
        // SQLite keeps the journal of a write that failed (a full disk) for the next opening to
        // roll back; beside a work file it could only empty the file, and it goes first, while
        // the record still names it.
        if (m_record.content() == WorkFileRecord::Content::Database)
            removeJournalOfEmptyFile(m_path);
        ::unlink(m_path.constData());
        m_path.clear();
        closeDescriptor(m_lock);
        forgetPath(m_record.key());
    }
    closeDescriptor(m_lock);
}

namespace WorkFiles {

void removeLeftovers() noexcept
{
    try {
        for (const QString& key : SettingsStore::keys(SettingsStore::Section::WorkFiles)) {
            const auto* const* known = std::find_if(std::begin(Kinds), std::end(Kinds),
                                                    [&](const WorkFileRecord* record) { return record->key() == key; });
            if (known == std::end(Kinds))
                forgetPath(key);
            else
                (*known)->removeLeftover();
        }
    } catch (const AppError&) {
        ErrClear();
    }
}

void removeLeftoversIn(const QString& folder) noexcept
{
    try {
        const QByteArray place = FileNames::encode(QFileInfo(folder).absoluteFilePath());
        for (const WorkFileRecord* record : Kinds) {
            const QByteArray path = recordedPath(*record);
            if (!path.isEmpty() && path.left(path.lastIndexOf('/')) == place)
                record->removeLeftover();
        }
    } catch (const AppError&) {
        ErrClear();
    }
}

} // namespace WorkFiles
