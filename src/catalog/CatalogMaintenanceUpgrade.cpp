// The catalog upgrade of CatalogMaintenance: the schema probes, the steps of the silent chain and of the
// chain that asks first, and the two chains. Every step builds its tables and fields from the
// catalog's current format (CatalogSchema), so an upgraded catalog holds what a new one holds.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/RunTimeErrors.h"
#include "catalog/AccessModeCommands.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/CatalogSchema.h"
#include "catalog/Catpaths.h"
#include "core/WaitCursor.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"
#include "state/MainFormDisks.h"
#include "state/ViewState.h"

#include <QHash>
#include <QSet>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

const QString UpgradeSource = QStringLiteral("CatalogMaintenance");

// --- what a step creates, from the current format ---

const FieldDef& schemaField(const QString& table, const char* field)
{
    const FieldDef* f = CatalogSchema::table(table).field(QString::fromLatin1(field));
    if (!f)
        ErrRaise(DbError::ItemNotFound, UpgradeSource,
                 QStringLiteral("The catalog format has no field %1.%2").arg(table, QString::fromLatin1(field)));
    return *f;
}

// A new table with these fields of its current definition, in this order, and no index.
void createTable(const QString& table, std::initializer_list<const char*> fields)
{
    TableDef def{table, {}, {}};
    for (const char* f : fields)
        def.fields.push_back(schemaField(table, f));
    CatalogDatabase.createTable(def);
}

// These fields of the table's current definition, appended in this order after the table's
// existing fields.
void addFields(const QString& table, std::initializer_list<const char*> fields)
{
    for (const char* f : fields)
        CatalogDatabase.addField(table, schemaField(table, f));
}

// A field that exists already takes its current definition.
void redefineField(const QString& table, const char* field)
{
    CatalogDatabase.alterField(table, schemaField(table, field));
}

// One node of a tree's first rows; the root has the parent -1 and no Catpath.
struct Node {
    qint32 id;
    QString name;
    qint32 parent;
    const char* pedigree;
    QString catpath;
};

void addNodes(const QString& table, const std::vector<Node>& nodes, bool withCatpath)
{
    Statement insert = CatalogDatabase.prepare(
        QStringLiteral("INSERT INTO ") + table +
        (withCatpath ? QStringLiteral(" (ID, Name, IDPARENT, Pedigree, Catpath) VALUES (?, ?, ?, ?, ?)")
                     : QStringLiteral(" (ID, Name, IDPARENT, Pedigree) VALUES (?, ?, ?, ?)")));
    for (const Node& n : nodes) {
        insert.bind(1, n.id).bind(2, n.name).bind(3, n.parent).bind(4, QString::fromLatin1(n.pedigree));
        if (withCatpath)
            insert.bind(5, n.catpath.isNull() ? QVariant() : QVariant(n.catpath));
        insert.exec();
        insert.reset();
    }
}

// --- what each step adds: what a catalog of an earlier version lacks ---

struct Part {
    QString table;
    QString field; // empty: the table itself
    bool query = false;
};

Part tablePart(const char* table)
{
    return {QString::fromLatin1(table), {}, false};
}

std::vector<Part> fieldParts(const char* table, std::initializer_list<const char*> fields)
{
    std::vector<Part> parts;
    for (const char* f : fields)
        parts.push_back({QString::fromLatin1(table), QString::fromLatin1(f), false});
    return parts;
}

