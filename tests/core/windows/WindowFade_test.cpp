// The closing fade on real windows offscreen, where the desktop cannot show a window's
// opacity: the window fades while it is shown, disappears when the time is over and comes
// back whole; no fade when the option is off or the window is minimized or maximized.

#include "base/SettingsStore.h"
#include "core/UserSettings.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowFade.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A dialog that closes as the program's dialogs do: its placement saved, then the fade.
class ClosingDialog : public QDialog {
public:
    ClosingDialog()
    {
        setObjectName(QStringLiteral("AboutDialog"));
        resize(200, 120);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        UserSettings::SaveWindowConfig(this);
        WindowFade::FadeOutWindow(this);
        event->accept();
    }
};

struct Sample {
    qreal opacity;
    bool visible;
};

class Fade : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        SaveWindowLocationPref = true;
        WindowAnimationPref = true;
        AnimationSpeedPref = 300;
    }
    void TearDown() override
    {
        SettingsStore::setFilePath(QString());
        SaveWindowLocationPref = false;
        WindowAnimationPref = false;
        AnimationSpeedPref = 0;
    }

    // Closes the window and notes its opacity and visibility every few milliseconds meanwhile.
    QList<Sample> closeWatching(QWidget& window)
    {
        QList<Sample> samples;
        QTimer probe;
        probe.setInterval(10);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            samples << Sample{window.windowOpacity(), window.isVisible()};
        });
        probe.start();
        QElapsedTimer clock;
        clock.start();
        window.close();
        elapsed = clock.elapsed();
        return samples;
    }

    QTemporaryDir dir;
    qint64 elapsed = 0;
};

TEST_F(Fade, AClosingWindowFadesForTheSetTimeWhileShownAndReturnsWhole)
{
    ClosingDialog window;
    window.move(30, 40);
    window.show();
    QApplication::processEvents();

    const QList<Sample> samples = closeWatching(window);
    EXPECT_FALSE(window.isVisible());
    EXPECT_GE(elapsed, 300);
    ASSERT_GE(samples.size(), 3);
    qreal last = 1.0;
    for (const Sample& s : samples) {
        EXPECT_TRUE(s.visible);
        EXPECT_LE(s.opacity, last);
        last = s.opacity;
    }
    EXPECT_LT(last, 0.5);
    EXPECT_EQ(SettingsStore::read(SettingsStore::Section::About, QStringLiteral("MainLeft")), QStringLiteral("30"));

    window.show();
    EXPECT_EQ(window.windowOpacity(), 1.0);
}

TEST_F(Fade, NoFadeWhenTheOptionIsOffOrTheWindowIsNotInItsNormalState)
{
    struct Case {
        const char* name;
        bool option;
        Qt::WindowState state;
    } cases[] = {
        {"option off", false, Qt::WindowNoState},
        {"maximized", true, Qt::WindowMaximized},
        {"minimized", true, Qt::WindowMinimized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowAnimationPref = c.option;
        ClosingDialog window;
        window.setWindowState(c.state);
        window.show();
        QApplication::processEvents();

        // The window closed without waiting: no event ran meanwhile.
        EXPECT_TRUE(closeWatching(window).isEmpty());
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.windowOpacity(), 1.0);
    }
}

TEST_F(Fade, ADurationOfNothingHidesAtOnce)
{
    AnimationSpeedPref = 0;
    ClosingDialog window;
    window.show();
    WindowFade::FadeOutWindow(&window);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowOpacity(), 1.0);
}

} // namespace
