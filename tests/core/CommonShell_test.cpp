// Shell actions: what reaches the desktop's opener, and the shell's failure texts.

#include "base/AppInfo.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "platform/DesktopShell.h"
#include "support/FakeOpener.h"
#include "support/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

TEST(MailAddress, EveryPartIsPercentEncoded)
{
    struct Case {
        QString subject, body, cc, bcc;
        const char* expected;
    };
    const QString addr = QStringLiteral("addr@x.org");
    const Case cases[] = {
        {QStringLiteral("a & b"), {}, {}, {}, "mailto:addr@x.org?Subject=a%20%26%20b"},
        {QStringLiteral("a b"), {}, {}, {}, "mailto:addr@x.org?Subject=a%20b"},
        {{}, QStringLiteral("x"), {}, {}, "mailto:addr@x.org?Body=x%0D%0A"},
        {{}, {}, {}, {}, "mailto:addr@x.org"},
        {QStringLiteral("50%=?#+\"\u00fc"), {}, {}, {}, "mailto:addr@x.org?Subject=50%25%3D%3F%23%2B%22%C3%BC"},
        {QStringLiteral("s"), QStringLiteral("l1\r\nl2\rl3\nl4"), QStringLiteral("c@x.org&BCC=evil@x.org"),
         QStringLiteral("b@x.org"),
         "mailto:addr@x.org?Subject=s&Body=l1%0D%0Al2%0Dl3%0Al4%0D%0A&CC=c%40x.org%26BCC%3Devil%40x.org&BCC=b%40x.org"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Common::MailAddress(addr, c.subject, c.body, c.cc, c.bcc, {}), QString::fromLatin1(c.expected))
            << c.expected;
    EXPECT_EQ(Common::MailAddress(QStringLiteral("a?b=c&d@x.org"), {}, {}, {}, {}, {}),
              QStringLiteral("mailto:a%3Fb%3Dc%26d@x.org"));
}

TEST(SendMail, OpensOneMailAddressAndNothingElse)
{
    FakeOpener opener;
    const QString subject = AppInfo::AppTitle + QStringLiteral(" v1.0");
    Common::SendMail(nullptr, AppInfo::supportEmail(), subject, QString());
    const QList<QStringList> calls = opener.calls();
    ASSERT_EQ(calls.size(), 1);
    ASSERT_EQ(calls[0].size(), 1);
    const QUrl sent = QUrl::fromEncoded(calls[0][0].toLatin1(), QUrl::StrictMode);
    EXPECT_EQ(sent.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(sent.path(), AppInfo::supportEmail());
    EXPECT_EQ(calls[0][0], Common::MailAddress(AppInfo::supportEmail(), subject, {}, {}, {}, {}));
}

TEST(DesktopShell, OnlyWebAndMailAddressesAreOpened)
{
    FakeOpener opener;
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {{"https://tarnwick.example/feedback", true},
                          {"HTTP://tarnwick.example/", true},
                          {"mailto:a@b.org", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"ftp://x.org/", false},
                          {"http:nohost", false},
                          {"", false},
                          {"-e http://x.org", false}};
    int expected = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopShell::openAddress(QUrl(QString::fromLatin1(c.address), QUrl::StrictMode)), c.opened)
            << c.address;
        expected += c.opened ? 1 : 0;
    }
    const QList<QStringList> calls = opener.calls(expected);
    EXPECT_EQ(calls.size(), expected);
    for (const QStringList& args : calls) {
        ASSERT_EQ(args.size(), 1);
        EXPECT_TRUE(args[0].startsWith(QStringLiteral("http")) || args[0].startsWith(QStringLiteral("mailto:")));
    }
    EXPECT_EQ(opener.calls(expected + 1, 300).size(), expected) << "a refused address was opened after all";
}

// A catalogued file name can hold anything a file system allows; it reaches the opener as
// one address that names that file, and no shell ever sees it.
TEST(ExecuteFile, AHostileFileNameIsOpenedAsThatOneFile)
{
    QTemporaryDir dir;
    // Run from that folder, so a command that slipped through would leave its file there.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QString canary = dir.filePath(QStringLiteral("ran"));
    const QString names[] = {
        QStringLiteral("-rf plain.txt"),       QStringLiteral("a \"quoted\" 'name'.txt"),
        QStringLiteral("$(touch ran).txt"),    QStringLiteral("`touch ran`;touch ran & | > < %41 #x.txt"),
        QStringLiteral("new\nline\u00e9.txt"),
    };
    for (const QString& name : names) {
        FakeOpener opener;
        const QString path = dir.filePath(name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.close();
        Common::ExecuteFile(nullptr, path);
        const QList<QStringList> calls = opener.calls();
        ASSERT_EQ(calls.size(), 1) << name.toStdString();
        ASSERT_EQ(calls[0].size(), 1) << name.toStdString();
        const QString arg = calls[0][0];
        EXPECT_TRUE(arg.startsWith(QStringLiteral("file:///"))) << arg.toStdString();
        for (const QChar c : arg)
            EXPECT_TRUE(c.isLetterOrNumber() || QStringLiteral("-._~/%:").contains(c)) << arg.toStdString();
        EXPECT_EQ(QUrl::fromEncoded(arg.toLatin1(), QUrl::StrictMode).toLocalFile(), path);
    }
    QDir::setCurrent(before);
    EXPECT_FALSE(QFile::exists(canary));
}

class FileActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("sub folder/report 1.txt"));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sub folder"))));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    static QString addressOf(const QString& path) { return DesktopShell::localFileAddress(path); }

    QTemporaryDir dir;
    QString file;
    ScriptedPrompts prompts;
};

