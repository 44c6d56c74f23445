// The audio-CD track lister of module Scanner: the tracks of an audio CD become element
// records of the scanned root, with their lengths measured on the disc and, when asked for,
// their titles from CDDB.

#include "scan/Scanner.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/RunTimeErrors.h"
#include "catalog/CatalogSchema.h"
#include "optical/AudioDiscLengths.h"
#include "optical/AudioTracks.h"
#include "optical/Cddb.h"
#include "optical/OpticalDialogs.h"
#include "optical/OpticalTrays.h"
#include "platform/JetValues.h"
#include "platform/VolumeLayer.h"
#include "scan/ScanPump.h"

#include <limits>
#include <memory>

namespace {

// The failure dialog's answers.
constexpr qint16 ActionRetry = 1;
constexpr qint16 ActionCancel = 3;

// Settles a lookup that was asked for and failed: the question when the server does not
// know the disc, else the failure dialog. Returns true when the lookup is to run again.
bool settleFailedLookup()
{
    // A cancel given while the lookup ran ends the matter here, before any dialog opens.
    if (Scanner::ScanCancel)
        return false;
    if (Cddb::CDDBNotListed) {
        // Answering No stops the whole scan, not just the lookup. With Yes the scan goes on, and
        // neither answer asks for another lookup.
        if (!Prompts::askYesNo(lngCDNotInCDDB, Prompts::Answer::No, Prompts::Icon::Question))
            Scanner::ScanCancel = true;
        return false;
    }
    OpticalDialogs* dialogs = OpticalDialogs::current();
    // Without dialogs the action is 0, which matches neither answer: the scan goes on and the
    // lookup is not repeated.
    const qint16 action = dialogs ? dialogs->ShowCDDBFailure() : 0;
    if (action == ActionCancel)
        Scanner::ScanCancel = true;
    return action == ActionRetry;
}

// Appends an element record with the next ID for the caller to fill. Both checks come before the
// append, so a full counter or exhausted memory raises its error while buffer and counter still
// agree.
ScanElementRecord& newTrackRecord()
{
    if (Scanner::ElementIDCounter == std::numeric_limits<qint32>::max())
        RunTimeError::raise(RunTimeError::Overflow);
    if (Scanner::ScanElementBuffer.size() == Scanner::ScanElementBuffer.capacity())
        Scanner::CheckArrayLimits(true);
    ScanElementRecord& r = Scanner::ScanElementBuffer.append();
    r.ID = ++Scanner::ElementIDCounter;
    return r;
}

} // namespace