// The parts of the format that each step adds, in the order of the chains; the silent steps
// first (SilentStepCount of them), then the asking ones.
constexpr size_t SilentStepCount = 7;
const std::vector<std::vector<Part>>& stepAdditions()
{
    static const std::vector<std::vector<Part>> steps = [] {
        const auto join = [](std::initializer_list<std::vector<Part>> groups) {
            std::vector<Part> all;
            for (const std::vector<Part>& g : groups)
                all.insert(all.end(), g.begin(), g.end());
            return all;
        };
        return std::vector<std::vector<Part>>{
            // CreateCategoryRoot
            join({{tablePart("Categories"), tablePart("Borrows"), tablePart("LoanHistory")},
                  fieldParts("CDs", {"IDC", "IDB", "IsLend", "LoanStart", "LoanComment"})}),
            // AddTableField
            fieldParts("CDs", {"IsFolder"}),
            // AddTableField4
            join({fieldParts("Categories", {"Comment"}),
                  fieldParts("Borrows",
                             {"Comment", "Address", "PhoneHome", "PhoneWork", "PhoneMobile", "Email", "Woman"})}),
            // AddTableField5
            {tablePart("AccessMode")},
            // AddQuery
            {Part{QStringLiteral("NewDisk"), {}, true}, Part{QStringLiteral("OldDisk"), {}, true},
             tablePart("ElementUpdate")},
            // AddTableField6
            join({fieldParts("SearchWhere", {"Mode"}),
                  fieldParts("CDs", {"Description", "IsAudio", "Capacity", "FreeSpace"}),
                  fieldParts("Elements", {"Duration", "Description", "IsAudio", "RealName", "IsRenamed"}),
                  fieldParts("ElementUpdate", {"ElementName", "RealName", "IsRenamed"})}),
            // CreateBoxes
            join({{tablePart("Boxes")},
                  fieldParts("Categories", {"Catpath"}),
                  fieldParts("Borrows", {"Catpath"}),
                  fieldParts("CDs", {"IDX", "DiskCase"})}),
            // AddTableFieldTrack
            fieldParts("Elements", {"TrackN"}),
            // AddTableField2
            fieldParts("Elements", {"IsFolder", "Ext"}),
            // AddTableField3
            join({fieldParts("CDs", {"ScannedArchives", "DiskNumber"}), fieldParts("Paths", {"IsArchive"}),
                  fieldParts("Elements", {"UnpackedSize", "ScannedArchives"})}),
        };
    }();
    return steps;
}

[[noreturn]] void damaged(const QString& what)
{
    ErrRaise(DbError::NotACatalog, UpgradeSource,
             QStringLiteral("The catalog is damaged (%1): %2").arg(what, CatalogDatabase.path()));
}

// --- markers ---

struct Marker {
    const char* table;
    const char* field; // nullptr: the table itself
    bool query = false;
};

bool present(const Marker& m)
{
    const QString name = QString::fromLatin1(m.table);
    if (m.query)
        return CatalogMaintenance::CheckQueryExist(name);
    if (!m.field)
        return CatalogMaintenance::CheckTable(name);
    return CatalogMaintenance::CheckTableField(name, QString::fromLatin1(m.field));
}

constexpr Marker CategoriesTable{"Categories", nullptr};
constexpr Marker DiskFolderFlag{"CDs", "IsFolder"};
constexpr Marker CategoryComment{"Categories", "Comment"};
constexpr Marker AccessModeTable{"AccessMode", nullptr};
constexpr Marker NewDiskQuery{"NewDisk", nullptr, true};
constexpr Marker EntryDuration{"Elements", "Duration"};
constexpr Marker BoxesTable{"Boxes", nullptr};
constexpr Marker TrackNumber{"Elements", "TrackN"};
constexpr Marker EntryFolderFlag{"Elements", "IsFolder"};
constexpr Marker FolderArchiveFlag{"Paths", "IsArchive"};

constexpr Marker SilentMarkers[] = {CategoriesTable, DiskFolderFlag, CategoryComment, AccessModeTable,
                                    NewDiskQuery,    EntryDuration,  BoxesTable};

// --- the skeleton of a step ---

// A database error with a fixed message is shown, with place as the first line of the
// message of a full disk; true then. Any other error is left to the caller.
bool shownDatabaseError(qint32 number, const QString& place)
{
    const QString message = CatalogMaintenance::DatabaseErrorMessage(number, place);
    if (message.isEmpty())
        return false;
    ErrClear();
    Prompts::error(message);
    return true;
}

