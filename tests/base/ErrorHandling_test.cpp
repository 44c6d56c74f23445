// The error contract: the report text, level by level, byte for byte.

#include "base/Clock.h"
#include "base/ErrorHandling.h"
#include "base/ErrorReport.h"
#include "base/InterfaceTexts.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Fills a line with dashes up to 100 characters and never shortens one. "  Call Stack:
// Program.Main() " has 29 characters and gets 71 dashes.
QString dashed(const QString& line)
{
    return line.size() < 100 ? line.leftJustified(100, u'-') : line;
}

// Builds the six lines that open each report, at indexes 0 to 5 when the text is split at CrLf:
// description, time, method, number, source and description again. The tests below therefore look
// for the first call stack line at index 6. The first line ends in a space after the description,
// the last does not.
QString header(const QString& description, const QString& method, const QString& numberLine, const QString& source)
{
    return description + u' ' + CrLf +
           QStringLiteral("  Time='04/05/21 14:03:09' App='tarnwick:3.17.0' ADO-version='2.8' Computer='PC1' ") + CrLf +
           QStringLiteral("  Method: ") + method + u' ' + CrLf + QStringLiteral("  Number: ") + numberLine + CrLf +
           QStringLiteral("  Source: ") + source + u' ' + CrLf + QStringLiteral("  Description: ") + description + CrLf;
}

// Fixes everything in a report that would differ between machines or runs, and collects the
// reports that would be shown. A test raises an error through the small call chain below, lets
// eventHandler() end it, and compares the collected text.
class ErrorContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        ErrorHandling::resetState();
        ErrorHandling::Environment& env = ErrorHandling::environment();
        env.computerName = [] { return QStringLiteral("PC1"); };
        env.appName = [] { return QStringLiteral("tarnwick"); };
        env.version = [] { return QStringLiteral("3.17.0"); };
        env.adoVersion = [] { return QStringLiteral("2.8"); };
        // The message for 13 ends in a line break on purpose: the report must drop it, as the test
        // of the system error line shows. Any other code has a message too, so a missing line
        // cannot be put down to an empty text.
        env.systemMessage = [](int code) {
            return code == 13 ? QStringLiteral("Permission denied\r\n") : QStringLiteral("Other");
        };
        // Matches the Time in header(), which puts the month first: 5 April 2021 becomes 04/05/21.
        Clock::setFixed(QDateTime(QDate(2021, 4, 5), QTime(14, 3, 9)));
        // Keeps the report's text as it is at the moment of showing. The function holds a pointer
        // to this fixture, so TearDown() must take it away before the fixture is destroyed.
        ErrorHandling::setReportPresenter([this](bool) { shown << ErrorHandling::ErrReportText(); });
    }
    void TearDown() override
    {
        ErrorHandling::setReportPresenter({});
        ErrorHandling::resetEnvironment();
        ErrorHandling::resetState();
        Clock::setFixed({});
    }

    // An event handler around body: it records itself last and shows the report.
    template <class F> void eventHandler(int line, F body)
    {
        // The scope stands outside the try block because the catch block still needs it. handle()
        // ends the error here, so a test goes on after the call and can look at what was shown.
        ErrScope err("MainWindow.runTest");
        try {
            err.at(line);
            body();
        } catch (...) {
            err.handle();
        }
    }

    QStringList shown;
};

// --- procedures of a small call chain ---

void failC(const QString& path, qint32 number = 3343)
{
    // The text names the procedure and its parameters, and the values follow in the same order;
    // the report pairs them as path='/tmp/x.tnwc'.
    ErrScope err("mTest.C(path)", path);
    // The number is a label chosen by the procedure, not a line of this source. It must be set
    // before the step that may fail, because the report shows the last one set.
    err.at(30);
    ErrRaise(number, QStringLiteral("DAO.Database"), QStringLiteral("Unrecognized database format."));
}

