#pragma once
// The scan-options dialog: the drive or folder to scan in a folder tree, the include and
// exclude masks with their histories, the preset and its ten option boxes, and the tray
// buttons of an optical drive. Scan checks the choice and runs the scan dialog (ScanDialog); with
// "Show this dialog again" the dialog stays open for the next disk. While "Autoscan Inserted
// CD" is ticked it scans every newly inserted medium by itself.

#include "scan/ScanPresets.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeView;
class ScanSourceTree;

struct ScanOptions;

class ScanOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ScanOptionsDialog(QWidget* parent = nullptr);
    ~ScanOptionsDialog() override;

    // The options a scan started now runs with.
    ScanOptions scanOptions() const;
    bool option(ScanPresets::Option o) const { return m_state.option(o); }

    // Selects the folder path in the tree, as a click on it would (nothing is selected when the
    // tree cannot show it); the selected folder is ScanPath.
    void chooseFolder(const QString& path);

    // Runs the steps of Scan (the button, or a queued medium).
    void startScan();
    void endDialog();
    void scanQueuedMedium();

    // Escape presses Close.
    void reject() override;

protected:
    void closeEvent(class QCloseEvent* event) override;
    void showEvent(class QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    void unloadWindow();
    void showState();
    // A tick the user clicked (o, an Option) and a preset chosen.
    void setScanOption(int o, bool checked);
    void applyPreset(int index);
    void useClickedFolder(const QModelIndex& index);
    // F5 on the tree: the drives and folders are read afresh, the chosen one stays chosen.
    void reloadFolders();
    void ejectDisc();
    void closeDriveTray();
    // The steps of Scan after the mask histories: the checks, the tray lock, the scan dialog.
    void scanSteps();
    QModelIndex selectedIndex() const;
    QString selectedFolder() const;
    // A folder chosen in the tree: it becomes ScanPath, and the tray buttons follow the kind
    // of its drive.
    void folderChosen(const QString& path);

    ScanPresets::OptionState m_state;
    QStringList m_includeHistory;
    QStringList m_excludeHistory;
    bool m_unloaded = false;

    QTabWidget* TabControl1;
    QLabel* Label2;
    QComboBox* cmbPresets;
    QWidget* pGeneral;
    QTreeView* FolderTreeview1;
    ScanSourceTree* m_sources;
    bool m_shownOnce = false;
    QPushButton* bnEjectCD;
    QPushButton* bnInsertCD;
    QCheckBox* chAutoScan;
    QCheckBox* chDisableAutoRun;
    QCheckBox* chCDDB;
    QGroupBox* XPFrame1;
    QCheckBox* chDuplicates;
    QGroupBox* XPFrame2;
    QCheckBox* chSubfolders;
    QCheckBox* chFoldersOnly;
    QGroupBox* XPFrame3;
    QCheckBox* chEditDiskInfo;
    QCheckBox* chEject;
    QCheckBox* chContinue;
    QCheckBox* chArchives;
    QWidget* pFilter;
    QGroupBox* m_includeFrame;
    QLabel* Label1;
    QComboBox* cmbIncludeFiles;
    QGroupBox* m_excludeFrame;
    QLabel* Label3;
    QComboBox* cmbExcludeFiles;
    QPushButton* bnScanCD;
    QPushButton* bnClose;
    QTimer* ScanTimer;
    QCheckBox* m_boxes[ScanPresets::OptionCount];
};