enum class Ending { NothingToDo, Committed, Handled };

// ready() runs first, outside the transaction: the marker's probe and, for an asking step, its
// question; false ends the step with nothing changed. Then change() runs in one transaction on
// the catalog's workspace. A database error with a fixed message, in either phase, is shown
// (after the rollback) and ends the step as Handled; any other error is passed on after the
// rollback, so nothing of the step stays in the catalog.
template <class Ready, class Change> Ending runStep(const QString& place, Ready&& ready, Change&& change)
{
    try {
        if (!ready())
            return Ending::NothingToDo;
    } catch (const AppError& e) {
        if (shownDatabaseError(e.number(), place))
            return Ending::Handled;
        throw;
    }
    try {
        CatalogWorkspace.BeginTrans();
        change();
        CatalogWorkspace.CommitTrans();
    } catch (const AppError& e) {
        const qint32 number = e.number();
        // The user gave up waiting for another program's lock, or was told that the catalog
        // is damaged: the opening ends.
        if (DbError::isGivenUp(number)) {
            CatalogWorkspace.rollbackQuietly();
            throw;
        }
        const bool fixed = !CatalogMaintenance::DatabaseErrorMessage(number, place).isEmpty();
        if (!fixed)
            ErrorHandling::ErrPreserve();
        CatalogWorkspace.rollbackQuietly();
        if (!fixed)
            throw;
        shownDatabaseError(number, place);
        return Ending::Handled;
    } catch (...) {
        CatalogWorkspace.rollbackQuietly();
        throw;
    }
    return Ending::Committed;
}

// A silent step's number: 1 once committed, 0 otherwise.
qint32 changed(Ending end)
{
    return end == Ending::Committed ? 1 : 0;
}

// The head of an asking step whose marker is missing. The question comes once per run of the
// chain: after an earlier step's Yes the step goes straight on. No, or Yes on a catalog that
// is read-only (file or access mode), changes nothing.
bool agreedToUpgrade()
{
    if (CatalogMaintenance::UpgradeConfirmed)
        return true;
    CatalogMaintenance::UpgradeConfirmed = true;
    if (!Prompts::askYesNo(lngConfirmUpdateFormat, Prompts::Answer::Yes, Prompts::Icon::Warning))
        return false;
    if (ReadOnlyMode) {
        Prompts::warning(lngOpenedReadOnly);
        return false;
    }
    return true;
}

// An asking step: the head, then change() in the step's transaction; once it has committed,
// UpgradeDone is set and committed() runs, outside the transaction.
template <class Change, class Committed = void (*)()>
bool askingStep(
    const Marker& marker, const QString& place, Change&& change, Committed&& committed = [] {})
{
    bool refused = false;
    const Ending end = runStep(
        place,
        [&] {
            if (present(marker))
                return false;
            refused = !agreedToUpgrade();
            return !refused;
        },
        change);
    switch (end) {
    case Ending::NothingToDo:
        return !refused;
    case Ending::Handled:
        return false;
    case Ending::Committed:
        break;
    }
    CatalogMaintenance::UpgradeDone = true;
    committed();
    return true;
}

// The track number that a track's name spells in its 6th and 7th characters ("Track07.cda"
// gives 7); anything but digits there (blanks around them aside) fails as a type mismatch.
qint16 trackNumber(const QString& name)
{
    const QString digits = name.mid(5, 2).trimmed();
    bool ok = !digits.isEmpty();
    for (const QChar c : digits)
        ok = ok && c >= u'0' && c <= u'9';
    if (!ok)
        RunTimeError::raise(RunTimeError::TypeMismatch,
                            QStringLiteral("the track name \"%1\" holds no track number").arg(name));
    return qint16(digits.toInt());
}

// --- the chains ---

