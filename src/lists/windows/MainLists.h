#pragma once
// The main window's two lists, which the main window owns and places in its panes: the disk
// list (ListView2) and the disk contents pane's file list (ListView1), each a model with its
// view. It carries out the list operations of MainFormDisks, which the main window forwards
// to it, and lays out and saves the lists' columns with the window. User-interface thread.

#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QWidget;
class Snapshot;

namespace Lists {

class DiskListView;
class FileListView;
class FileListWindow;

class MainLists : public QObject {
    Q_OBJECT
public:
    // window: the main window, whose name ("MainWindow") marks the lists whose layout is kept.
    explicit MainLists(QWidget* window);
    ~MainLists() override;

    DiskListModel& diskModel() { return m_disks; }
    FileListModel& fileModel() { return m_files; }
    // The views, made without a parent; the main window puts them into its panes. They go
    // with this object, which holds their models.
    DiskListView* diskView() const;
    FileListView* fileView() const;
    // The window that shows the file list (the contents pane with its folder tree), for the
    // list's sort commands. Until the main window gives one, the lists stand in with the file
    // list alone (no folder tree, no status bar).
    void setContentsWindow(FileListWindow* window);
    FileListWindow& contentsWindow() { return *m_contents; }

    // --- MainFormDisks ---
    QString selectedDiskKey() const { return m_disks.selectedKey(); }
    void clearDiskSelection() { m_disks.clearSelection(); }
    // A row that is not in the list (the disk was of another drive type) is no error: the
    // disk is gone from the catalog all the same.
    void removeDiskRow(const QString& key)
    {
        if (m_disks.contains(key))
            m_disks.removeRow(key);
    }
    int diskRowCount() const { return m_disks.rowCount(); }
    void AddDriveRecord(const Snapshot& rstWork);
    // Empties the disk list, or the file list.
    void clearDiskList() { m_disks.clear(); }
    void clearFileList() { m_files.clear(); }
    // IniList: the saved column layouts of both lists.
    void IniList();
    // SaveColumnSize: stores them (the main window's closing).
    void SaveColumnSize();
    void setDiskListSort(qint16 SortKey, qint16 SortOrder) { m_disks.setSortState(SortKey, SortOrder); }
    void setFileListSort(qint16 SortKey, qint16 SortOrder) { m_files.setSortState(SortKey, SortOrder); }
    void SwitchSortDisk(qint16 Sort, bool EnsVis);
    // Sorts the file list through its window (the main window's sort commands' check marks).
    void SwitchSort(qint16 Sort);
    // The file list's view mode (SwitchView; details at every start).
    void setFileListView(int view);

private:
    QWidget* m_window;
    DiskListModel m_disks;
    FileListModel m_files;
    QPointer<DiskListView> m_diskView;
    QPointer<FileListView> m_fileView;
    std::unique_ptr<FileListWindow> m_standIn;
    FileListWindow* m_contents = nullptr;
};

} // namespace Lists
