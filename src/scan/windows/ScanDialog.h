#pragma once
// The scan dialog: one drive or folder is described, optionally compared with the catalogued
// disks like it, scanned into the catalog, and then named, numbered and filed under a category
// and a location. With similar disks listed the user adds the scan as a new disk or lets it
// replace one of them (Update). The scanning engine reads the disk's texts from it and shows
// its progress in it (ScanHost).

#include "lists/windows/DiskListView.h"
#include "scan/ScanHost.h"
#include "scan/ScanSession.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class DiskPickerPanel;
class ScanOptionsDialog;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QWidget;

class ScanDialog : public QDialog, public ScanHost {
    Q_OBJECT
    // The program-error window sets it by name when it opens while the dialog is up.
    Q_PROPERTY(bool ErrorOccured MEMBER ErrorOccured)
public:
    // options: the scan-options dialog whose boxes and masks the scan follows; path: the
    // checked source (ScanPath), closed by "/".
    ScanDialog(const ScanOptionsDialog& options, QString path, QWidget* owner = nullptr);
    ~ScanDialog() override;

    // The texts stored by the scan, compared when the user confirms.
    QString sComment;
    QString sUserDiskName;
    QString sDescription;
    QString sDiskNumber;
    QString sDiskCase;
    // An error report was shown while the dialog was open: its OK/Cancel button recovers.
    bool ErrorOccured = false;

    void startScan();
    void finishScan();
    void replaceSimilarDisk();
    // Tests choose a popup's command here instead of the user; the menu is not shown.
    static inline std::function<QAction*(QMenu&)> execMenu;

    // Escape presses the OK/Cancel button, whatever its caption, while it is enabled.
    void reject() override;

    // ScanHost
    ScanDiskTexts diskTexts() override;
    void diskTextsTaken(const QString& comment, const QString& userDiskName) override;
    void audioDescriptionTaken(const QString& description) override;
    void setField(Field field, const QString& text) override;
    void setStatusText(const QString& text) override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgressValue(int value) override;
    void showDiskDescription(const QString& text) override;
    void showDiskName(const QString& text) override;
    void setLookupPanelVisible(bool visible) override;
    void setLookupHeading(const QString& text) override;
    void setLookupCountdown(const QString& text) override;
    void setLookupStatus(const QString& text) override;
    void setLookupReply(const QString& text) override;
    void setLookupState(const QString& text) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    void checkBeforeScan();
    void showSource();
    void setDiskFieldsEnabled(bool enabled);
    // After a stored scan the OK/Cancel button says OK, becomes the default of Enter and
    // takes no press for a moment.
    void showOkRole();
    // Closing: every input disabled, the dialog shown at least 1.2 s, the picker's keys and
    // the placement saved, the source's medium out of the queue.
    void closeDialog(int result);
    void finishClose(int result);
    // The catalog was given up: a scan under way stops and stores nothing, and the dialog
    // closes without reading the catalog again.
    void closeWithCatalog();
    void cancelledOrNothing();
    // After a scan that failed: the picker shows what the catalog holds again.
    void pickerAfterRollback();
    void reportError(class ErrScope& err);
    void showSimilarDiskMenu(const QPoint& pos);
    void PopupDiskScan(const QPoint& pos);
    void runSimilarDiskCommand(qint32 id);
    void showSimilarDiskProperties();

    const ScanOptionsDialog& m_options;
    QString m_path;
    Scanner::SourceDescription m_source;
    bool m_activatedOnce = false;
    // The user gave up waiting for a catalog that another program holds, or was told that it
    // is damaged, while the dialog loaded: the scan does not start.
    bool m_lockGivenUp = false;
    bool m_closing = false;
    QElapsedTimer m_loaded;

    QLabel* pbDriveIcon;
    QLineEdit* fdDriveShow;
    QGroupBox* XPFrame1;
    QLabel* Label7;
    QLineEdit* fdLabel;
    QLabel* Label10;
    QLineEdit* fdFileSystem;
    QLabel* Label9;
    QLineEdit* fdDriveTypeShow;
    QLabel* Label11;
    QLineEdit* fdSN;
    QGroupBox* XPFrame2;
    QLabel* Label1;
    QLineEdit* fdDataSize;
    QLabel* Label16;
    QLineEdit* fdCapacity;
    QLabel* Label17;
    QLineEdit* fdFreeSpace;
    QLabel* Label2;
    QLineEdit* fdContains;
    QLabel* Label13;
    QLineEdit* fdDiskNumber;
    QLabel* Label14;
    QLineEdit* fdDiskCase;
    QLabel* Label12;
    QLineEdit* fdUserDiskName;
    QLabel* Label6;
    QPlainTextEdit* fdComment;
    QLabel* Label15;
    QPlainTextEdit* fdDescription;
    DiskPickerPanel* Picture1;
    QPushButton* bnUpdate;
    QPushButton* bnScanCD;
    QPushButton* bnOkCancel;
    QLabel* Label4;
    QLabel* picExclamation;
    QWidget* m_similar;
    Lists::SimilarDiskListView* ListView1;
    QStatusBar* StatusBar1;
    QLabel* m_status;
    QProgressBar* ProgressBar1;
    QWidget* picCDDBStatus;
    QLabel* Label3;
    QLabel* Label19;
    QLabel* Label18;
};
