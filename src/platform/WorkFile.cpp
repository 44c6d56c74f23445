#include "platform/WorkFile.h"

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "platform/DbError.h"
#include "platform/FileNames.h"
#include "platform/SqliteError.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const WorkFileSource = "WorkFile";

// The record holds the path's bytes, percent-encoded, so that a path that is not valid UTF-8
// comes back as the same bytes. A work file of a fixed name adds, after a space, its identity
// (device and inode), or "-" until it is made.
void recordPath(const QString& key, const QByteArray& path, const QByteArray& identity = {}) noexcept
{
    try {
        QByteArray text = path.toPercentEncoding("/");
        if (!identity.isEmpty())
            text += ' ' + identity;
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

constexpr char NotYetMade[] = "-";

// Removes the regular file of this user at path when made accepts it, unless a running program
// holds it locked; removed tells whether it went. True when nothing is left to look after: the
// file is gone, or what is at the path is not the program's (and stays).
bool removeUnlessInUse(const QByteArray& path, const std::function<bool(const struct stat&)>& made, bool& removed)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    bool done = true;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && made(st)) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            done = false;
        } else {
            // The name still names the file that was looked at.
            struct stat now;
            removed = ::lstat(path.constData(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev &&
                      ::unlink(path.constData()) == 0;
        }
    }
    ::close(fd);
    return done;
}

// Removes what a record names: a work file named as work files are, or a work file of a fixed
// name that is still the file that was made (an empty one when the record was cut off before
// its identity was known). A file that goes takes its journal with it.
bool removeRecorded(const QByteArray& path, const QByteArray& identity)
{
    const bool named = !identity.isEmpty();
    if (!named) {
        const qsizetype slash = path.lastIndexOf('/');
        if (slash < 0 || !WorkFile::isWorkFileName(QByteArrayView(path).sliced(slash + 1)))
            return true;
    }
    bool removed = false;
    const bool done = removeUnlessInUse(
        path,
        [&](const struct stat& st) {
            return !named || (identity == NotYetMade ? st.st_size == 0 : WorkFiles::identity(st) == identity);
        },
        removed);
    if (removed) {
        const QByteArray journal = path + "-journal";
        struct stat st;
        if (::lstat(journal.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(journal.constData());
    }
    return done;
}

void closeDescriptor(int& fd) noexcept
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

void WorkFileRecord::removeLeftover() const noexcept
{
    try {
        const QString text = SettingsStore::read(SettingsStore::Section::WorkFiles, m_key);
        if (text.isEmpty())
            return;
        const QByteArray record = text.toLatin1();
        const qsizetype space = record.indexOf(' ');
        const QByteArray path = QByteArray::fromPercentEncoding(space < 0 ? record : record.left(space));
        if (removeRecorded(path, space < 0 ? QByteArray() : record.mid(space + 1)))
            forgetPath(m_key);
    } catch (const AppError&) {
        ErrClear();
    }
}

bool WorkFile::isWorkFileName(QByteArrayView name)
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
        // Recorded before it exists: a kill at any moment leaves nothing unrecorded.
        recordPath(record.key(), path);
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            m_path = path;
            break;
        }
        const int err = errno;
        if (err != EEXIST || attempt == 99) {
            forgetPath(record.key());
            SqliteError::raiseErrno(err, WorkFileSource, QStringLiteral("The file cannot be created"), target);
        }
    }
    holdLock();
}

WorkFile::WorkFile(const WorkFileRecord& record, const QString& target, const QString& name, mode_t mode)
    : m_record(record)
    , m_target(target)
{
    record.removeLeftover();
    const QByteArray path = FileNames::encode(name);
    // Recorded before it exists, as not yet made: a kill before the identity is known leaves
    // at most an empty file.
    recordPath(record.key(), path, NotYetMade);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (m_fd < 0) {
        const int err = errno;
        forgetPath(record.key());
        if (err == EEXIST)
            ErrRaise(DbError::FileExists, QString::fromLatin1(WorkFileSource),
                     QStringLiteral("A file already exists at ") + name, err);
        SqliteError::raiseErrno(err, WorkFileSource, QStringLiteral("The file cannot be created"), target);
    }
    m_path = path;
    struct stat st;
    if (::fstat(m_fd, &st) == 0)
        recordPath(record.key(), path, WorkFiles::identity(st));
    holdLock();
}

void WorkFile::holdLock()
{
    // The lock tells WorkFileRecord::removeLeftover of another program that this file is alive;
    // a descriptor of its own holds it until the file is in place.
    m_lock = ::dup(m_fd);
    if (m_lock >= 0)
        ::flock(m_lock, LOCK_EX);
}

QString WorkFile::path() const
{
    return FileNames::decode(m_path);
}

WorkFile::~WorkFile()
{
    discard();
}

void WorkFile::putInPlace(FileReplace::Existing existing)
{
    if (::fsync(m_fd) != 0)
        SqliteError::raiseErrno(errno, WorkFileSource, QStringLiteral("The file cannot be written"), m_target);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        SqliteError::raiseErrno(errno, WorkFileSource, QStringLiteral("The file cannot be written"), m_target);
    FileReplace::moveIntoPlace(FileNames::decode(m_path), m_target, existing);
    m_done = true;
    closeDescriptor(m_lock);
    forgetPath(m_record.key());
}

void WorkFile::discard() noexcept
{
    closeDescriptor(m_fd);
    if (!m_done && !m_path.isEmpty()) {
        ::unlink(m_path.constData());
        m_path.clear();
        closeDescriptor(m_lock);
        forgetPath(m_record.key());
    }
    closeDescriptor(m_lock);
}

namespace WorkFiles {

QByteArray identity(const struct stat& st)
{
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

void removeLeftovers() noexcept
{
    try {
        for (const QString& key : SettingsStore::keys(SettingsStore::Section::WorkFiles))
            WorkFileRecord(key).removeLeftover();
    } catch (const AppError&) {
        ErrClear();
    }
}

} // namespace WorkFiles
