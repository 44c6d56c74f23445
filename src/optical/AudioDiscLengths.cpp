/*
 * Turns the frame positions in a disc's table of contents into whole seconds, at 75 frames to the
 * second. CDReady reads the drive and stores the results, which TrackLength then serves without
 * touching the drive again. The members are set after the checks have passed, so a failed read
 * leaves their former values.
 */
#include "optical/AudioDiscLengths.h"

#include "optical/Cddb.h"
#include "optical/OpticalTrays.h"
#include "platform/VolumeLayer.h"

bool AudioDiscLengths::OpenCDAudio()
{
    return CDReady();
}

bool AudioDiscLengths::CDReady()
{
    const QString device = OpticalTrays::OpticalDevice(Cddb::CDDBDrive);
    if (device.isEmpty())
        return false;
    OpticalDrives& drives = VolumeLayer::current().optical();
    const OpticalDrives::Medium medium = drives.medium(device);
    if (medium != OpticalDrives::Medium::Audio && medium != OpticalDrives::Medium::Data &&
        medium != OpticalDrives::Medium::Mixed)
        return false;
    const std::optional<TableOfContents> toc = drives.tableOfContents(device);
    if (!toc)
        return false;

    const QList<TocTrack>& tracks = toc->tracks;
    m_tracksCount = qint32(tracks.size());
    m_firstTrack = toc->firstTrack;
    const int leadOut = toc->leadOut.frames();
    m_diskLength = (leadOut - tracks.first().frames()) / 75;
    m_lengths = QList<qint32>(m_tracksCount + 1, 0);
    for (qint32 n = 1; n <= m_tracksCount; ++n) {
        // A track lasts until the next one starts; the drive reports the last one a frame
        // short of the lead-out.
        const int end = n < m_tracksCount ? tracks[n].frames() : leadOut - 1;
        // The list tracks counts from 0 and m_lengths from 1, so tracks[n - 1] is track n. With
        // starts at 150 and 15150 and the lead-out at 30150, track 1 gets 15000 / 75 = 200 and
        // track 2 gets 14999 / 75 = 199. Starts out of order give 0, not a negative length.
        m_lengths[n] = qMax(0, end - tracks[n - 1].frames()) / 75;
    }
    return true;
}

qint32 AudioDiscLengths::TrackLength(qint32 n) const
{
    return n >= 1 && n <= m_tracksCount ? m_lengths[n] : 0;
}
