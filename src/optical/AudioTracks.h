#pragma once
// Which tracks of a disc are audio tracks, read from the disc's table of contents with the
// MMC command READ TOC before an audio CD is catalogued track by track.

#include <QList>
#include <QString>

namespace AudioTracks {

// The answer of CheckIsAudioPresent.
struct AudioTrackInfo {
    bool AudioPresent = false; // at least one audio track
    qint16 LastTrack = 0;      // the last track number when AudioPresent, else 0
    // Indexed by track number from 1 (index 0 stays false) up to the last track number;
    // empty when the table of contents was not read.
    QList<bool> IsAudioTrack;
};

// Chooses the SCSI access (MmcCommands::ScsiInterface): the kernel's pass-through when a drive
// can be reached through it, else the older access layer. True when the chosen one is
// installed and ready.
bool InitASPIorSPTI();

// Reads the table of contents of the disc in the drive pDiskLetter (its device node) and
// classifies each track by the CONTROL field of its descriptor. The empty answer when no
// SCSI access is usable, the drive does not answer with good status, or the answer holds
// more than 99 tracks.
AudioTrackInfo CheckIsAudioPresent(const QString& pDiskLetter);

// Whether an ADR/CONTROL byte marks a data track: CONTROL 4 to 7 (bit 2 set, bit 3 clear).
// Every other CONTROL value, with or without the copy bit, is audio; ADR plays no part.
bool IsDataControl(quint8 adrControl);

// The binary digits of a value, most significant first, without leading zeros ("0" for 0).
QString ToBinaryText(quint32 value);

} // namespace AudioTracks
