#pragma once
// The main window: trees, disk list and disk contents in docking panes. Start-up creates it
// through the loader (installLoader); while it exists it is the program's MainFormFrame and
// MainFormDisks.

#include "mainwindow/MainFormDisks.h"
#include "mainwindow/MainFormFrame.h"

#include <QMainWindow>

class QSystemTrayIcon;
namespace mLV {
class MainLists;
} // namespace mLV

class Form1 : public QMainWindow, public MainFormFrame, public MainFormDisks {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // Makes MainFormFrame::Load create the main window: one instance, shown, deleted when
    // it closes.
    static void installLoader();

    // The program's icon in the notification area, created on first use.
    QSystemTrayIcon* trayIcon();

    // MainFormFrame
    bool trayAvailable() const override;
    void hideMainForm() override;
    void showMainForm() override;
    bool mainFormVisible() const override;
    void setMainFormState(qint16 state) override;
    void removeTrayIcon() override;
    void activateMainForm() override;
    void setCaption(const QString& caption) override;
    void MenuUpdate() override;
    void unloadMainForm() override;

    // MainFormDisks
    QString selectedDiskKey() const override;
    QString rememberedKey() const override;
    void clearDiskSelection() override;
    void MenuNoBorrow() override;
    void removeDiskRow(const QString& key) override;
    void clearDiskContents() override;
    void UpdateCounters() override;
    // The lists (MainLists): the window places lists()->diskView() and ->fileView().
    mLV::DiskListModel* diskList() override;
    mLV::FileListWindow* contentsPane() override;
    int diskRowCount() const override;
    void AddDriveRecord(const Snapshot& rstWork) override;
    void clearDiskList() override;
    void IniList() override;
    void setDiskListSort(qint16 SortKey, qint16 SortOrder) override;
    void setFileListSort(qint16 SortKey, qint16 SortOrder) override;
    void SwitchSortDisk(qint16 Sort, bool EnsVis) override;
    void SwitchSort(qint16 Sort) override;
    mLV::MainLists* lists() const { return m_lists; }

public Q_SLOTS:
    // The File menu (Form1FileCommands); the options dialog's catalog page runs New and Open
    // too.
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileMRU_Click(qint16 Index);
    void mnuFileClear_Click();
    void mnuFileInfo_Click();
    void mnuFileClearDB_Click();
    void mnuFileCompactDB_Click();
    void mnuFileExit_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();

    QSystemTrayIcon* m_trayIcon = nullptr;
    mLV::MainLists* m_lists = nullptr;
};
