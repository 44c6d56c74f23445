#pragma once
// The entries of one catalogued folder as a Qt model: the file list of the main window's disk
// contents pane and of the disk browser (and the report wizard's copy of it). One row per
// subfolder, file or audio track, in the file list's 7 columns (ListColumns.h). Rows keep the
// values read from the catalog; a cell's text is made when it is shown, in the formats the
// design gives (sizes in whole kilobytes, list dates, "h:mm:ss" durations), and the pictures
// and type names come from FileIconCache by extension, for the rows that are shown.
//
// The model owns its selection model, so that logic selects rows without a view. Rows are
// found by key in constant time. User-interface thread only.

#include "lists/ListColumns.h"
#include "lists/ListDate.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

class QItemSelectionModel;

namespace Lists {

struct FileRow {
    qint32 id = 0;         // Elements.ID
    qint32 idPathSelf = 0; // the entry's own folder (IDPATHSELF), 0 for a file or track
    QString name;          // ElementName: the name shown (a catalog name when given)
    QString realName;      // the name on disk of an entry with a catalog name
    bool isRenamed = false;
    double size = 0; // bytes
    ListDate lastWrite;
    bool isFolder = false;
    bool isAudio = false;
    std::optional<QTime> duration; // an audio track's length
    QString comment;               // first lines
    QString description;
    std::optional<qint32> track;

    QString key() const;
    // "1" for a folder, "2" for everything else.
    QString rowTag() const { return isFolder ? QStringLiteral("1") : QStringLiteral("2"); }
    // The name whose extension gives the picture and the type: "w.cda" for every audio
    // track, the name on disk for an entry with a catalog name, else the name shown.
    QString iconName() const;
    // The size cell shows the duration of an audio track (not a folder).
    bool showsDuration() const { return isAudio && !isFolder; }
};

class FileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject* parent = nullptr);
    ~FileListModel() override;

    QItemSelectionModel* selectionModel() const { return m_selection; }
    void setLocale(const QLocale& locale);
    const QLocale& locale() const { return m_locale; }

    // --- QAbstractItemModel ---
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit of a name is announced with nameEdited; the model changes nothing itself.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // --- rows ---
    const FileRow& row(int r) const { return m_rows[size_t(r)]; }
    const std::vector<FileRow>& rows() const { return m_rows; }
    // The row with that key (compared exactly); -1 when there is none.
    int rowOf(const QString& key) const;
    QString keyOf(int r) const;
    // Replaces every row. showFolderSize: folders show their size (else a blank).
    void setRows(std::vector<FileRow> rows, bool showFolderSize);
    // Whether the folder rows show their size (else a blank), for the rows in the list now
    // and those set later without their own choice.
    void setShowFolderSize(bool showFolderSize);
    bool showFolderSize() const { return m_showFolderSize; }
    void clear();
    // The display text of a cell.
    QString cellText(int r, FileColumn column) const;
    // The size cell's tag: the size in bytes, or "a" for an audio track.
    QVariant sizeTag(int r) const;
    // The type name of a row (FileIconCache by the extension of its icon name).
    QString typeName(int r) const;
    // Changes the name a row shows (after a rename in the catalog). The row moves to its
    // place in the list's sort, as it does after setTexts.
    void setName(int r, const QString& name);
    // The name (with the name on the medium when it is an alias) and the shown comment and
    // description (their first lines) of a row, after its properties were stored.
    void setTexts(int r, const QString& name, bool isRenamed, const QString& realName, const QString& comment,
                  const QString& description);

    // --- selection ---
    // The selected rows in display order.
    QList<int> selectedRows() const;
    // The selected row: the current row when it is selected, else the first selected row;
    // -1 when none is selected.
    int selectedRow() const;
    void selectAll();
    void invertSelection();
    void clearSelection();
    // Selects only that row and makes it current; -1 clears the selection.
    void selectRow(int r);

    // --- editing names ---
    // Only the row marked for editing can be edited, so that an edit starts only through the
    // rename command: the mark opens the views' editor (editRequested) and ends with the edit.
    void requestEdit(int r);
    int editRow() const { return m_editRow; }

    // --- sorting ---
    int sortKey() const { return m_sortKey; }
    int sortOrder() const { return m_sortOrder; }
    void setSortState(int column, int order);
    // Sorts by column: another column than the sort column ascending, the sort column again in
    // the other order. Folders stay before files in ascending order (after them descending);
    // equal values are ordered by name. The selection follows its rows.
    void sortBy(int column);
    // Sorts again by the sort column in the sort order (after a refill or a copy).
    void resort();

Q_SIGNALS:
    void scrollRequested(const QModelIndex& index);
    // The views open an editor on the row's name.
    void editRequested(const QModelIndex& index);
    // The user ended an edit of a row's name with a text.
    void nameEdited(const QString& key, const QString& text);

private:
    qint32 iconIndex(int r) const;
    void rebuildIndex();
    void applyOrder(const std::vector<int>& order);
    // Orders the rows by the sort column in the sort order.
    void orderRows();
    // Puts the row r, whose texts changed, in its place in the sort the header shows.
    void keepSortOrder(int r);

    QItemSelectionModel* m_selection;
    QLocale m_locale;
    std::vector<FileRow> m_rows;
    mutable std::vector<qint32> m_iconIndex; // 0 until the row's picture is asked for
    QHash<QString, int> m_byKey;
    bool m_showFolderSize = true;
    int m_editRow = -1;
    int m_sortKey = int(FileColumn::Track);
    int m_sortOrder = 0;
    bool m_sorted = false;
};

} // namespace Lists
