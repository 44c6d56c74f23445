#pragma once
// The search window's result list as a Qt model: one row per found disk, folder, file or
// audio track, in the 15 columns of the result list's column set (lists/ListColumns.h). Rows
// keep the values read from the catalog; a cell's text is made when it is shown, in the
// formats of the lists (sizes in whole kilobytes, list dates, "h:mm:ss" durations, the first
// line of multi-line texts followed by " ..."). The texts of a disk are kept once per disk
// and shared by all its rows, so a result of millions of entries stays compact.
//
// Row keys: "CD" and the disk's IDCD for a disk row, "ID" and Elements.ID for an entry. The
// row kind is its group tag: 0 disk, 1 folder, 2 file (audio tracks are files). The model
// owns its selection model, sorts itself (the search list's sort engine) and computes the
// selection's summary. User-interface thread only.

#include "lists/ListColumns.h"
#include "lists/ListDate.h"
#include "lists/ListSort.h"
#include "lists/SearchListSort.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QString>
#include <QTime>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QItemSelectionModel;

namespace CatalogSearch {

// What every row of one disk shows of the disk.
struct SearchDisk {
    qint32 idcd = 0;
    QString name;  // FolderName
    QString dtype; // DriveTypeCode, FOLDER for a scanned folder
    qint32 number = 0;
    QString comment;     // first line
    QString diskCase;    // empty for none
    QString description; // first line
    QString cat, box, bor;
    bool onLoan = false; // bor is not Null
    bool isLend = false;
};

struct SearchRow {
    enum Kind : qint8 { Disk = 0, Folder = 1, File = 2 };
    qint32 id = 0; // IDCD of a disk row, Elements.ID of an entry
    Kind kind = File;
    int disk = 0;         // index of the row's disk in the model's disks
    QString name;         // Name cell
    QString path;         // Path cell
    double size = 0;      // bytes: an entry's size, a disk's total size
    bool audio = false;   // a track: the size cell shows its duration
    bool renamed = false; // the entry has a name on disk of its own
    QString realName;
    std::optional<QTime> duration;
    Lists::ListDate date;
    QString comment;     // first line of the entry's comment
    QString description; // first line of the entry's description
};

// The summary of selected rows: counts by kind and the total of their size tags (tracks
// count 0).
struct SelectionSummary {
    double count = 0;
    double disks = 0, folders = 0, files = 0;
    double totalSize = 0;
    bool diskSeen = false, entrySeen = false;
    QList<qint32> ids; // the number of every selected key, in list order
};

class SearchResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SearchResultModel(QObject* parent = nullptr);
    ~SearchResultModel() override;

    QItemSelectionModel* selectionModel() const { return m_selection; }
    void setLocale(const QLocale& locale);
    const QLocale& locale() const { return m_locale; }

    // --- QAbstractItemModel ---
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // --- rows ---
    // Replaces every row with the rows of each block in turn, kept where they lie; a large
    // result that they replace is freed on a thread of its own. showFolderSize: folders show
    // their size (else a blank).
    void setRows(std::vector<SearchDisk> disks, std::vector<std::vector<SearchRow>> blocks, bool showFolderSize);
    void clear();
    const SearchRow& row(int r) const { return *m_rowAt[size_t(m_order[size_t(r)])]; }
    const SearchDisk& diskOf(int r) const { return m_disks[size_t(row(r).disk)]; }
    QString keyOf(int r) const;
    // The row with that key; -1 when there is none (a walk over the rows).
    int rowOf(const QString& key) const;
    QString cell(int r, Lists::SearchColumn column) const;
    // The size cell's tag: the bytes, or "a" for an audio track.
    QVariant sizeTag(int r) const;

    // --- selection ---
    QList<int> selectedRows() const;
    // The current row (the one with the focus); -1 for none.
    int currentRow() const;
    void selectAll();
    void invertSelection();
    void clearSelection();
    // Selects only that row and makes it current.
    void selectRow(int r);
    // Leaves the list without a current row and without a selection.
    void clearCurrent();
    SelectionSummary selectionSummary() const;

    // --- sorting ---
    int sortKey() const { return m_state.column; }
    int sortOrder() const { return m_state.order; }
    void setSortState(int column, int order);
    // SwitchSortSearch: sorts by column (a new column ascending, the sort column again in the
    // other order); the selection follows its rows.
    void sortBy(int column);
    // Sorts again by the sort column in its order.
    void resort();

    // The rows as the search list's sort engine reads them.
    const Lists::SearchSortSource& sortSource() const;

private:
    class SortSource;
    QString typeText(int r) const;
    qint32 iconIndex(int r) const;
    void applyOrder(const std::vector<int>& order);
    struct Held;
    void freeLater(Held held);

    QItemSelectionModel* m_selection;
    QLocale m_locale;
    std::vector<SearchDisk> m_disks;
    std::vector<std::vector<SearchRow>> m_blocks; // the rows as they were read
    std::vector<const SearchRow*> m_rowAt;        // every row of the blocks in turn
    std::vector<int> m_order;                     // the place of each row in the list: an index of m_rowAt
    mutable std::vector<qint32> m_iconIndex;      // by index of m_rowAt; 0 until the row's picture is asked for
    bool m_showFolderSize = true;
    ListSort::State m_state{1, 0};
    bool m_sorted = false;
    std::unique_ptr<SortSource> m_sortSource;
    std::thread m_freeing; // frees the rows of an earlier result
};

} // namespace CatalogSearch