TEST_F(FileActions, EachActionOpensItsOwnTarget)
{
    FakeOpener opener;
    const QString folder = dir.filePath(QStringLiteral("sub folder"));
    Common::OpenInExplorerList(nullptr, file);
    EXPECT_EQ(opener.calls(1), QList<QStringList>{{addressOf(folder)}});
    FakeOpener second;
    Common::OpenInExplorerList(nullptr, folder + u'/');
    EXPECT_EQ(second.calls(1), QList<QStringList>{{addressOf(dir.path())}});
    FakeOpener third;
    Common::OpenInExplorerTree(nullptr, folder);
    EXPECT_EQ(third.calls(1), QList<QStringList>{{addressOf(folder)}});
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(FileActions, AMissingPathNeverReachesTheDesktop)
{
    FakeOpener opener;
    const QString gone = dir.filePath(QStringLiteral("gone.txt"));
    Common::ExecuteFile(nullptr, gone);
    Common::OpenInExplorerList(nullptr, gone);
    Common::OpenInExplorerTree(nullptr, gone);
    EXPECT_EQ(prompts.texts(), QStringList(3, lngSpecifiedFileNotFound));
    EXPECT_TRUE(opener.staysUnused());
}

// A desktop without xdg-open: every action says once which package to install, and no
// message of the shell's own follows it.
TEST_F(FileActions, WithoutAnOpenerEachActionSaysWhatToInstall)
{
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"ExecuteFile", [this] { Common::ExecuteFile(nullptr, file); }},
        {"OpenInExplorerList", [this] { Common::OpenInExplorerList(nullptr, file); }},
        {"OpenInExplorerTree", [this] { Common::OpenInExplorerTree(nullptr, dir.path()); }},
        {"SendMail", [] { Common::SendMail(nullptr, AppInfo::supportEmail(), QStringLiteral("s"), QString()); }},
        {"OpenFeedback", [] { Common::OpenFeedback(); }},
    };
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", QFile::encodeName(empty.path()));
    for (const auto& [name, action] : actions) {
        prompts.clear();
        action();
        ASSERT_EQ(prompts.shown().size(), 1u) << name;
        EXPECT_EQ(prompts.shown()[0].text, lngOpenerMissing) << name;
        EXPECT_TRUE(prompts.shown()[0].text.contains(QStringLiteral("xdg-utils"))) << name;
        EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Warning) << name;
    }
    qputenv("PATH", path);
}

TEST(ShellErrorMessage, CodesWithATextShowItAsAWarning)
{
    ScriptedPrompts prompts;
    struct Case {
        qint32 code;
        const char* text;
    };
    const Case shown[] = {{0, "The operating system is out of memory or resources."},
                          {2, "The specified file was not found."},
                          {3, "The specified path was not found."},
                          {5, "The operating system denied access to the specified file."},
                          {8, "There was not enough memory to complete the operation."},
                          {11, "The .exe file is invalid (non-Win32 .exe or error in .exe image)."},
                          {26, "A sharing violation occurred."},
                          {27, "The file name association is incomplete or invalid."},
                          {31, "There is no application associated with the given file name extension. This error "
                               "will also be returned if you attempt to print a file that is not printable."}};
    for (const Case& c : shown) {
        prompts.clear();
        Common::ShellErrorMessage(c.code);
        ASSERT_EQ(prompts.shown().size(), 1u) << c.code;
        EXPECT_EQ(prompts.shown()[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(prompts.shown()[0].icon, Prompts::Icon::Warning);
        EXPECT_EQ(prompts.shown()[0].buttons, Prompts::Buttons::Ok);
        EXPECT_EQ(prompts.shown()[0].caption, AppInfo::AppTitle);
    }
    prompts.clear();
    for (const qint32 code : {28, 29, 30, 32, 33, 42, -1})
        Common::ShellErrorMessage(code);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST(CallHelp, AMissingHelpFileIsSaidAndNothingStarts)
{
    FakeOpener opener;
    ScriptedPrompts prompts;
    ASSERT_FALSE(QFile::exists(AppInfo::programFile(QStringLiteral("TarnwickDeluxe.html"))));
    Common::CallHelp();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("The specified file was not found.")});
    EXPECT_TRUE(opener.staysUnused());
}

TEST(OpenFeedback, OpensTheFeedbackPage)
{
    FakeOpener opener;
    Common::OpenFeedback();
    const QList<QStringList> calls = opener.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], QStringList{AppInfo::feedbackAddress()});
}

TEST(GetFileExeSize, TheProgramFileSizeInShortAndFullForm)
{
    const qint64 size = QFileInfo(QCoreApplication::applicationFilePath()).size();
    ASSERT_GE(size, 1000);
    EXPECT_EQ(Common::GetFileExeSize(false), Common::RoundEx(double(size)));
    EXPECT_EQ(Common::GetFileExeSize(true),
              Common::RoundEx(double(size)) + QStringLiteral(" (") + Common::SizeCorrectView(double(size), 1) + u')');
}

} // namespace