constexpr std::array<CatalogMaintenance::SilentStep, 7> StepsBeforeArchives{
    [] { CatalogMaintenance::CreateCategoryRoot(); }, [] { CatalogMaintenance::AddTableField(); },
    [] { CatalogMaintenance::AddTableField4(); },     [] { CatalogMaintenance::AddTableField5(); },
    [] { CatalogMaintenance::AddQuery(); },           CatalogMaintenance::FixNullFolderName,
    [] { CatalogMaintenance::AddTableField6(); },
};
constexpr std::array<CatalogMaintenance::SilentStep, 3> StepsAfterArchives{
    [] { CatalogMaintenance::CreateBoxes(); },
    CatalogMaintenance::FixNullIDX,
    [] { CatalogMaintenance::UseBuiltInDefaults(); },
};
constexpr std::array<CatalogMaintenance::AskingStep, 3> StepsAsking{
    CatalogMaintenance::AddTableFieldTrack,
    CatalogMaintenance::AddTableField2,
    CatalogMaintenance::AddTableField3,
};

std::span<const CatalogMaintenance::AskingStep>& askingStepsOfTests()
{
    static std::span<const CatalogMaintenance::AskingStep> steps;
    return steps;
}

// Both flags of the asking chain are False again on every way out of it.
struct UpgradeFlagsReset {
    UpgradeFlagsReset() = default;
    UpgradeFlagsReset(const UpgradeFlagsReset&) = delete;
    UpgradeFlagsReset& operator=(const UpgradeFlagsReset&) = delete;
    ~UpgradeFlagsReset() { CatalogMaintenance::UpgradeConfirmed = CatalogMaintenance::UpgradeDone = false; }
};

} // namespace

namespace CatalogMaintenance {

// --- probes ---

bool CheckTable(const QString& strName)
{
    ErrScope err("CatalogMaintenance.CheckTable(strName)", strName);
    ERR_LINE;
    return CatalogDatabase.tableExists(strName);
}

bool CheckTableField(const QString& strTableName, const QString& strFieldName)
{
    ErrScope err("CatalogMaintenance.CheckTableField(strTableName,strFieldName)", strTableName, strFieldName);
    ERR_LINE;
    return CatalogDatabase.fieldExists(strTableName, strFieldName);
}

bool CheckQueryExist(const QString& strQueryName)
{
    ErrScope err("CatalogMaintenance.CheckQueryExist(strQueryName)", strQueryName);
    ERR_LINE;
    return CatalogDatabase.queryExists(strQueryName);
}

bool SilentUpgradeNeeded()
{
    ErrScope err("CatalogMaintenance.SilentUpgradeNeeded");
    for (const Marker& m : SilentMarkers) {
        ERR_LINE;
        if (!present(m))
            return true;
    }
    return false;
}

void CheckCatalogFormat()
{
    ErrScope err("CatalogMaintenance.CheckCatalogFormat");
    // What the file holds: its tables with their fields, and its stored queries.
    QHash<QString, QSet<QString>> tables;
    QSet<QString> views;
    ERR_LINE;
    Statement names =
        CatalogDatabase.prepare(QStringLiteral("SELECT type, name FROM sqlite_schema WHERE type IN ('table', 'view')"));
    while (names.step()) {
        if (names.columnText(0) == u"view")
            views.insert(names.columnText(1));
        else
            tables.insert(names.columnText(1), {});
    }
    ERR_LINE;
    Statement columns = CatalogDatabase.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        columns.bind(1, it.key());
        while (columns.step())
            it.value().insert(columns.columnText(0));
        columns.reset();
    }

