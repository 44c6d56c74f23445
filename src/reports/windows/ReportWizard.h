#pragma once
// The report wizard: page 1 chooses the rows (a copy of the main window's disk list or file
// list, all rows or the selected ones), page 2 what the report holds (row kinds, columns and
// their order, sort keys, size format, title, comment, HTML or CSV). Create writes the report
// and the wizard stays open for the next one; Close (or Esc) ends a report being written and
// stores page 2 when "Save settings" is ticked. What the report is made of is taken from the
// controls when Create is pressed (reportPlan), so closing the wizard during a run is safe.

#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/windows/ListHeader.h"
#include "reports/ReportOptions.h"
#include "reports/ReportPlan.h"
#include "reports/ReportWriters.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeView;

class ReportWizard : public QDialog, public Reports::ReportHost {
    Q_OBJECT
public:
    explicit ReportWizard(QWidget* parent = nullptr);
    ~ReportWizard() override;

    // The source the opener asks for; the wizard starts on the disk list all the same.
    bool DiskMode = true;

    // Shows a new wizard modally over owner and releases it when it has closed.
    static void ReportWindow(bool DiskMode, QWidget* owner);

    // The report the controls describe now.
    Reports::ReportPlan reportPlan() const;
    // Page 2 as the options store keeps it.
    Reports::ReportOptions pageOptions() const;
    // The copies of the main lists (page 1).
    Lists::DiskListModel& diskCopy() { return m_diskCopy; }
    Lists::FileListModel& fileCopy() { return m_fileCopy; }
    // The result of the last Create.
    Reports::RunResult lastRun() const { return m_lastRun; }

    // Esc is Close.
    void reject() override;

    // --- ReportHost ---
    void showProgress(qint64 max) override;
    void setProgress(qint64 value) override;
    void hideProgress() override;
    void processEvents() override;

    // --- handlers (public so that tests drive them as the user does) ---
    void chooseSource(int Index);
    void chooseRows();
    void chooseFormat(int Index);
    void AllowNext();
    void invertRowSelection();
    void nextOrCreate();
    void goBack();
    void cancelDialog();
    void DiskCheck();
    void FolderFileCheck();
    void setFileSizeFormat();
    void setDiskSizeFormat();
    // Moves the selected column of a list one place up or down.
    void moveColumn(QListWidget* list, int step);
    void sortReportList(int column);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    void buildPage1();
    void buildPage2();
    void IniReportList();
    void applyOptions(const Reports::ReportOptions& o);
    void fillColumnList(QListWidget* list, Reports::ColumnKind kind, const Reports::ColumnList& columns);
    Reports::ColumnList columnList(const QListWidget* list) const;
    void unloadWindow();

    Lists::DiskListModel m_diskCopy{Lists::DiskListModel::Variant::ReportCopy};
    Lists::FileListModel m_fileCopy;
    Lists::ListHeader* m_header = nullptr;
    Reports::RunResult m_lastRun = Reports::RunResult::NoPath;
    bool m_running = false;
    bool m_closed = false;
    bool m_createBroken = false;

public:
    QStackedWidget* pages;
    QWidget* pbList;
    QWidget* pbOptions;
    QTreeView* lvReport;
    QRadioButton* OptSource[2];
    QRadioButton* Option1[2];
    QPushButton* bnInvertSelection;
    QGroupBox* Frame3;
    QGroupBox* Frame4;

    QCheckBox* chDisks;
    QCheckBox* chFolders;
    QCheckBox* chFiles;
    QStackedWidget* diskSide;
    QStackedWidget* fileSide;
    QListWidget* lvDiskColumns;
    QListWidget* lvFileColumns;
    QWidget* pbDisks;
    QWidget* pbFiles;
    QPushButton* bnUp;
    QPushButton* bnDown;
    QPushButton* bnUp2;
    QPushButton* bnDown2;
    QComboBox* cmbSortDisks;
    QComboBox* cmbSortDisks2;
    QComboBox* cmbSortFiles;
    QLineEdit* fdTitle;
    QPlainTextEdit* fdComment;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QComboBox* cmbSizeTypeDisk;
    QComboBox* cmbSizeFormatDisk;
    QComboBox* cmbSizeTypeFile;
    QComboBox* cmbSizeFormatFile;
    QGroupBox* Frame5;
    QRadioButton* Option2[2];
    QLineEdit* fdSeparator;
    QCheckBox* chShortCategory;
    QCheckBox* chShortLocation;
    QCheckBox* chSubfolders;
    QCheckBox* chOpen;
    QCheckBox* chSummary;
    QCheckBox* chSaveSettings;

    QPushButton* fdBack;
    QPushButton* bnNextSave;
    QPushButton* bnCancel;
    QProgressBar* ProgressBar1;
};