void callB(int n, qint32 number)
{
    // There is no catch block here: the scope itself adds this level to the report as the error
    // passes through.
    ErrScope err("mTest.B(n)", n);
    err.at(20);
    const QString path = QStringLiteral("/tmp/x.tnwc");
    failC(path, number);
}

// A procedure without a scope adds no line.
void passThrough(int n, qint32 number)
{
    callB(n, number);
}

// The outermost procedure of the chain. The number given here goes down unchanged to failC(),
// which raises it, so a test chooses the error by this one argument.
void callA(qint32 number)
{
    ErrScope err("mTest.A");
    err.at(10);
    int n = 7;
    passThrough(n, number);
}

TEST_F(ErrorContract, FourLevelChainGivesOneHeaderAndOneLinePerLevelInnermostFirst)
{
    // The labels come out as 30, 20, 10 and 40, from the raise outwards. The call goes through
    // passThrough() as well, which leaves no trace.
    eventHandler(40, [] { callA(3343); });

    // The number is shown in four ways: 3343 is D0F in hexadecimal, and the two offsets are its
    // distances from vbObjectError, -2147221504, and from ERRMAP_APP_FIRST, -2147216306. mTest.A
    // was named without parentheses and is shown with an empty pair.
    const QString expected =
        header(QStringLiteral("Unrecognized database format."), QStringLiteral("mTest.C"),
               QStringLiteral("3343 = &HD0F = vbObjectError + 2147224847 = ERRMAP_APP_FIRST + 2147219649 "),
               QStringLiteral("DAO.Database")) +
        dashed(QStringLiteral("  Call Stack: mTest.C(path='/tmp/x.tnwc')  at Line 30 ")) + CrLf +
        dashed(QStringLiteral("  Call Stack: mTest.B(n=7)  at Line 20 ")) + CrLf +
        dashed(QStringLiteral("  Call Stack: mTest.A()  at Line 10 ")) + CrLf +
        dashed(QStringLiteral("  Call Stack: MainWindow.runTest()  at Line 40 ")) + CrLf;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].toStdString(), expected.toStdString());
    EXPECT_EQ(ErrorHandling::saved().number, 3343);
    // After the handler, the saved record keeps the number first raised, but its source is the
    // mark of a passed-on error, no longer DAO.Database.
    EXPECT_EQ(ErrorHandling::saved().source, ErrorHandling::PropagationMark);
    EXPECT_FALSE(ErrorHandling::saved().preserved);
}

TEST_F(ErrorContract, CallStackLineFormatting)
{
    struct Case {
        const char* what;
        int line;
        QString expected;
    };
    const Case cases[] = {
        {"statement 0 leaves out the line number", 0, dashed(QStringLiteral("  Call Stack: Program.Main() "))},
        {"a statement number", 120, dashed(QStringLiteral("  Call Stack: Program.Main()  at Line 120 "))},
    };
    for (const Case& c : cases) {
        // Each case starts from a clean state, so that its report and its count of one owe nothing
        // to the case before.
        ErrorHandling::resetState();
        shown.clear();
        {
            ErrScope err("Program.Main");
            try {
                err.at(c.line);
                ErrRaise(5, QStringLiteral("x"), QStringLiteral("y"));
            } catch (...) {
                err.handle();
            }
        }
        ASSERT_EQ(shown.size(), 1) << c.what;
        const QStringList lines = shown[0].split(CrLf);
        EXPECT_EQ(lines.at(6).toStdString(), c.expected.toStdString()) << c.what;
        EXPECT_EQ(lines.at(6).size(), 100) << c.what;
    }

    // A line of 100 characters or more keeps its length and gets no dashes.
    for (int extra : {0, 1}) {
        ErrorHandling::resetState();
        shown.clear();
        // With the name m.P the line has 37 characters, so 63 added letters make exactly 100, and
        // 64 make 101. Both lie at or beyond the limit where filling stops.
        const QString stem =
            QStringLiteral("  Call Stack: m.P(v='") + QString(u'x') + QStringLiteral("')  at Line 10 ");
        // Fill the name so that the line is exactly 100 (or 101) characters.
        const QString name = QStringLiteral("m.P") + QString(100 - stem.size() + extra, u'q');
        // constData() points into this array, so the array is a variable declared outside the
        // scope that uses the pointer; a temporary would be gone while the scope still lives.
        const QByteArray nameUtf8 = (name + QStringLiteral("(v)")).toUtf8();
        const QString v = QStringLiteral("x");
        {
            ErrScope err(nameUtf8.constData(), v);
            try {
                err.at(10);
                ErrRaise(5, QStringLiteral("x"), QStringLiteral("y"));
            } catch (...) {
                err.handle();
            }
        }
        const QString line = shown.at(0).split(CrLf).at(6);
        EXPECT_EQ(line.size(), 100 + extra);
        EXPECT_FALSE(line.endsWith(u'-'));
    }
}

