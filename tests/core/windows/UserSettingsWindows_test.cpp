// Real windows restoring and saving their placement offscreen: a new dialog centred over the
// main window, a dialog larger than the screen, a position stored for a screen that is gone,
// the window skin, the login and error windows that keep out of the rules, and a store that
// cannot be written.

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"
#include "base/SettingsStore.h"
#include "core/UserSettings.h"
#include "core/WindowSkin.h"
#include "core/windows/UserSettingsWindows.h"
#include "support/StubMainForm.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace S = SettingsStore::Section;

// The main window as the placement sees it: a shown window that is the program's frame.
class MainWindowStandIn : public QWidget, public StubMainFormFrame {
public:
    // The object name marks the widget as the main window, and install registers it as the
    // program's frame, so placement code can find it without a real main window.
    MainWindowStandIn()
    {
        setObjectName(QStringLiteral("MainWindow"));
        MainFormFrame::install(this);
    }
    ~MainWindowStandIn() override { MainFormFrame::uninstall(this); }
};

// Gives each test a settings file of its own and dialogs that carry only the name and size of the
// real ones. Since placement goes by object name, plain QDialogs are enough.
class WindowConfig : public ::testing::Test {
protected:
    // The skin has two parts that outlive a test, the loaded style sheet and the SkinLoaded flag,
    // so both are reset here and again in TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::resetState();
        SaveWindowLocationPref = SaveWindowSizePref = true;
        SkinLoaded = false;
        WindowSkin::LoadSkin(QString());
    }
    void TearDown() override
    {
        SettingsStore::setFilePath(QString());
        SaveWindowLocationPref = SaveWindowSizePref = false;
        SkinLoaded = false;
        WindowSkin::LoadSkin(QString());
        ErrorHandling::resetState();
    }

    // Expected positions are worked out from this area and not from fixed numbers, so the tests do
    // not depend on the size of the screen they run on.
    static QRect screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // A dialog of the program by its name, loaded as its window would load it.
    static std::unique_ptr<QDialog> dialog(const char* name, QSize size, QWidget* owner = nullptr)
    {
        // The dialog is owned by the unique_ptr and is also a child of its owner, so it must be
        // destroyed first. Tests therefore declare the main window before their dialogs.
        auto d = std::make_unique<QDialog>(owner);
        d->setObjectName(QString::fromLatin1(name));
        d->resize(size);
        return d;
    }

    // Always writes the same file, so a second call replaces the first skin. The content reaches
    // the disk when f is closed on return, before the caller loads it. EXPECT is used because a
    // fatal assertion cannot stand in a function that returns a value.
    QString writeSkin(const QByteArray& styleSheet)
    {
        const QString path = dir.filePath(QStringLiteral("Blue.qss"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(styleSheet);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(WindowConfig, ANewDialogIsCentredOverTheMainWindowAndKeptInTheScreen)
{
    MainWindowStandIn main;
    main.setGeometry(100, 120, 500, 400);
    main.show();
    // Lets the window system apply the geometry before the frame is read, since the frame may be
    // larger than the geometry that was set.
    QApplication::processEvents();
    const QRect owner = main.frameGeometry();

    auto prop = dialog("PropertiesDialog", {200, 100}, &main);
    UserSettings::GetWindowConfig(prop.get());
    // If the frame equals the geometry that was set, the dialog lands at 100 + (500 - 200) / 2 =
    // 250 and 120 + (400 - 100) / 2 = 270.
    EXPECT_EQ(prop->pos(), QPoint(owner.left() + (owner.width() - 200) / 2, owner.top() + (owner.height() - 100) / 2));
    EXPECT_EQ(prop->size(), QSize(200, 100));

    // Over a main window in the screen's corner, the dialog stays inside the screen.
    main.move(screen().right() - 150, screen().bottom() - 100);
    QApplication::processEvents();
    auto stat = dialog("StatisticsDialog", {300, 200}, &main);
    UserSettings::GetWindowConfig(stat.get());
    // Both corners are the last pixel inside their rectangles, so equality means that the dialog
    // touches the screen's edges without crossing them.
    EXPECT_EQ(QRect(stat->pos(), stat->size()).bottomRight(), screen().bottomRight());

    // Larger than the screen in both directions, so it cannot fit; its top-left corner is what
    // must stay visible.
    auto large = dialog("CatalogInfoDialog", screen().size() + QSize(400, 300), &main);
    UserSettings::GetWindowConfig(large.get());
    EXPECT_EQ(large->pos(), screen().topLeft());
}

// The properties dialog saves its position but not its size. It is closed at 260 x 180, yet the
// next one opens at 60, 70 with the 220 x 140 it was built with.
TEST_F(WindowConfig, ADialogReturnsWhereItClosedButKeepsItsOwnSize)
{
    MainWindowStandIn main;
    main.show();
    auto first = dialog("PropertiesDialog", {220, 140}, &main);
    UserSettings::GetWindowConfig(first.get());
    first->show();
    first->move(60, 70);
    first->resize(260, 180);
    QApplication::processEvents();
    UserSettings::SaveWindowConfig(first.get());
    EXPECT_EQ(SettingsStore::read(S::Prop, QStringLiteral("MainLeft")), QStringLiteral("60"));
    EXPECT_EQ(SettingsStore::read(S::Prop, QStringLiteral("MainWidth")), QString());

    auto again = dialog("PropertiesDialog", {220, 140}, &main);
    UserSettings::GetWindowConfig(again.get());
    EXPECT_EQ(again->pos(), QPoint(60, 70));
    EXPECT_EQ(again->size(), QSize(220, 140));
    EXPECT_FALSE(again->isMaximized());
}

TEST_F(WindowConfig, APositionStoredForAScreenThatIsGoneComesBackIntoTheScreen)
{
    MainWindowStandIn main;
    main.show();
    // Both edges are stored, since a left edge alone would not count as a position. The left one
    // lies 2000 pixels beyond the screen, while the top one is still usable.
    SettingsStore::write(S::Search, QStringLiteral("MainLeft"), QString::number(screen().right() + 2000));
    SettingsStore::write(S::Search, QStringLiteral("MainTop"), QStringLiteral("40"));
    SettingsStore::write(S::Search, QStringLiteral("MainWidth"), QStringLiteral("300"));
    SettingsStore::write(S::Search, QStringLiteral("MainHeight"), QStringLiteral("250"));

    auto search = dialog("SearchWindow", {640, 480}, &main);
    UserSettings::GetWindowConfig(search.get());
    EXPECT_EQ(search->size(), QSize(300, 250));
    // The stored width of 300 has to be applied before the position is corrected; with the
    // dialog's first width of 640 it would end up 340 pixels too far left. The top edge of 40
    // already fits and is kept.
    EXPECT_EQ(search->pos(), QPoint(screen().left() + screen().width() - 300, 40));
}

TEST_F(WindowConfig, WindowsFollowTheLoadedSkinAndTheLoginWindowKeepsItsOwnLook)
{
    MainWindowStandIn main;
    main.show();
    const QString skin = QStringLiteral("QDialog { background: #223344; }");
    // Loading a skin and using it are separate steps: LoadSkin supplies the style sheet, and
    // SkinLoaded decides whether GetWindowConfig puts it on a window.
    WindowSkin::LoadSkin(writeSkin(skin.toUtf8()));

    SkinLoaded = true;
    auto about = dialog("AboutDialog", {200, 100}, &main);
    UserSettings::GetWindowConfig(about.get());
    EXPECT_EQ(about->styleSheet(), skin);

    // The login window gets neither the skin nor its removal, and keeps its own position.
    auto login = dialog("LoginDialog", {200, 100});
    // A style sheet of its own makes both mistakes visible, the skin replacing it and the removal
    // of a skin clearing it.
    login->setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    login->move(5, 6);
    UserSettings::GetWindowConfig(login.get());
    EXPECT_EQ(login->styleSheet(), QStringLiteral("QDialog { background: white; }"));
    EXPECT_EQ(login->pos(), QPoint(5, 6));

    // The same dialog is configured again with the flag off, so the skin it already wears must be
    // taken away and not merely left unapplied.
    SkinLoaded = false;
    UserSettings::GetWindowConfig(about.get());
    EXPECT_TRUE(about->styleSheet().isEmpty());

    // A skin file that is missing loads as the empty skin: windows keep the desktop style.
    WindowSkin::LoadSkin(dir.filePath(QStringLiteral("Missing.qss")));
    SkinLoaded = true;
    UserSettings::GetWindowConfig(about.get());
    EXPECT_TRUE(about->styleSheet().isEmpty());
}

TEST_F(WindowConfig, TheErrorWindowKeepsNoPlacementAndTheNoticesOnlyRestore)
{
    MainWindowStandIn main;
    main.show();
    auto error = dialog("ProgramErrorDialog", {300, 200});
    error->move(7, 8);
    UserSettings::GetWindowConfig(error.get());
    EXPECT_EQ(error->pos(), QPoint(7, 8));
    UserSettings::SaveWindowConfig(error.get());
    EXPECT_FALSE(QFile::exists(SettingsStore::filePath())); // nothing read or written

    // The values are put into the file by hand because a notice never saves its own placement.
    SettingsStore::write(S::RestorePanes, QStringLiteral("MainLeft"), QStringLiteral("30"));
    SettingsStore::write(S::RestorePanes, QStringLiteral("MainTop"), QStringLiteral("40"));
    auto notice = dialog("PaneClosedNotice", {200, 100}, &main);
    UserSettings::GetWindowConfig(notice.get());
    EXPECT_EQ(notice->pos(), QPoint(30, 40));
    notice->move(90, 90);
    UserSettings::SaveWindowConfig(notice.get());
    // The notice was moved to 90, 90 before the save, so the unchanged 30 shows that nothing was
    // written although both preferences are on.
    EXPECT_EQ(SettingsStore::read(S::RestorePanes, QStringLiteral("MainLeft")), QStringLiteral("30"));
}

// An ordinary file stands where the settings path needs a directory, so the settings file cannot
// be created. The error must reach the caller as an AppError and also leave the procedure's name
// in the report text.
TEST_F(WindowConfig, AStoreThatCannotBeWrittenIsReportedUnderTheProcedure)
{
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore::setFilePath(dir.filePath(QStringLiteral("blocker/settings.ini")));

    auto prop = dialog("PropertiesDialog", {200, 100});
    try {
        UserSettings::SaveWindowConfig(prop.get());
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), RunTimeError::PathFileAccess);
    }
    // The search text stops after the parameter name, so the way the window itself is printed is
    // left open.
    EXPECT_TRUE(
        ErrorHandling::ErrReportText().contains(QStringLiteral("Call Stack: UserSettings.SaveWindowConfig(frm=")))
        << ErrorHandling::ErrReportText().toStdString();
}

} // namespace
