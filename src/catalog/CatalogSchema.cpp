#include "catalog/CatalogSchema.h"

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "platform/Database.h"
#include "platform/DbError.h"

namespace {

FieldDef key(const char* name)
{
    return {QString::fromLatin1(name), JetType::Long, 0, true, {}, true};
}
FieldDef field(const char* name, JetType type, const char* defaultSql = nullptr)
{
    return {QString::fromLatin1(name), type, 0, true, defaultSql ? QString::fromLatin1(defaultSql) : QString(), false};
}
// Text(size); size 0 for a path without limit. allowEmpty: the column Empty of the format.
FieldDef text(const char* name, int size, bool allowEmpty)
{
    return {QString::fromLatin1(name), JetType::Text, size, allowEmpty, {}, false};
}
FieldDef memo(const char* name, bool allowEmpty)
{
    return {QString::fromLatin1(name), JetType::Memo, 0, allowEmpty, {}, false};
}
IndexDef index(const char* table, const char* name, const char* fieldName, bool unique = false)
{
    return {CatalogSchema::indexName(QString::fromLatin1(table), QString::fromLatin1(name)),
            QString::fromLatin1(fieldName), unique};
}

constexpr bool Yes = true;
constexpr bool No = false;
constexpr int NoLimit = 0;

std::vector<FieldDef> treeFields(bool contactCard)
{
    std::vector<FieldDef> f{
        key("ID"), text("Name", 255, Yes), field("IDPARENT", JetType::Long), memo("Pedigree", No), memo("Comment", No),
    };
    if (contactCard) {
        f.push_back(memo("Address", No));
        f.push_back(text("PhoneHome", 255, No));
        f.push_back(text("PhoneWork", 255, No));
        f.push_back(text("PhoneMobile", 255, No));
        f.push_back(text("Email", 255, No));
        f.push_back(field("Woman", JetType::Boolean));
    }
    f.push_back(memo("Catpath", Yes));
    return f;
}

std::vector<TableDef> makeTables()
{
    using T = JetType;
    std::vector<TableDef> t;
    t.push_back({QStringLiteral("CDs"),
                 {
                     key("IDCD"),
                     text("FileSystem", 50, Yes),
                     text("DriveType", 50, Yes),
                     text("ComputerName", 255, Yes),
                     text("Label", 50, Yes),
                     text("Drive_Folder", NoLimit, Yes),
                     field("TotalSize", T::Double),
                     field("Capacity", T::Double),
                     field("FreeSpace", T::Double),
                     memo("Comment", No),
                     text("FolderName", 255, Yes),
                     field("ReadOnly", T::Boolean),
                     field("Archive", T::Boolean),
                     field("Hidden", T::Boolean),
                     field("System", T::Boolean),
                     field("Compressed", T::Boolean),
                     field("CreationTime", T::Date),
                     field("LastAccessTime", T::Date),
                     field("LastWriteTime", T::Date),
                     field("ContainsOfFiles", T::Long),
                     field("ContainsOfFolders", T::Long),
                     field("ContainsOfFilesSelf", T::Long),
                     field("ContainsOfFoldersSelf", T::Long),
                     // The moment the row is added, from the program's clock.
                     // The Jet date of the local time now, from SQLite's own functions: a default
                     // may call nothing that only this program registers, or other tools
                     // could not add a disk.
                     field("DateScan", T::Date, "(julianday('now', 'localtime') - 2415018.5)"),
                     text("SN", 50, Yes),
                     field("IDC", T::Long),
                     field("IDX", T::Long),
                     field("IDB", T::Long, "-1"),
                     field("IsLend", T::Boolean),
                     field("LoanStart", T::Date),
                     memo("LoanComment", No),
                     field("IsFolder", T::Boolean),
                     field("ScannedArchives", T::Long),
                     field("DiskNumber", T::Long, "0"),
                     text("DiskCase", 50, Yes),
                     memo("Description", No),
                     field("IsAudio", T::Boolean),
                     text("DriveRoot", NoLimit, No),
                 },
                 {}});
    t.push_back({QStringLiteral("Paths"),
                 {
                     key("IDPATH"),
                     field("IDCD", T::Long),
                     memo("Path", No),
                     field("IsArchive", T::Boolean),
                 },
                 {index("Paths", "Index2", "IDCD")}});
    t.push_back({QStringLiteral("Elements"),
                 {
                     key("ID"),
                     field("IDPATH", T::Long),
                     text("ElementName", 255, Yes),
                     memo("Comment", No),
                     field("ElementSize", T::Double),
                     field("IDPATHSELF", T::Long),
                     field("ReadOnly", T::Boolean),
                     field("Archive", T::Boolean),
                     field("Hidden", T::Boolean),
                     field("System", T::Boolean),
                     field("Compressed", T::Boolean),
                     field("ContainsOfFiles", T::Long),
                     field("ContainsOfFolders", T::Long),
                     field("ContainsOfFilesSelf", T::Long),
                     field("ContainsOfFoldersSelf", T::Long),
                     field("CreationTime", T::Date),
                     field("LastAccessTime", T::Date),
                     field("LastWriteTime", T::Date),
                     field("IsFolder", T::Boolean),
                     text("Ext", 255, Yes),
                     field("UnpackedSize", T::Double),
                     field("ScannedArchives", T::Long),
                     field("Duration", T::Date),
                     memo("Description", No),
                     field("IsAudio", T::Boolean),
                     field("TrackN", T::Integer),
                     text("RealName", 255, No),
                     field("IsRenamed", T::Boolean),
                 },
                 {index("Elements", "Index2", "IDPATH"), index("Elements", "Index3", "IDPATHSELF", true)}});
    t.push_back({QStringLiteral("SearchWhat"),
                 {
                     field("Name", T::Boolean),
                     text("Text", 255, No),
                     field("Update", T::Date),
                 },
                 {}});
    t.push_back({QStringLiteral("SearchWhere"),
                 {
                     field("IDCD", T::Long),
                     text("Path", NoLimit, No),
                     field("Update", T::Date),
                     field("Mode", T::Long),
                 },
                 {}});
    t.push_back({QStringLiteral("Categories"), treeFields(false), {}});
    t.push_back({QStringLiteral("Boxes"), treeFields(false), {}});
    t.push_back({QStringLiteral("Borrows"), treeFields(true), {}});
    t.push_back({QStringLiteral("ElementUpdate"),
                 {
                     field("ID", T::Long),
                     memo("Comment", No),
                     text("ElementName", 255, Yes),
                     text("RealName", 255, No),
                     field("IsRenamed", T::Boolean),
                 },
                 {}});
    t.push_back({QStringLiteral("LoanHistory"),
                 {
                     key("IDHistory"),
                     field("IDCD", T::Long),
                     field("IDB", T::Long),
                     field("IsLend", T::Boolean),
                     field("LoanStart", T::Date),
                     field("LoanEnd", T::Date),
                     memo("LoanComment", No),
                 },
                 {}});
    t.push_back({QStringLiteral("AccessMode"),
                 {
                     text("FullPW", 255, No),
                     text("ReadOnlyPW", 255, No),
                     field("DefaultIsFull", T::Boolean, "-1"),
                 },
                 {}});
    return t;
}

} // namespace

