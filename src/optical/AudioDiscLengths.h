#pragma once
// How many tracks the audio CD in the drive Cddb::CDDBDrive has, how long the disc is and
// how long each track is, read once from the disc's table of contents. Lengths are whole
// seconds (frames are dropped), so that they add up and show as "h:mm:ss". The values stay
// readable after CloseMCI; the object is a record of one disc.

#include <QList>

class AudioDiscLengths {
public:
    // Reads everything from the drive Cddb::CDDBDrive (CDReady). False when nothing could
    // be read: no such drive, no disc, or a table of contents that cannot be read; the
    // scanning engine then takes the disc for one without tracks (AudioCDFound False).
    bool OpenCDAudio();
    // True when a disc is in the drive and its table of contents was read; then fills the
    // track count, the disc length and the track lengths.
    bool CDReady();
    // Ends the use of the drive. The drive is only held while it is read, so there is
    // nothing left to stop or close; kept for the order of calls of its users.
    void CloseMCI() { }

    // The disc's length: from the start of the first track to the lead-out.
    qint32 DiskLength() const { return m_diskLength; }
    // The length of track n (1 to TracksCount; every track, data tracks too); 0 outside.
    qint32 TrackLength(qint32 n) const;
    qint32 TracksCount() const { return m_tracksCount; }
    // The number the disc gives its first track (1 on nearly every disc): track n of this
    // object is the disc's track FirstTrack() + n - 1.
    qint32 FirstTrack() const { return m_firstTrack; }

private:
    qint32 m_tracksCount = 0;
    qint32 m_firstTrack = 1;
    qint32 m_diskLength = 0;
    QList<qint32> m_lengths; // index n: track n; index 0 unused
};
