#pragma once
// The older SCSI access layer. It does not exist on this system (the kernel's pass-through
// reaches every drive), so the class says so: not installed, not ready, no drive, and every
// command fails without being sent.

#include "platform/ISCSI.h"

class AbsentScsiLayer : public ISCSI {
public:
    QString Interface() const override { return QStringLiteral("ASPI"); }
    quint8 LastASCQ() const override { return 0; }
    quint8 LastASC() const override { return 0; }
    quint8 LastSK() const override { return 0; }
    bool Initialized() override { return false; }
    bool Installed() override { return false; }
    qint16 DriveCount() override { return 0; }
    QString DriveChar(const QString&) override { return {}; }
    // Error 9: there is no drive.
    QString DriveHandle(qint16 index) override;
    quint8 HostAdapter(const QString&) override { return 0; }
    quint8 TargetID(const QString&) override { return 0; }
    quint8 LUN(const QString&) override { return 0; }
    qint32 ExecCMD(const QString&, const quint8*, quint8, qint32, quint8*, qint32, qint16&) override { return 255; }
};