TEST_F(ErrorContract, LongAndMultiLineArgumentsGoIntoValueBlocks)
{
    // These lengths lie on either side of the limit: 38 characters still stand in the call stack
    // line, 39 are replaced by {Text} and follow in a block. A line break sends even the short
    // third text into a block.
    const QString text38 = QString(38, u'a');
    const QString text39 = QString(39, u'b');
    const QString twoLines = QStringLiteral("one\r\ntwo");
    int n = 3;
    {
        ErrScope err("mTest.P(short,long,multi,n)", text38, text39, twoLines, n);
        try {
            err.at(50);
            ErrRaise(5, QStringLiteral("s"), QStringLiteral("d"));
        } catch (...) {
            err.handle();
        }
    }
    ASSERT_EQ(shown.size(), 1);
    const QString tail = shown[0].mid(shown[0].indexOf(QStringLiteral("  Call Stack:")));
    // The first line reaches 114 characters and so gets no dashes. In a block the quotes open
    // before the first line of the value and close after the last, and each line is indented by
    // six spaces.
    const QString expected = dashed(QStringLiteral("  Call Stack: mTest.P(short='") + text38 +
                                    QStringLiteral("', long={Text}, multi={Text}, n=3)  at Line 50 ")) +
                             CrLf + QStringLiteral("    Value Of long:") + CrLf + QStringLiteral("      '") + text39 +
                             u'\'' + CrLf + QStringLiteral("    Value Of multi:") + CrLf +
                             QStringLiteral("      'one") + CrLf + QStringLiteral("      two'") + CrLf;
    EXPECT_EQ(tail.toStdString(), expected.toStdString());
}

TEST_F(ErrorContract, ArgumentRendering)
{
    struct Case {
        const char* what;
        std::function<void()> call;
        QString list;
    };
    // Raises the error inside a scope that has the given name and values, without catching it. Its
    // line therefore comes first in the call stack, at index 6, ahead of the event handler's.
    const auto run = [](const char* name, auto&&... args) {
        ErrScope err(name, args...);
        ErrRaise(5, QStringLiteral("s"), QStringLiteral("d"));
    };
    bool yes = true;
    double half = 2.5;
    QVariant null;
    QObject* nothing = nullptr;
    QString password = QStringLiteral("hunter2");
    QList<int> keys{4, 5, 6};
    QStringList names{QStringLiteral("a")};
    int one = 1;
    const Case cases[] = {
        {"boolean and double", [&] { run("m.P(a,b)", yes, half); }, QStringLiteral("a=True, b=2.5")},
        {"null, nothing and an omitted argument", [&] { run("m.P(a,b,c)", null, nothing, ErrMissing{}); },
         QStringLiteral("a={Null}, b={Nothing}, c=")},
        {"a password is never shown", [&] { run("m.P(user,pw)", one, redacted(password)); },
         QStringLiteral("user=1, pw={redacted}")},
        {"the only argument, a list, is itself the list of values", [&] { run("m.P(keys)", keys); },
         QStringLiteral("keys=4, 5, 6")},
        {"a list among several arguments", [&] { run("m.P(a,b)", one, names); }, QStringLiteral("a=1, b={Array}")},
        {"more values than names", [&] { run("m.P(a)", one, yes); }, QStringLiteral("a=1, True")},
        {"names without values are dropped", [&] { run("m.P(a,b,c)", one); }, QStringLiteral("a=1")},
        {"an empty value", [&] { run("m.P(a)", ErrEmpty{}); }, QStringLiteral("a={Empty}")},
    };
    for (const Case& c : cases) {
        ErrorHandling::resetState();
        shown.clear();
        eventHandler(0, c.call);
        ASSERT_EQ(shown.size(), 1) << c.what;
        const QString line = shown[0].split(CrLf).at(6);
        // Takes what stands between the first opening and the last closing parenthesis, which
        // leaves out the procedure's name, the label and the dashes.
        const QString list = line.mid(line.indexOf(u'(') + 1);
        EXPECT_EQ(list.left(list.lastIndexOf(u')')).toStdString(), c.list.toStdString()) << c.what;
        // The check runs for every case but has its weight in the one that passes the password:
        // there the whole report, not only the list, must be free of it.
        EXPECT_FALSE(shown[0].contains(password)) << c.what;
    }
}

