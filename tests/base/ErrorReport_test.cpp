// The error report file: created on demand, the header lines only at its start, and a
// report that cannot be written is never taken for written.

#include "base/AppInfo.h"
#include "base/Clock.h"
#include "base/ErrorHandling.h"
#include "base/ErrorReport.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "platform/OsVersion.h"
#include "platform/ScreenSize.h"
#include "state/CatalogState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

const QString NL = QStringLiteral("\r\n");

// Raises from a scope nested inside the one in handler(), so the report has to name two
// procedures: mTest.Fail on its Method line and MainWindow.runTest in the call stack.
void failingProcedure()
{
    ErrScope err("mTest.Fail");
    ERR_LINE;
    ErrRaise(3343, QStringLiteral("DAO.Database"), QStringLiteral("Unrecognized database format."));
}

class ReportFile : public ::testing::Test {
protected:
    // The presenter here only records what it is told. The documents path is cleared both as a
    // folder and as a file, because a test may have left either there: removeRecursively does
    // nothing to a plain file, and QFile::remove does not take a folder.
    void SetUp() override
    {
        ErrorHandling::resetState();
        ErrorHandling::setReportPresenter([this](bool written) { told << written; });
        QDir(AppInfo::documentsSubfolder()).removeRecursively();
        QFile::remove(AppInfo::documentsSubfolder());
    }
    void TearDown() override
    {
        // The lambda set in SetUp holds this, which ends with the test, so an empty presenter
        // takes its place before the state is reset.
        ErrorHandling::setReportPresenter({});
        ErrorHandling::resetState();
        QFile::remove(AppInfo::documentsSubfolder());
        QDir(AppInfo::documentsSubfolder()).removeRecursively();
    }
    // Runs one whole error from raise to report. Each test calls it once for every report it
    // wants, then reads the result from told and from the file.
    void handler()
    {
        ErrScope err("MainWindow.runTest");
        try {
            ERR_LINE;
            failingProcedure();
        } catch (...) {
            err.handle();
        }
    }
    // A file that cannot be opened reads as empty text, so a missing report fails the comparisons
    // instead of stopping the run.
    static QString content()
    {
        QFile f(ErrReportFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // One entry for each presenter call, in order, true when the report was written. An empty list
    // means that the presenter was not called at all, which differs from a single false.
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
    // The whole first content must still stand at the start of the file, which shows that the
    // second report was appended and changed nothing before it.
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

TEST_F(ReportFile, EveryEntryEndsWithTheEnvironmentBlock)
{
    QTemporaryDir dir;
    CatalogPath = dir.filePath(QStringLiteral("films.tnwc"));
    QFile catalog(CatalogPath);
    ASSERT_TRUE(catalog.open(QIODevice::WriteOnly));
    // 1536 bytes are 1.5 times 1024, which the block below must show as "1.50 KB (1,536 bytes)".
    catalog.write(QByteArray(1536, 'x'));
    catalog.close();
    LastCDDBQuery = QStringLiteral("cddb+query+7a0b5c09+9+150+24600+303");
    ManifestFound = true;

    // Two reports, so that the end of the first block can be checked against the start of the
    // entry after it.
    handler();
    handler();
    // These are globals. They are cleared before the report is checked, because a failed ASSERT
    // returns from the test at once and would leave them set for the tests after it.
    CatalogPath.clear();
    LastCDDBQuery.clear();
    ManifestFound = false;

    const QStringList lines = content().split(NL);
    // Gives the index of the first line with the prefix, so the block found is that of the first
    // entry, or -1 when no line has it.
    const auto first = [&lines](const QString& prefix) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(prefix))
                return i;
        return qsizetype(-1);
    };
    const qsizetype at = first(QStringLiteral("Program path: "));
    ASSERT_GT(at, 0);
    // The report ends with its last line and one empty line before the block.
    EXPECT_TRUE(lines[at - 2].startsWith(QStringLiteral("  Call Stack: MainWindow.runTest")));
    EXPECT_EQ(lines[at - 1], QString());
    const QRegularExpression size(QStringLiteral("^[0-9][0-9.,]* (bytes|KB|MB|GB)( \\([0-9,]+ bytes\\))?$"));
    struct Line {
        QString prefix;
        std::optional<QString> value; // nothing: a size text
    };
    const Line block[] = {
        {QStringLiteral("Program path: "), QCoreApplication::applicationDirPath()},
        {QStringLiteral("Database path: "), dir.filePath(QStringLiteral("films.tnwc"))},
        {QStringLiteral("Error report path: "), AppInfo::documentsSubfolder()},
        {QStringLiteral("Free space (Program): "), std::nullopt},
        {QStringLiteral("Free space (Database): "), std::nullopt},
        {QStringLiteral("Free space (Error): "), std::nullopt},
        {QStringLiteral("File name : "), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()},
        {QStringLiteral("File size : "), Common::GetFileExeSize(true)},
        {QStringLiteral("Database size : "), QStringLiteral("1.50 KB (1,536 bytes)")},
        {QStringLiteral("CDDB : "), QStringLiteral("cddb+query+7a0b5c09+9+150+24600+303")},
        {QStringLiteral("Manifest: "), QStringLiteral("True")},
        {QStringLiteral("VM: "), QStringLiteral("False")},
        {QStringLiteral("Screen: "), ScreenSize::GetScreenResolution()},
    };
    // The lines are matched one after another without searching, so a line that is missing, added
    // or out of order fails at the prefix check.
    qsizetype i = at;
    for (const Line& l : block) {
        ASSERT_LT(i, lines.size());
        ASSERT_TRUE(lines[i].startsWith(l.prefix)) << lines[i].toStdString();
        const QString value = lines[i].mid(l.prefix.size());
        if (l.value)
            EXPECT_EQ(value, *l.value) << l.prefix.toStdString();
        else
            EXPECT_TRUE(size.match(value).hasMatch()) << lines[i].toStdString();
        ++i;
    }
    OsVersion::OSVersionRecord os;
    OsVersion::GetOSVersion(os);
    // The loop leaves i on the line after the table's last, the system line. It is built here from
    // the same record and Qt call that describe the running system, so the test does not depend on
    // one machine.
    EXPECT_EQ(lines[i], QStringLiteral("Linux ") + os.VersionText + QStringLiteral(" build ") + os.BuildText +
                            QStringLiteral(" (") + QSysInfo::prettyProductName() + QStringLiteral(") 64Bit"));
    // Two empty lines, then the next entry begins at once.
    EXPECT_EQ(lines[i + 1], QString());
    EXPECT_EQ(lines[i + 2], QString());
    EXPECT_EQ(lines[i + 3], QStringLiteral("Unrecognized database format. "));
    EXPECT_EQ(content().count(QStringLiteral("Program path: ")), 2);
    // The second entry must close like the first: the system line, its own line end, then two
    // empty lines.
    EXPECT_TRUE(content().endsWith(lines[i] + NL + NL + NL));
}

TEST_F(ReportFile, AFolderThatCannotBeMadeIsReportedAsNotWritten)
{
    // A file stands where the program's documents folder should be.
    QDir().mkpath(AppInfo::documentsFolder());
    // With a plain file under that name the folder cannot be created, so the report has nowhere to
    // go.
    QFile blocker(AppInfo::documentsSubfolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    handler();
    EXPECT_EQ(told, QList<bool>{false});
    // The writing function itself must give false too, not only the presenter's flag.
    EXPECT_FALSE(ErrWriteReportFile(QStringLiteral("ErrorReport.txt")));
}

TEST_F(ReportFile, AFileThatCannotBeOpenedIsTriedForASecondThenNotWritten)
{
    ASSERT_TRUE(QDir().mkpath(ErrReportFilePath())); // a folder in the file's place
    QElapsedTimer timer;
    timer.start();
    handler();
    // The lower bound shows that opening is tried again for a full second before giving up, the
    // upper one that the user is not kept waiting much longer.
    EXPECT_GE(timer.elapsed(), 1000);
    EXPECT_LT(timer.elapsed(), 2500);
    EXPECT_EQ(told, QList<bool>{false});
}

TEST_F(ReportFile, AReservedNumberWritesAndShowsNothing)
{
    {
        ErrScope err("MainWindow.runTest");
        try {
            // As a signed 32-bit number this is -2147217152, since the top bit is set. The cast
            // from unsigned keeps the bit pattern.
            ErrRaise(qint32(0x80041100u), QStringLiteral("s"), QStringLiteral("d"));
        } catch (...) {
            err.handle();
        }
    }
    EXPECT_TRUE(told.isEmpty());
    EXPECT_FALSE(QFile::exists(ErrReportFilePath()));
}

} // namespace
