#pragma once
// What a scan gathers in memory before it writes the catalog: one path record per folder,
// one element record per file, folder and audio track, and the totals of a walk. Every record
// carries its final catalog ID when it is appended, so buffer order is ID order.
//
// A scan of a large disk holds a million records and more, so an element record is kept
// small: its name lives in a shared text store, the few fields of an audio track in a side
// list, and the buffer grows by whole blocks, never by copying what it holds.

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// What one walk of a folder counted (and what the audio-CD lister appended).
struct ScanTotals {
    double TotalSize = 0; // bytes of all files taken
    double ContainsOfFiles = 0;
    double ContainsOfFolders = 0;
    double ContainsOfFilesSelf = 0;
    double ContainsOfFoldersSelf = 0;
    double ScannedArchives = 0; // archives listed; archives are not listed, so always 0
};

// The times (stored dates, 0 for none) and attributes of one folder.
struct FolderData {
    double CreationTime = 0;
    double LastAccessTime = 0;
    double LastWriteTime = 0;
    bool Archive = false;
    bool Compressed = false;
    bool Hidden = false;
    bool ReadOnly = false;
    bool System = false;
};

// One folder of the disk being scanned.
struct ScanPathRecord {
    qint32 IDPATH = 0;
    qint32 IDCD = 0;
    QString Path; // the full path, closed by "/"
    bool IsArchive = false;
};

// The fields only an audio track has.
struct ScanAudioFields {
    double Duration = 0; // a stored date used as a time span
    QString Description;
    QString RealName; // the track's file name
    qint16 TrackN = 0;
};

// One file, folder or audio track. A file has IDPATHSELF 0 and no counts; a folder has the
// IDPATH of its own path record in IDPATHSELF and the totals of its walked subtree. The
// archive fields (UnpackedSize, ScannedArchives) are always 0 and not kept.
struct ScanElementRecord {
    qint32 ID = 0;
    qint32 IDPATH = 0;
    qint32 IDPATHSELF = 0;
    qint32 ContainsOfFiles = 0;
    qint32 ContainsOfFolders = 0;
    qint32 ContainsOfFilesSelf = 0;
    qint32 ContainsOfFoldersSelf = 0;
    qint32 audioIndex = -1; // the track's fields in the buffer's side list; -1 for none
    double ElementSize = 0;
    double CreationTime = 0; // stored dates (days since 30 December 1899, local time)
    double LastAccessTime = 0;
    double LastWriteTime = 0;
    const char16_t* name = nullptr; // in the buffer's text store
    quint16 nameLength = 0;
    bool ReadOnly : 1 = false;
    bool Archive : 1 = false;
    bool Hidden : 1 = false;
    bool System : 1 = false;
    bool Compressed : 1 = false;
    bool IsFolder : 1 = false;
    bool IsAudio : 1 = false;

    QStringView ElementName() const { return QStringView(name, nameLength); }
};

// The element records of one scan, in order, with their names and audio fields.
class ScanElementStore {
public:
    static constexpr qsizetype BlockRecords = 8192;

    ScanElementStore() = default;
    ScanElementStore(const ScanElementStore&) = delete;
    ScanElementStore& operator=(const ScanElementStore&) = delete;

    qsizetype size() const { return m_size; }
    qsizetype capacity() const { return qsizetype(m_blocks.size()) * BlockRecords; }
    bool isEmpty() const { return m_size == 0; }

    // Adds a block when every record is in use, so that capacity() > size() afterwards.
    // Raises std::bad_alloc when the memory runs out; the buffer is then unchanged.
    void grow();
    // A new record with zero fields at the end; capacity() must exceed size().
    ScanElementRecord& append();

    ScanElementRecord& operator[](qsizetype i) { return m_blocks[size_t(i / BlockRecords)][i % BlockRecords]; }
    const ScanElementRecord& operator[](qsizetype i) const
    {
        return m_blocks[size_t(i / BlockRecords)][i % BlockRecords];
    }

    // Keeps a copy of name, cut to maxLength characters (a character outside the Basic
    // Multilingual Plane is never split), as the record's name.
    void setName(ScanElementRecord& record, QStringView name, qsizetype maxLength);
    // Gives the record the fields of an audio track.
    void setAudio(ScanElementRecord& record, ScanAudioFields fields);
    // The audio fields of the record; nullptr for a record that has none.
    const ScanAudioFields* audio(const ScanElementRecord& record) const;

    // Forgets every record and gives back their memory.
    void clear();

private:
    static constexpr qsizetype TextBlock = 64 * 1024;

    std::vector<std::unique_ptr<ScanElementRecord[]>> m_blocks;
    std::vector<std::unique_ptr<char16_t[]>> m_texts;
    char16_t* m_textNext = nullptr; // the first free character of the last text block
    qsizetype m_textFree = 0;       // characters left there
    std::vector<ScanAudioFields> m_audio;
    qsizetype m_size = 0;
};
