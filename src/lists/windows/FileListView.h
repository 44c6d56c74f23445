#pragma once
// The view of a file list (ListView1 of the main window's contents pane and of the disk
// browser) over its FileListModel: details (every column, the default), large icons, small
// icons or a list of names; the four views share the model and its selection. A click on a
// header sorts the list (SwitchSort with the view's window); the main window's list also has
// the column menu on its header and keeps the toolbar's Properties command enabled while
// rows are selected and the list has the focus. The sort column is tinted in details.
// User-interface thread.

#include <QStackedWidget>

class QAbstractItemView;
class QListView;
class QTreeView;

namespace Lists {

class FileListModel;
class FileListWindow;
class ListHeader;

class FileListView : public QStackedWidget {
    Q_OBJECT
public:
    enum class Kind { Main, Browser };
    // The view modes, as the view commands number them.
    enum View : int { LargeIcons = 0, SmallIcons = 1, List = 2, Details = 3 };

    // owner: the window whose layout the list belongs to (the main window keeps it; the disk
    // browser's list always starts from the defaults).
    FileListView(FileListModel* model, Kind kind, QObject* owner, QWidget* parent = nullptr);
    ~FileListView() override;

    FileListModel* fileModel() const { return m_model; }
    ListHeader* columns() const { return m_columns; }
    QTreeView* details() const { return m_details; }
    QListView* icons() const { return m_icons; }

    // The window whose list this is, for the sort commands of its headers.
    void setWindow(FileListWindow* window) { m_window = window; }

    int viewMode() const { return m_view; }
    void setViewMode(int view);
    // The side in pixels of the icons of the details, list and small-icon views (16, or 32 for
    // the large-icon preference); the large-icon view keeps 32. The list preferences set it
    // by name (UserSettings::ApplyPreferencesToLvTv).
    Q_INVOKABLE void setSmallIconSide(int side);
    int smallIconSide() const { return m_smallSide; }
    // The view that shows the rows now.
    QAbstractItemView* currentView() const;

private:
    void followProperties();

    FileListModel* m_model;
    Kind m_kind;
    FileListWindow* m_window = nullptr;
    QTreeView* m_details;
    QListView* m_icons;
    ListHeader* m_columns;
    int m_view = Details;
    int m_smallSide = 16;
};

} // namespace Lists
