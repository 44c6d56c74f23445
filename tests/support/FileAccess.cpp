#include "support/FileAccess.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

#include <cerrno>
#include <cstddef>
#include <initializer_list>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

bool getCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

constexpr quint32 Overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

} // namespace

FileModesApply::FileModesApply()
{
    if (::geteuid() != 0)
        return;
    __user_cap_data_struct data[2];
    if (!getCaps(data)) {
        m_ok = false;
        return;
    }
    m_effective[0] = data[0].effective;
    m_effective[1] = data[1].effective;
    data[0].effective &= ~Overrides;
    m_ok = m_dropped = setCaps(data);
}

FileModesApply::~FileModesApply()
{
    if (!m_dropped)
        return;
    __user_cap_data_struct data[2];
    if (getCaps(data)) {
        data[0].effective = m_effective[0];
        data[1].effective = m_effective[1];
        setCaps(data);
    }
}

ScratchMount::ScratchMount(const QString& folder, qint64 bytes)
    : m_folder(folder)
{
    if (::geteuid() != 0)
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        options.constData()) == 0;
}

ScratchMount::~ScratchMount()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool ScratchMount::remountReadOnly()
{
    return m_mounted && ::mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr,
                                MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

namespace {

// Runs a system tool (also from the superuser's folders, which a test's PATH may leave out); false
// when it is missing or fails.
bool runTool(const QString& name, const QStringList& arguments)
{
    QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty())
        tool = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (tool.isEmpty())
        return false;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(tool, arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

ReservedSpaceMount::ReservedSpaceMount(const QString& folder, const QString& imageFile)
    : m_folder(folder)
{
    if (::geteuid() != 0)
        return;
    QFile image(imageFile);
    if (!image.open(QIODevice::WriteOnly) || !image.resize(8 * 1024 * 1024))
        return;
    image.close();
    m_mounted = runTool(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-m"),
                                                      QStringLiteral("25"), imageFile}) &&
                runTool(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), imageFile, folder});
}

ReservedSpaceMount::~ReservedSpaceMount()
{
    // The loop device goes with the mount.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

namespace {

// Installs a filter that answers each of calls with action; false when the system refuses it.
bool answerCalls(std::initializer_list<unsigned> calls, unsigned action)
{
    std::vector<sock_filter> program;
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    for (const unsigned call : calls) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, action));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    return ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter) == 0;
}

} // namespace

bool failEveryRename()
{
    // The system calls that give a file another name: each is answered EIO.
    return answerCalls(
        {
#ifdef SYS_rename
            SYS_rename,
#endif
            SYS_renameat,
#ifdef SYS_renameat2
            SYS_renameat2,
#endif
        },
        SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA));
}

bool killAtFirstFileSync()
{
    return answerCalls({SYS_fsync}, SECCOMP_RET_KILL_PROCESS);
}

bool killAtFirstDatabaseWrite()
{
    return answerCalls({SYS_pwrite64}, SECCOMP_RET_KILL_PROCESS);
}

bool killAtFirstDatabaseSync()
{
    return answerCalls({SYS_fdatasync}, SECCOMP_RET_KILL_PROCESS);
}

bool killAtFirstRemoval()
{
    return answerCalls(
        {
#ifdef SYS_unlink
            SYS_unlink,
#endif
            SYS_unlinkat,
        },
        SECCOMP_RET_KILL_PROCESS);
}

bool killAtFirstAttributeRemoval()
{
    return answerCalls({SYS_removexattr, SYS_lremovexattr, SYS_fremovexattr}, SECCOMP_RET_KILL_PROCESS);
}

namespace {

// A file system layer in front of the system's: it hands out the system's files, only a write
// into a database file that was empty when it was opened kills the process, once the writes
// to let through are done.
sqlite3_vfs* systemVfs = nullptr;
sqlite3_vfs killingVfs;
const sqlite3_io_methods* systemMethods = nullptr;
sqlite3_io_methods killingMethods;
int writesLeft = 0;

int killingWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    if (writesLeft-- > 0)
        return systemMethods->xWrite(file, data, amount, offset);
    ::kill(::getpid(), SIGKILL);
    return SQLITE_IOERR_WRITE;
}

int killingOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    const int rc = systemVfs->xOpen(systemVfs, name, file, flags, outFlags);
    sqlite3_int64 size = -1;
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && file->pMethods &&
        file->pMethods->xFileSize(file, &size) == SQLITE_OK && size == 0) {
        systemMethods = file->pMethods;
        killingMethods = *file->pMethods;
        killingMethods.xWrite = killingWrite;
        file->pMethods = &killingMethods;
    }
    return rc;
}

} // namespace

void killAtTheCommitOfANewDatabase(int writesFirst)
{
    systemVfs = sqlite3_vfs_find(nullptr);
    writesLeft = writesFirst;
    killingVfs = *systemVfs;
    killingVfs.zName = "killing";
    killingVfs.xOpen = killingOpen;
    sqlite3_vfs_register(&killingVfs, 1);
}