TEST_F(ErrorContract, SystemErrorLineOnlyForRealCodes)
{
    struct Case {
        int code;
        QString line; // empty: no system-error line
    };
    // 0 and 203 add no line, although the message function above would answer "Other" for both.
    // For 13 the line stands between the header and the call stack, which moves the call stack
    // down by one.
    const Case cases[] = {{0, {}}, {203, {}}, {13, QStringLiteral("  API Error: (13) Permission denied")}};
    for (const Case& c : cases) {
        ErrorHandling::resetState();
        shown.clear();
        eventHandler(10, [&] { ErrRaise(75, QStringLiteral("s"), QStringLiteral("Path/File access error"), c.code); });
        ASSERT_EQ(shown.size(), 1);
        const QString seventh = shown[0].split(CrLf).at(6);
        if (c.line.isEmpty())
            EXPECT_TRUE(seventh.startsWith(QStringLiteral("  Call Stack:"))) << c.code;
        else
            EXPECT_EQ(seventh.toStdString(), c.line.toStdString());
    }
}

TEST_F(ErrorContract, ReservedNumbersAreNeitherRecordedNorReported)
{
    struct Case {
        qint32 number;
        bool reported;
    };
    // The reserved range runs from 80041065 to 8004144D, both ends included. The cases are its two
    // ends and the number just outside each.
    const Case cases[] = {{qint32(0x80041064u), true},
                          {qint32(0x80041065u), false},
                          {qint32(0x8004144Du), false},
                          {qint32(0x8004144Eu), true}};
    for (const Case& c : cases) {
        ErrorHandling::resetState();
        shown.clear();
        // A file left by an earlier case would make the check for a missing file fail, so it is
        // removed before each error.
        QFile::remove(ErrReportFilePath());
        eventHandler(40, [&] { callA(c.number); });
        EXPECT_EQ(shown.size(), c.reported ? 1 : 0) << std::hex << c.number;
        EXPECT_EQ(QFile::exists(ErrReportFilePath()), c.reported) << std::hex << c.number;
        EXPECT_EQ(ErrorHandling::ErrReportText().isEmpty(), !c.reported);
    }
}

TEST_F(ErrorContract, ReservedNumberPassesOnUnchanged)
{
    const qint32 reserved = qint32(0x80041100u);
    try {
        // No event handler surrounds this call, so the error reaches the test itself after passing
        // the three scopes of the chain.
        callA(reserved);
        FAIL() << "the error must pass on";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), reserved);
    }
    // The scopes leave a reserved error as it was raised. An ordinary one would have had its
    // source replaced by the propagation mark.
    EXPECT_EQ(Err().source, QStringLiteral("DAO.Database"));
    EXPECT_EQ(Err().description, QStringLiteral("Unrecognized database format."));
}

