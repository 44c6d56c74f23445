// The rules of window placement on a real settings file: which section a window uses, what
// is read back (also from damaged values), what the two preferences let a closing window
// write, and where a window goes over its owner, at the screen's edges and after its screen
// has gone.

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "core/UserSettings.h"
#include "core/WindowPlacement.h"
#include "state/MainFormFrame.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace WindowPlacement;
namespace S = SettingsStore::Section;

// Checks the placement rules in two halves: the stored side on a real settings file in a temporary
// directory, and the geometry on plain rectangles without any window. On the stored side a window
// name goes through sectionOf to its section, which savePlacement writes and readPlacement reads,
// while store and keys reach the same file directly so that each direction can be tested alone.
// The file path, the error state and the two preferences are shared by the whole process, so the
// fixture sets them before each test and resets them afterwards. The geometry tests need none of
// this and use no fixture.
class Placement : public ::testing::Test {
protected:
    // Both preferences start switched on, so a test that does not touch them sees a closing window
    // write all that its section allows. If the directory is not valid, the fatal assertion keeps
    // the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::resetState();
        SaveWindowLocationPref = SaveWindowSizePref = true;
    }
    // The path is reset here while dir still exists, because the directory is removed only when
    // the fixture is destroyed, after TearDown.
    void TearDown() override
    {
        SettingsStore::setFilePath(QString());
        SaveWindowLocationPref = SaveWindowSizePref = false;
        ErrorHandling::resetState();
    }

    // Dereferences the result without a check, so it may be used only for names that have a
    // section. ProgramErrorDialog gives an empty result and must go through sectionOf itself.
    static WindowSection sectionOfWindow(const char* name) { return *sectionOf(QString::fromLatin1(name)); }
    static void store(const QString& section, const QString& key, const QString& text)
    {
        SettingsStore::write(section, key, text);
    }
    // The fallback "-" stands for a key that is not there, so a comparison can tell "never
    // written" from a written number.
    static QString stored(const QString& section, const char* key)
    {
        return SettingsStore::read(section, QString::fromLatin1(key), QStringLiteral("-"));
    }
    // MainLeft, MainTop, MainWidth, MainHeight and WindowState as stored ("-" for none).
    static QStringList keys(const QString& section)
    {
        QStringList out;
        for (const char* key : {"MainLeft", "MainTop", "MainWidth", "MainHeight", "WindowState"})
            out << stored(section, key);
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(Placement, EachWindowHasItsSectionAndOnlyThreeKeepTheirSize)
{
    // The flags are independent of each other: saves is false for windows that only restore,
    // keepsSize is false where width and height stay out of the file, and followsMainWindow is
    // false in this table for the login window alone.
    struct Case {
        const char* window;
        QString section;
        bool saves;
        bool keepsSize;
        bool followsMainWindow;
    } cases[] = {
        {"MainWindow", S::Main, true, true, true},
        {"SearchWindow", S::Search, true, true, true},
        {"DiskBrowserWindow", S::BrowseDisk, true, true, true},
        {"PropertiesDialog", S::Prop, true, false, true},
        {"OptionsDialog", S::PreferencesNew, true, false, true},
        {"CddbMatchDialog", S::CDDB, true, false, true},
        {"LoginDialog", S::Login, true, false, false},
        {"PaneClosedNotice", S::RestorePanes, false, false, true},
        {"CddbFailureDialog", S::CddbFailureDialog, false, false, true},
        {"DiscCodeDialog", S::DiscCodeDialog, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const std::optional<WindowSection> w = sectionOf(QString::fromLatin1(c.window));
        ASSERT_TRUE(w);
        EXPECT_EQ(w->section, c.section);
        EXPECT_EQ(w->saves, c.saves);
        EXPECT_EQ(w->keepsSize, c.keepsSize);
        EXPECT_EQ(w->followsMainWindow, c.followsMainWindow);
    }
    EXPECT_FALSE(sectionOf(QStringLiteral("ProgramErrorDialog"))); // the program-error window keeps none

    // An unknown name is a different case from a window without a section: it must throw instead
    // of returning an empty result. FAIL is reached only when nothing was thrown.
    try {
        sectionOf(QStringLiteral("form8"));
        FAIL() << "a name that is no window of the program";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), RunTimeError::InvalidCall);
    }
}

