/*
 * Builds catalog files as older versions left them by taking things away from the current schema.
 * A table of steps says which tables, fields and queries each one brought; create() unites the
 * entries of the missing steps, drops those parts from copies of the current definitions, puts a
 * few changed fields back to their older form and writes the rest in one transaction. Since the
 * current schema is the starting point, anything newly added to it also turns up in the old files
 * until it is listed under a step.
 */
#include "catalog/OldCatalog.h"

#include "catalog/CatalogSchema.h"
#include "platform/Database.h"
#include "platform/Workspace.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using OldCatalog::Step;

// What one upgrade step brings: whole tables, single fields as pairs of table and field, and
// whether the stored queries come with it.
struct Adds {
    std::vector<QString> tables;
    std::vector<std::pair<QString, QString>> fields;
    bool queries = false;
};

// Both names must match the schema exactly, including case: a misspelled pair matches no field, so
// the field would stay in the old file without any error.
std::pair<QString, QString> f(const char* table, const char* field)
{
    return {QString::fromLatin1(table), QString::fromLatin1(field)};
}

const std::map<Step, Adds>& whatStepsAdd()
{
    // Every step needs an entry, even an empty one such as UseBuiltInDefaults, which changes a
    // field but adds none, because create() looks steps up with at(), which throws for an unknown
    // key. A field may belong to a table that another step creates: Categories.Comment counts only
    // when Categories itself is kept.
    static const std::map<Step, Adds> adds{
        {Step::CreateCategoryRoot,
         {{QStringLiteral("Categories"), QStringLiteral("Borrows"), QStringLiteral("LoanHistory")},
          {f("CDs", "IDC"), f("CDs", "IDB"), f("CDs", "IsLend"), f("CDs", "LoanStart"), f("CDs", "LoanComment")}}},
        {Step::AddTableField, {{}, {f("CDs", "IsFolder")}}},
        {Step::AddTableField4,
         {{},
          {f("Categories", "Comment"), f("Borrows", "Comment"), f("Borrows", "Address"), f("Borrows", "PhoneHome"),
           f("Borrows", "PhoneWork"), f("Borrows", "PhoneMobile"), f("Borrows", "Email"), f("Borrows", "Woman")}}},
        {Step::AddTableField5, {{QStringLiteral("AccessMode")}, {}}},
        {Step::AddQuery, {{QStringLiteral("ElementUpdate")}, {}, true}},
        {Step::AddTableField6,
         {{},
          {f("SearchWhere", "Mode"), f("CDs", "Description"), f("CDs", "IsAudio"), f("CDs", "Capacity"),
           f("CDs", "FreeSpace"), f("Elements", "Duration"), f("Elements", "Description"), f("Elements", "IsAudio"),
           f("Elements", "RealName"), f("Elements", "IsRenamed"), f("ElementUpdate", "ElementName"),
           f("ElementUpdate", "RealName"), f("ElementUpdate", "IsRenamed")}}},
        {Step::CreateBoxes,
         {{QStringLiteral("Boxes")},
          {f("Categories", "Catpath"), f("Borrows", "Catpath"), f("CDs", "IDX"), f("CDs", "DiskCase")}}},
        {Step::AddTableFieldTrack, {{}, {f("Elements", "TrackN")}}},
        {Step::AddTableField2, {{}, {f("Elements", "IsFolder"), f("Elements", "Ext")}}},
        {Step::AddTableField3,
         {{},
          {f("CDs", "ScannedArchives"), f("CDs", "DiskNumber"), f("Paths", "IsArchive"), f("Elements", "UnpackedSize"),
           f("Elements", "ScannedArchives")}}},
        {Step::UseBuiltInDefaults, {}},
    };
    return adds;
}

} // namespace

namespace OldCatalog {

const std::vector<Step>& allSteps()
{
    // Kept by hand: a new step has to be entered here too, or the oldest catalog would already
    // contain what it brings.
    static const std::vector<Step> all{Step::CreateCategoryRoot, Step::AddTableField,      Step::AddTableField4,
                                       Step::AddTableField5,     Step::AddQuery,           Step::AddTableField6,
                                       Step::CreateBoxes,        Step::AddTableFieldTrack, Step::AddTableField2,
                                       Step::AddTableField3,     Step::UseBuiltInDefaults};
    return all;
}

const std::vector<Step>& askingSteps()
{
    static const std::vector<Step> asking{Step::AddTableFieldTrack, Step::AddTableField2, Step::AddTableField3};
    return asking;
}

// Order and repetition in missing make no difference, as everything is gathered in sets and flags.
// An empty list gives the current format.
void create(const QString& path, const std::vector<Step>& missing)
{
    std::set<QString> tables;
    std::set<std::pair<QString, QString>> fields;
    bool queries = true;
    const auto isMissing = [&](Step s) { return std::find(missing.begin(), missing.end(), s) != missing.end(); };
    for (Step s : missing) {
        const Adds& a = whatStepsAdd().at(s);
        tables.insert(a.tables.begin(), a.tables.end());
        fields.insert(a.fields.begin(), a.fields.end());
        // One missing step that brings the queries is enough to leave them all out.
        queries = queries && !a.queries;
    }

    // Destroyed in reverse order, so the transaction ends first and the database object goes last.
    Database db = Database::create(path);
    Workspace ws(db);
    Transaction t(ws);
    // A copy on purpose: the edits below must not reach the shared definitions, which later
    // catalogs are built from.
    for (TableDef table : CatalogSchema::tables()) {
        if (tables.count(table.name))
            continue;
        std::erase_if(table.fields, [&](const FieldDef& field) { return fields.count({table.name, field.name}) > 0; });
        for (FieldDef& field : table.fields) {
            if (isMissing(Step::AddTableField) && table.name == u"CDs" && field.name == u"FolderName")
                field.allowEmpty = false;
            if (isMissing(Step::UseBuiltInDefaults) && table.name == u"CDs" && field.name == u"DateScan")
                field.defaultSql = QStringLiteral("(Now())");
            // Replaces the whole definition and keeps only the name, so nothing of the current
            // form of Path survives.
            if (isMissing(Step::AddTableField3) && table.name == u"Paths" && field.name == u"Path")
                field = {field.name, JetType::Text, 255, false, {}, false};
        }
        if (isMissing(Step::AddTableField3) && table.name == u"Paths")
            table.indexes.clear();
        db.createTable(table);
    }
    if (queries) {
        for (const QueryDef& q : CatalogSchema::queries())
            db.createQuery(q);
    }
    t.commit();
}

} // namespace OldCatalog
