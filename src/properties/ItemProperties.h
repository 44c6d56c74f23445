#pragma once
// The properties window (PropertiesDialog) without its widgets: what the opener asks for, what the
// window shows for a disk, a folder, a file or audio track, several entries or a summary,
// its pages and rows, the category and location choosers, the loan page (LoanPage), the
// name options and the save of OK in one transaction. The window copies the texts the user
// edited into the members before OK and shows the members after each step.
// User-interface thread only; the catalog is the program's open one.

#include "properties/DiskAssignments.h"
#include "properties/LoanPage.h"

#include <QList>
#include <QString>

#include <vector>

class ItemProperties {
public:
    // --- what the opener sets ---
    // With IsRoot the disk's IDCD in decimal; otherwise "in(" and Elements IDs joined by ","
    // and ")". Unused for a summary.
    QString ID;
    bool IsRoot = false;
    bool IsTrash = false; // a summary of the four counts below; nothing is read
    bool IsCallCategory = false;
    bool IsCallBorrow = false; // open on the Loan page (a disk)
    double pDisks = 0;
    double pFiles = 0;
    double pFolders = 0;
    double pTotalSize = 0;

    // The ID text of entries: "in(3,5)".
    static QString ElementIdList(const QList<qint32>& ids);

    // --- what the window shows ---
    // 1 a disk of a whole volume (or entered by hand), 2 a disk of a folder, 3 a folder, 4 a
    // file or track, 0 a summary or several entries.
    qint16 ItemKind = 0;

    // The pages in order: General (the entry frame or, for a whole volume, the disk frame,
    // each above the assignment and comment frame), Disk info (a disk of a folder), Loan.
    enum class Page { General, DiskInfo, Loan };
    std::vector<Page> pages{Page::General};
    // The General page shows the disk frame instead of the entry frame.
    bool generalShowsDisk = false;
    // The page to open on (an index into pages).
    int startPage = 0;
    // The layout numbers applied (1, 11, 2, 3, 4, 5, 6), in order.
    QList<int> layouts;

    // The rows of the General page and whether they are shown.
    struct Rows {
        bool contains = true;
        bool created = true;
        bool modified = true;
        bool accessed = true;
        bool attributes = true;
        bool categoryAndLocation = true;
        bool description = true;
        bool comment = true;
    };
    Rows rows() const;

    // Pictures: a key of the large system pictures ("AllItems", "FOLDER", drive kinds) or,
    // when iconIndex is not negative, a picture of FileIconCache.
    QString iconKey;
    qint32 iconIndex = -1;
    QString driveIconKey;

    // Captions that change with the item.
    QString lbType, lbLocation, lbSize, lbContains;
    // The fields (texts as shown).
    QString fdName, fdTrackN, fdType, fdLocation, fdSize, fdContains;
    QString fdCreated, fdModified, fdAccessed;
    int chR = 0, chA = 0, chS = 0, chH = 0, chC = 0; // 0 clear, 1 ticked, 2 mixed
    QString fdDriveShow, fdDiskLocation, fdFileSystem, fdDriveType, fdDiskNumber, fdSN, fdDiskCase;
    QString fdTotalSize, fdCapacity, fdFreeSpace, fdContains1, fdComputerName, fdDateScan;
    QString fdDescription, fdComment;
    // The drive choices: mount points of the mounted volumes and the disk's own root, then
    // "?:" for no particular volume; cmbLetter the one chosen.
    QStringList letters;
    QString cmbLetter;
    // Which fields take edits.
    bool nameEditable = false;
    bool descriptionEditable = false;
    bool driveShowEditable = false;
    bool diskNumberEditable = false;
    bool diskCaseEditable = false;
    // The name options of an entry.
    bool nameOptionsVisible = false;
    bool aliasSelected = false;

    // The choosers: every node below the root in tree order, indented by depth.
    struct ChooserItem {
        QString key;
        QString text;
        int indent = 0;
    };
    std::vector<ChooserItem> categories;
    std::vector<ChooserItem> boxes;

    // The disk's assignments (DType is the disk's kind) and the loan page.
    DiskAssignments::DiskAssignment disk;
    LoanPage loan;
    bool AddCat = false;
    bool AddBox = false;

    // The texts as loaded, for what OK stores.
    QString OldComment, OldDescription, OldName, OldDiskName, OldDiskNumber, OldDiskCase, OldDiskLetter;
    QString ElementRealName, ElementAlias;
    bool NameOptionLock = false;

    // The item has no row in the catalog any more: another program deleted it after the opener
    // read its key. The loading stops without showing it, and OK writes nothing.
    bool gone = false;

    // --- steps ---
    // loadWindow's filling: decides the item kind and fills everything from the catalog (a
    // summary from the counts alone). An error stops it where it is and is passed on; an item
    // that is gone sets gone and fills nothing.
    void load();
    // Tells the user that the item is gone and lists the main window's disks and the folder its
    // contents pane shows anew, so that the row goes from there too.
    void itemGone();
    // The name options: 0 the name on the medium (read-only), 1 the catalog name (editable);
    // the typed alias is kept across a switch. Nothing while NameOptionLock is set.
    void chooseNameOption(int index);
    // The disk number field: whether a typed character is let through (digits; control
    // characters below 32), and the text it keeps when it loses the focus ("007" gives "7",
    // anything without a number above 0 gives "").
    static bool diskNumberKeyAllowed(QChar c);
    static QString normalizedDiskNumber(const QString& text);
    // OK: a number another disk has gets a message and false; otherwise everything is stored
    // in one transaction, the main window follows, and true is returned. An error rolls the
    // transaction back and is passed on; the window stays open with its texts and queue. An
    // item that went meanwhile stores nothing: gone is set, Cancel's steps and itemGone run,
    // and true is returned.
    bool confirm();
    // Cancel: a contact created in the contact chooser reaches the main window's tree.
    void cancelDialog();

    // The disk's name the save stores: the disk frame's for a whole volume, the general
    // name for a folder disk, none otherwise.
    QString diskName() const;
    // The root of a drive choice as stored (closed by "/"), or "?:" kept as it is.
    static QString letterOf(const QString& driveRoot, const QString& driveFolder);

private:
    void loadSummary();
    void loadDisk();
    void loadEntries();
    void loadSeveral(const class Snapshot& rs);
    void loadOne(const class Snapshot& rs, bool isDisk);
    void loadDiskPages(const class Snapshot& rs);
    void fillChooser(std::vector<ChooserItem>& items, qint16 mode);
    void CommentAndNameUpdate(const QString& pUserDiskName, const QString& pComment, const QString& pDiskNumber,
                              const QString& pDiskCase, const QString& pDiskLetter);
    void UpdateMainFileList(qint32 pID, const QString& pName, const QString& pComment, const QString& pDescription);
    qint32 elementId() const;
    bool stillCatalogued() const;

    QList<qint32> m_ids;
};
