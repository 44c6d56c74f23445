#pragma once
// The options dialog: the preferences page by page (interface elements, themes with their
// preview, window settings, tray, miscellaneous), stored and applied to the main window by OK
// and Apply; and the catalog page with the catalog commands (create, open, clear, move).

#include "options/OptionsPreferences.h"

#include <QDialog>
#include <QFont>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // pDatabaseNotFound: opened by start-up without a catalog, on the catalog page with a
    // notice (the opener shows it without modality).
    explicit OptionsDialog(bool pDatabaseNotFound = false, QWidget* parent = nullptr);

    bool pDatabaseNotFound;
    qint16 oldToolbarTheme = 0;
    qint16 oldAppTheme = 0;

    // Ini: the controls show the preferences; SavePreferences stores them.
    void Ini();
    void SavePreferences();
    // The previews of a window skin (on the main window and the dialog) and of a toolbar theme
    // (on the main window).
    void ApplyPreferences7(int Index);
    void ApplyPreferences77(int Index);

    // The font dialog; tests replace it. Nothing when the user cancels.
    static std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)> chooseFont;

    QListWidget* List1;
    QLabel* Picture1;
    QLabel* Label1;
    QStackedWidget* pages;
    QWidget* Pref[7] = {};
    QPushButton* bnOK;
    QPushButton* bnCancel;
    QPushButton* bnApply;
    // Interface elements.
    QCheckBox* chToolbar1;
    QCheckBox* chToolbar2;
    QCheckBox* chToolbar3;
    QCheckBox* chShowToolTip;
    QCheckBox* chShowLargeIcons;
    QCheckBox* chLockToolbar;
    QCheckBox* chPaneCatTree;
    QCheckBox* chPaneListView2;
    QCheckBox* chPaneListView1;
    QCheckBox* chStatusbar;
    QCheckBox* chFlatToolbar;
    // Themes.
    QRadioButton* opAppTheme[16] = {};
    QRadioButton* opToolbarTheme[2] = {};
    // Window settings.
    QCheckBox* chSaveWindowLocation;
    QCheckBox* chSaveWindowSize;
    QGroupBox* XPFrame2;
    QCheckBox* chWindowAnimation1;
    QSlider* hscrAnimationSpeed;
    // Tray.
    QCheckBox* chMinimizeToTray;
    QCheckBox* chAutoScan;
    // Miscellaneous.
    QCheckBox* chTipOfTheDayAtStart;
    QCheckBox* chBDSizeOnTitle;
    QCheckBox* chShowFolderSize;
    QCheckBox* chLvTvLargeIcons;
    QPushButton* bnLvTvFonts;
    QComboBox* cmbFileDoubleClick;
    // The unlisted page.
    QCheckBox* chDeleteDiskWarning;
    QCheckBox* chDuplicateWarning;
    // Database.
    QPlainTextEdit* fdDatabasePath;
    QLineEdit* fdSize;
    QPushButton* Command1;
    QPushButton* bnMoveDatabase;
    QPushButton* bnDatabasePath;
    QPushButton* bnClearDatabase;

    void done(int result) override;
    void reject() override;

private:
    void buildPages();
    void loadWindow();
    void showOptionsPage();
    void confirm();
    void applyPreferences();
    void cancelDialog();
    void chooseListFont();
    void chooseAppTheme(int Index);
    void chooseToolbarTheme(int Index);
    void newCatalogFromPage();
    void openCatalogFromPage();
    void clearCatalogFromPage();
    void moveCatalogFile();
    // The catalog page as the file at CatalogPath is found or not.
    void showDatabaseState();
    // Shows the catalog in use on the catalog page, after another one was opened elsewhere.
    void followCatalogInUse();
    void applyToolbarBoxes();

    std::optional<Options::ChosenFont> m_font;
    int previewAppTheme = -1;
    int previewToolbarTheme = -1;
    bool loadFinished = false;
};
