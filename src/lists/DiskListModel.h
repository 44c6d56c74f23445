#pragma once
// A list of disks as a Qt model: the main window's disk list (group rows for the child nodes
// of the listed tree node, then one row per disk) or the scan dialog's list of similar disks.
// Its 20 columns are the disk list's column set (ListColumns.h); column 0 holds the disk's
// (or node's) name. Rows keep the values read from the catalog; the display texts are made
// from them when a cell is shown (DiskRow::cellText), so that a sort or a report reads
// exactly what the list shows.
//
// The model owns its selection model, so that logic selects rows without a view. Rows are
// found by key in constant time. The main list sorts (sortBy); once sorted, it stays in the
// order its header shows: rows added afterwards take their places in it. User-interface
// thread only.

#include "lists/ListColumns.h"
#include "lists/ListDate.h"
#include "lists/ListRoles.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

class QItemSelectionModel;
class Snapshot;
class Statement;
class TextBeginnings;

namespace Lists {

// One row of a disk list: a disk, or a group row standing for a child node of the listed
// node (key "ID<node>E").
struct DiskRow {
    QString key;
    bool group = false;
    QString name;         // FolderName, or the node's name
    QString image;        // the small picture: drive kind, or the tree's node picture
    double totalSize = 0; // bytes
    qint64 files = 0;
    qint64 folders = 0;
    QString comment;              // the first line, with " ..." when there are more
    QString category;             // Catpath of the category
    QString borrow;               // Catpath of the contact; empty when not on loan
    QString loanImage;            // "LEND" or "BORROW" while on loan
    std::optional<qint32> number; // the disk number; none in a catalog without the field
    ListDate dateScan;
    QString letter; // the root the disk was scanned from
    QString label;
    QString driveType; // the stored DriveType code
    QString fileSystem;
    QString sn;
    QString computer;
    QString box; // Catpath of the location
    QString diskCase;
    QString description; // the first line
    std::optional<double> capacity;
    std::optional<double> freeSpace;

    // The row tag: "a" for a group row, "b" for a disk.
    QString rowTag() const { return group ? QStringLiteral("a") : QStringLiteral("b"); }
    // Whether the row has a cell in the column (a group row has none in the last four).
    bool hasCell(DiskColumn column) const { return !group || column < DiskColumn::DiskCase; }
    // The text the list shows in a column.
    QString cellText(DiskColumn column, const QLocale& locale = QLocale::system()) const;
    // The value behind a cell (ListRoles::RawValueRole).
    QVariant rawValue(DiskColumn column) const;
};

// Reads disk rows from the rows of a query over CDs that also holds the Catpaths Cat, Box
// and Bor (Bor Null for a disk not on loan); the columns are looked up once. A value that is
// Null where the catalog always stores one (a label, a size, the scan date) shows as an empty
// text or 0, so that one damaged disk never keeps the others from the list.
class DiskRowReader {
public:
    // withNumber: the catalog has CDs.DiskNumber (ArchivesSupported); without it the number
    // cell stays empty and the field is not read.
    // names: where the disks' names come from when the rows leave out FolderName and give
    // the row's rowid as NameRow instead, so that a long name is read no further than a cell
    // shows it.
    DiskRowReader(const Statement& row, bool withNumber, TextBeginnings* names = nullptr);
    DiskRow read(const Statement& row) const;

private:
    TextBeginnings* m_names;
    int m_idcd, m_name, m_driveFolder, m_driveRoot, m_driveType, m_isFolder, m_totalSize, m_files, m_folders, m_comment,
        m_isLend, m_number, m_dateScan, m_label, m_fileSystem, m_sn, m_computer, m_diskCase, m_description, m_capacity,
        m_freeSpace, m_cat, m_box, m_bor;
};

class DiskListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Variant {
        Main,         // the main window's disk list: row tags, sorting
        SimilarDisks, // the scan dialog's list: no tags, no sorting, the number always shown
        ReportCopy    // the report wizard's copy of the disk list: disks only, no tags; sorts
                      // sizes, counts and dates by value and every other column by its text
    };

    static constexpr qint32 KeyNotUnique = ListErrors::KeyNotUnique;
    static constexpr qint32 ElementNotFound = ListErrors::ElementNotFound;

    explicit DiskListModel(Variant variant = Variant::Main, QObject* parent = nullptr);
    ~DiskListModel() override;

    Variant variant() const { return m_variant; }
    const ColumnSet& columnSet() const;
    QItemSelectionModel* selectionModel() const { return m_selection; }
    void setLocale(const QLocale& locale);
    const QLocale& locale() const { return m_locale; }

