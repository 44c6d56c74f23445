#pragma once
// What the optical tests share: a machine with optical drives whose discs the test records,
// and a host that records what a CDDB lookup shows.

#include "base/ErrorHandling.h"
#include "optical/CDDBHost.h"
#include "optical/CDDBTransfer.h"
#include "optical/Cddb.h"
#include "state/CatalogState.h"
#include "support/FakeVolumes.h"

#include <QStringList>

#include <gtest/gtest.h>

// The device of the first optical drive of the machines the tests build.
inline const QString Sr0 = QStringLiteral("/dev/sr0");

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Records what a lookup shows, in order: "panel:1", "heading:…", "countdown:9", "step:…",
// "reply:…", "state:…".
class RecordingCDDBHost : public CDDBHost {
public:
    void setLookupPanelVisible(bool visible) override { log << QStringLiteral("panel:%1").arg(int(visible)); }
    void setLookupHeading(const QString& text) override { log << QStringLiteral("heading:") + text; }
    void setLookupCountdown(const QString& text) override { log << QStringLiteral("countdown:") + text; }
    void setLookupStatus(const QString& text) override
    {
        log << QStringLiteral("step:") + text;
        status = text;
    }
    void setLookupReply(const QString& text) override
    {
        log << QStringLiteral("reply:") + text;
        reply = text;
    }
    void setLookupState(const QString& text) override
    {
        log << QStringLiteral("state:") + text;
        state = text;
    }

    // The entries of the log that begin with prefix, without it.
    QStringList logged(const QString& prefix) const
    {
        QStringList out;
        for (const QString& line : log)
            if (line.startsWith(prefix))
                out << line.mid(prefix.size());
        return out;
    }

    QStringList log;
    QString status;
    QString reply;
    QString state;
};

// The lookup's state back to that of a fresh program.
inline void resetLookupState()
{
    Cddb::CDDBOk = false;
    Cddb::CDDBNotListed = false;
    LastCDDBQuery.clear();
    Cddb::CDDBQueryString.clear();
    Cddb::CDDBMatches.clear();
    Cddb::CDDBMatchCount = 0;
    Cddb::CDDBMatchCapacity = 20;
    Cddb::CDDBDrive.clear();
    Cddb::AudioTrackCount = 0;
    Cddb::AudioTrackLengths.clear();
    Cddb::AudioTrackNumbers.clear();
    Cddb::AudioDiscLength = 0;
    CDDBTransfer::setTimeout(0);
}

// A machine with one optical drive, /dev/sr0, and a hard disk.
class OpticalMachine : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake.addDisk(QStringLiteral("sda"), 8, 0, FakeVolumes::Bus::Sata);
        fake.addDisk(QStringLiteral("sr0"), 11, 0, FakeVolumes::Bus::Sata, true, true);
        resetLookupState();
    }
    void TearDown() override
    {
        resetLookupState();
        ErrorHandling::resetState();
    }

    FakeVolumes fake;
};