TEST_F(ErrorContract, NumberLineOfTheGeneralError)
{
    eventHandler(0, [] { ErrRaise(ErrorHandling::ERRMAP_APP_FIRST, QStringLiteral("s"), QStringLiteral("d")); });
    ASSERT_EQ(shown.size(), 1);
    // ERRMAP_APP_FIRST lies 5198 above vbObjectError and 0 above itself, and it is the general
    // error, so its name is added at the end of the line.
    EXPECT_EQ(shown[0].split(CrLf).at(3).toStdString(),
              "  Number: -2147216306 = &H8004144E = vbObjectError + 5198 = ERRMAP_APP_FIRST + 0 = ERR_GENERAL");
}

TEST_F(ErrorContract, PercentTextsInTheDescriptionSurvive)
{
    // Both texts hold words between percent signs that look like fields to be filled in. They must
    // come out as given in each of the three lines that show them.
    const QString description = QStringLiteral("50% done, %Time% and %nl% stay");
    eventHandler(0, [&] { ErrRaise(5, QStringLiteral("%Source%"), description); });
    ASSERT_EQ(shown.size(), 1);
    const QStringList lines = shown[0].split(CrLf);
    EXPECT_EQ(lines.at(0), description + u' ');
    EXPECT_EQ(lines.at(4), QStringLiteral("  Source: %Source% "));
    EXPECT_EQ(lines.at(5), QStringLiteral("  Description: ") + description);
}

TEST_F(ErrorContract, CleanUpBeforeRecordingNeedsErrPreserve)
{
    const QString lost = QStringLiteral(
        "ErrorIn: Error information was lost. To fix: call ErrPreserve before doing anything in error handler.");
    for (bool preserve : {true, false}) {
        ErrorHandling::resetState();
        shown.clear();
        {
            ErrScope err("MainWindow.confirm");
            try {
                ErrRaise(3026, QStringLiteral("DAO.Workspace"), QStringLiteral("Not enough space on disk."));
            } catch (...) {
                // Must be the first step of the handler: it keeps the error's details for
                // handle(), which runs only after the clean-up has cleared them.
                if (preserve)
                    ErrorHandling::ErrPreserve();
                ErrClear(); // the clean-up (a rollback) clears the error
                err.handle();
            }
        }
        ASSERT_EQ(shown.size(), 1);
        const QStringList lines = shown[0].split(CrLf);
        if (preserve) {
            EXPECT_EQ(lines.at(0), QStringLiteral("Not enough space on disk. "));
            EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("  Number: 3026 ")));
        } else {
            // Without the preserved copy there is still a report, but it tells of the loss under
            // the general error's number, and 3026 is gone.
            EXPECT_EQ(lines.at(0), lost + u' ');
            EXPECT_TRUE(lines.at(3).endsWith(QStringLiteral("= ERR_GENERAL")));
        }
    }
}

TEST_F(ErrorContract, AnExceptionOfAnotherKindIsALostError)
{
    // A standard exception carries no number or source for the report, so its header tells of lost
    // information. The scopes still record where it passed, and both levels appear with their
    // labels.
    eventHandler(40, [] {
        ErrScope err("mTest.Throws");
        err.at(10);
        throw std::runtime_error("not ours");
    });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("ErrorIn: Error information was lost.")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("  Call Stack: mTest.Throws()  at Line 10 ")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("  Call Stack: MainWindow.runTest()  at Line 40 ")));
}

