/*
 * Builds a dialog of preference pages and a catalog page, and carries settings between its
 * controls, the stored preferences and the main window. The constructor runs buildPages, which
 * creates and connects the controls, then loadWindow, which sets the texts and lets Ini fill in
 * the values. OK and Apply call SavePreferences, then ApplyPreferences, then applyToolbarBoxes. A
 * click on a theme is previewed at once and remembered, so that reject() can put the stored theme
 * back. The catalog buttons work on the catalog in use, whose path the page reads from the shared
 * CatalogPath.
 */
#include "options/windows/OptionsDialog.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "core/Common.h"
#include "core/FileChecks.h"
#include "core/FileDialogs.h"
#include "core/UserSettings.h"
#include "core/WindowSkin.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "core/windows/WindowSkinWindows.h"
#include "options/MainFormLook.h"
#include "options/MainWindowPreferences.h"
#include "options/MoveCatalog.h"
#include "options/Themes.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/MainFormFrame.h"
#include "state/ViewState.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

// getFont returns the initial font on cancel, so the ok flag is what tells a cancel from choosing
// the same font again.
std::function<std::optional<QFont>(const QFont&, QWidget*)> OptionsDialog::chooseFont = [](const QFont& initial,
                                                                                           QWidget* parent) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    return ok ? std::optional<QFont>(font) : std::nullopt;
};

