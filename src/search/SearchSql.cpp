// The search window's criteria turned into the disk query, the element query and the count
// query. Every value is bound; field names come from the fixed texts below.

#include "base/ErrorHandling.h"
#include "catalog/CatalogPaths.h"
#include "catalog/ClassificationTree.h"
#include "platform/JetValues.h"
#include "search/SearchCriteria.h"

#include <QDateTime>
#include <QStringList>

namespace CatalogSearch {

namespace {

const QString DiskKind = ClassificationTree::diskKindSql();

// The Catpaths of the disk's category, location and contact. Categories and locations are
// inner joins, so a disk whose category or location row is missing is never found.
const QString TreeJoins = QStringLiteral("INNER JOIN Categories ON CDs.IDC = Categories.ID "
                                         "INNER JOIN Boxes ON CDs.IDX = Boxes.ID "
                                         "LEFT JOIN Borrows ON CDs.IDB = Borrows.ID ");

const QString DiskColumns =
    QStringLiteral("SELECT %1 AS DType, CDs.IsLend, CDs.IDCD, CDs.Drive_Folder, CDs.Label, CDs.FolderName, "
                   "CDs.TotalSize, CDs.LastWriteTime, CDs.Comment, CDs.DiskNumber, CDs.DiskCase, CDs.Description, "
                   "Categories.Catpath AS Cat, Borrows.Catpath AS Bor, Boxes.Catpath AS Box ")
        .arg(DiskKind);
const QString DiskFrom = QStringLiteral("FROM CDs ") + TreeJoins;

// The disk's fields of an entry's row, and the entry's own from its folder on.
const QString ElementDiskFields =
    QStringLiteral("%1 AS DType, CDs.IsLend, CDs.IDCD, CDs.Drive_Folder, CDs.FolderName, CDs.Comment AS DiskComment, "
                   "CDs.DiskNumber, CDs.DiskCase, CDs.Description AS DiskDescription, Categories.Catpath AS Cat, "
                   "Borrows.Catpath AS Bor, Boxes.Catpath AS Box")
        .arg(DiskKind);
const QString EntryFields =
    QStringLiteral("Paths.IDPATH, Paths.Path, Elements.ID, Elements.ElementName, Elements.ElementSize, "
                   "Elements.LastWriteTime, Elements.Comment, Elements.IsFolder, Elements.IsAudio, Elements.IsRenamed, "
                   "Elements.RealName, Elements.Duration, Elements.Description AS ItemDescription");
const QString ElementColumns =
    QStringLiteral("SELECT ") + ElementDiskFields + QStringLiteral(", ") + EntryFields + QStringLiteral(" ");
const QString ElementFrom = QStringLiteral("FROM CDs INNER JOIN Paths ON CDs.IDCD = Paths.IDCD "
                                           "INNER JOIN Elements ON Paths.IDPATH = Elements.IDPATH ") +
                            TreeJoins;

// The element query's columns without the disk's fields but its key, and those fields apart.
const QString ElementOnlyColumns = QStringLiteral("SELECT CDs.IDCD, ") + EntryFields + QStringLiteral(" ");
const QString ElementDiskColumns = QStringLiteral("SELECT ") + ElementDiskFields + QStringLiteral(" ");

QString treeTable(qint16 mode)
{
    return ClassificationTree::table(mode);
}

// The scope condition: the OR of the ticked drive types and scopes, in list order. Disk and
// folder scopes and the top-folder limit belong to the element query only.
QString scopeCondition(const SearchCriteria& c, bool elements, QVariantList& values)
{
    QStringList kinds;
    QVariantList kindValues;
    for (const DriveTypeRow& row : c.driveTypes) {
        if (!row.checked)
            continue;
        kinds << DiskKind + QStringLiteral(" = ?");
        kindValues << row.dtype;
    }
    QStringList conditions;
    if (!kinds.isEmpty()) {
        if (elements && !c.subFolders) {
            // Only the entries of the disks' top folders.
            conditions << QStringLiteral("((") + kinds.join(QStringLiteral(" OR ")) + QStringLiteral(") AND ") +
                              CatalogPaths::sameFolders(QStringLiteral("Paths.Path"),
                                                        QStringLiteral("CDs.Drive_Folder")) +
                              u')';
        } else {
            conditions << kinds;
        }
        values << kindValues;
    }
    for (const ScopeRow& row : c.scopes) {
        if (!row.checked)
            continue;
        if (row.group) {
            conditions << treeTable(row.mode) + QStringLiteral(".Pedigree Like ?");
            values << ClassificationTree::subtreePattern(row.segment());
        } else if (elements) {
            // The folder alone, or with everything below it. The path is compared exactly:
            // folders may differ only in letter case, and names may hold any wildcard.
            QString path = row.path;
            if (!path.endsWith(u'/'))
                path += u'/';
            const QString folder = c.subFolders ? CatalogPaths::inFolder(QStringLiteral("Paths.Path"))
                                                : CatalogPaths::sameFolder(QStringLiteral("Paths.Path"));
            conditions << QStringLiteral("(CDs.IDCD = ? AND ") + folder + u')';
            values << row.id << path;
        }
    }
    if (conditions.isEmpty())
        return QString();
    return QStringLiteral("WHERE (") + conditions.join(QStringLiteral(" OR ")) + u')';
}

// The word condition on the two fields, or "" for none; false when neither box is ticked.
bool wordCondition(const SearchCriteria& c, Common::LikeField nameField, Common::LikeField commentField, QString& where,
                   QVariantList& values)
{
    if (!c.inName && !c.inComment)
        return false;
    if (c.text.trimmed().isEmpty())
        return true;
    const Common::LikeCondition name =
        c.inName ? Common::GetLike(c.text, nameField, c.exact, c.wordsMode) : Common::LikeCondition{};
    const Common::LikeCondition comment =
        c.inComment ? Common::GetLike(c.text, commentField, c.exact, c.wordsMode) : Common::LikeCondition{};
    if (!name.isEmpty() && !comment.isEmpty()) {
        where += QStringLiteral(" AND (") + name.sql + QStringLiteral(" OR ") + comment.sql + u')';
        values << name.values << comment.values;
    } else if (!name.isEmpty()) {
        where += QStringLiteral(" AND ") + name.sql;
        values << name.values;
    } else if (!comment.isEmpty()) {
        where += QStringLiteral(" AND ") + comment.sql;
        values << comment.values;
    }
    return true;
}

// Dates are bound as values: the earliest from its midnight on, the latest up to (not
// including) the midnight after it, so that no century is guessed and no second is lost. They
// are bound as stored days, not as points in time: a midnight that the viewer's time zone
// skips (a change to summer time at midnight) is still the start of its day. A range open at
// one end is closed there by the calendar's end: a value that is no date (a number outside
// the calendar, or a text that another tool wrote, which SQLite orders after every number)
// lies in no range.
void dateConditions(const SearchCriteria& c, const QString& field, QString& where, QVariantList& values)
{
    const bool from = c.dateMin && c.dateMin->isValid();
    const bool to = c.dateMax && c.dateMax->isValid();
    if (!from && !to)
        return;
    if (from) {
        where += QStringLiteral(" AND ") + field + QStringLiteral(" >= ?");
        values << *c.dateMin;
    } else {
        where += QStringLiteral(" AND ") + field + QStringLiteral(" > ?");
        values << Jet::FirstDay - 1.0;
    }
    where += QStringLiteral(" AND ") + field + QStringLiteral(" < ?");
    values << (to ? QVariant(c.dateMax->addDays(1)) : QVariant(Jet::EndDay));
}

void sizeConditions(const SearchCriteria& c, const QString& field, const QLocale& locale, QString& where,
                    QVariantList& values)
{
    if (const std::optional<double> min = sizeLimitBytes(c.sizeMin, locale)) {
        where += QStringLiteral(" AND ") + field + QStringLiteral(" >= ?");
        values << *min;
    }
    if (const std::optional<double> max = sizeLimitBytes(c.sizeMax, locale)) {
        where += QStringLiteral(" AND ") + field + QStringLiteral(" <= ?");
        values << *max;
    }
}

// The attribute test on the table's five flags (table "Elements" or "CDs").
void attributeCondition(const SearchCriteria& c, const QString& table, QString& where)
{
    if (!c.attrOn)
        return;
    const std::pair<const char*, bool> boxes[] = {{"Archive", c.archive},
                                                  {"ReadOnly", c.readOnly},
                                                  {"Hidden", c.hidden},
                                                  {"System", c.system},
                                                  {"Compressed", c.compressed}};
    QStringList pieces;
    QString joiner;
    switch (AttrMode(c.attrMode)) {
    case AttrMode::AnyOfTheSelected:
    case AttrMode::AllOfTheSelected:
        joiner = c.attrMode == int(AttrMode::AnyOfTheSelected) ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        for (const auto& [field, ticked] : boxes)
            if (ticked)
                pieces << table + u'.' + QLatin1String(field) + QStringLiteral(" <> 0");
        break;
    case AttrMode::SelectedOnly:
        joiner = QStringLiteral(" AND ");
        for (const auto& [field, ticked] : boxes)
            pieces << table + u'.' + QLatin1String(field) + (ticked ? QStringLiteral(" <> 0") : QStringLiteral(" = 0"));
        break;
    default:
        return;
    }
    if (!pieces.isEmpty())
        where += QStringLiteral(" AND (") + pieces.join(joiner) + u')';
}

} // namespace

QString ScopeRow::segment() const
{
    return group ? ClassificationTree::segment(Common::NodeKey(id)) : QString();
}

QString ScopeRow::shownPath() const
{
    if (path.size() > 1 && path.endsWith(u'/'))
        return path.chopped(1);
    return path;
}

double sizeFactor(int unitIndex)
{
    switch (SizeUnit(unitIndex)) {
    case SizeUnit::Bytes:
        return 1;
    case SizeUnit::KB:
        return 1024;
    case SizeUnit::MB:
        return 1048576;
    case SizeUnit::GB:
        return 1073741824;
    }
    return 1;
}

std::optional<double> sizeLimitBytes(const SizeLimit& limit, const QLocale& locale)
{
    if (!limit.on || limit.text.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double n = locale.toDouble(limit.text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return n * sizeFactor(limit.unit);
}

SqlQuery GetWhereDisk(const SearchCriteria& c, const QLocale& locale)
{
    ErrScope err("SearchWindow.GetWhereDisk");
    ERR_LINE;
    SqlQuery q;
    QString where = scopeCondition(c, false, q.values);
    if (where.isEmpty() || !c.disks)
        return {};
    ERR_LINE;
    if (!wordCondition(c, Common::LikeField::FolderName, Common::LikeField::DiskComment, where, q.values))
        return {};
    dateConditions(c, QStringLiteral("CDs.LastWriteTime"), where, q.values);
    sizeConditions(c, QStringLiteral("CDs.TotalSize"), locale, where, q.values);
    attributeCondition(c, QStringLiteral("CDs"), where);
    q.sql = DiskColumns + DiskFrom + where;
    return q;
}

SqlQuery GetWhere(const SearchCriteria& c, SqlQuery& strCount, const QLocale& locale)
{
    ErrScope err("SearchWindow.GetWhere(strCount)", strCount.sql);
    ERR_LINE;
    SqlQuery q;
    QString where = scopeCondition(c, true, q.values);
    if (where.isEmpty())
        return {};
    if (!c.archives)
        where += QStringLiteral(" AND IFNULL(Paths.IsArchive, 0) = 0");
    if (c.folders && !c.files)
        where += QStringLiteral(" AND Elements.IsFolder <> 0");
    else if (!c.folders && c.files)
        where += QStringLiteral(" AND Elements.IsFolder = 0");
    else if (!c.folders && !c.files)
        return {};
    ERR_LINE;
    if (!wordCondition(c, Common::LikeField::ElementName, Common::LikeField::ElementComment, where, q.values))
        return {};
    dateConditions(c, QStringLiteral("Elements.LastWriteTime"), where, q.values);
    sizeConditions(c, QStringLiteral("Elements.ElementSize"), locale, where, q.values);
    attributeCondition(c, QStringLiteral("Elements"), where);
    q.sql = ElementColumns + ElementFrom + where;
    strCount.sql = QStringLiteral("SELECT Count(*) AS CNT ") + ElementFrom + where;
    strCount.values = q.values;
    return q;
}

SqlQuery ElementRowsQuery(const SqlQuery& elementQuery)
{
    if (!elementQuery.sql.startsWith(ElementColumns))
        return elementQuery;
    return {ElementOnlyColumns + QStringView(elementQuery.sql).mid(ElementColumns.size()), elementQuery.values};
}

QString ElementDiskSql()
{
    return ElementDiskColumns + DiskFrom + QStringLiteral("WHERE CDs.IDCD = ?");
}

} // namespace CatalogSearch
