#include "platform/SgIo.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The driver byte of the kernel's answer: 0 for none, 8 when only sense data came back.
constexpr unsigned DriverByteMask = 0x0F;
constexpr unsigned DriverSense = 0x08;

} // namespace

namespace SgIo {

bool build(const ScsiCommand& command, Request& request)
{
    const qsizetype length = command.cdb.size();
    if (length < 1 || length > qsizetype(request.cdb.size()))
        return false;
    request.cdb.fill(0);
    request.sense.fill(0);
    std::memcpy(request.cdb.data(), command.cdb.constData(), size_t(length));

    sg_io_hdr_t& h = request.header;
    std::memset(&h, 0, sizeof h);
    h.interface_id = 'S';
    h.cmd_len = static_cast<unsigned char>(length);
    h.cmdp = request.cdb.data();
    h.mx_sb_len = static_cast<unsigned char>(request.sense.size());
    h.sbp = request.sense.data();
    if (command.buffer && command.bufferLength > 0) {
        h.dxfer_direction = command.fromDevice ? SG_DXFER_FROM_DEV : SG_DXFER_TO_DEV;
        h.dxfer_len = command.bufferLength;
        h.dxferp = command.buffer;
    } else {
        h.dxfer_direction = SG_DXFER_NONE;
    }
    const quint64 ms = quint64(command.timeoutSeconds) * 1000;
    h.timeout = unsigned(std::min<quint64>(ms, std::numeric_limits<unsigned>::max()));
    return true;
}

ScsiOutcome outcome(const Request& request, bool ioctlSucceeded)
{
    ScsiOutcome o;
    std::copy(request.sense.begin(), request.sense.end(), o.sense.begin());
    if (!ioctlSucceeded)
        return o;
    const sg_io_hdr_t& h = request.header;
    const unsigned driver = h.driver_status & DriverByteMask;
    if (h.host_status != 0 || (driver != 0 && driver != DriverSense))
        return o;
    o.delivered = true;
    o.status = h.status;
    return o;
}

ScsiAddress addressFromIdLun(quint32 packed)
{
    ScsiAddress a;
    a.target = int(packed & 0xFF);
    a.lun = int((packed >> 8) & 0xFF);
    a.channel = int((packed >> 16) & 0xFF);
    a.host = int((packed >> 24) & 0xFF);
    return a;
}

} // namespace SgIo
