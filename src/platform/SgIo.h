#pragma once
// The SG_IO request of one SCSI command and what the kernel's answer to it means, apart
// from the ioctl itself, so that both can be checked without a drive.

#include "platform/OpticalDrives.h"

#include <scsi/sg.h>

#include <array>

namespace SgIo {

// One request: the kernel's header and the two small buffers it points to, the copy of the
// command block and the sense area. It points into itself, so it is neither copied nor moved.
struct Request {
    sg_io_hdr_t header{};
    std::array<unsigned char, 16> cdb{};
    std::array<unsigned char, 32> sense{};

    Request() = default;
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;
};

// Fills request for command: the command block copied, the data direction (none for an
// empty buffer), the caller's buffer, a sense area of 32 bytes and the time-out in
// milliseconds. False, with nothing to send, for a command block of no byte or of more
// than 16 bytes.
bool build(const ScsiCommand& command, Request& request);

// What the answer means. ioctlSucceeded: the SG_IO call itself returned 0. A command that
// the host adapter or the driver could not carry out (a lost connection, a time-out, a
// reset) was not delivered, whatever the status byte says; a check condition with its
// sense data was.
ScsiOutcome outcome(const Request& request, bool ioctlSucceeded);

// The address packed by SCSI_IOCTL_GET_IDLUN: target in bits 0 to 7, LUN in 8 to 15,
// channel in 16 to 23, host in 24 to 31.
ScsiAddress addressFromIdLun(quint32 packed);

} // namespace SgIo