    // Each silent step's additions are there all or not at all (the chain could not bring a
    // catalog with a part of them up to date); a field of a table that is not there is left
    // to the step that adds the table. The steps that ask first are left to their own checks.
    QSet<QString> added;
    for (size_t n = 0; n < stepAdditions().size(); ++n) {
        const std::vector<Part>& step = stepAdditions()[n];
        int there = 0;
        int counted = 0;
        for (const Part& p : step) {
            added.insert(p.table + u'.' + p.field);
            bool present = false;
            if (p.query)
                present = views.contains(p.table);
            else if (p.field.isEmpty())
                present = tables.contains(p.table);
            else if (tables.contains(p.table))
                present = tables.value(p.table).contains(p.field);
            else
                continue;
            ++counted;
            there += present ? 1 : 0;
        }
        if (n < SilentStepCount && there != 0 && there != counted) {
            ERR_LINE;
            damaged(QStringLiteral("part of an upgrade is missing"));
        }
    }
    // Everything else every version has.
    for (const TableDef& t : CatalogSchema::tables()) {
        if (!tables.contains(t.name)) {
            if (!added.contains(t.name + u'.')) {
                ERR_LINE;
                damaged(QStringLiteral("no table ") + t.name);
            }
            continue;
        }
        for (const FieldDef& f : t.fields) {
            if (!added.contains(t.name + u'.' + f.name) && !tables.value(t.name).contains(f.name)) {
                ERR_LINE;
                damaged(QStringLiteral("no field %1.%2").arg(t.name, f.name));
            }
        }
    }
}

// --- the silent steps ---

qint32 CreateCategoryRoot()
{
    ErrScope err("CatalogMaintenance.CreateCategoryRoot");
    const QString categories = QStringLiteral("Categories");
    const QString contacts = QStringLiteral("Borrows");
    return changed(runStep(
        lngNotEnoughFreeSpace,
        [&] {
            ERR_LINE;
            return !present(CategoriesTable);
        },
        [&] {
            ERR_LINE;
            createTable(categories, {"ID", "Name", "IDPARENT", "Pedigree"});
            ERR_LINE;
            createTable(contacts, {"ID", "Name", "IDPARENT", "Pedigree"});
            ERR_LINE;
            addFields(QStringLiteral("CDs"), {"IDC", "IDB", "IsLend", "LoanStart", "LoanComment"});
            ERR_LINE;
            createTable(QStringLiteral("LoanHistory"),
                        {"IDHistory", "IDCD", "IDB", "IsLend", "LoanStart", "LoanEnd", "LoanComment"});
            ERR_LINE;
            addNodes(categories,
                     {{0, lngAllCategories, -1, "ID0E", {}},
                      {1, lngOthers, 0, "ID0EID1E", {}},
                      {2, lngMusic, 0, "ID0EID2E", {}},
                      {3, lngMovies, 0, "ID0EID3E", {}},
                      {4, lngPhotos, 0, "ID0EID4E", {}},
                      {5, lngSoftware, 0, "ID0EID5E", {}},
                      {6, lngGames, 0, "ID0EID6E", {}}},
                     false);
            ERR_LINE;
            addNodes(contacts,
                     {{0, lngAllContacts, -1, "ID0E", {}}, {1, QStringLiteral("Quilleran"), 0, "ID0EID1E", {}}}, false);
            // Every disk is filed under "Others" and is not lent.
            ERR_LINE;
            CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDC = 1, IDB = -1"));
        }));
}