// The placement shares its section with the preferences, so saving it must add or change its own
// keys and leave the rest alone. The tooltip preference is written first and must still read false
// after the save.
TEST_F(Placement, TheOptionsDialogKeepsItsPlacementBesideThePreferences)
{
    UserSettings::Pref::ShowToolTip.write(false);
    savePlacement(sectionOfWindow("OptionsDialog"), {{120, 80}, {500, 400}, vbNormal});

    EXPECT_EQ(keys(S::PreferencesNew), (QStringList{"120", "80", "-", "-", "0"}));
    EXPECT_FALSE(UserSettings::Pref::ShowToolTip.read());
    // The size passed in is the fallback for windows that keep one. This dialog does not, so the
    // result has no size at all, not 500 x 400.
    const StoredPlacement back = readPlacement(sectionOfWindow("OptionsDialog"), {500, 400});
    EXPECT_EQ(back.position, QPoint(120, 80));
    EXPECT_FALSE(back.size);
}

// The fallbacks differ by value. A position counts only when both edges are numbers, so "left"
// with "30" gives none. Width and height fall back one by one, so "wide" with "700" gives 900 x
// 700. A state outside the three known ones, or one that is no number, becomes normal.
TEST_F(Placement, WhatIsReadBackAndWhatADamagedValueGives)
{
    struct Case {
        const char* name;
        QStringList texts; // MainLeft, MainTop, MainWidth, MainHeight, WindowState; "" = none
        std::optional<QPoint> position;
        QSize size;
        qint16 state;
    } cases[] = {
        {"nothing stored", {"", "", "", "", ""}, std::nullopt, {900, 600}, vbNormal},
        {"everything stored", {"-40", "30", "1024", "700", "2"}, QPoint(-40, 30), {1024, 700}, vbMaximized},
        {"a left edge without a top edge", {"40", "", "", "", ""}, std::nullopt, {900, 600}, vbNormal},
        {"a position that is no number", {"left", "30", "", "", ""}, std::nullopt, {900, 600}, vbNormal},
        {"a top edge that is no number", {"40", "top", "", "", ""}, std::nullopt, {900, 600}, vbNormal},
        {"one size that is no number", {"", "", "wide", "700", ""}, std::nullopt, {900, 700}, vbNormal},
        {"a state that is none of the three", {"", "", "", "", "7"}, std::nullopt, {900, 600}, vbNormal},
        {"a minimized state written by hand", {"", "", "", "", "1"}, std::nullopt, {900, 600}, vbMinimized},
        {"a state that is no number", {"", "", "", "", "max"}, std::nullopt, {900, 600}, vbNormal},
    };
    // The order must match the order of the texts in each case, as both are read with the same
    // index.
    const char* const names[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight", "WindowState"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a file of its own, named after the case, so no key from an earlier case
        // can fill a gap in a later one. Case names therefore have to be unique and usable as file
        // names.
        SettingsStore::setFilePath(dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".ini")));
        for (int i = 0; i < 5; ++i)
            if (!c.texts[i].isEmpty())
                store(S::Main, QString::fromLatin1(names[i]), c.texts[i]);

        const StoredPlacement p = readPlacement(sectionOfWindow("MainWindow"), {900, 600});
        EXPECT_EQ(p.position, c.position);
        // The size read back is optional and is compared with a plain QSize, so a missing size
        // fails here as well as a wrong one.
        EXPECT_EQ(p.size, c.size);
        EXPECT_EQ(p.windowState, c.state);
    }
}