    // --- QAbstractItemModel ---
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // --- rows ---
    const DiskRow& row(int r) const { return m_rows[size_t(r)]; }
    // The row with that key (compared exactly); -1 when there is none.
    int rowOf(const QString& key) const;
    bool contains(const QString& key) const { return rowOf(key) >= 0; }
    QString keyOf(int r) const { return m_rows[size_t(r)].key; }
    // Empties the list.
    void clear();
    // Adds one row, at the end or, in a sorted list, at its place in the order; a key the list
    // holds already raises KeyNotUnique and adds nothing.
    void appendRow(DiskRow row);
    // While one lives, rows added one by one wait at the end, and rows whose cells change keep
    // their places; when the last one goes, a sorted list puts them in order at once.
    class AddingRows {
    public:
        explicit AddingRows(DiskListModel& list);
        ~AddingRows();
        AddingRows(const AddingRows&) = delete;
        AddingRows& operator=(const AddingRows&) = delete;

    private:
        DiskListModel& m_list;
    };
    // Adds rows in one step, as appendRow does; the first key the list holds already (or that
    // comes twice) raises KeyNotUnique and adds nothing.
    void appendRows(std::vector<DiskRow> rows);
    // Removes the row with that key; a missing key raises ElementNotFound.
    void removeRow(const QString& key);
    // Changes the text of one of the classification columns (Category, Borrow, Box) of the
    // row with that key; a missing key raises ElementNotFound. The row moves to its place in
    // the sort the header shows; the selected row stays in sight.
    void setClassification(const QString& key, DiskColumn column, const QString& path);
    // The loan cell of the row with that key: the contact's Catpath and the loan picture
    // ("LEND", "BORROW"; empty for none); a missing key raises ElementNotFound. The row moves
    // as setClassification's does.
    void setLoan(const QString& key, const QString& path, const QString& image);
    // Only the loan picture of the row; a missing key raises ElementNotFound.
    void setLoanImage(const QString& key, const QString& image);
    // The texts of a disk row that its properties change: name, comment (the first line
    // with " ..." when there are more), number (0 for none), root and case; a missing key
    // raises ElementNotFound. The row moves to its place in the sort the header shows, and the
    // views follow it.
    void setDiskTexts(const QString& key, const QString& name, const QString& comment, qint32 number,
                      const QString& letter, const QString& diskCase);
    // The name and the shown comment (its first line) of a group row, each when given; a
    // missing key raises ElementNotFound.
    void setGroupTexts(const QString& key, const std::optional<QString>& name, const std::optional<QString>& comment);

    // --- selection ---
    // The key of the selected row (the current row when it is selected, else the first
    // selected row); empty when none is selected.
    QString selectedKey() const;
    // Selects only that row and makes it current; a missing key raises ElementNotFound.
    void select(const QString& key);
    // Leaves no row selected and no current row.
    void clearSelection();

    // --- sorting (the main list) ---
    // The sort column and order (0 ascending, 1 descending), as the header shows them.
    int sortKey() const { return m_sortKey; }
    int sortOrder() const { return m_sortOrder; }
    // Sets them without sorting.
    void setSortState(int column, int order);
    // Sorts again by the sort column in the sort order (after a refill or a copy).
    void resort(bool ensureVisible = false);
    // Sorts by column: a column other than the sort column sorts ascending, the sort column
    // again flips the order. Group rows stay before the disks in ascending order and after
    // them in descending order; equal values are ordered by the disks' names (in the report
    // copy their order is left as it was). Returns after one layout change; the selection
    // follows its rows. With ensureVisible the selected row is scrolled into view.
    void sortBy(int column, bool ensureVisible = false);

Q_SIGNALS:
    // The view scrolls to the row.
    void scrollRequested(const QModelIndex& index);

private:
    // Puts the rows in the order of the sort column and order.
    void orderRows();
    // After rows were added: sorts them in when the list is sorted.
    void keepSortOrder();
    // After a cell of the row with that key changed: the row takes its place in the sort, and
    // the view keeps it in sight while it is the selected row.
    void followCellChange(const QString& key);
    std::vector<QString> sortTexts(int column) const;
    std::vector<QString> reportSortTexts(int column) const;
    void rebuildIndex(size_t from = 0);
    void applyOrder(const std::vector<int>& order);

    Variant m_variant;
    QItemSelectionModel* m_selection;
    QLocale m_locale;
    std::vector<DiskRow> m_rows;
    QHash<QString, int> m_byKey;
    int m_sortKey = 0;
    int m_sortOrder = 0;
    bool m_sorted = false; // the header shows the sort pictures from the first sort on
    int m_adding = 0;      // AddingRows alive
};

} // namespace Lists
