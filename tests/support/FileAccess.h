#pragma once
// Real refusals of file access in tests, also when the tests run as root.
//
// FileModesApply: while it lives, this thread loses the capabilities that let root ignore
// file modes, so a file of mode 000 cannot be read and one of mode 444 cannot be written,
// as for any user. Without root nothing needs to change. SQLite runs on the calling thread,
// so the catalog layer sees the same refusals.
//
// ScratchMount: a small tmpfs mounted on a folder, to fill a disk for real or to make it a
// read-only file system. Only root with the right to mount gets one; available() tells.
//
// ReservedSpaceMount: a small ext4 file system in an image file, loop-mounted on a folder, a
// quarter of whose blocks are kept for the superuser, as ext4 keeps some on every disk: it has
// more free blocks than a user may write. Only root with mkfs.ext4 and the right to mount loop
// devices gets one; available() tells.
//
// failEveryRename: from then on every rename of this process fails with an I/O error, while
// every other file operation still works: the moment of a replacement fails for real. It
// cannot be undone, so only a child process (ChildTest) calls it. False when the system
// refuses the filter.
//
// killAtFirstFileSync: from then on the system kills this process at its first fsync, the
// moment a copy of a file is complete and before it takes its name: what a kill during a long
// copy leaves. Only a child process calls it. False when the system refuses the filter.
//
// killAtFirstDatabaseWrite: the same at the first positioned write (pwrite), which SQLite
// uses to write a database and its journal and the settings store does not: a kill while a
// compacted copy is written, with its journal beside it.
//
// killAtFirstDatabaseSync: the same at the first sync of data alone (fdatasync), which SQLite
// uses to make its journal and database durable: a kill at the commit of a transaction, when
// its journal is written but not yet marked as one to roll back.
//
// killAtFirstRemoval: the same at the first removal of a name (unlink): a kill after a file
// was written and before the one it replaces, or a lock file of the settings store, goes.
//
// killAtFirstAttributeRemoval: the same at the first removal of an extended attribute: the
// moment a work file has taken its target's place and loses its mark, before its record goes.
//
// killAtTheCommitOfANewDatabase: from then on this process is killed (SIGKILL) the moment
// SQLite is about to write into a database file that was empty when it was opened (not into its
// journal), once writesFirst writes into it are done: with none, the moment the transaction
// that fills it commits, once its journal is complete and synced and before the database has a
// header; with one, right after the header (SQLite writes the first page first). Only a child
// process calls it.

#include <QString>

class FileModesApply {
public:
    FileModesApply();
    ~FileModesApply();
    FileModesApply(const FileModesApply&) = delete;
    FileModesApply& operator=(const FileModesApply&) = delete;

    // False when root's overrides could not be dropped (the test should skip).
    bool ok() const { return m_ok; }

private:
    bool m_ok = true;
    bool m_dropped = false;
    quint32 m_effective[2] = {0, 0};
};

class ScratchMount {
public:
    ScratchMount(const QString& folder, qint64 bytes);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool available() const { return m_mounted; }
    // Makes the mounted file system read-only; false when that fails.
    bool remountReadOnly();

private:
    QString m_folder;
    bool m_mounted = false;
};

class ReservedSpaceMount {
public:
    // The image is made at imageFile (which must not lie in folder).
    ReservedSpaceMount(const QString& folder, const QString& imageFile);
    ~ReservedSpaceMount();
    ReservedSpaceMount(const ReservedSpaceMount&) = delete;
    ReservedSpaceMount& operator=(const ReservedSpaceMount&) = delete;

    bool available() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

bool failEveryRename();
bool killAtFirstFileSync();
bool killAtFirstDatabaseWrite();
bool killAtFirstDatabaseSync();
bool killAtFirstRemoval();
bool killAtFirstAttributeRemoval();
void killAtTheCommitOfANewDatabase(int writesFirst = 0);
// The exit code of a child process whose killAtFirstFileSync the system refused.
constexpr int KillNotArranged = 78;