qint32 AddTableField()
{
    ErrScope err("CatalogMaintenance.AddTableField");
    return changed(runStep(
        lngNotEnoughFreeSpace,
        [&] {
            ERR_LINE;
            return !present(DiskFolderFlag);
        },
        [&] {
            const QString disks = QStringLiteral("CDs");
            ERR_LINE;
            addFields(disks, {"IsFolder"});
            ERR_LINE;
            redefineField(disks, "FolderName");
            // A disk is a folder when its path is not the root of its volume; a disk without a
            // known root (entered by hand, "?:\") is one when its path is longer than a
            // drive's three characters. A whole volume is listed under its label, or under
            // "Disk " and its drive when the label is empty; a Null label stays Null, which
            // the repair of names turns into the empty text.
            const QString isFolder =
                QStringLiteral("CASE WHEN Drive_Folder IS NULL THEN 0 "
                               "WHEN DriveRoot IS NOT NULL THEN IIf(Drive_Folder <> DriveRoot COLLATE BINARY, -1, 0) "
                               "WHEN length(Drive_Folder) > 3 THEN -1 ELSE 0 END");
            ERR_LINE;
            CatalogDatabase.execute(
                QStringLiteral("UPDATE CDs SET IsFolder = %1, FolderName = CASE WHEN %1 = 0 AND Drive_Folder IS NOT "
                               "NULL THEN IIf(length(Label) = 0, substr('Disk ' || IFNULL(DriveRoot, "
                               "substr(Drive_Folder, 1, 2)), 1, 255), Label) ELSE FolderName END")
                    .arg(isFolder));
        }));
}

qint32 AddTableField4()
{
    ErrScope err("CatalogMaintenance.AddTableField4");
    return changed(runStep(
        lngNotEnoughFreeSpace,
        [&] {
            ERR_LINE;
            return !present(CategoryComment);
        },
        [&] {
            ERR_LINE;
            addFields(QStringLiteral("Categories"), {"Comment"});
            ERR_LINE;
            addFields(QStringLiteral("Borrows"),
                      {"Comment", "Address", "PhoneHome", "PhoneWork", "PhoneMobile", "Email", "Woman"});
        }));
}

qint32 AddTableField5()
{
    ErrScope err("CatalogMaintenance.AddTableField5");
    return changed(runStep(
        lngNotEnoughFreeSpace,
        [&] {
            ERR_LINE;
            return !present(AccessModeTable);
        },
        [&] {
            ERR_LINE;
            createTable(QStringLiteral("AccessMode"), {"FullPW", "ReadOnlyPW", "DefaultIsFull"});
            // The one access row: no password for either mode; the default mode is the field's
            // default, full access.
            ERR_LINE;
            CatalogDatabase.execute(QStringLiteral("INSERT INTO AccessMode (FullPW, ReadOnlyPW) VALUES (NULL, NULL)"));
        }));
}

qint32 AddQuery()
{
    ErrScope err("CatalogMaintenance.AddQuery");
    return changed(runStep(
        lngNotEnoughFreeSpace,
        [&] {
            ERR_LINE;
            return !present(NewDiskQuery);
        },
        [&] {
            for (const QueryDef& q : CatalogSchema::queries()) {
                ERR_LINE;
                CatalogDatabase.createQuery(q);
            }
            ERR_LINE;
            createTable(QStringLiteral("ElementUpdate"), {"ID", "Comment"});
        }));
}

bool AddTableField6()
{
    ErrScope err("CatalogMaintenance.AddTableField6");
    return runStep(
               lngNotEnoughFreeSpace,
               [&] {
                   ERR_LINE;
                   return !present(EntryDuration);
               },
               [&] {
                   ERR_LINE;
                   addFields(QStringLiteral("SearchWhere"), {"Mode"});
                   ERR_LINE;
                   addFields(QStringLiteral("CDs"), {"Description", "IsAudio", "Capacity", "FreeSpace"});
                   ERR_LINE;
                   addFields(QStringLiteral("Elements"),
                             {"Duration", "Description", "IsAudio", "RealName", "IsRenamed"});
                   ERR_LINE;
                   addFields(QStringLiteral("ElementUpdate"), {"ElementName", "RealName", "IsRenamed"});
               }) != Ending::Handled;
}

