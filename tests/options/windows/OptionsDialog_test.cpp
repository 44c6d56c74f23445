// The options dialog as a real window over the real main window: what it shows of the
// preferences, what OK, Apply, Cancel and Esc store and apply, the font choice, the toolbar
// theme preview, how each skin draws the commands that cannot be used, and the catalog page's
// states.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogConnection.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"
#include "options/windows/OptionsDialog.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "support/ScriptedPrompts.h"
#include "support/TestCatalog.h"
#include "support/windows/IconThemes.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/RealWindowLayers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <vector>

namespace {

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        UserSettings::IniPreferences();
        CatalogPath = dir.filePath(QStringLiteral("films.tnwc"));
        main = std::make_unique<MainWindow>();
    }
    void TearDown() override
    {
        OptionsDialog::chooseFont = saved;
        main.reset();
        Program::Closing();
        CatalogPath.clear();
        IsNotConnected = false;
        ReadOnlyMode = false;
        ErrorHandling::resetState();
    }
    void openCatalog()
    {
        if (!QFile::exists(CatalogPath))
            TestCatalog::create(CatalogPath);
        ASSERT_TRUE(CatalogConnection::LoginCnn(false));
        IsNotConnected = false;
    }
    QString stored(const char* key) const
    {
        return SettingsStore::read(SettingsStore::Section::PreferencesNew, QString::fromLatin1(key),
                                   QStringLiteral("<none>"));
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<MainWindow> main;
    decltype(OptionsDialog::chooseFont) saved = OptionsDialog::chooseFont;
};

} // namespace

TEST_F(OptionsDialogTest, OpensModalOverTheMainWindowFromTheToolsMenuAndTheToolbar)
{
    RealWindowLayers layers;
    main->show();
    const struct {
        const char* control;
        std::function<void()> choose;
    } openers[] = {
        {"Tools > Options",
         [&] {
             QMenuBar* bar = main->menuBar();
             QMenu* tools = main->commandMenu(cmd(CommandId::ToolsMenu));
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools->menuAction()).center());
             ASSERT_TRUE(tools->isVisible());
             QTest::mouseClick(tools, Qt::LeftButton, {},
                               tools->actionGeometry(main->commandAction(cmd(CommandId::ToolsOptions))).center());
         }},
        {"the toolbar's Options",
         [&] {
             QTest::mouseClick(main->ToolBar3->widgetForAction(main->commandAction(cmd(CommandId::TbOptions))),
                               Qt::LeftButton);
         }},
    };
    for (const auto& opener : openers) {
        SCOPED_TRACE(opener.control);
        bool checked = false;
        const QStringList shown = ModalWindows::whileRunning(opener.choose, [&](QWidget* window) {
            auto* dialog = qobject_cast<OptionsDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->parentWidget(), main.get());
            EXPECT_EQ(dialog->pages->currentWidget(), dialog->Pref[0]);
            // Esc closes it as Cancel does.
            ModalWindows::pressEscape(dialog);
            checked = true;
        });
        EXPECT_EQ(shown, QStringList{QStringLiteral("OptionsDialog")});
        EXPECT_TRUE(checked);
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
}

namespace {

int luma(QRgb c)
{
    return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
}

// The picture of a check box's or radio button's indicator as the window draws it, and the
// window's colour beside it.
QImage indicatorOf(QAbstractButton* button, QRgb& background)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const QRect box = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
    const QImage shot = button->grab().toImage();
    background = shot.pixel(shot.width() - 1, 0);
    return shot.copy(box);
}

// The pixels of a that stand out from b (or from one colour) by more than a difference of
// lightness (of 255).
int standingOut(const QImage& a, const std::function<QRgb(int, int)>& b, int difference)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(luma(a.pixel(x, y)) - luma(b(x, y))) > difference ? 1 : 0;
    return n;
}

} // namespace

