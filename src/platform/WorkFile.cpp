#include "platform/WorkFile.h"

#include "core/ErrorHandling.h"
#include "core/SettingsStore.h"
#include "platform/FileNames.h"
#include "platform/SqliteError.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const WorkFileSource = "WorkFile";

// The record holds the path's bytes, percent-encoded, so that a path that is not valid UTF-8
// comes back as the same bytes.
void recordPath(const QString& key, const QByteArray& path) noexcept
{
    try {
        SettingsStore::write(SettingsStore::Section::WorkFiles, key, QString::fromLatin1(path.toPercentEncoding("/")));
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

// Removes the work file at path unless a running program holds it locked. True when nothing
// is left to look after: the file is gone, or what is at the path is not a work file of this
// user (and stays).
bool removeUnlessInUse(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0 || !WorkFile::isWorkFileName(QByteArrayView(path).sliced(slash + 1)))
        return true;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    bool done = true;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            done = false;
        } else {
            // The name still names the file that was looked at.
            struct stat now;
            if (::lstat(path.constData(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev)
                ::unlink(path.constData());
        }
    }
    ::close(fd);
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
        if (removeUnlessInUse(QByteArray::fromPercentEncoding(text.toLatin1())))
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
    // The lock tells WorkFileRecord::removeLeftover of another program that this file is alive;
    // a descriptor of its own holds it until the file is in place.
    m_lock = ::dup(m_fd);
    if (m_lock >= 0)
        ::flock(m_lock, LOCK_EX);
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
