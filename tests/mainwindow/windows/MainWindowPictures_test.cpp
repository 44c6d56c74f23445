// The pictures of the main window's commands as a desktop shows them: under a bare window
// manager (no icon theme but hicolor) and under GNOME's theme, every toolbar button has a
// picture of its own with its caption beside it, commands that the design draws differently
// look different, and every window carries the program's own icon.

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "core/UserSettings.h"
#include "core/windows/DesktopLook.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/CommandTable.h"
#include "mainwindow/windows/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The buttons of the three toolbars, in their order (the split button's drop-down excluded).
const qint32 ToolbarButtons[] = {
    cmd(CommandId::TbCategories), cmd(CommandId::TbLocations), cmd(CommandId::TbContacts),   cmd(CommandId::TbAllTypes),
    cmd(CommandId::TbFloppy),     cmd(CommandId::TbFixed),     cmd(CommandId::TbRemote),     cmd(CommandId::TbCdRom),
    cmd(CommandId::TbRemovable),  cmd(CommandId::TbRamDisk),   cmd(CommandId::TbFolder),     cmd(CommandId::TbUnknown),
    cmd(CommandId::TbAdd),        cmd(CommandId::TbDelete),    cmd(CommandId::TbProperties), cmd(CommandId::TbSearch),
    cmd(CommandId::TbStatistics), cmd(CommandId::TbReport),    cmd(CommandId::TbEject),      cmd(CommandId::TbClose),
    cmd(CommandId::TbOptions),    cmd(CommandId::TbHelp)};

// Commands whose pictures the design describes differently, though they are alike.
const std::pair<qint32, qint32> DrawnDifferently[] = {
    {cmd(CommandId::FileInfo), cmd(CommandId::HelpTip)},             // blue information sign, light bulb
    {cmd(CommandId::DiskScan), cmd(CommandId::DiskAddManually)},     // green plus, outlined green plus
    {cmd(CommandId::CategoryAdd), cmd(CommandId::CategoryQuickAdd)}, // blue plus, outlined blue plus
    {cmd(CommandId::TbCategories), cmd(CommandId::TbFolder)},        // categories, folders
    {cmd(CommandId::TbLocations), cmd(CommandId::TbFolder)},         // locations, folders
    {cmd(CommandId::TbCategories), cmd(CommandId::TbLocations)},     // categories, locations
    {cmd(CommandId::TbCdRom), cmd(CommandId::TbClose)},              // a CD, a drive with its tray closed
    {cmd(CommandId::TbAllTypes), cmd(CommandId::TbFixed)},           // a stack of drives, one hard drive
    {cmd(CommandId::TbUnknown), cmd(CommandId::TbHelp)},             // an unknown disk, help
};

QImage picture(const QIcon& icon)
{
    return icon.pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The icon themes of the desktops the program meets: a bare window manager offers only
// hicolor, GNOME its own theme.
std::vector<QString> desktopThemes()
{
    std::vector<QString> themes{QStringLiteral("hicolor")};
    if (QDir(QStringLiteral("/usr/share/icons/Adwaita")).exists())
        themes.push_back(QStringLiteral("Adwaita"));
    return themes;
}

class CommandPictures : public ::testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::resetState();
        UserSettings::IniPreferences();
        oldTheme = QIcon::themeName();
        oldFallback = QIcon::fallbackThemeName();
        oldPaths = QIcon::themeSearchPaths();
        // The test run's own data folders hide the system's icon folder, where the program
        // finds its themes.
        QIcon::setThemeSearchPaths(oldPaths + QStringList{QStringLiteral("/usr/share/icons")});
        DesktopLook::apply();
        QIcon::setThemeName(GetParam());
    }
    void TearDown() override
    {
        QIcon::setThemeName(oldTheme);
        QIcon::setFallbackThemeName(oldFallback);
        QIcon::setThemeSearchPaths(oldPaths);
        QApplication::setWindowIcon(QIcon());
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    QTemporaryDir dir;
    QString oldTheme;
    QString oldFallback;
    QStringList oldPaths;
};

TEST_P(CommandPictures, EveryToolbarButtonHasItsOwnPictureWithItsCaptionUnderIt)
{
    MainWindow w;
    w.show();
    std::vector<std::pair<qint32, QImage>> seen;
    for (const qint32 id : ToolbarButtons) {
        QAction* action = w.commandAction(id);
        ASSERT_NE(action, nullptr) << id;
        const QImage image = picture(action->icon());
        ASSERT_FALSE(image.isNull()) << id << " has no picture";
        for (const auto& [other, otherImage] : seen)
            EXPECT_NE(image, otherImage) << id << " looks like " << other;
        seen.emplace_back(id, image);
    }
    for (QToolBar* bar : {w.Toolbar1, w.ToolBar2, w.ToolBar3}) {
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << bar->objectName().toStdString();
        for (QAction* action : bar->actions()) {
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            if (!button || !action->isVisible())
                continue;
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << action->text().toStdString();
            EXPECT_FALSE(button->text().isEmpty());
        }
    }
}

TEST_P(CommandPictures, EveryPictureOfTheTableIsFoundAndDifferentDrawingsDiffer)
{
    for (const CommandRow& row : MainCommandTable()) {
        if (*row.icon) {
            EXPECT_FALSE(QIcon::fromTheme(QString::fromLatin1(row.icon)).isNull()) << row.id << " " << row.icon;
        }
    }
    const auto pictureOf = [](qint32 id) {
        const CommandRow* row = FindCommand(id);
        return row ? picture(QIcon::fromTheme(QString::fromLatin1(row->icon))) : QImage();
    };
    for (const auto& [a, b] : DrawnDifferently)
        EXPECT_NE(pictureOf(a), pictureOf(b)) << a << " and " << b;
}

TEST_P(CommandPictures, EveryWindowCarriesTheProgramsIcon)
{
    MainWindow w;
    const QImage own = picture(QIcon(DesktopLook::BuiltInIcon));
    ASSERT_FALSE(own.isNull()) << "the built-in icon cannot be drawn";
    EXPECT_EQ(picture(w.windowIcon()), own);
}

INSTANTIATE_TEST_SUITE_P(Desktops, CommandPictures, ::testing::ValuesIn(desktopThemes()),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

} // namespace