namespace Scanner {

// Called by the walker for the root folder only, before it lists any entry. The tracks go into
// ScanElementBuffer under IDPATH, and the returned totals are added to the root's own.
// AudioCDFound tells the walker whether to pass over the root's *.cda entries.
ScanTotals ShowDir3_AUDIO(const QString& sParentPath, qint32 IDPATH, const ScanOptions& options, ScanHost& host)
{
    ErrScope err("Scanner.ShowDir3_AUDIO(sParentPath,IDPATH)", sParentPath, IDPATH);
    ERR_LINE;
    // Reset ahead of every early return, so that a previous disc's result cannot make the walker
    // leave out *.cda files on this medium.
    AudioCDFound = false;
    ScanTotals totals;
    if (options.foldersOnly)
        return totals;
    // Only a path on an optical drive can hold audio tracks.
    ERR_LINE;
    const QString root = VolumeLayer::current().volumeRootOf(sParentPath);
    const QString device = root.isEmpty() ? QString() : OpticalTrays::OpticalDevice(root);
    if (device.isEmpty())
        return totals;
    // The walker compares the scanned path with this device to recognise a disc that has no folder
    // to list.
    Cddb::CDDBDrive = device;
    ERR_LINE;
    const AudioTracks::AudioTrackInfo info = AudioTracks::CheckIsAudioPresent(device);
    if (!info.AudioPresent)
        return totals;

    ERR_LINE;
    auto CDPlayer = std::make_unique<AudioDiscLengths>();
    AudioCDFound = true;
    const bool opened = CDPlayer->OpenCDAudio();
    CDPlayer->CloseMCI();
    qint32 appended = 0;
    ScanPump pump;
    // Each exit from here on goes through this, so a cancelled listing still reports the tracks
    // already appended and no others.
    const auto finish = [&] {
        CDPlayer->CloseMCI();
        totals.ContainsOfFiles = appended;
        totals.ContainsOfFilesSelf = appended;
        AudioCDFound = true;
        return totals;
    };
    if (!opened)
        return finish();

    // The audio tracks' lengths, in the order of the disc.
    ERR_LINE;
    Cddb::AudioDiscLength = 0;
    // Slot 0 stays unused, as count is raised before it serves as index. Six slots hold five
    // tracks; the sixth audio track makes count 6, which equals the size, and the lists grow to 7.
    Cddb::AudioTrackLengths = QList<qint32>(6, 0);
    Cddb::AudioTrackNumbers = QList<qint16>(6, 0);
    qint16 count = 0;
    for (qint32 t = 1; t <= CDPlayer->TracksCount(); ++t) {
        pump.maybe();
        if (ScanCancel)
            return finish();
        // t counts positions from 1, while IsAudioTrack is indexed by the disc's own track number:
        // on a disc whose first track is 5, position 2 is number 6. A number beyond the list
        // counts as no audio track.
        const qint32 number = CDPlayer->FirstTrack() + t - 1;
        if (number >= info.IsAudioTrack.size() || !info.IsAudioTrack[number])
            continue;
        ++count;
        if (count >= Cddb::AudioTrackLengths.size()) {
            Cddb::AudioTrackLengths.resize(count + 1);
            Cddb::AudioTrackNumbers.resize(count + 1);
        }
        const qint32 length = CDPlayer->TrackLength(t);
        Cddb::AudioDiscLength += length;
        Cddb::AudioTrackLengths[count] = length;
        Cddb::AudioTrackNumbers[count] = qint16(t);
    }
    Cddb::AudioTrackCount = count;
    // With audio tracks only, the length of the whole disc replaces the sum. On a mixed disc the
    // sum stays, so data tracks do not count.
    if (count == CDPlayer->TracksCount())
        Cddb::AudioDiscLength = CDPlayer->DiskLength();

    // The titles: looked up as often as the user retries.
    Cddb::CDDBResult disc;
    for (;;) {
        ERR_LINE;
        disc = Cddb::MainCDDB(QString(), options.cddb, host);
        // The order of the tests matters: the user is asked only when a lookup was wanted and has
        // failed. A disc listed without a lookup leaves after one pass.
        if (!options.cddb || Cddb::CDDBOk || !settleFailedLookup())
            break;
    }

    if (disc.Ok) {
        ERR_LINE;
        static const qsizetype nameSize = CatalogSchema::table(u"Elements").field(u"ElementName")->size;
        const double trackTime = Jet::fromDate(QDate(1995, 1, 1));
        for (qint32 n = 1; n <= disc.TrackCount; ++n) {
            pump.maybe();
            // A cancel chosen in the lookup's dialogs also ends here, before the first record is
            // appended.
            if (ScanCancel)
                return finish();
            const QString& title = disc.TrackNames[n];
            ERR_LINE;
            ScanElementRecord& r = newTrackRecord();
            r.IDPATH = IDPATH;
            ScanElementBuffer.setName(r, title, nameSize);
            r.CreationTime = trackTime;
            r.LastAccessTime = trackTime;
            r.LastWriteTime = trackTime;
            r.IsAudio = true;
            const QString number = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            // Lengths are stored as fractions of a day: 216 seconds become 216 / 86400 = 0.0025.
            // The track number is padded to two digits, so 3 gives "03".
            ScanElementBuffer.setAudio(r,
                                       ScanAudioFields{double(disc.TrackLengths[n]) / 86400.0, lngTrack + u' ' + number,
                                                       Cddb::DefaultTrackName(n), qint16(n)});
            ++appended;
            // The tick is shared with the walker, so the status text changes at every tenth record
            // across tracks and files together.
            if (++ScanStatusTick >= 10) {
                host.setStatusText(sParentPath + title);
                ScanStatusTick = 0;
            }
        }
        CDDBDiscDescription = disc.Description;
        host.showDiskDescription(disc.Description);
        // The track list can be usable without a successful lookup; the disk name is then left as
        // it is.
        if (Cddb::CDDBOk)
            host.showDiskName(disc.DiscName);
    }
    return finish();
}

} // namespace Scanner