// The location preference governs the two edges; the size preference governs width, height and
// also the state, which is why "size off" leaves the old state 2 in place. A maximized or
// minimized window writes nothing, so the bounds of the last normal close survive. The properties
// dialog still writes its state, though never its width and height.
TEST_F(Placement, AClosingWindowWritesWhatThePreferencesAndItsStateAllow)
{
    struct Case {
        const char* name;
        const char* window;
        qint16 state;
        bool location;
        bool size;
        QStringList after; // MainLeft, MainTop, MainWidth, MainHeight, WindowState
    } cases[] = {
        {"normal, both on", "MainWindow", vbNormal, true, true, {"50", "60", "640", "480", "0"}},
        {"location off", "MainWindow", vbNormal, false, true, {"10", "20", "640", "480", "0"}},
        {"size off", "MainWindow", vbNormal, true, false, {"50", "60", "300", "200", "2"}},
        {"both off", "MainWindow", vbNormal, false, false, {"10", "20", "300", "200", "2"}},
        {"maximized", "SearchWindow", vbMaximized, true, true, {"10", "20", "300", "200", "2"}},
        {"minimized", "MainWindow", vbMinimized, true, true, {"10", "20", "300", "200", "2"}},
        {"a window without a size", "PropertiesDialog", vbNormal, true, true, {"50", "60", "300", "200", "0"}},
        {"a notice that only restores", "PaneClosedNotice", vbNormal, true, true, {"10", "20", "300", "200", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowSection w = sectionOfWindow(c.window);
        // The last normal close left 10, 20, 300 x 200; the window was then opened maximized.
        SettingsStore::setFilePath(dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".ini")));
        // The stored edges and sizes all differ from those saved below, 10 against 50 or 300
        // against 640, so the result shows for each of them whether it was written.
        store(w.section, QStringLiteral("MainLeft"), QStringLiteral("10"));
        store(w.section, QStringLiteral("MainTop"), QStringLiteral("20"));
        store(w.section, QStringLiteral("MainWidth"), QStringLiteral("300"));
        store(w.section, QStringLiteral("MainHeight"), QStringLiteral("200"));
        store(w.section, QStringLiteral("WindowState"), QStringLiteral("2"));
        SaveWindowLocationPref = c.location;
        SaveWindowSizePref = c.size;

        savePlacement(w, {{50, 60}, {640, 480}, c.state});
        EXPECT_EQ(keys(w.section), c.after);
    }
}

// The window is centred first and then pulled into the screen. In the first case x is 100 + (800 -
// 200) / 2 = 400 and y is 100 + (600 - 100) / 2 = 350. In the corner case x would be 1850 and is
// pulled back to 1920 - 300 = 1620. When the window is larger than the screen, the left and top
// edges win, so its top-left corner stays in view.
TEST(PlacementGeometry, CentredOverTheOwnerAndPulledIntoTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        const char* name;
        QSize window;
        QRect owner;
        QRect screen;
        QPoint expected;
    } cases[] = {
        {"in the middle of the owner", {200, 100}, {100, 100, 800, 600}, screen, {400, 350}},
        {"an odd difference rounds down", {201, 101}, {100, 100, 800, 600}, screen, {399, 349}},
        {"an owner half off the left edge", {400, 100}, {-50, 10, 200, 200}, screen, {0, 60}},
        {"an owner in the bottom-right corner", {300, 200}, {1800, 900, 400, 300}, screen, {1620, 880}},
        {"a window larger than the screen", {2500, 1500}, {100, 100, 800, 600}, screen, {0, 0}},
        {"a window larger than a second screen", {1500, 1200}, {2000, 100, 800, 600}, {1920, 0, 1280, 1024}, {1920, 0}},
        {"the main window over itself, reaching out left", {900, 600}, {-30, 40, 900, 600}, screen, {0, 40}},
        {"the main window over itself, inside", {900, 600}, {30, 40, 900, 600}, screen, {30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(centredOver(c.window, c.owner, c.screen), c.expected);
    }
}

// A window that overlaps a screen even partly is left alone: at -300, -200 with 400 x 300 it still
// covers 100 x 100 pixels of the first screen. Otherwise it moves just far enough to fit the
// nearest screen, so x 5000 becomes 1920 + 1280 - 400 = 2800 while y stays 100. With no screens
// there is nothing to fit into and the position is returned unchanged.
TEST(PlacementGeometry, AWindowOffEveryScreenComesBackToTheNearestOne)
{
    // The second screen adjoins the first on the right but is less tall, so a window of height 300
    // below it ends at 1024 - 300 = 724, not at 780.
    const QList<QRect> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* name;
        QRect window;
        QList<QRect> screens;
        QPoint expected;
    } cases[] = {
        {"on the first screen", {100, 100, 400, 300}, screens, {100, 100}},
        {"on the second screen", {2000, 100, 400, 300}, screens, {2000, 100}},
        {"partly on a screen", {-300, -200, 400, 300}, screens, {-300, -200}},
        {"right of every screen", {5000, 100, 400, 300}, screens, {2800, 100}},
        {"below the second screen", {2500, 1500, 400, 300}, screens, {2500, 724}},
        {"far up and left", {-3000, -3000, 400, 300}, screens, {0, 0}},
        {"where a removed screen was", {-1500, 100, 800, 600}, {{0, 0, 1920, 1080}}, {0, 100}},
        {"without screens", {5000, 100, 400, 300}, {}, {5000, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keptOnScreens(c.window, c.screens), c.expected);
    }
}

} // namespace