namespace CatalogSchema {

const std::vector<TableDef>& tables()
{
    static const std::vector<TableDef> t = makeTables();
    return t;
}

const TableDef& table(QStringView name)
{
    for (const TableDef& t : tables())
        if (t.name == name)
            return t;
    ErrRaise(DbError::ItemNotFound, QStringLiteral("CatalogSchema"),
             QStringLiteral("The catalog has no table named ") + name.toString());
}

const std::vector<QueryDef>& queries()
{
    static const std::vector<QueryDef> q{
        {QStringLiteral("NewDisk"), QStringLiteral("SELECT * FROM CDs")},
        {QStringLiteral("OldDisk"), QStringLiteral("SELECT * FROM CDs")},
    };
    return q;
}

QString indexName(QStringView table, QStringView index)
{
    return table.toString() + u'_' + index.toString();
}

void createAll(Database& db)
{
    for (const TableDef& t : tables())
        db.createTable(t);
    for (const QueryDef& q : queries())
        db.createQuery(q);
}

void verify(const Database& db)
{
    for (const char* name : {"CDs", "Paths", "Elements"}) {
        if (!db.tableExists(QString::fromLatin1(name)))
            ErrRaise(DbError::NotACatalog, QStringLiteral("CatalogSchema"),
                     QStringLiteral("The file is not a catalog, or it is damaged (no table ") +
                         QString::fromLatin1(name) + QStringLiteral("): ") + db.path());
    }
}

QString DatabasePassword()
{
    static const SettingsStore::Setting<QString> setting(SettingsStore::Section::Catalog,
                                                         QStringLiteral("DatabasePassword"), QStringLiteral("twixl"));
    return setting.read();
}

} // namespace CatalogSchema
