#include "lists/windows/MainLists.h"

#include "lists/FileListWindow.h"
#include "lists/Lists.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/ListHeader.h"

#include <QWidget>

namespace Lists {

namespace {

// The main window's file list without its folder tree and status bar.
class FileListAlone : public FileListWindow {
public:
    FileListAlone(MainLists& lists, QObject* window)
        : m_lists(lists)
        , m_list(lists.fileModel())
        , m_window(window)
    {
    }
    void setViewMode(int view) override { m_lists.setFileListView(view); }
    FileListModel& fileList() override { return m_list; }
    void setStatusText(int, const QString&) override { }
    QObject* windowObject() override { return m_window; }
    bool isMainWindow() const override { return true; }
    QString folderRootKey() const override { return QString(); }
    QString selectedFolderKey() const override { return QString(); }
    QString selectedFolderKind() const override { return QString(); }
    void expandFolder(const QString&) override { }
    void selectFolder(const QString&) override { }
    void SelectNode(const QString&) override { }

private:
    MainLists& m_lists;
    FileListModel& m_list;
    QObject* m_window;
};

} // namespace

MainLists::MainLists(QWidget* window)
    : QObject(window)
    , m_window(window)
    , m_diskView(new DiskListView(&m_disks, window))
    , m_fileView(new FileListView(&m_files, FileListView::Kind::Main, window))
{
    setObjectName(QStringLiteral("MainLists"));
    m_standIn = std::make_unique<FileListAlone>(*this, window);
    setContentsWindow(nullptr);
}

MainLists::~MainLists()
{
    // The views go with the models they show, wherever the window placed them.
    delete m_diskView.data();
    delete m_fileView.data();
}

DiskListView* MainLists::diskView() const
{
    return m_diskView.data();
}

FileListView* MainLists::fileView() const
{
    return m_fileView.data();
}

void MainLists::setContentsWindow(FileListWindow* window)
{
    m_contents = window ? window : m_standIn.get();
    m_fileView->setWindow(m_contents);
}

void MainLists::AddDriveRecord(const Snapshot& rstWork)
{
    Lists::AddDriveRecord(m_disks, rstWork);
}

void MainLists::IniList()
{
    GetColumnSize(m_window);
}

void MainLists::SaveColumnSize()
{
    Lists::SaveColumnSize(m_window);
}

void MainLists::SwitchSortDisk(qint16 Sort, bool EnsVis)
{
    Lists::SwitchSortDisk(Sort, EnsVis);
}

void MainLists::SwitchSort(qint16 Sort)
{
    Lists::SwitchSort(Sort, *m_contents);
}

void MainLists::setFileListView(int view)
{
    m_fileView->setViewMode(view);
}

} // namespace Lists