namespace {

using WindowParts::button;
using WindowParts::named;

// The page list's entries and the panel each shows (Pref2 has none).
constexpr int PanelOfPage[6] = {0, 5, 1, 3, 4, 6};

QCheckBox* box(QWidget* parent, const char* name)
{
    return named<QCheckBox>(parent, name);
}

// Stacks the boxes from the top of a titled group. They may have been created with another parent,
// such as the dialog; here they move into the group, which then owns them.
QGroupBox* frame(QWidget* parent, const char* name, const QString& title, std::initializer_list<QWidget*> boxes)
{
    auto* f = named<QGroupBox>(parent, name);
    f->setTitle(title);
    auto* l = new QVBoxLayout(f);
    for (QWidget* w : boxes) {
        w->setParent(f);
        l->addWidget(w);
    }
    l->addStretch();
    return f;
}

// A read-only field without a frame, on the colour of the buttons.
void fieldLook(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    w->setPalette(p);
}

void setBold(QWidget* w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

} // namespace

// buildPages has to run first, because loadWindow writes through control pointers that are not set
// before then.
OptionsDialog::OptionsDialog(bool databaseNotFound, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , pDatabaseNotFound(databaseNotFound)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    buildPages();
    loadWindow();
}

// Creates the controls, mostly without texts; loadWindow adds the rest. The signals are connected
// before loadWindow runs, so a change made there, such as selecting the first page, already
// reaches its slot.
void OptionsDialog::buildPages()
{
    List1 = named<QListWidget>(this, "List1");
    List1->setFixedWidth(WindowParts::pixels(this, 1815));
    Picture1 = named<QLabel>(this, "Picture1");
    Picture1->setScaledContents(true);
    // Sizes written this way are in 1440ths of an inch, scaled by the screen's resolution: at 96
    // dpi, 360 becomes 24 pixels.
    Picture1->setFixedHeight(qRound(360 * logicalDpiY() / 1440.0));
    Label1 = named<QLabel>(Picture1, "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    QPalette white = Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(white);
    auto* header = new QHBoxLayout(Picture1);
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(Label1);
    pages = named<QStackedWidget>(this, "pages");
    // Panel i is also stack index i. The page list has its own order, which PanelOfPage maps to
    // the panels; no row leads to Pref[2].
    for (int i = 0; i < 7; ++i) {
        Pref[i] = new QWidget;
        Pref[i]->setObjectName(QStringLiteral("Pref%1").arg(i));
        pages->addWidget(Pref[i]);
    }

    // Interface elements.
    chToolbar1 = box(this, "chToolbar1");
    chToolbar2 = box(this, "chToolbar2");
    chToolbar3 = box(this, "chToolbar3");
    chShowToolTip = box(this, "chShowToolTip");
    chShowLargeIcons = box(this, "chShowLargeIcons");
    chLockToolbar = box(this, "chLockToolbar");
    chPaneCatTree = box(this, "chPaneCatTree");
    chPaneListView2 = box(this, "chPaneListView2");
    chPaneListView1 = box(this, "chPaneListView1");
    chStatusbar = box(Pref[0], "chStatusbar");
    chFlatToolbar = box(Pref[0], "chFlatToolbar");
    // Hidden, yet Ini still fills it and SavePreferences still reads it, so the loaded value goes
    // back into the saved set. The fade controls and the unlisted warnings page work the same way.
    chFlatToolbar->hide();
    {
        auto* g = new QGridLayout(Pref[0]);
        g->addWidget(frame(Pref[0], "XPFrame1", lngToolbars, {chToolbar1, chToolbar2, chToolbar3}), 0, 0);
        g->addWidget(frame(Pref[0], "Frame2", lngPanes, {chPaneCatTree, chPaneListView2, chPaneListView1}), 0, 1);
        g->addWidget(frame(Pref[0], "Frame3", lngToolbarSettings, {chShowToolTip, chShowLargeIcons, chLockToolbar}), 1,
                     0);
        g->addWidget(chStatusbar, 1, 1, Qt::AlignTop);
    }

    // Themes.
    {
        auto* window = named<QGroupBox>(Pref[5], "Frame1");
        window->setTitle(lngWindowTheme);
        auto* g = new QGridLayout(window);
        // The button ids are the theme numbers, so idClicked hands the slot its index directly.
        // The signal follows clicks and not setChecked, so Ini can select the stored theme without
        // starting a preview.
        auto* skins = new QButtonGroup(this);
        // Grid positions by theme number: theme 7 goes to column 0, row 5, below theme 4, and
        // theme 9 to column 1, row 2, below theme 6. To move a button, change these tables and not
        // its number, because SavePreferences stores the number.
        const int columnOf[16] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 2, 2};
        const int rowOf[16] = {0, 1, 2, 3, 4, 0, 1, 5, 6, 2, 3, 4, 5, 6, 0, 1};
        for (int i = 0; i < 16; ++i) {
            opAppTheme[i] = named<QRadioButton>(window, "opAppTheme");
            opAppTheme[i]->setProperty("Index", i);
            skins->addButton(opAppTheme[i], i);
            g->addWidget(opAppTheme[i], rowOf[i], columnOf[i]);
        }
        auto* bars = named<QGroupBox>(Pref[5], "XPFrame3");
        bars->setTitle(lngToolbarTheme);
        auto* h = new QHBoxLayout(bars);
        auto* themes = new QButtonGroup(this);
        for (int i = 0; i < 2; ++i) {
            opToolbarTheme[i] = named<QRadioButton>(bars, "opToolbarTheme");
            opToolbarTheme[i]->setProperty("Index", i);
            themes->addButton(opToolbarTheme[i], i);
            h->addWidget(opToolbarTheme[i]);
        }
        h->addStretch();
        auto* v = new QVBoxLayout(Pref[5]);
        v->addWidget(window);
        v->addWidget(bars);
        connect(skins, &QButtonGroup::idClicked, this, &OptionsDialog::chooseAppTheme);
        connect(themes, &QButtonGroup::idClicked, this, &OptionsDialog::chooseToolbarTheme);
    }

    // Window settings; the fade stays in a frame that is never shown.
    chSaveWindowLocation = box(Pref[1], "chSaveWindowLocation");
    chSaveWindowSize = box(Pref[1], "chSaveWindowSize");
    chWindowAnimation1 = box(this, "chWindowAnimation1");
    hscrAnimationSpeed = named<QSlider>(this, "hscrAnimationSpeed");
    hscrAnimationSpeed->setOrientation(Qt::Horizontal);
    // A loaded value outside 0 to 10 is brought to the nearer end by the slider.
    hscrAnimationSpeed->setRange(0, 10);
    XPFrame2 = frame(Pref[1], "XPFrame2", lngWindowClosing, {chWindowAnimation1, hscrAnimationSpeed});
    XPFrame2->hide();
    {
        auto* v = new QVBoxLayout(Pref[1]);
        v->addWidget(chSaveWindowLocation);
        v->addWidget(chSaveWindowSize);
        v->addStretch();
    }

    // Tray.
    chMinimizeToTray = box(Pref[3], "chMinimizeToTray");
    chAutoScan = box(Pref[3], "chAutoScan");
    {
        auto* v = new QVBoxLayout(Pref[3]);
        v->addWidget(chMinimizeToTray);
        v->addWidget(chAutoScan);
        v->addStretch();
    }

    // Miscellaneous.
    chTipOfTheDayAtStart = box(Pref[4], "chTipOfTheDayAtStart");
    chBDSizeOnTitle = box(Pref[4], "chBDSizeOnTitle");
    chShowFolderSize = box(Pref[4], "chShowFolderSize");
    bnLvTvFonts = button(this, "bnLvTvFonts");
    chLvTvLargeIcons = box(this, "chLvTvLargeIcons");
    cmbFileDoubleClick = named<QComboBox>(Pref[4], "cmbFileDoubleClick");
    auto* label2 = named<QLabel>(Pref[4], "Label2");
    label2->setText(lngDoubleClickOnFileActionLabel);
    {
        auto* lists = named<QGroupBox>(Pref[4], "Frame4");
        lists->setTitle(lngListAndTreeOptions);
        auto* h = new QHBoxLayout(lists);
        bnLvTvFonts->setParent(lists);
        chLvTvLargeIcons->setParent(lists);
        h->addWidget(bnLvTvFonts);
        h->addWidget(chLvTvLargeIcons);
        h->addStretch();
        auto* action = new QHBoxLayout;
        action->addWidget(label2);
        action->addWidget(cmbFileDoubleClick);
        auto* v = new QVBoxLayout(Pref[4]);
        v->addWidget(chTipOfTheDayAtStart);
        v->addWidget(chBDSizeOnTitle);
        v->addWidget(chShowFolderSize);
        v->addWidget(lists);
        v->addLayout(action);
        v->addStretch();
    }

    // The unlisted page of the two warnings.
    chDeleteDiskWarning = box(Pref[2], "chDeleteDiskWarning");
    chDuplicateWarning = box(Pref[2], "chDuplicateWarning");
    chDuplicateWarning->hide();

    // Database.
    auto* lbLocation = named<QLabel>(Pref[6], "lbLocation");
    lbLocation->setText(lngDatabaseLocationLabel);
    fdDatabasePath = named<QPlainTextEdit>(Pref[6], "fdDatabasePath");
    fdDatabasePath->setReadOnly(true);
    fdDatabasePath->setFrameShape(QFrame::NoFrame);
    fdDatabasePath->setFixedHeight(qRound(405 * logicalDpiY() / 1440.0) + 8);
    fieldLook(fdDatabasePath);
    auto* lbSize = named<QLabel>(Pref[6], "lbSize");
    lbSize->setText(lngDatabaseSizeLabel);
    fdSize = named<QLineEdit>(Pref[6], "fdSize");
    fdSize->setReadOnly(true);
    fdSize->setFrame(false);
    fieldLook(fdSize);
    Command1 = button(Pref[6], "Command1");
    bnMoveDatabase = button(Pref[6], "bnMoveDatabase");
    bnDatabasePath = button(Pref[6], "bnDatabasePath");
    bnClearDatabase = button(Pref[6], "bnClearDatabase");
    {
        auto* g = new QGridLayout(Pref[6]);
        g->addWidget(lbLocation, 0, 0, 1, 2);
        g->addWidget(fdDatabasePath, 1, 0, 1, 2);
        g->addWidget(lbSize, 2, 0, 1, 2);
        g->addWidget(fdSize, 3, 0, 1, 2);
        g->addWidget(Command1, 4, 0);
        g->addWidget(bnMoveDatabase, 4, 1);
        g->addWidget(bnDatabasePath, 5, 0);
        g->addWidget(bnClearDatabase, 5, 1);
        g->setRowStretch(6, 1);
    }

    bnOK = button(this, "bnOK");
    bnCancel = button(this, "bnCancel");
    bnApply = button(this, "bnApply");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    buttons->addWidget(bnApply);
    auto* right = new QVBoxLayout;
    right->addWidget(Picture1);
    right->addWidget(pages, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(List1);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    setMinimumSize(qRound(7320 * logicalDpiX() / 1440.0), qRound(4932 * logicalDpiY() / 1440.0));

    connect(List1, &QListWidget::currentRowChanged, this, &OptionsDialog::showOptionsPage);
    connect(bnOK, &QPushButton::clicked, this, &OptionsDialog::confirm);
    connect(bnApply, &QPushButton::clicked, this, &OptionsDialog::applyPreferences);
    connect(bnCancel, &QPushButton::clicked, this, &OptionsDialog::cancelDialog);
    connect(bnLvTvFonts, &QPushButton::clicked, this, &OptionsDialog::chooseListFont);
    connect(Command1, &QPushButton::clicked, this, &OptionsDialog::newCatalogFromPage);
    connect(bnDatabasePath, &QPushButton::clicked, this, &OptionsDialog::openCatalogFromPage);
    connect(bnClearDatabase, &QPushButton::clicked, this, &OptionsDialog::clearCatalogFromPage);
    connect(bnMoveDatabase, &QPushButton::clicked, this, &OptionsDialog::moveCatalogFile);
}

// Fills the controls in an order that matters: texts and combo entries before Ini selects among
// them, then the catalog page, and the font near the end, after which the bold marking and the
// width of the page list are worked out again. If an exception comes before loadFinished is set,
// theme clicks start no preview.
void OptionsDialog::loadWindow()
{
    ErrScope err("OptionsDialog.loadWindow");
    try {
        previewAppTheme = -1;
        previewToolbarTheme = -1;
        ERR_LINE;
        setWindowTitle(lngOptionsCaption);
        bnOK->setText(lngOK);
        bnCancel->setText(lngCancel);
        bnApply->setText(lngApply);
        chToolbar1->setText(lngCategoriesLocationsToolbar);
        chToolbar2->setText(lngDiskTypes);
        chToolbar3->setText(lngMain);
        chShowToolTip->setText(lngToolTips);
        chShowLargeIcons->setText(lngLargeIcons);
        chLockToolbar->setText(lngLockToolbars);
        chPaneCatTree->setText(lngCategoriesLocations);
        chPaneListView2->setText(lngDisks);
        chPaneListView1->setText(lngDiskContents);
        chStatusbar->setText(lngStatusBar);
        chFlatToolbar->setText(lngFlatToolbar);
        chSaveWindowLocation->setText(lngSaveWindowPosition);
        chSaveWindowSize->setText(lngSaveWindowSize);
        chWindowAnimation1->setText(lngCloseWindowWithFadeEffect);
        chMinimizeToTray->setText(lngMinimizeToTray);
        chAutoScan->setText(lngOpenScanDialogOnInsert);
        chTipOfTheDayAtStart->setText(lngShowTipOfTheDayAtStartup);
        chBDSizeOnTitle->setText(lngShowDatabaseSizeInTitle);
        chShowFolderSize->setText(lngShowFolderSize);
        chLvTvLargeIcons->setText(lngListLargeIcons);
        bnLvTvFonts->setText(lngFonts);
        chDeleteDiskWarning->setText(lngWarnDeleteDisk);
        chDuplicateWarning->setText(lngWarnSimilarDisks);
        // An entry's position is the value stored as FileDoubleClick. The entries must be in
        // before Ini runs, because an index set on an empty combo box selects nothing.
        cmbFileDoubleClick->addItems({lngExecute, lngOpenInExplorer, lngShowProperties});
        // Themes 0 to 7 take their captions from the interface texts, themes 8 to 15 from the
        // fixed names: theme 8 gets fixed[0] and theme 15 fixed[7].
        const QString* skinCaptions[8] = {&lngThemeDefault, &lngXPBlue,         &lngXPOliveGreen,   &lngXPSilver,
                                          &lngXPRoyale,     &lngOffice2007Aqua, &lngOffice2007Blue, &lngVistaWindows7};
        const char* fixed[8] = {"Windows 8",
                                "Office 2007 Black",
                                "Office 2007 Silver",
                                "Office 2010 Blue",
                                "Office 2010 Black",
                                "Office 2010 Silver",
                                "Blue",
                                "Black"};
        for (int i = 0; i < 16; ++i)
            opAppTheme[i]->setText(i < 8 ? *skinCaptions[i] : QString::fromLatin1(fixed[i - 8]));
        opToolbarTheme[0]->setText(lngThemeDefault);
        opToolbarTheme[1]->setText(lngOffice2003);
        Command1->setText(lngCreateNewDatabase);
        bnMoveDatabase->setText(lngMoveDatabaseTo);
        bnDatabasePath->setText(lngOpenDatabase);
        bnClearDatabase->setText(lngClearDatabase);
        ERR_LINE;
        if (!ViewState::BandPicture.isNull())
            Picture1->setPixmap(QPixmap::fromImage(ViewState::BandPicture));
        ERR_LINE;
        // The order must match PanelOfPage, and the database page's row, 5, is used again below.
        // Selecting row 0 runs showOptionsPage, which sets the heading.
        List1->addItems({lngInterfaceElements, lngThemes, lngWindowSettings, lngTray, lngMiscellaneous, lngDatabase});
        List1->setCurrentRow(0);
        ERR_LINE;
        Ini();
        ERR_LINE;
        fdDatabasePath->setPlainText(CatalogPath);
        showDatabaseState();
        // The window may stay open beside the main window while another catalog is opened
        // there (File > Recent): the main window's title names the catalog in use, and the
        // catalog page follows it.
        if (QWidget* main = WindowParts::frameWindow())
            connect(main, &QWidget::windowTitleChanged, this, &OptionsDialog::followCatalogInUse);
        // This still runs inside the constructor, so the warning comes before the dialog itself is
        // shown.
        if (pDatabaseNotFound) {
            List1->setCurrentRow(5);
            ERR_LINE;
            Prompts::warning(lngDatabaseNotFoundHint + QStringLiteral("\r\n") + CatalogPath);
        }
        loadFinished = true;
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        // The application font takes the weight that marks a missing catalog file.
        showDatabaseState();
        // The pages' names show whole in the font and skin now in force, without a scroll bar.
        List1->ensurePolished();
        // At least 1815 scaled units, or the widest entry plus both frame edges and 4 pixels: a
        // 150-pixel entry with a 1-pixel frame asks for 156.
        List1->setFixedWidth(
            qMax(WindowParts::pixels(this, 1815), List1->sizeHintForColumn(0) + 2 * List1->frameWidth() + 4));
    } catch (...) {
        err.handle();
    }
}

// Has no catch of its own, so an exception passes to the caller; during loading that is
// loadWindow's handler.
void OptionsDialog::Ini()
{
    ErrScope err("OptionsDialog.Ini");
    ERR_LINE;
    const Options::PreferenceBoxes b = Options::LoadPreferenceBoxes();
    chTipOfTheDayAtStart->setChecked(b.TipOfTheDayAtStart);
    chBDSizeOnTitle->setChecked(b.BDSizeOnTitle);
    chShowFolderSize->setChecked(b.ShowFolderSize);
    chDuplicateWarning->setChecked(b.DuplicateWarning);
    chDeleteDiskWarning->setChecked(b.DeleteDiskWarning);
    chSaveWindowLocation->setChecked(b.SaveWindowLocation);
    chSaveWindowSize->setChecked(b.SaveWindowSize);
    chLvTvLargeIcons->setChecked(b.LvTvLargeIcons);
    // The stored numbers serve directly as array indexes, so they have to be 0 or 1 here and 0 to
    // 15 on the next line.
    opToolbarTheme[b.ToolbarTheme]->setChecked(true);
    opAppTheme[b.AppTheme]->setChecked(true);
    // The themes in force before any change; OK and Apply pass them on to ApplyPreferences.
    oldToolbarTheme = ToolbarThemePref;
    oldAppTheme = AppThemePref;
    ERR_LINE;
    // Toolbar visibility comes from the main window as it is now, not from the loaded preferences.
    // With no current MainFormLook the three boxes keep their state, and applyToolbarBoxes does
    // nothing either.
    if (MainFormLook* look = MainFormLook::current()) {
        chToolbar1->setChecked(look->toolbarVisible(1));
        chToolbar2->setChecked(look->toolbarVisible(2));
        chToolbar3->setChecked(look->toolbarVisible(3));
    }
    chShowToolTip->setChecked(b.ShowToolTip);
    chShowLargeIcons->setChecked(b.ShowLargeIcons);
    chLockToolbar->setChecked(b.LockToolbar);
    chPaneCatTree->setChecked(b.PaneCategories);
    chPaneListView2->setChecked(b.PaneDisks);
    chPaneListView1->setChecked(b.PaneDiskContents);
    chStatusbar->setChecked(b.ShowStatusbar);
    chFlatToolbar->setChecked(b.FlatToolbar);
    chMinimizeToTray->setChecked(b.MinimizeToTray);
    chWindowAnimation1->setChecked(b.WindowAnimation);
    hscrAnimationSpeed->setValue(b.AnimationSlider);
    chAutoScan->setChecked(b.AutoScan);
    cmbFileDoubleClick->setCurrentIndex(b.FileDoubleClick);
}

// The reverse of Ini: gathers the controls into one PreferenceBoxes and hands it over in a single
// call. The three toolbar boxes are not part of it; applyToolbarBoxes sends them to the main
// window. Exceptions go to the caller, so a failed save stops OK and Apply before anything is
// applied.
void OptionsDialog::SavePreferences()
{
    ErrScope err("OptionsDialog.SavePreferences");
    Options::PreferenceBoxes b;
    b.TipOfTheDayAtStart = chTipOfTheDayAtStart->isChecked();
    b.BDSizeOnTitle = chBDSizeOnTitle->isChecked();
    b.ShowFolderSize = chShowFolderSize->isChecked();
    b.DuplicateWarning = chDuplicateWarning->isChecked();
    b.DeleteDiskWarning = chDeleteDiskWarning->isChecked();
    b.SaveWindowLocation = chSaveWindowLocation->isChecked();
    b.SaveWindowSize = chSaveWindowSize->isChecked();
    b.LvTvLargeIcons = chLvTvLargeIcons->isChecked();
    b.ToolbarTheme = opToolbarTheme[1]->isChecked() ? 1 : 0;
    // The group lets one theme be checked at a time, so the loop finds at most one; with none
    // checked the number stays 0.
    b.AppTheme = 0;
    for (int i = 0; i < 16; ++i)
        if (opAppTheme[i]->isChecked())
            b.AppTheme = i;
    b.ShowToolTip = chShowToolTip->isChecked();
    b.ShowLargeIcons = chShowLargeIcons->isChecked();
    b.LockToolbar = chLockToolbar->isChecked();
    b.PaneCategories = chPaneCatTree->isChecked();
    b.PaneDisks = chPaneListView2->isChecked();
    b.PaneDiskContents = chPaneListView1->isChecked();
    b.ShowStatusbar = chStatusbar->isChecked();
    b.FlatToolbar = chFlatToolbar->isChecked();
    b.MinimizeToTray = chMinimizeToTray->isChecked();
    b.WindowAnimation = chWindowAnimation1->isChecked();
    b.AnimationSlider = hscrAnimationSpeed->value();
    b.AutoScan = chAutoScan->isChecked();
    // currentIndex() is -1 when nothing is selected; 0, the first entry, is stored instead.
    b.FileDoubleClick = std::max(0, cmbFileDoubleClick->currentIndex());
    ERR_LINE;
    // m_font is empty unless a font was picked in this dialog.
    Options::SavePreferences(b, m_font);
}

// Row 1, for instance, shows Pref[5] and row 5 shows Pref[6]. With no current row the index is -1:
// the heading is emptied and the panel stays as it was.
void OptionsDialog::showOptionsPage()
{
    ErrScope err("OptionsDialog.showOptionsPage");
    try {
        const int index = List1->currentRow();
        Label1->setText(List1->currentItem() ? List1->currentItem()->text() : QString());
        if (index >= 0 && index < 6)
            pages->setCurrentWidget(Pref[PanelOfPage[index]]);
    } catch (...) {
        err.handle();
    }
}

// The numbers 1 to 3 must stay paired with the same boxes as in Ini, which reads the state back
// through toolbarVisible.
void OptionsDialog::applyToolbarBoxes()
{
    if (MainFormLook* look = MainFormLook::current()) {
        look->setToolbarVisible(1, chToolbar1->isChecked());
        look->setToolbarVisible(2, chToolbar2->isChecked());
        look->setToolbarVisible(3, chToolbar3->isChecked());
    }
}

// Stores first and applies second, because ApplyPreferences is handed the earlier themes but not
// the new settings. accept() comes last, so an exception on the way skips it and the dialog is not
// closed here.
void OptionsDialog::confirm()
{
    ErrScope err("OptionsDialog.confirm");
    try {
        ERR_LINE;
        SavePreferences();
        ERR_LINE;
        MainWindowPreferences::ApplyPreferences(false, oldToolbarTheme, oldAppTheme);
        ERR_LINE;
        applyToolbarBoxes();
        accept();
    } catch (...) {
        err.handle();
    }
}

// Does the work of OK without closing. The remembered themes are renewed after ApplyPreferences,
// which is still given the earlier ones; otherwise a second Apply would pass the themes from
// before the first.
void OptionsDialog::applyPreferences()
{
    ErrScope err("OptionsDialog.applyPreferences");
    try {
        ERR_LINE;
        SavePreferences();
        ERR_LINE;
        MainWindowPreferences::ApplyPreferences(false, oldToolbarTheme, oldAppTheme);
        oldToolbarTheme = ToolbarThemePref;
        oldAppTheme = AppThemePref;
        ERR_LINE;
        applyToolbarBoxes();
        if (SkinLoaded)
            WindowSkin::applySkin(this);
        else
            WindowSkin::removeSkin(this);
    } catch (...) {
        err.handle();
    }
}

// Goes through reject(), as Esc does, so both undo a preview in the same way.
void OptionsDialog::cancelDialog()
{
    reject();
}

// Cancel, Esc: a previewed skin or toolbar theme that the preferences do not hold goes back.
void OptionsDialog::reject()
{
    ErrScope err("OptionsDialog.cancelDialog");
    try {
        // -1 means that nothing was previewed. With theme 3 stored and theme 8 previewed, theme 3
        // is applied again; if the user has clicked back to 3, the numbers agree and nothing is
        // done.
        if (previewAppTheme >= 0 && previewAppTheme != AppThemePref) {
            ERR_LINE;
            ApplyPreferences7(AppThemePref);
        }
        if (previewToolbarTheme >= 0 && previewToolbarTheme != ToolbarThemePref) {
            ERR_LINE;
            ApplyPreferences77(ToolbarThemePref);
        }
        QDialog::reject();
    } catch (...) {
        err.handle();
    }
}

// Keeps the choice in m_font and applies nothing yet; the next SavePreferences passes it on. A
// cancel leaves an earlier choice in place. The font dialog starts from the file list's font, or
// from the application font when there is no current MainFormLook.
void OptionsDialog::chooseListFont()
{
    ErrScope err("OptionsDialog.chooseListFont");
    try {
        MainFormLook* look = MainFormLook::current();
        ERR_LINE;
        const std::optional<QFont> font = chooseFont(look ? look->fileListFont() : QApplication::font(), this);
        if (!font)
            return;
        Options::ChosenFont chosen;
        chosen.name = font->family();
        chosen.italic = font->italic();
        chosen.bold = font->bold();
        chosen.strikethru = font->strikeOut();
        chosen.underline = font->underline();
        // Rounds the size to four decimals: 8.2499998 becomes 8.25.
        chosen.size = std::round(font->pointSizeF() * 10000) / 10000;
        m_font = chosen;
    } catch (...) {
        err.handle();
    }
}

// Previews a window theme without storing it. The number is noted before the skin is applied, so
// reject() knows of the preview even if applying it stops partway. Clicks before loadFinished are
// ignored.
void OptionsDialog::chooseAppTheme(int Index)
{
    if (!loadFinished)
        return;
    previewAppTheme = Index;
    ApplyPreferences7(Index);
}

void OptionsDialog::chooseToolbarTheme(int Index)
{
    if (!loadFinished)
        return;
    previewToolbarTheme = Index;
    ApplyPreferences77(Index);
}

// Serves both to preview a theme and to put the stored one back. The style sheet is loaded before
// anything is skinned, and the main window and the dialog follow the same decision. A theme with
// loads set but not applied still has its file loaded, yet neither window gets the skin.
void OptionsDialog::ApplyPreferences7(int Index)
{
    const Options::SkinChoice skin = Options::SkinFor(Index);
    if (skin.loads)
        WindowSkin::LoadSkin(Options::SkinStyleSheetFile(skin));
    const bool apply = skin.loads && skin.applied;
    MainFormLook* look = MainFormLook::current();
    if (look)
        look->applySkin(apply);
    if (apply)
        WindowSkin::applySkin(this);
    else
        WindowSkin::removeSkin(this);
}

// An index without a valid theme changes nothing. Unlike ApplyPreferences7, this leaves the
// dialog's own look alone.
void OptionsDialog::ApplyPreferences77(int Index)
{
    const Options::ToolbarThemeChoice theme = Options::ToolbarThemeFor(Index);
    if (!theme.valid)
        return;
    if (MainFormLook* look = MainFormLook::current())
        look->setToolbarTheme(theme.commandBars, theme.panes);
}

// Leaves the text of the path field alone, so a new path has to be written there separately. For a
// missing file both fields turn bold and a notice replaces the size, which is read only when the
// file is found. Moving needs just the file.
void OptionsDialog::showDatabaseState()
{
    const bool found = FileChecks::FileExist(CatalogPath);
    setBold(fdDatabasePath, !found);
    setBold(fdSize, !found);
    fdSize->setText(found ? FileChecks::GetFileDBSize(true) : lngDatabaseNotFound);
    bnMoveDatabase->setEnabled(found);
    // Clearing needs the catalog open and writable.
    bnClearDatabase->setEnabled(found && DatabaseOpen && !IsNotConnected && !ReadOnlyMode);
}

// Runs when the main window's title changes, even if the catalog is still the same; it then shows
// the same path and reads the state again. The title text itself is not used.
void OptionsDialog::followCatalogInUse()
{
    ErrScope err("OptionsDialog.followCatalogInUse");
    try {
        fdDatabasePath->setPlainText(CatalogPath);
        ERR_LINE;
        showDatabaseState();
    } catch (...) {
        err.handle();
    }
}

// The page is refreshed from CatalogPath whatever newCatalogFile did, so no result is needed from
// it. With no current MainFormFrame, only the refresh happens.
void OptionsDialog::newCatalogFromPage()
{
    ErrScope err("OptionsDialog.newCatalogFromPage");
    try {
        ERR_LINE;
        if (MainFormFrame* frame = MainFormFrame::current())
            frame->newCatalogFile();
        fdDatabasePath->setPlainText(CatalogPath);
        showDatabaseState();
    } catch (...) {
        err.handle();
    }
}

// Refreshes the page like newCatalogFromPage, but also calls MenuNoBorrow when there is a current
// MainFormDisks, whether or not another catalog was opened.
void OptionsDialog::openCatalogFromPage()
{
    ErrScope err("OptionsDialog.openCatalogFromPage");
    try {
        ERR_LINE;
        if (MainFormFrame* frame = MainFormFrame::current())
            frame->openCatalogFile();
        fdDatabasePath->setPlainText(CatalogPath);
        if (MainFormDisks* disks = MainFormDisks::current()) {
            ERR_LINE;
            disks->MenuNoBorrow();
        }
        showDatabaseState();
    } catch (...) {
        err.handle();
    }
}

void OptionsDialog::clearCatalogFromPage()
{
    ErrScope err("OptionsDialog.clearCatalogFromPage");
    try {
        // The button's state is of the moment it was set; the catalog may have gone since.
        if (!DatabaseOpen || IsNotConnected || ReadOnlyMode)
            return;
        ERR_LINE;
        CatalogMaintenance::ClearAndCompactDB();
    } catch (...) {
        err.handle();
    }
}

// Asks for a folder, starting from the catalog's parent folder; a cancel or an empty answer
// changes nothing. After the move the field is set from CatalogPath and not from the chosen
// folder, so it shows the path in use.
void OptionsDialog::moveCatalogFile()
{
    ErrScope err("OptionsDialog.moveCatalogFile");
    try {
        FileDialogs::Request request;
        request.kind = FileDialogs::Request::Kind::Folder;
        request.caption = lngChooseFolderOrDiskLabel;
        request.directory = Common::SplitingParentFolder(CatalogPath);
        ERR_LINE;
        const std::optional<QString> folder = FileDialogs::choose(request);
        if (!folder || folder->isEmpty())
            return;
        ERR_LINE;
        Options::MoveDatabaseTo(*folder);
        fdDatabasePath->setPlainText(CatalogPath);
    } catch (...) {
        // The move may have stopped before or after CatalogPath changed, so the field is read
        // again before the error is handled.
        fdDatabasePath->setPlainText(CatalogPath);
        err.handle();
    }
}

// accept() and reject() both end here, so UnloadWindow runs for OK, Cancel and Esc alike. It comes
// before QDialog::done, which hides the window.
void OptionsDialog::done(int result)
{
    UserSettings::UnloadWindow(this, "OptionsDialog.unloadWindow(Cancel)");
    QDialog::done(result);
}
