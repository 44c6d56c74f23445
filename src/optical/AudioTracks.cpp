#include "optical/AudioTracks.h"

#include "base/ErrorHandling.h"
#include "optical/MmcCommands.h"
#include "platform/AbsentScsiLayer.h"
#include "platform/ScsiPassThrough.h"

namespace AudioTracks {

bool InitASPIorSPTI()
{
    ErrScope err("AudioTracks.InitASPIorSPTI");
    ERR_LINE;
    MmcCommands::ScsiInterface = std::make_unique<ScsiPassThrough>();
    ERR_LINE;
    if (MmcCommands::ScsiInterface->Installed() && MmcCommands::ScsiInterface->Initialized())
        return true;
    ERR_LINE;
    MmcCommands::ScsiInterface = std::make_unique<AbsentScsiLayer>();
    return MmcCommands::ScsiInterface->Installed() && MmcCommands::ScsiInterface->Initialized();
}

AudioTrackInfo CheckIsAudioPresent(const QString& pDiskLetter)
{
    ErrScope err("AudioTracks.CheckIsAudioPresent(pDiskLetter)", pDiskLetter);
    ERR_LINE;
    if (!InitASPIorSPTI())
        return {};
    MmcCommands::TocBuffer toc{};
    ERR_LINE;
    if (MmcCommands::CDReadTOC0(pDiskLetter, true, toc) != 0)
        return {};

    // A CD has at most 99 tracks, and the buffer room for 99 descriptors and the lead-out.
    const int last = toc[3];
    if (last > 99)
        return {};
    AudioTrackInfo info;
    info.IsAudioTrack = QList<bool>(last + 1, false);
    // Each descriptor names its own track: a disc whose first track is not 1 is classified
    // by the tracks it has, not by the descriptors' places. The lead-out (track 0xAA) and
    // unused descriptors (track 0) name no track of the range.
    for (int i = 0; i < last; ++i) {
        const quint8* d = toc.data() + 4 + 8 * i;
        const int number = d[2];
        if (number < 1 || number > last || IsDataControl(d[1]))
            continue;
        info.IsAudioTrack[number] = true;
        info.AudioPresent = true;
    }
    if (info.AudioPresent)
        info.LastTrack = qint16(last);
    return info;
}

bool IsDataControl(quint8 adrControl)
{
    // CONTROL is the low four bits: bit 2 marks data, bit 3 (four-channel audio) together
    // with bit 2 is reserved and counts as audio, bit 1 (copy permitted) does not matter.
    return (adrControl & 0x0C) == 0x04;
}

QString ToBinaryText(quint32 value)
{
    QString text;
    int bit = 0;
    do {
        text.prepend((value >> bit) & 1u ? u'1' : u'0');
        ++bit;
    } while (bit < 32 && (quint64(1) << bit) <= value);
    return text;
}

} // namespace AudioTracks