TEST_F(ErrorContract, ErrorInWithFlags35RaisesTheReportAsDescription)
{
    try {
        try {
            ErrRaise(3343, QStringLiteral("DAO"), QStringLiteral("bad"));
        } catch (...) {
            int n = 1;
            ErrArg arg(n);
            // Does by hand what a scope does on the way out: it adds this level and raises again.
            // The number stays 3343, while the description becomes the whole report so far, with
            // this level as its last line.
            ErrorHandling::ErrorIn("mTest.Explicit(n)", std::span<const ErrArg>(&arg, 1), ErrorHandling::FlagsOrdinary,
                                   70);
        }
        FAIL() << "ErrorIn with bit 1 must raise";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 3343);
        EXPECT_EQ(e.record().source, ErrorHandling::PropagationMark);
        EXPECT_EQ(e.description(), ErrorHandling::ErrReportText());
        EXPECT_TRUE(
            e.description().endsWith(dashed(QStringLiteral("  Call Stack: mTest.Explicit(n=1)  at Line 70 ")) + CrLf));
    }
    // Without bit 1 it returns the report (bit 2) or nothing.
    ErrorHandling::resetState();
    try {
        ErrRaise(5, QStringLiteral("s"), QStringLiteral("d"));
    } catch (...) {
        // With the event handler's flags the call returns the report in place of raising it, so
        // this catch block ends the error.
        const QString report = ErrorHandling::ErrorIn("m.P", {}, ErrorHandling::FlagsEventHandler);
        EXPECT_EQ(report, ErrorHandling::ErrReportText());
        EXPECT_FALSE(report.isEmpty());
    }
}

TEST_F(ErrorContract, HandlerWritesTheReportFileAndTheProgramGoesOn)
{
    QFile::remove(ErrReportFilePath());
    eventHandler(10, [] { callA(3343); });
    // The second error must start a report of its own and be added to the same file, although
    // nothing is reset between the two.
    eventHandler(20, [] { callA(3026); });
    QFile f(ErrReportFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(
        content.startsWith(lngSendReportFile + CrLf + u' ' + CrLf + QStringLiteral("Unrecognized database format. ")));
    // The introduction stands once at the top of the file, however many reports follow. Each
    // report has one Method line, so counting those counts the reports.
    EXPECT_EQ(content.count(lngSendReportFile), 1);
    EXPECT_EQ(content.count(QStringLiteral("  Method: mTest.C ")), 2);
}

// What Qt asks while a view draws (a cell's text) fails for every cell alike: the boundary
// answers a harmless value, writes its first report at once and shows it only from the event
// loop; its later errors neither write nor show again, while another boundary still reports.
TEST_F(ErrorContract, ABoundaryQtCallsWhileDrawingReportsItsFirstErrorFromTheEventLoop)
{
    QFile::remove(ErrReportFilePath());
    const auto cellText = [](const char* boundary, int row) -> QString {
        ErrScope err(boundary, row);
        try {
            err.at(40);
            callA(3343);
            return QStringLiteral("shown");
        } catch (...) {
            // Records the error without showing it, so the cell can answer with an empty text
            // while the view is still drawing.
            err.handleLater();
            return QString();
        }
    };
    for (int row = 0; row < 50; ++row)
        EXPECT_EQ(cellText("FileListModel.data(row)", row), QString());
    EXPECT_TRUE(shown.isEmpty());
    // Another boundary name counts on its own: 50 failures under the first name and one under the
    // second make two reports.
    EXPECT_EQ(cellText("DiskListModel.data(row)", 3), QString());
    QFile f(ErrReportFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    // Both reports are in the file before the event loop has run, so they would not be lost if the
    // program ended now.
    EXPECT_EQ(written.count(QStringLiteral("  Method: mTest.C ")), 2);

    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 2);
    // Row 0 shows that the report kept for the first boundary is that of its first failure, not of
    // the last of the 50.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("FileListModel.data(row=0)"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral("mTest.C")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("DiskListModel.data(row=3)"))) << shown[1].toStdString();

    // The program goes on: an event handler's error is shown at once.
    eventHandler(10, [] { callA(3026); });
    // The third report is there without another run of the event loop, since handle() shows at
    // once where handleLater() waits.
    EXPECT_EQ(shown.size(), 3);
}

} // namespace
