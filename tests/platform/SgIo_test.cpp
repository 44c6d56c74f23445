// The SG_IO request of one SCSI command and the reading of the kernel's answer, on recorded
// answers (there is no drive on this machine).

#include "platform/SgIo.h"

#include <gtest/gtest.h>

namespace {

ScsiCommand readToc(quint8* buffer, quint32 length, quint32 timeout = 5)
{
    ScsiCommand c;
    c.cdb = QByteArray::fromHex("43020000000000032400");
    c.buffer = buffer;
    c.bufferLength = length;
    c.timeoutSeconds = timeout;
    return c;
}

} // namespace

TEST(SgIoRequest, CarriesTheCommandTheBufferTheSenseAreaAndTheTimeOut)
{
    quint8 buffer[804] = {};
    SgIo::Request r;
    ASSERT_TRUE(SgIo::build(readToc(buffer, sizeof buffer), r));
    const sg_io_hdr_t& h = r.header;
    EXPECT_EQ(h.interface_id, 'S');
    EXPECT_EQ(h.dxfer_direction, SG_DXFER_FROM_DEV);
    EXPECT_EQ(h.cmd_len, 10);
    EXPECT_EQ(h.cmdp, r.cdb.data());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h.cmdp), h.cmd_len).toHex(), "43020000000000032400");
    EXPECT_EQ(h.dxferp, buffer);
    EXPECT_EQ(h.dxfer_len, 804u);
    EXPECT_EQ(h.sbp, r.sense.data());
    EXPECT_EQ(h.mx_sb_len, 32);
    EXPECT_EQ(h.timeout, 5000u);
    EXPECT_EQ(h.iovec_count, 0);
}

TEST(SgIoRequest, DirectionFollowsTheCommandAndAnEmptyBufferMovesNoData)
{
    quint8 buffer[8] = {};
    ScsiCommand out = readToc(buffer, sizeof buffer);
    out.fromDevice = false;
    SgIo::Request r;
    ASSERT_TRUE(SgIo::build(out, r));
    EXPECT_EQ(r.header.dxfer_direction, SG_DXFER_TO_DEV);

    SgIo::Request none;
    ASSERT_TRUE(SgIo::build(readToc(nullptr, 0), none));
    EXPECT_EQ(none.header.dxfer_direction, SG_DXFER_NONE);
    EXPECT_EQ(none.header.dxferp, nullptr);

    // Three hours are well within the kernel's field; more than it holds is cut to its top.
    SgIo::Request longWait;
    ASSERT_TRUE(SgIo::build(readToc(buffer, 8, 10800), longWait));
    EXPECT_EQ(longWait.header.timeout, 10800000u);
    SgIo::Request huge;
    ASSERT_TRUE(SgIo::build(readToc(buffer, 8, 0xFFFFFFFFu), huge));
    EXPECT_EQ(huge.header.timeout, 0xFFFFFFFFu);
}

TEST(SgIoRequest, RefusesACommandBlockOfNoByteOrOfMoreThanSixteen)
{
    SgIo::Request r;
    ScsiCommand c;
    EXPECT_FALSE(SgIo::build(c, r));
    c.cdb = QByteArray(17, '\0');
    EXPECT_FALSE(SgIo::build(c, r));
    c.cdb = QByteArray(16, '\0');
    EXPECT_TRUE(SgIo::build(c, r));
}

TEST(SgIoOutcome, ReadsTheKernelsAnswer)
{
    // Sense data a drive without a disc returns: NOT READY, MEDIUM NOT PRESENT.
    const QByteArray notReady = QByteArray::fromHex("700002000000000a000000003a0000000000");
    struct Case {
        const char* what;
        bool ioctlOk;
        unsigned char status;
        unsigned short hostStatus;
        unsigned short driverStatus;
        bool delivered;
        int expectedStatus;
    };
    const Case cases[] = {
        {"good status", true, 0x00, 0, 0, true, 0},
        {"check condition with sense data", true, 0x02, 0, 0x08, true, 2},
        {"busy", true, 0x08, 0, 0, true, 8},
        {"the ioctl itself failed", false, 0x00, 0, 0, false, 0},
        {"the host adapter lost the device", true, 0x00, 0x01, 0, false, 0},
        {"the driver timed out", true, 0x00, 0, 0x06, false, 0},
        {"the driver gave up with sense", true, 0x02, 0, 0x28, true, 2},
    };
    for (const Case& c : cases) {
        SgIo::Request r;
        ASSERT_TRUE(SgIo::build(readToc(nullptr, 0), r));
        r.header.status = c.status;
        r.header.host_status = c.hostStatus;
        r.header.driver_status = c.driverStatus;
        std::copy(notReady.cbegin(), notReady.cend(), r.sense.begin());
        const ScsiOutcome o = SgIo::outcome(r, c.ioctlOk);
        EXPECT_EQ(o.delivered, c.delivered) << c.what;
        if (c.delivered) {
            EXPECT_EQ(o.status, c.expectedStatus) << c.what;
        }
        // The sense area comes back whatever happened: the caller keeps its bytes.
        EXPECT_EQ(o.sense[2], 0x02) << c.what;
        EXPECT_EQ(o.sense[12], 0x3a) << c.what;
    }
}

TEST(SgIoOutcome, UnpacksTheScsiAddress)
{
    const ScsiAddress a = SgIo::addressFromIdLun(0x03020104u);
    EXPECT_EQ(a.host, 3);
    EXPECT_EQ(a.channel, 2);
    EXPECT_EQ(a.lun, 1);
    EXPECT_EQ(a.target, 4);
}
