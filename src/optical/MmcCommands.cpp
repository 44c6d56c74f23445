#include "optical/MmcCommands.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"

namespace MmcCommands {

qint32 CDReadTOC0(const QString& driveid, bool msf, TocBuffer& toc)
{
    ErrScope err("MmcCommands.CDReadTOC0(driveid,msf,toc)", driveid, msf);
    ERR_LINE;
    if (!ScsiInterface)
        RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("no SCSI access chosen"));
    std::array<quint8, 10> cdb{};
    cdb[0] = 0x43; // READ TOC/PMA/ATIP
    cdb[1] = msf ? 0x02 : 0x00;
    cdb[7] = HighByte(TocBufferSize);
    cdb[8] = LowByte(TocBufferSize);
    qint16 timeout = 5;
    ERR_LINE;
    return ScsiInterface->ExecCMD(driveid, cdb.data(), quint8(cdb.size()), 0, toc.data(), TocBufferSize, timeout);
}

} // namespace MmcCommands