qint32 CreateBoxes()
{
    ErrScope err("CatalogMaintenance.CreateBoxes");
    return changed(runStep(
        lngNotEnoughFreeSpace,
        [&] {
            ERR_LINE;
            return !present(BoxesTable);
        },
        [&] {
            const QString boxes = QStringLiteral("Boxes");
            ERR_LINE;
            createTable(boxes, {"ID", "Name", "IDPARENT", "Pedigree", "Comment", "Catpath"});
            ERR_LINE;
            addFields(QStringLiteral("Categories"), {"Catpath"});
            ERR_LINE;
            addFields(QStringLiteral("Borrows"), {"Catpath"});
            ERR_LINE;
            addFields(QStringLiteral("CDs"), {"IDX", "DiskCase"});
            const QString cabinet = lngCabinetAD + u'/';
            ERR_LINE;
            addNodes(boxes,
                     {{0, lngAllLocations, -1, "ID0E", {}},
                      {1, lngOthers, 0, "ID0EID1E", lngOthers},
                      {2, lngCabinetAD, 0, "ID0EID2E", lngCabinetAD},
                      {3, lngShelf1, 2, "ID0EID2EID3E", cabinet + lngShelf1},
                      {4, lngShelf2, 2, "ID0EID2EID4E", cabinet + lngShelf2}},
                     true);
            // The paths of the categories and contacts, still empty, and the root's.
            ERR_LINE;
            Catpaths::UpdateCatPathAll();
            ERR_LINE;
            CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDX = 1"));
        }));
}

void FixNullFolderName()
{
    ErrScope err("CatalogMaintenance.FixNullFolderName");
    ERR_LINE;
    const Snapshot count(CatalogDatabase, QStringLiteral("SELECT Count(CDs.IDCD) AS CNT From CDs "
                                                         "WHERE FolderName IS NULL"));
    if (count.field(u"CNT").toLongLong() > 0) {
        ERR_LINE;
        CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET FolderName = '' WHERE FolderName IS NULL"));
    }
}

void FixNullIDX()
{
    ErrScope err("CatalogMaintenance.FixNullIDX");
    ERR_LINE;
    const Snapshot count(CatalogDatabase, QStringLiteral("SELECT Count(CDs.IDCD) AS CNT From CDs "
                                                         "WHERE IDX IS NULL"));
    if (count.field(u"CNT").toLongLong() > 0) {
        ERR_LINE;
        CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDX = 1 WHERE IDX IS NULL"));
        ERR_LINE;
        Catpaths::UpdateCatPathAll();
    }
}

qint32 UseBuiltInDefaults()
{
    ErrScope err("CatalogMaintenance.UseBuiltInDefaults");
    // The fields with a default whose stored definition is not the current one.
    std::vector<std::pair<QString, const FieldDef*>> stale;
    return changed(runStep(
        lngNotEnoughFreeSpace,
        [&] {
            for (const TableDef& table : CatalogSchema::tables()) {
                for (const FieldDef& field : table.fields) {
                    if (field.defaultSql.isEmpty())
                        continue;
                    ERR_LINE;
                    const QString stored = CatalogDatabase.fieldDefinition(table.name, field.name);
                    if (!stored.isEmpty() && stored != Database::columnSql(table.name, field))
                        stale.emplace_back(table.name, &field);
                }
            }
            return !stale.empty();
        },
        [&] {
            for (const auto& [table, field] : stale) {
                ERR_LINE;
                CatalogDatabase.alterField(table, *field);
            }
        }));
}

// --- the asking steps ---

bool AddTableFieldTrack()
{
    ErrScope err("CatalogMaintenance.AddTableFieldTrack");
    return askingStep(TrackNumber, lngCannotUpdateFormatSpace, [&] {
        ERR_LINE;
        addFields(QStringLiteral("Elements"), {"TrackN"});
        // Only audio entries get a number; each is written by one prepared statement.
        ERR_LINE;
        Snapshot tracks(CatalogDatabase, QStringLiteral("SELECT ID, IFNULL(RealName, ElementName) AS TrackName "
                                                        "FROM Elements WHERE IsAudio <> 0"));
        ERR_LINE;
        Statement store = CatalogDatabase.prepare(QStringLiteral("UPDATE Elements SET TrackN = ? WHERE ID = ?"));
        for (; !tracks.eof(); tracks.moveNext()) {
            ERR_LINE;
            const qint16 track = trackNumber(tracks.row().columnText(1));
            store.bind(1, track).bind(2, tracks.row().columnInt64(0));
            store.exec();
            store.reset();
        }
    });
}

