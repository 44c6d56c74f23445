// Applying the preferences to the main window through recording stand-ins: what is given at
// every call, and the skin and toolbar theme loaded only when they changed.

#include "core/UserSettings.h"
#include "core/WindowSkin.h"
#include "lists/FileListModel.h"
#include "options/MainFormLook.h"
#include "options/MainWindowPreferences.h"
#include "state/CommandNumbers.h"
#include "support/StubMainForm.h"

#include <QMap>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Installs itself for its lifetime, so a test must create it before the preferences are applied.
// Most records hold the last value given, but lists counts its calls and themes keeps each one, so
// that a repeated load would show.
class RecordingLook : public MainFormLook {
public:
    RecordingLook() { install(this); }
    ~RecordingLook() override { uninstall(this); }
    void applyListPreferences() override { ++lists; }
    void applySkin(bool s) override { skinned = s; }
    void setToolbarTheme(qint32 bars, qint32 p) override { themes << qMakePair(bars, p); }
    void setToolTips(bool) override { }
    void setLargeToolbarIcons(bool large) override { largeIcons = large; }
    void setToolbarsLocked(bool l) override { locked = l; }
    void setPaneShown(int id, bool shown) override { panes[id] = shown; }
    void setStatusBarVisible(bool v) override { statusBar = v; }
    bool toolbarVisible(int) const override { return true; }
    void setToolbarVisible(int, bool) override { }
    QFont fileListFont() const override { return {}; }
    void relayout() override { }

    int lists = 0;
    // Empty until applySkin is called, which tells "not called" from "called with false".
    std::optional<bool> skinned;
    QList<QPair<qint32, qint32>> themes;
    bool largeIcons = false;
    bool locked = false;
    QMap<int, bool> panes;
    bool statusBar = true;
};

// Keeps the last check state given for each command id, in a map, so the order of the calls
// doesn't matter to the comparison.
class CheckingFrame : public StubMainFormFrame {
public:
    CheckingFrame() { install(this); }
    ~CheckingFrame() override { uninstall(this); }
    void setCommandChecked(qint32 id, bool checked) override { checks[id] = checked; }
    QMap<qint32, bool> checks;
};

} // namespace

TEST(ApplyPreferences, EveryCallGivesTheBarsPanesAndListsAndLoadsOnlyChangedThemes)
{
    RecordingLook look;
    CheckingFrame frame;
    // These settings are globals that outlive a test, so each one this test relies on is set here
    // first.
    SkinLoaded = false;
    CommandBarsTheme = 0;
    AppThemePref = 16; // no skin of the table
    ToolbarThemePref = 1;
    ShowLargeIconsPref = false;
    LockToolbarPref = true;
    PaneCategoriesPref = true;
    PaneDisksPref = false;
    PaneDiskContentsPref = true;
    ShowStatusbarPref = false;
    ShowToolTipPref = true;

    // The last two arguments are the toolbar theme and the skin in force before, compared with the
    // preferences. -1 equals neither 1 nor 16, so both count as changed.
    MainWindowPreferences::ApplyPreferences(true, -1, -1);
    EXPECT_FALSE(SkinLoaded);
    EXPECT_EQ(look.skinned, std::optional<bool>(false));
    // Toolbar preference 1 gives the pair 2, 2, and CommandBarsTheme takes the first number of the
    // pair.
    EXPECT_EQ(look.themes, (QList<QPair<qint32, qint32>>{{2, 2}}));
    EXPECT_EQ(CommandBarsTheme, 2);
    EXPECT_EQ(look.lists, 1);
    EXPECT_TRUE(look.locked);
    EXPECT_EQ(look.panes, (QMap<int, bool>{{1, true}, {2, false}, {3, true}}));
    EXPECT_FALSE(look.statusBar);
    // The whole map is compared, so a check given to any other command fails too.
    EXPECT_EQ(frame.checks, (QMap<qint32, bool>{{cmd(CommandId::ViewToolTips), true},
                                                {cmd(CommandId::ViewStatusBar), false},
                                                {cmd(CommandId::ViewLargeToolbarIcons), false},
                                                {cmd(CommandId::ViewLockToolbars), true},
                                                {cmd(CommandId::ViewPaneCategories), true},
                                                {cmd(CommandId::ViewPaneDisks), false},
                                                {cmd(CommandId::ViewPaneContents), true}}));

    // The skin of the table's "Default" with no colour scheme: the empty skin, applied.
    AppThemePref = 0;
    // Toolbar theme 1 is the same as the preference, so no theme is added; skin 16 differs from 0,
    // so the skin is loaded.
    MainWindowPreferences::ApplyPreferences(false, 1, 16);
    EXPECT_TRUE(SkinLoaded);
    EXPECT_EQ(look.skinned, std::optional<bool>(true));
    EXPECT_EQ(look.themes.size(), 1); // the toolbar theme did not change
    EXPECT_EQ(look.lists, 2);

    // Unchanged: nothing is loaded, and the skin is given again.
    SkinLoaded = false;
    // Cleared so that the value left by the call before can't pass for a new one. With SkinLoaded
    // set to false above, the look must then be given false.
    look.skinned.reset();
    MainWindowPreferences::ApplyPreferences(false, 1, 0);
    EXPECT_FALSE(SkinLoaded);
    EXPECT_EQ(look.skinned, std::optional<bool>(false));
    ToolbarThemePref = 0;
    // Only the toolbar theme differs now, 1 before and 0 in the preference, and it gives the pair
    // 3, 8.
    MainWindowPreferences::ApplyPreferences(false, 1, 0);
    EXPECT_EQ(look.themes.last(), (QPair<qint32, qint32>{3, 8}));
    EXPECT_EQ(CommandBarsTheme, 3);
}

TEST(ApplyPreferences, FolderRowsHideAndShowTheirSizesWithoutARefill)
{
    Lists::FileListModel list;
    list.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    Lists::FileRow folder;
    folder.id = 1;
    folder.idPathSelf = 7;
    folder.name = QStringLiteral("Photos");
    folder.isFolder = true;
    folder.size = 1234567;
    Lists::FileRow file;
    file.id = 2;
    file.name = QStringLiteral("a.txt");
    file.size = 1025;
    list.setRows({folder, file}, true);
    // Reads both size cells from the model at each call, so it sees the effect of the switch with
    // no new setRows.
    const auto sizes = [&list] {
        const int c = int(Lists::FileColumn::Size);
        return QStringList{list.index(0, c).data().toString(), list.index(1, c).data().toString()};
    };
    EXPECT_EQ(sizes(), (QStringList{"1,206 KB", "2 KB"}));
    // Made after the rows are filled, so it counts only the signals of the switches.
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    list.setShowFolderSize(false);
    // A hidden folder size is a single space, not an empty text; the file's size stays.
    EXPECT_EQ(sizes(), (QStringList{" ", "2 KB"}));
    EXPECT_EQ(changed.size(), 1);
    list.setShowFolderSize(true);
    // The size comes back though the rows were not set again, so hiding it doesn't discard it from
    // the model.
    EXPECT_EQ(sizes(), (QStringList{"1,206 KB", "2 KB"}));
}
