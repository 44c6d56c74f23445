// The operating-system checks: the system tables, the refusal path, and this machine.

#include "platform/OsVersion.h"
#include "platform/ScreenSize.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

using namespace OsVersion;

// The version source is shared by the whole program, so TearDown puts the real one back;
// ThisMachineIsSupported relies on that, whatever test ran before it.
class SystemChecks : public ::testing::Test {
protected:
    void TearDown() override { setVersionSource({}); }
    void pretend(std::optional<SystemVersion> v)
    {
        // The lambda holds its own copy, because it is called long after the parameter v is gone.
        setVersionSource([v] { return v; });
    }
};

TEST_F(SystemChecks, TablesOfTheReportedSystems)
{
    struct Case {
        qint32 platform, major, minor;
        bool supported, xp, vista;
        const char* name;
        const char* shortName;
    };
    // The rows include the gaps between known versions. 5.3 is supported but does not count as XP
    // or later, while 6.2 does, so the check is no plain comparison of numbers. 6.2 and 10.0 have
    // no name of their own and fall back to "Windows NT" with an empty short name; the unknown
    // platform 7 gets no name at all.
    const Case cases[] = {
        {VER_PLATFORM_WIN32_NT, 5, 1, true, true, false, "Windows XP", "WinXP"},
        {VER_PLATFORM_WIN32_NT, 5, 0, true, false, false, "Windows 2000", "Win2000"},
        {VER_PLATFORM_WIN32_NT, 5, 2, true, true, false, "Windows 2003", "Win2003"},
        {VER_PLATFORM_WIN32_NT, 5, 3, true, false, false, "Windows NT", ""},
        {VER_PLATFORM_WIN32_NT, 4, 0, false, false, false, "Windows NT", "NT 4"},
        {VER_PLATFORM_WIN32_NT, 3, 51, false, false, false, "Windows NT", "NT3.51"},
        {VER_PLATFORM_WIN32_NT, 3, 7, false, false, false, "Windows NT", ""},
        {VER_PLATFORM_WIN32_NT, 6, 0, true, true, true, "Windows Vista", "WinVista"},
        {VER_PLATFORM_WIN32_NT, 6, 1, true, true, true, "Windows 7", "Win7"},
        {VER_PLATFORM_WIN32_NT, 6, 2, true, true, true, "Windows NT", ""},
        {VER_PLATFORM_WIN32_NT, 10, 0, false, false, false, "Windows NT", ""},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, false, false, false, "Windows 98", "98"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, false, false, false, "Windows 95", "95"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, false, false, false, "Windows ME", "ME"},
        {VER_PLATFORM_WIN32s, 3, 1, false, false, false, "Win32s", "32s"},
        {VER_PLATFORM_LINUX, 6, 1, true, true, true, "Linux", "Linux"},
        {7, 1, 0, false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        pretend(SystemVersion{c.platform, c.major, c.minor, 2600, QStringLiteral("Service Pack 3")});
        // Added to the messages, since all rows share the same expectations and a failure would
        // not show its row otherwise.
        const std::string at =
            std::to_string(c.platform) + " " + std::to_string(c.major) + "." + std::to_string(c.minor);
        EXPECT_EQ(IsSupportedOS(), c.supported) << at;
        EXPECT_EQ(IsXPOrLater(), c.xp) << at;
        EXPECT_EQ(IsVistaOrWin7(), c.vista) << at;
        EXPECT_EQ(GetOSShortName(), QString::fromLatin1(c.shortName)) << at;
        OSVersionRecord r;
        GetOSVersion(r);
        EXPECT_EQ(r.OSName, QString::fromLatin1(c.name)) << at;
        EXPECT_EQ(r.VersionText, QString::number(c.major) + u'.' + QString::number(c.minor)) << at;
        EXPECT_EQ(r.PlatformId, c.platform);
    }
}

TEST_F(SystemChecks, VersionRecordFields)
{
    // The low half of the build number, 0x0A28, is 2600; the whole number would read 170396200.
    // The service pack text ends at its first null character, so the "xx" behind it must not
    // appear.
    pretend(
        SystemVersion{VER_PLATFORM_WIN32_NT, 5, 1, 0x0A280A28u, QStringLiteral("Service Pack 3") + QChar(0) + "xx"});
    OSVersionRecord r;
    GetOSVersion(r);
    EXPECT_EQ(r.BuildText, QStringLiteral("2600")); // only the low 16 bits
    EXPECT_EQ(r.ServicePack, QStringLiteral("Service Pack 3"));
    EXPECT_EQ(r.MajorVersion, 5);
    EXPECT_EQ(r.MinorVersion, 1);
}

TEST_F(SystemChecks, AFailedVersionCallRefusesAndLeavesTheRecord)
{
    // An empty optional stands for a failed call: the checks all answer no, and the record keeps
    // what the caller had put in it.
    pretend(std::nullopt);
    EXPECT_FALSE(IsSupportedOS());
    EXPECT_FALSE(IsXPOrLater());
    EXPECT_FALSE(IsVistaOrWin7());
    EXPECT_EQ(GetOSShortName(), QString());
    OSVersionRecord r;
    r.OSName = QStringLiteral("unchanged");
    GetOSVersion(r);
    EXPECT_EQ(r.OSName, QStringLiteral("unchanged"));
}

TEST_F(SystemChecks, ThisMachineIsSupported)
{
    EXPECT_TRUE(IsSupportedOS());
    EXPECT_FALSE(IsWow64());
    OSVersionRecord r;
    GetOSVersion(r);
    EXPECT_EQ(r.OSName, QStringLiteral("Linux"));
    // The added dot makes the comparison exact: 6.1 must not pass for a kernel 6.10.
    EXPECT_TRUE(QSysInfo::kernelVersion().startsWith(r.VersionText + u'.')) << r.VersionText.toStdString();
    EXPECT_EQ(r.ServicePack, QSysInfo::prettyProductName());
}

TEST(ScreenResolution, WidthByHeightOfThePrimaryScreen)
{
    const QString text = ScreenSize::GetScreenResolution();
    // Neither number may be zero or begin with one, so "0x0" fails here.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9][0-9]*x[1-9][0-9]*$")).match(text).hasMatch())
        << text.toStdString();
    // Needs a running QGuiApplication; without one there is no primary screen to ask.
    const QSize size = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(text, QString::number(size.width()) + u'x' + QString::number(size.height()));
}

} // namespace