// Each skin, chosen in the options dialog as the user chooses it: its check boxes and radio
// buttons show their boxes against the window, and their marks inside the boxes.
TEST_F(OptionsDialogTest, EverySkinShowsTheBoxesAndMarksOfCheckBoxesAndRadioButtons)
{
    OptionsDialog w(false, main.get());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto choosePage = [&w](int row) {
        QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {},
                          w.List1->visualItemRect(w.List1->item(row)).center());
    };
    for (int theme = 1; theme < 16; ++theme) {
        choosePage(1);
        QTest::mouseClick(w.opAppTheme[theme], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(w.opAppTheme[theme]->isChecked());
        const QString skin = w.opAppTheme[theme]->text();
        struct Pair {
            QAbstractButton* on;
            QAbstractButton* off;
        };
        std::vector<Pair> pairs{{w.opAppTheme[theme], w.opAppTheme[theme == 1 ? 2 : 1]}};
        choosePage(0);
        QApplication::processEvents();
        pairs.push_back({w.chShowToolTip, w.chLockToolbar});
        for (const Pair& p : pairs) {
            ASSERT_TRUE(p.on->isChecked() && !p.off->isChecked()) << skin.toStdString();
            QRgb background = 0;
            const QImage off = indicatorOf(p.off, background);
            QRgb unused = 0;
            const QImage on = indicatorOf(p.on, unused);
            // A box's outline is seen against the window; a mark must stand out clearly in its box.
            EXPECT_GE(standingOut(
                          off, [background](int, int) { return background; }, 40),
                      8)
                << skin.toStdString() << ": the box of " << p.off->objectName().toStdString();
            EXPECT_GE(standingOut(
                          on, [&off](int x, int y) { return off.pixel(x, y); }, 80),
                      6)
                << skin.toStdString() << ": the mark of " << p.on->objectName().toStdString();
        }
    }
}

TEST_F(OptionsDialogTest, TheDefaultsShowOnTheFirstPageAndOkStoresThemWithoutTheFont)
{
    OptionsDialog w(false, main.get());
    w.show();
    EXPECT_EQ(w.List1->currentRow(), 0);
    EXPECT_EQ(w.pages->currentWidget(), w.Pref[0]);
    EXPECT_EQ(w.Label1->text(), lngInterfaceElements);
    for (QCheckBox* ticked : {w.chToolbar1, w.chToolbar2, w.chToolbar3, w.chShowToolTip, w.chShowLargeIcons,
                              w.chPaneCatTree, w.chPaneListView2, w.chPaneListView1, w.chStatusbar,
                              w.chSaveWindowLocation, w.chSaveWindowSize, w.chTipOfTheDayAtStart, w.chShowFolderSize})
        EXPECT_TRUE(ticked->isChecked()) << ticked->objectName().toStdString();
    for (QCheckBox* clear : {w.chLockToolbar, w.chBDSizeOnTitle, w.chLvTvLargeIcons, w.chMinimizeToTray, w.chAutoScan})
        EXPECT_FALSE(clear->isChecked()) << clear->objectName().toStdString();
    EXPECT_TRUE(w.opAppTheme[0]->isChecked());
    EXPECT_TRUE(w.opToolbarTheme[1]->isChecked());
    EXPECT_EQ(w.cmbFileDoubleClick->currentIndex(), 0);
    EXPECT_EQ(w.hscrAnimationSpeed->value(), 7);
    EXPECT_FALSE(w.XPFrame2->isVisible());

    w.List1->setCurrentRow(4);
    EXPECT_EQ(w.pages->currentWidget(), w.Pref[4]);
    w.chBDSizeOnTitle->setChecked(true);
    w.chPaneListView2->setChecked(false);
    w.chToolbar2->setChecked(false);
    w.bnOK->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stored("BDSizeOnTitle"), "1");
    EXPECT_EQ(stored("AnimationSpeed"), "300");
    EXPECT_EQ(stored("DeleteDiskWarning"), "1");
    EXPECT_EQ(stored("FontName"), "<none>");
    EXPECT_TRUE(BDSizeOnTitlePref);
    // Applied to the main window: the pane and the toolbar are gone, the command unchecked.
    EXPECT_FALSE(main->commandChecked(cmd(CommandId::ViewPaneDisks)));
    EXPECT_TRUE(main->ToolBar2->isHidden());
    EXPECT_FALSE(main->Toolbar1->isHidden());
}

