#pragma once
// The CDDB identity of the disc in one drive, from its table of contents: the 8-digit disc
// id and the query text a CDDB server expects ("cddb+query+<id>+<tracks>+<offsets>+<secs>").
// Used once per disc: make an instance, Init it with the drive, read DiscID and QueryString.

#include <QList>
#include <QString>

#include <optional>

class DiscIdentity {
public:
    // One entry of the table: the start of a track, or the lead-out as the last entry, in
    // minutes, seconds and frames from the start of the disc, and as a frame count.
    struct TocEntry {
        qint32 minute = 0;
        qint32 second = 0;
        qint32 frame = 0;
        qint32 frameOffset = 0;
    };

    static inline const QString Unavailable = QStringLiteral("(unavailable)");

    // Reads the table of contents of the disc in sDrive (an optical drive's root or device
    // node) and computes the disc id. When there is no readable disc, DiscID stays
    // "(unavailable)", ErrorCode is not 0 and no table exists.
    void Init(const QString& sDrive);

    QString DiscID() const { return m_discId; }
    // 0 when the last reading succeeded.
    qint32 ErrorCode() const { return m_errorCode; }
    // The query text, also kept in LastCDDBQuery (the error report shows it). Raises
    // error 9 when no table of contents was read.
    QString QueryString() const;

    // What was read: the number of tracks, the playing time in whole seconds (from the
    // start of the first track to the lead-out) and the table (tracks, then the lead-out).
    qint16 trackCount() const { return m_trackCount; }
    qint32 playingTime() const { return m_playingTime; }
    bool hasTable() const { return m_table.has_value(); }

    // Zeros put in front of text up to width characters; a longer text is never cut.
    static QString PadWithZeros(const QString& text, int width);

private:
    QString m_discId = Unavailable;
    QString m_drive;
    qint32 m_errorCode = 0;
    qint16 m_trackCount = 0;
    qint32 m_playingTime = 0;
    std::optional<QList<TocEntry>> m_table;
};
