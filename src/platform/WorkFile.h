#pragma once
// A file that the program writes in the folder of the file it is to become and then puts in
// that file's place in one step, so that the target is never half written (a report, a copy,
// a compacted or a new catalog). It gets a name of its own (".<target's name>.XXXXXX") or a
// fixed one that its kind of work gives (a compaction's "_Temp" copy, the "_New" file in
// which a catalog is made).
//
// What a kill leaves is found again by a record, never by a name alone. Before the file is
// made, its kind of work writes the file's path and a random marker under its key of the
// settings section WorkFiles; the record goes once the file has taken its place or has been
// removed. What the program put in the file proves it its own: while a stream (a report, a
// copy) is written, it ends with the marker; a database (a compacted or new catalog) has an
// empty first page until its one transaction commits, and then a header that carries the
// marker's first bytes as its application id (MarkedDatabases), which the program sets back to
// the catalog's once the content is complete. Every work file also carries the marker in its
// extended attribute "user.tarnwick.work". Once the content is complete, the file keeps the attribute and
// gets the time of last change that the record planned for it (a random nanosecond of the
// second the work began), which a file written anew, also in place, does not have. A leftover
// is removed (by the next run of the same kind of work, at the next
// start, or when a catalog beside it is opened) only when all of this holds: a record of a
// known kind names it, its name is one that kind gives its work files, it is a regular file of
// this user that no running program holds locked (a live work file is), and it is proved the
// program's as above. A file at a recorded name that the user put there, also one that took
// the work file's inode or was written over it in place, stays; so does a file that was made
// but killed before anything proves it the program's. The "-journal" file that SQLite keeps
// beside a database it writes goes with the work file, and also when the work file is gone or
// no longer the program's, as long as it could only empty the file at that name.
//
// A settings store that cannot be written keeps no record; the work runs all the same.

#include "platform/FileMarks.h"
#include "platform/FileReplace.h"
#include "platform/MarkedDatabases.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

#include <sys/types.h>

// One kind of work that writes work files, with its key of the section WorkFiles.
class WorkFileRecord {
public:
    // How the work writes its file: a stream of bytes from the start to the end (a report, a
    // copy), or a database that SQLite writes where it likes.
    enum class Content { Stream, Database };

    constexpr WorkFileRecord(const char* key, Content content, const char* fixedTag = nullptr, bool numbered = false)
        : m_key(key)
        , m_content(content)
        , m_tag(fixedTag)
        , m_numbered(numbered)
    {
    }
    QString key() const { return QString::fromLatin1(m_key); }
    Content content() const { return m_content; }
    // What a fixed name adds to the target's name before its ending ("_Temp"); null for a
    // kind of work whose files only get names of their own.
    const char* fixedTag() const { return m_tag; }
    // The name of the file that a work file called name (a file name without folder) is to
    // become, when name is one this kind of work gives its work files: a name of its own
    // (".<target>.XXXXXX"), or the target's name with the fixed tag (and "(<n>)" after it
    // where the kind numbers its names) before the ending. Empty for any other name.
    QByteArray targetName(QByteArrayView name) const;
    // Removes the work file that the record names when it is a leftover of this kind of work
    // (see above), and forgets the record unless a running program still writes the file.
    // A record that names no such file is forgotten; so is one whose file has already taken
    // its target's place (the target carries the record's marker), and whatever is at the
    // work file's name then stays: the program's file is the target. Raises nothing.
    void removeLeftover() const noexcept;

private:
    const char* m_key;
    Content m_content;
    const char* m_tag;
    bool m_numbered;
};

namespace WorkFiles {

// The kinds of work, each with its record.
inline constexpr WorkFileRecord Report{"Report", WorkFileRecord::Content::Stream};
inline constexpr WorkFileRecord Copy{"Copy", WorkFileRecord::Content::Stream};
inline constexpr WorkFileRecord Compaction{"Compaction", WorkFileRecord::Content::Database, "_Temp"};
inline constexpr WorkFileRecord Creation{"Creation", WorkFileRecord::Content::Database, "_New", true};
// Every kind: records of other keys are no work of the program's.
inline constexpr const WorkFileRecord* Kinds[] = {&Report, &Copy, &Compaction, &Creation};

} // namespace WorkFiles

class WorkFile {
public:
    // The random bytes that mark one work file as the program's.
    using Marker = FileMarks::Mark;

    // Removes what record names from an earlier run, then records and creates a new work file
    // with a name of its own beside target, with the permission bits mode (less the user's
    // umask), locked while this object lives. A failure is raised with the numbers of
    // DbError.h.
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

    // A stream: appends bytes at the end of what is written. The errno of a failure, 0 on
    // success.
    int write(QByteArrayView bytes) noexcept;
    // A stream: writes everything that can be read from the descriptor in (from its current
    // position) as the file's content. The errno of a failure, 0 on success.
    int copyFrom(int in) noexcept;

    // Syncs and closes the complete file and gives it the target's name
    // (FileReplace::moveIntoPlace); then the record goes. placing, when given, runs with the
    // descriptor of the complete, synced file just before it takes the target's name. A
    // failure is raised; the file is then removed when this object goes (or by discard).
    void putInPlace(FileReplace::Existing existing, const std::function<void(int)>& placing = {});
    // Gives the complete content what proves it the program's from now on: a database's header
    // its catalog id back, then the planned time of change; the errno of a failure, 0 on
    // success. putInPlace does it too (and raises a failure). A database work file written by
    // another connection (a compacted copy) calls it as soon as that connection is done, so
    // that a kill before its placing leaves a file proved the program's.
    int contentComplete() noexcept;
    // Removes the file, a database's with the journal that a failed write left beside it
    // (one that could only empty the file); the target is left as it was.
    void discard() noexcept;

    // The name of a work file of its own for target before its six random letters and
    // digits: its folder, "/.", its name, then the template ".XXXXXX".
    static QByteArray nameTemplate(const QString& target);

private:
    void create(const QByteArray& path, mode_t mode);
    void fail(int err, const QString& what) const;

    const WorkFileRecord& m_record;
    QString m_target;
    QByteArray m_path; // encoded for the file system
    Marker m_marker{};
    qint64 m_length = 0;     // a stream's length; its marker follows
    qint64 m_completeNs = 0; // the time of change of the complete file, in nanoseconds since 1970
    std::unique_ptr<MarkedDatabases::Marking> m_marking; // a database's header mark while it is written
    int m_fd = -1;
    int m_lock = -1; // a second descriptor that keeps the lock until the file is in place
    bool m_done = false;
};

namespace WorkFiles {

// Removes what every record of a known kind names (WorkFileRecord::removeLeftover), and
// forgets the records of keys that no kind of work has. Start-up calls it.
void removeLeftovers() noexcept;

// The same for the records whose work files lie in folder only.
void removeLeftoversIn(const QString& folder) noexcept;

} // namespace WorkFiles