TEST_F(OptionsDialogTest, AFontReachesTheListsOnlyThroughOkOrApply)
{
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSizeF(13.5);
    chosen.setItalic(true);
    OptionsDialog::chooseFont = [&](const QFont&, QWidget*) { return std::optional<QFont>(chosen); };
    {
        OptionsDialog w(false, main.get());
        w.show();
        w.bnLvTvFonts->click();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(stored("FontName"), "<none>");
    EXPECT_TRUE(FontNamePref.isEmpty());

    OptionsDialog::chooseFont = [](const QFont&, QWidget*) { return std::optional<QFont>(); };
    {
        OptionsDialog w(false, main.get());
        w.bnLvTvFonts->click();
        w.bnApply->click();
        EXPECT_EQ(stored("FontName"), "<none>");
        OptionsDialog::chooseFont = [&](const QFont&, QWidget*) { return std::optional<QFont>(chosen); };
        w.bnLvTvFonts->click();
        w.bnApply->click();
    }
    EXPECT_EQ(stored("FontName"), "DejaVu Serif");
    EXPECT_EQ(stored("FontItalic"), "1");
    EXPECT_EQ(stored("FontSize"), "13.5");
    const QFont list = main->lists()->diskView()->font();
    EXPECT_EQ(list.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(list.italic());
}

TEST_F(OptionsDialogTest, AToolbarThemePreviewGoesBackOnCancelUnlessApplied)
{
    const auto theme = [this] { return main->Toolbar1->property("visualTheme").toInt(); };
    EXPECT_EQ(theme(), 2);
    {
        OptionsDialog w(false, main.get());
        w.show();
        w.opToolbarTheme[0]->click();
        EXPECT_EQ(theme(), 3);
        w.bnCancel->click();
    }
    EXPECT_EQ(theme(), 2);
    EXPECT_EQ(ToolbarThemePref, 1);
    {
        OptionsDialog w(false, main.get());
        w.show();
        w.opToolbarTheme[0]->click();
        w.bnApply->click();
        w.bnCancel->click();
    }
    EXPECT_EQ(theme(), 3);
    EXPECT_EQ(ToolbarThemePref, 0);
    EXPECT_EQ(stored("ToolbarTheme"), "0");
}

TEST_F(OptionsDialogTest, WithoutACatalogFileTheCatalogPageWarnsAndOffersOnlyNewAndOpen)
{
    OptionsDialog w(true, main.get());
    EXPECT_EQ(prompts.texts(), (QStringList{lngDatabaseNotFoundHint + QStringLiteral("\r\n") + CatalogPath}));
    EXPECT_EQ(w.pages->currentWidget(), w.Pref[6]);
    EXPECT_EQ(w.Label1->text(), lngDatabase);
    EXPECT_EQ(w.fdDatabasePath->toPlainText(), CatalogPath);
    EXPECT_EQ(w.fdSize->text(), lngDatabaseNotFound);
    EXPECT_TRUE(w.fdSize->font().bold());
    EXPECT_FALSE(w.bnClearDatabase->isEnabled());
    EXPECT_FALSE(w.bnMoveDatabase->isEnabled());
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_TRUE(w.bnDatabasePath->isEnabled());
}

TEST_F(OptionsDialogTest, ClearNeedsAnOpenWritableCatalogWhileMoveNeedsTheFile)
{
    // A file that start-up could not open: no clearing.
    {
        TestCatalog::create(CatalogPath);
    }
    IsNotConnected = true;
    {
        OptionsDialog w(false, main.get());
        EXPECT_FALSE(w.fdSize->font().bold());
        EXPECT_TRUE(w.fdSize->text().contains(QStringLiteral("bytes")));
        EXPECT_FALSE(w.bnClearDatabase->isEnabled());
        EXPECT_TRUE(w.bnMoveDatabase->isEnabled());
    }
    openCatalog();
    {
        OptionsDialog w(false, main.get());
        EXPECT_TRUE(w.bnClearDatabase->isEnabled());
    }
    ReadOnlyMode = true;
    OptionsDialog w(false, main.get());
    EXPECT_FALSE(w.bnClearDatabase->isEnabled());
    EXPECT_TRUE(w.bnMoveDatabase->isEnabled());
}

namespace {

double distance(QRgb a, QRgb b)
{
    return std::hypot(qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b));
}

// The mean of the 30 largest distances.
double meanOfStrongest(std::vector<double> distances)
{
    const size_t strongest = 30;
    std::partial_sort(distances.begin(), distances.begin() + strongest, distances.end(), std::greater<>());
    return std::accumulate(distances.begin(), distances.begin() + strongest, 0.0) / strongest;
}

// How strongly a drawing of a command stands out from what lies behind it: the mean distance of
// colour, from the background of its row, of the pixels that differ most. The background of a
// row is the colour of the pixel of middle lightness in the drawing of the enabled command (its
// caption and picture cover less than half of each row).
double strength(const QImage& drawing, const QImage& enabled)
{
    std::vector<double> distances;
    for (int y = 0; y < enabled.height(); ++y) {
        std::vector<QRgb> row;
        for (int x = 0; x < enabled.width(); ++x)
            row.push_back(enabled.pixel(x, y));
        std::nth_element(row.begin(), row.begin() + row.size() / 2, row.end(),
                         [](QRgb a, QRgb b) { return luma(a) < luma(b); });
        const QRgb background = row[row.size() / 2];
        for (int x = 0; x < drawing.width(); ++x)
            distances.push_back(distance(drawing.pixel(x, y), background));
    }
    return meanOfStrongest(distances);
}

// How far two drawings of one size differ: the mean distance of colour of the pixels that differ
// most.
double difference(const QImage& a, const QImage& b)
{
    std::vector<double> distances;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            distances.push_back(distance(a.pixel(x, y), b.pixel(x, y)));
    }
    return meanOfStrongest(distances);
}

} // namespace