bool AddTableField2()
{
    ErrScope err("CatalogMaintenance.AddTableField2");
    return askingStep(EntryFolderFlag, lngCannotUpdateFormatSpace, [&] {
        ERR_LINE;
        addFields(QStringLiteral("Elements"), {"IsFolder", "Ext"});
        // A file (no IDPATHSELF) gets the text after the last point of its name, in its own
        // case, or the empty text without a point; a folder has no extension. rtrim with
        // every character of the name but the point leaves the name up to its last point.
        ERR_LINE;
        CatalogDatabase.execute(QStringLiteral(
            "UPDATE Elements SET IsFolder = IIf(IDPATHSELF IS NULL, 0, -1), "
            "Ext = CASE WHEN IDPATHSELF IS NOT NULL THEN NULL "
            "WHEN instr(ElementName, '.') = 0 THEN '' "
            "ELSE substr(ElementName, length(rtrim(ElementName, replace(ElementName, '.', ''))) + 1) END"));
    });
}

bool AddTableField3()
{
    ErrScope err("CatalogMaintenance.AddTableField3");
    return askingStep(
        FolderArchiveFlag, lngNotEnoughFreeSpace,
        [&] {
            const QString disks = QStringLiteral("CDs");
            const QString folders = QStringLiteral("Paths");
            const QString entries = QStringLiteral("Elements");
            ERR_LINE;
            addFields(disks, {"ScannedArchives", "DiskNumber"});
            ERR_LINE;
            CatalogDatabase.createIndex(folders,
                                        {CatalogSchema::indexName(folders, u"Index2"), QStringLiteral("IDCD")});
            ERR_LINE;
            addFields(folders, {"IsArchive"});
            ERR_LINE;
            addFields(entries, {"UnpackedSize", "ScannedArchives"});
            ERR_LINE;
            redefineField(folders, "Path");
            ERR_LINE;
            CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET DiskNumber = IDCD, ScannedArchives = 0"));
            ERR_LINE;
            CatalogDatabase.execute(QStringLiteral("UPDATE Elements SET ScannedArchives = 0"));
        },
        [&] {
            // The open catalog keeps archives now, and the disk list is built again with them.
            ArchivesSupported = true;
            if (MainFormDisks* const window = MainFormDisks::current()) {
                ERR_LINE;
                window->CheckTab(ViewState::CurrentDType, ViewState::CurrentNodeKey, true, true);
            }
        });
}

// --- the chains ---

std::span<const SilentStep> SilentStepsBeforeArchives()
{
    return StepsBeforeArchives;
}

std::span<const SilentStep> SilentStepsAfterArchives()
{
    return StepsAfterArchives;
}

std::span<const AskingStep> AskingSteps()
{
    if (!askingStepsOfTests().empty())
        return askingStepsOfTests();
    return StepsAsking;
}

void setAskingSteps(std::span<const AskingStep> steps)
{
    askingStepsOfTests() = steps;
}

bool AddTableCombo()
{
    ErrScope err("CatalogMaintenance.AddTableCombo");
    bool updated = false;
    {
        const UpgradeFlagsReset reset;
        const WaitCursor busy;
        for (const AskingStep step : AskingSteps()) {
            ERR_LINE;
            if (!step())
                return false;
        }
        updated = UpgradeDone;
    }
    if (updated) {
        ERR_LINE;
        Prompts::Message updated;
        updated.text = lngFormatUpdated;
        Prompts::show(updated);
    }
    ERR_LINE;
    AccessModeCommands::ApplyAccessState();
    return true;
}

} // namespace CatalogMaintenance
