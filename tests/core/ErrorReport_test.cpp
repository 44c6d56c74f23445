// The error report file: created on demand, the header lines only at its start, and a
// report that cannot be written is never taken for written.

#include "core/AppInfo.h"
#include "core/Clock.h"
#include "core/ErrorReport.h"
#include "core/HuntERR31.h"
#include "core/mLanguageGobals.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString NL = QStringLiteral("\r\n");

void failingProcedure()
{
    ErrScope err("mTest.Fail");
    ERR_LINE;
    ErrRaise(3343, QStringLiteral("DAO.Database"), QStringLiteral("Unrecognized database format."));
}

class ReportFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        HuntERR31::resetState();
        HuntERR31::setReportPresenter([this](bool written) { told << written; });
        QDir(AppInfo::documentsSubfolder()).removeRecursively();
        QFile::remove(AppInfo::documentsSubfolder());
    }
    void TearDown() override
    {
        HuntERR31::setReportPresenter({});
        HuntERR31::resetState();
        QFile::remove(AppInfo::documentsSubfolder());
        QDir(AppInfo::documentsSubfolder()).removeRecursively();
    }
    void handler()
    {
        ErrScope err("Form1.mnuTest_Click");
        try {
            ERR_LINE;
            failingProcedure();
        } catch (...) {
            err.handle();
        }
    }
    static QString content()
    {
        QFile f(ErrReportFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QList<bool> told;
};

TEST_F(ReportFile, TheFirstReportStartsTheFileAndLaterOnesOnlyAppend)
{
    handler();
    const QString first = content();
    EXPECT_TRUE(
        first.startsWith(lngSendReportFile + NL + u' ' + NL + QStringLiteral("Unrecognized database format. ")));
    handler();
    const QString both = content();
    EXPECT_TRUE(both.startsWith(first));
    EXPECT_EQ(both.count(lngSendReportFile), 1);
    EXPECT_EQ(both.count(QStringLiteral("  Method: mTest.Fail ")), 2);

    // A file removed between two reports starts again with the header lines.
    QFile::remove(ErrReportFilePath());
    handler();
    EXPECT_TRUE(content().startsWith(lngSendReportFile + NL + u' ' + NL));
    EXPECT_EQ(content().count(QStringLiteral("  Method: mTest.Fail ")), 1);
    EXPECT_EQ(told, (QList<bool>{true, true, true}));
}

TEST_F(ReportFile, AFolderThatCannotBeMadeIsReportedAsNotWritten)
{
    // A file stands where the program's documents folder should be.
    QDir().mkpath(AppInfo::documentsFolder());
    QFile blocker(AppInfo::documentsSubfolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    handler();
    EXPECT_EQ(told, QList<bool>{false});
    EXPECT_FALSE(ErrWriteReportFile(QStringLiteral("ErrorReport.txt")));
}

TEST_F(ReportFile, AFileThatCannotBeOpenedIsTriedForASecondThenNotWritten)
{
    ASSERT_TRUE(QDir().mkpath(ErrReportFilePath())); // a folder in the file's place
    QElapsedTimer timer;
    timer.start();
    handler();
    EXPECT_GE(timer.elapsed(), 1000);
    EXPECT_LT(timer.elapsed(), 2500);
    EXPECT_EQ(told, QList<bool>{false});
}

TEST_F(ReportFile, AReservedNumberWritesAndShowsNothing)
{
    {
        ErrScope err("Form1.mnuTest_Click");
        try {
            ErrRaise(qint32(0x80041100u), QStringLiteral("s"), QStringLiteral("d"));
        } catch (...) {
            err.handle();
        }
    }
    EXPECT_TRUE(told.isEmpty());
    EXPECT_FALSE(QFile::exists(ErrReportFilePath()));
}

} // namespace