// Each skin, chosen in the options dialog as the user chooses it: a command that cannot be used
// looks so on the toolbar and in the menus. Its caption stands out from the bar or the menu far
// less than that of the same command when it can be used (the menus draw Returned, which has no
// picture), and the toolbar's picture of it is another (the toolkit greys it).
TEST_F(OptionsDialogTest, EverySkinDrawsADisabledCommandFaded)
{
    // The pictures of a bare window manager's desktop, which the program falls back on.
    DesktopIconTheme icons(QStringLiteral("hicolor"));
    main = std::make_unique<MainWindow>();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    const qint32 toolbarDelete = cmd(CommandId::TbDelete);
    const qint32 menuReturned = cmd(CommandId::DiskReturned);
    QMenu* disks = main->commandMenu(cmd(CommandId::DisksMenu));
    ASSERT_TRUE(main->commandAction(menuReturned)->icon().isNull());
    for (int theme = 0; theme < 16; ++theme) {
        QString skin;
        {
            OptionsDialog w(false, main.get());
            w.show();
            QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {},
                              w.List1->visualItemRect(w.List1->item(1)).center());
            QTest::mouseClick(w.opAppTheme[theme], Qt::LeftButton);
            ASSERT_TRUE(w.opAppTheme[theme]->isChecked());
            skin = w.opAppTheme[theme]->text();
            QTest::mouseClick(w.bnOK, Qt::LeftButton);
            ASSERT_FALSE(w.isVisible());
        }
        SCOPED_TRACE(skin.toStdString());
        QApplication::processEvents();
        QImage picture[2];
        QImage caption[2];
        QImage item[2];
        for (const bool enabled : {true, false}) {
            main->setCommandEnabled(toolbarDelete, enabled);
            main->setCommandEnabled(menuReturned, enabled);
            QApplication::processEvents();
            // The caption lies under the picture.
            QWidget* button = main->ToolBar3->widgetForAction(main->commandAction(toolbarDelete));
            const QImage drawn = button->grab().toImage();
            const int captionTop = drawn.height() - button->fontMetrics().height() - 4;
            picture[enabled] = drawn.copy(0, 0, drawn.width(), captionTop);
            caption[enabled] = drawn.copy(0, captionTop, drawn.width(), drawn.height() - captionTop);
            disks->popup(main->mapToGlobal(QPoint(20, 20)));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(disks));
            item[enabled] = disks->grab(disks->actionGeometry(main->commandAction(menuReturned))).toImage();
            disks->hide();
        }
        const std::pair<const char*, const QImage*> captions[] = {{"the toolbar's caption", caption},
                                                                  {"the menu's caption", item}};
        for (const auto& [what, drawn] : captions) {
            const double on = strength(drawn[1], drawn[1]);
            const double off = strength(drawn[0], drawn[1]);
            EXPECT_GE(on, 100) << what;
            EXPECT_LE(off, 0.6 * on) << what << ": disabled " << off << ", enabled " << on;
        }
        EXPECT_GE(difference(picture[0], picture[1]), 0.5 * strength(picture[1], picture[1]));
    }
}
