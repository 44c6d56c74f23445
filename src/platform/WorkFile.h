#pragma once
// A file that the program writes under a name of its own in the folder of the file it is to
// become (".<target's name>.XXXXXX"), and then puts in the target's place in one step, so that
// the target is never half written (a report, a copy). Its path is recorded before the file is
// created, and the record goes once the file has taken its place or has been removed: what a
// kill leaves is known by name. The next run of the same work removes it, and so does the
// next start (WorkFiles::removeLeftovers). A file that was not recorded is never removed, nor
// one that a running program is still writing (it holds its work file locked).
//
// A work file can also be given a fixed name (a compaction's "_Temp" copy, the "_New" file in
// which a catalog is made). Its record then
// holds the file's identity as well, and a leftover is removed only while that name still
// names the very file the program made. A leftover that goes takes with it the "-journal"
// file that SQLite keeps beside a database it writes.
//
// Each kind of work has one record, a key of the settings section WorkFiles. A settings store
// that cannot be written keeps no record; the work runs all the same.

#include "platform/FileReplace.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

// The record of one kind of work.
class WorkFileRecord {
public:
    explicit WorkFileRecord(const QString& key)
        : m_key(key)
    {
    }
    const QString& key() const { return m_key; }
    // Removes the work file that the record names, left by a run that did not end, and
    // forgets it. Raises nothing.
    void removeLeftover() const noexcept;

private:
    QString m_key;
};

class WorkFile {
public:
    // Removes what record names from an earlier run, then records and creates a new work file
    // beside target with the permission bits mode (less the user's umask), locked while this
    // object lives. A failure is raised with the numbers of DbError.h.
    WorkFile(const WorkFileRecord& record, const QString& target, mode_t mode = 0600);
    // The same with the work file at the path name, in target's folder, instead of a name of
    // its own. FileExists when anything is at that path already (it is left as it is).
    WorkFile(const WorkFileRecord& record, const QString& target, const QString& name, mode_t mode = 0600);
    // A file that was not put in place is removed.
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    int descriptor() const { return m_fd; }
    const QString& target() const { return m_target; }
    QString path() const;

    // Syncs and closes the complete file and gives it the target's name
    // (FileReplace::moveIntoPlace); then the record goes. On a failure the file is removed.
    void putInPlace(FileReplace::Existing existing);
    // Removes the file; the target is left as it was.
    void discard() noexcept;

    // The length of the end of a work file's name: a dot and six letters and digits.
    static constexpr qsizetype SuffixLength = 7;
    // Whether name (a file name without folder) is one that a work file is given.
    static bool isWorkFileName(QByteArrayView name);
    // The name of a work file for target before its six random letters and digits: its folder,
    // "/.", its name, then the template ".XXXXXX".
    static QByteArray nameTemplate(const QString& target);

private:
    void holdLock();

    const WorkFileRecord& m_record;
    QString m_target;
    QByteArray m_path; // encoded for the file system
    int m_fd = -1;
    int m_lock = -1; // a second descriptor that keeps the lock until the file is in place
    bool m_done = false;
};

struct stat;

namespace WorkFiles {

// Which file st describes, as the records keep it: "<device>:<inode>".
QByteArray identity(const struct stat& st);

// Removes what every record names (WorkFileRecord::removeLeftover). Start-up calls it.
void removeLeftovers() noexcept;

} // namespace WorkFiles
