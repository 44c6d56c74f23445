#pragma once
// The MMC commands the optical-drive code sends, and the SCSI access they go through.

#include "platform/ISCSI.h"

#include <QString>

#include <array>
#include <memory>

namespace MmcCommands {

// The size of the answer to READ TOC: a 4-byte header and 100 descriptors of 8 bytes.
constexpr int TocBufferSize = 804;
using TocBuffer = std::array<quint8, TocBufferSize>;

// The SCSI access chosen last (AudioTracks::InitASPIorSPTI); every choice replaces it.
inline std::unique_ptr<ISCSI> ScsiInterface;

// Bits 0 to 7 and 8 to 15 of a value.
inline quint8 LowByte(qint32 value)
{
    return quint8(value & 0xFF);
}
inline quint8 HighByte(qint32 value)
{
    return quint8((value >> 8) & 0xFF);
}

// Sends READ TOC/PMA/ATIP in format 0 (the table of contents from the first track on) to
// the drive driveid through ScsiInterface, with addresses in minute-second-frame form when
// msf is set, into toc (804 bytes, 5 seconds' time-out), and returns the outcome of ExecCMD:
// 0 when the drive answered with good status.
qint32 CDReadTOC0(const QString& driveid, bool msf, TocBuffer& toc);

} // namespace MmcCommands
