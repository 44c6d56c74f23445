// Hiding the main window in the tray and bringing it back, against a frame that has a tray
// (this machine's desktop has none; the real window is tested under windows/).

#include "base/SettingsStore.h"
#include "catalog/Program.h"
#include "state/MainFormFrame.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fake frame stands in for the main window and records in plain fields what Program asks of it,
// so a test can compare the window's state with Program's own flags. The fixture installs the fake
// before each test, and Program then reaches it through MainFormFrame. The last test needs no
// frame: it writes pairs of scan settings to a temporary file and checks the autoplay answer
// worked out from them.
class FrameWithTray : public MainFormFrame {
public:
    bool tray = true;
    bool shown = true;
    bool iconShown = true;
    bool activated = false;
    qint16 state = vbNormal;

    bool trayAvailable() const override { return tray; }
    void hideMainForm() override { shown = false; }
    void showMainForm() override { shown = true; }
    bool mainFormVisible() const override { return shown; }
    void setMainFormState(qint16 s) override { state = s; }
    void removeTrayIcon() override { iconShown = false; }
    void activateMainForm() override { activated = true; }
};

class Tray : public ::testing::Test {
protected:
    void SetUp() override
    {
        MainFormFrame::install(&frame);
        // These are static and outlive a test; without the reset, the vbMaximized set by one test
        // would carry over into the next.
        Program::MainFormVisible = true;
        Program::MainFormState = vbNormal;
    }
    void TearDown() override { MainFormFrame::uninstall(&frame); }
    FrameWithTray frame;
};

TEST_F(Tray, HideAndShowComeBackInThePreviousState)
{
    Program::MainFormState = vbMaximized;
    // Differs from the remembered state, so the vbMaximized expected below can only come from
    // MainFormShow applying Program::MainFormState.
    frame.state = vbMinimized;
    Program::MainFormHide();
    EXPECT_FALSE(frame.shown);
    EXPECT_FALSE(Program::MainFormVisible);

    Program::MainFormShow();
    EXPECT_TRUE(frame.shown);
    EXPECT_FALSE(frame.iconShown);
    EXPECT_EQ(frame.state, vbMaximized);
    EXPECT_TRUE(frame.activated);
    EXPECT_TRUE(Program::MainFormVisible);
}

TEST_F(Tray, WithoutATrayTheWindowIsNeverHidden)
{
    frame.tray = false;
    Program::MainFormHide();
    EXPECT_TRUE(frame.shown);
    EXPECT_TRUE(Program::MainFormVisible);
}

TEST_F(Tray, NothingHappensBeforeTheMainWindowExists)
{
    MainFormFrame::uninstall(&frame);
    Program::MainFormHide();
    Program::MainFormShow();
    EXPECT_TRUE(frame.shown);
    // Still true because MainFormShow, which otherwise removes the icon, did not reach the
    // uninstalled frame.
    EXPECT_TRUE(frame.iconShown);
    EXPECT_TRUE(Program::MainFormVisible);
}

} // namespace

namespace {

TEST(AutoPlayAnswer, FromTheScanPresets)
{
    QTemporaryDir dir;
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
    struct Case {
        const char* preset;
        const char* disableAutoRun;
        qint32 answer;
    };
    // No preset, or 0 to 2, answers 1. Preset 3 follows DisableAutoRun: "1" gives 1, "0" or a
    // missing key gives 0. Presets outside that range, such as 7 and -1, give 0 even with
    // DisableAutoRun at "1".
    const Case cases[] = {{nullptr, nullptr, 1}, {"0", "0", 1},     {"1", "0", 1}, {"2", "0", 1}, {"3", "1", 1},
                          {"3", "0", 0},         {"3", nullptr, 0}, {"7", "1", 0}, {"-1", "1", 0}};
    for (const Case& c : cases) {
        const auto put = [](const QString& key, const char* value) {
            // A null value removes the key, so that what the previous case stored does not leak
            // into this one.
            if (value)
                SettingsStore::write(SettingsStore::Section::ScanOptions, key, QString::fromLatin1(value));
            else
                SettingsStore::remove(SettingsStore::Section::ScanOptions, key);
        };
        put(QStringLiteral("Presets"), c.preset);
        put(QStringLiteral("DisableAutoRun"), c.disableAutoRun);
        EXPECT_EQ(Program::GetCDAutoplayFromPresets(), c.answer)
            << (c.preset ? c.preset : "(none)") << " " << (c.disableAutoRun ? c.disableAutoRun : "(none)");
    }
    SettingsStore::setFilePath(QString());
}

} // namespace
