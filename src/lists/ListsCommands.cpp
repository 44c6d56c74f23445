// The commands of the file list and the folder tree that the main window and the disk browser
// share: opening entries, the file manager, the properties window, the selection and the
// in-place renaming.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "catalog/ElementPaths.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "platform/FileNames.h"
#include "state/CatalogState.h"
#include "state/PropertiesWindows.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QMimeDatabase>
#include <QObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The entry of the file list's selected row; not found when no row is selected.
ElementPaths::ElementPath selectedEntry(Lists::FileListWindow& frm)
{
    Lists::FileListModel& list = frm.fileList();
    const int r = list.selectedRow();
    if (r < 0)
        return {};
    return ElementPaths::elementPath(Common::GetID2(list.keyOf(r)));
}

// An entry that can be handed to the desktop: not inside an archive, with a real path. An
// entry without one (no longer catalogued, or a name that is no plain name) is reported.
bool usable(const ElementPaths::ElementPath& entry)
{
    if (entry.insideArchive)
        return false;
    if (!entry.found || entry.path.isEmpty()) {
        Prompts::error(lngSpecifiedFileNotFound);
        return false;
    }
    return true;
}

// Programs, scripts and launchers run when they are opened: the user sees the real path (the
// list may show another name for the entry) and agrees first.
bool mayOpen(const QString& path)
{
    // Looked at through its own bytes: the path of a name that is not UTF-8 would not reach
    // the file through Qt's file classes.
    const QByteArray bytes = FileNames::encode(path);
    struct stat st;
    if (::stat(bytes.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    QFile content;
    const int fd = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0 && !content.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        ::close(fd);
    static const QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForFileNameAndData(path, &content);
    const bool program = ::access(bytes.constData(), X_OK) == 0 ||
                         mime.inherits(QStringLiteral("application/x-executable")) ||
                         mime.inherits(QStringLiteral("application/x-shellscript")) ||
                         mime.inherits(QStringLiteral("application/x-desktop")) ||
                         mime.inherits(QStringLiteral("application/x-ms-dos-executable"));
    return !program || Prompts::askYesNo(lngConfirmOpenProgram + QStringLiteral("\r\n") + path, Prompts::Answer::No,
                                         Prompts::Icon::Warning);
}

} // namespace

namespace Lists {

void ExecuteEntry(const QObject* frm, const ElementPaths::ElementPath& entry)
{
    QString path = entry.path;
    if (!DriveInfo::FileManager(path, entry.root))
        return;
    if (!mayOpen(path))
        return;
    Common::ExecuteFile(frm, path);
}

void openEntry(FileListWindow& frm)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.openEntry(frm)", window);
    ERR_LINE;
    const ElementPaths::ElementPath entry = selectedEntry(frm);
    if (!usable(entry))
        return;
    ERR_LINE;
    ExecuteEntry(window, entry);
}

void showEntryInFileManager(FileListWindow& frm)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.showEntryInFileManager(frm)", window);
    ERR_LINE;
    const ElementPaths::ElementPath entry = selectedEntry(frm);
    if (!usable(entry))
        return;
    ERR_LINE;
    Common::OpenInExplorerList(window, entry.path, entry.root);
}

void showEntryProperties(FileListWindow& frm)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.showEntryProperties(frm)", window);
    ERR_LINE;
    ListView1Properties(frm);
}

void ListView1Properties(FileListWindow& frm)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.ListView1Properties(frm)", window);
    FileListModel& list = frm.fileList();
    QList<qint32> ids;
    for (int r : list.selectedRows()) {
        ERR_LINE;
        ids << Common::GetID2(list.keyOf(r));
    }
    if (PropertiesWindows* const properties = PropertiesWindows::current()) {
        ERR_LINE;
        properties->showEntries(window, ids);
    }
}

void selectAllEntries(FileListWindow& frm)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.selectAllEntries(frm)", window);
    ERR_LINE;
    frm.fileList().selectAll();
}

void invertEntrySelection(FileListWindow& frm)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.invertEntrySelection(frm)", window);
    ERR_LINE;
    frm.fileList().invertSelection();
}

void openFolder(FileListWindow& frm)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.openFolder(frm)", window);
    const QString node = frm.selectedFolderKey();
    if (node.isEmpty())
        return;
    ERR_LINE;
    const ElementPaths::ElementPath entry = ElementPaths::elementPathBySelf(Common::GetID1(node));
    if (entry.isFolder || !usable(entry))
        return;
    ERR_LINE;
    ExecuteEntry(window, entry);
}

void showFolderInFileManager(FileListWindow& frm)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.showFolderInFileManager(frm)", window);
    const QString node = frm.selectedFolderKey();
    if (node.isEmpty())
        return;
    ERR_LINE;
    const qint32 folder = Common::GetID1(node);
    if (node == frm.folderRootKey()) {
        ERR_LINE;
        const ElementPaths::ElementPath root = ElementPaths::folderPath(folder);
        if (!usable(root))
            return;
        ERR_LINE;
        Common::OpenInExplorerTree(window, root.path, root.root);
        return;
    }
    ERR_LINE;
    const ElementPaths::ElementPath entry = ElementPaths::elementPathBySelf(folder);
    if (!usable(entry))
        return;
    ERR_LINE;
    if (entry.isFolder)
        Common::OpenInExplorerTree(window, entry.path, entry.root);
    else
        Common::OpenInExplorerList(window, entry.path, entry.root);
}

void showFolderProperties()
{
    ErrScope err("Lists.showFolderProperties");
    PropertiesRequest = 1;
}

void RenameItemInLV(FileListWindow& frm)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.RenameItemInLV(frm)", window);
    if (ReadOnlyMode)
        return;
    FileListModel& list = frm.fileList();
    ERR_LINE;
    list.requestEdit(list.selectedRow());
}

void RenameItemInTV(FileListWindow& frm)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.RenameItemInTV(frm)", window);
    if (ReadOnlyMode || frm.selectedFolderKey().isEmpty())
        return;
    ERR_LINE;
    frm.editSelectedFolder();
}

qint32 ListView_GetSelectedCount(const FileListModel& hwndLV)
{
    return qint32(hwndLV.selectionModel()->selectedRows().size());
}

bool IsKeyInFileList(const QString& key)
{
    FileListWindow* const pane = ListPanes::currentContentsPane();
    return pane && pane->fileList().rowOf(key) >= 0;
}

} // namespace Lists
