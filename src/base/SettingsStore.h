#pragma once
// The per-user settings store: text values addressed by section and key, in one INI file
// under the application title. Every subsystem uses only the three operations read (with a
// default), write and delete one key, and names its keys once, as typed Setting values in
// one table of section, key and default.
//
// A "\" in a section name nests sections ("ColumnHeaders11new\Other"). A "/" belongs to the
// name ("ScanOptions/IncludeFiles" is a section of its own beside "ScanOptions", none of
// whose keys it holds); the file shows it as a nested group too ([ScanOptions] with the keys
// "IncludeFiles\0", ...), so no section name is written with escapes.
// Flags are stored as "1" and "0", whole numbers as decimal text. Lists are numbered keys
// read up to the first empty or missing one.
//
// Single-threaded: the user-interface thread alone reads and writes the store.

#include <QString>
#include <QStringList>

#include <optional>

namespace SettingsStore {

// The sections of the program, one owner each, so that no two subsystems collide.
namespace Section {
// Preferences, the migration and the version record.
inline const QString PreferencesNew = QStringLiteral("PreferencesNew");
inline const QString Preferences = QStringLiteral("Preferences"); // the old format, read by the migration only
inline const QString Version = QStringLiteral("Version");
inline const QString Path = QStringLiteral("Path");
// Main window: splitter positions, add mode and the window's placement.
inline const QString Main = QStringLiteral("Main");
// The pane notices' flags and the notice window's placement.
inline const QString RestorePanes = QStringLiteral("RestorePanes");
// The main window's toolbar and pane layouts, as left at exit and as built at every start.
inline const QString Layout2 = QStringLiteral("Layout2");
inline const QString Recent = QStringLiteral("Recent");
// Installation values of the catalog layer.
inline const QString Catalog = QStringLiteral("Catalog");
// Column layouts: one numbered subsection per column ("ColumnHeaders12\3") and "…\Other".
inline const QString ColumnHeaders11new = QStringLiteral("ColumnHeaders11new");
inline const QString ColumnHeaders12 = QStringLiteral("ColumnHeaders12");
inline const QString ColumnHeaders81 = QStringLiteral("ColumnHeaders81");
inline const QString ScanOptions = QStringLiteral("ScanOptions");
inline const QString ScanOptionsIncludeFiles = QStringLiteral("ScanOptions/IncludeFiles");
inline const QString ScanOptionsExcludeFiles = QStringLiteral("ScanOptions/ExcludeFiles");
inline const QString ManuallyOptions = QStringLiteral("ManuallyOptions");
inline const QString SearchName = QStringLiteral("SearchName");
// The CDDB server and the identification a lookup sends it.
inline const QString CDDBServer = QStringLiteral("CDDBServer");
inline const QString ReportLocation = QStringLiteral("ReportLocation");
inline const QString ReportOptions = QStringLiteral("ReportOptions");
// Window placement, one section per window (the main window uses Main, the options dialog
// PreferencesNew, the pane notice RestorePanes).
inline const QString Scan = QStringLiteral("Scan");
inline const QString Prop = QStringLiteral("Prop");
inline const QString Stat = QStringLiteral("Stat");
inline const QString Compact = QStringLiteral("Compact");
inline const QString Info = QStringLiteral("Info");
inline const QString Search = QStringLiteral("Search");
inline const QString Tip = QStringLiteral("Tip");
inline const QString About = QStringLiteral("About");
inline const QString Borrower = QStringLiteral("Borrower");
inline const QString Report = QStringLiteral("Report");
inline const QString PreReport = QStringLiteral("PreReport");
inline const QString PreScan = QStringLiteral("PreScan");
inline const QString CDToEject = QStringLiteral("CDToEject");
inline const QString CategoryProperties = QStringLiteral("CategoryProperties");
inline const QString CustomizeColumns = QStringLiteral("CustomizeColumns");
inline const QString BrowseDisk = QStringLiteral("BrowseDisk");
inline const QString AddDiskManually = QStringLiteral("AddDiskManually");
inline const QString Login = QStringLiteral("Login");
inline const QString LoginOptions = QStringLiteral("LoginOptions");
inline const QString CDDB = QStringLiteral("CDDB");
inline const QString CddbFailureDialog = QStringLiteral("Form27");
inline const QString DiscCodeDialog = QStringLiteral("Form28");
// The work files being written, one key per kind of work (WorkFileRecord).
inline const QString WorkFiles = QStringLiteral("WorkFiles");
} // namespace Section

// --- the three operations ---

// The stored text, or def when the key or its section is missing. An empty section or key
// is an invalid argument (error 5).
QString read(const QString& section, const QString& key, const QString& def = QString());
// Stores the text, creating the section as needed. A store that cannot be written raises
// the path/file access error (75).
void write(const QString& section, const QString& key, const QString& value);
// Removes one key; a missing key is no error. Nested sections below a key of the same name
// are kept.
void remove(const QString& section, const QString& key);

// Many writes in a row (a list's column layout) reach the file together: while a Batch
// lives, the operations share one store object and the file is written when the batch
// commits or ends. commit() raises the access error (75) when the file cannot be written;
// a batch that ends without commit() writes the file quietly. Batches may nest.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    void commit();
};

// The texts of the numbered keys first, first + 1, ... up to the first empty or missing
// one, at most limit of them.
QStringList readList(const QString& section, int first, int limit);

// The keys of a section (not those of the sections nested in it).
QStringList keys(const QString& section);

// The INI file of the store: by default "Tarnwick Deluxe/Tarnwick Deluxe.ini" in the user's
// configuration folder. Tests point it at a file of their own; an empty path restores the
// default.
QString filePath();
void setFilePath(const QString& path);

// Moves the keys that earlier versions wrote under escaped section names
// ("[ScanOptions%252FIncludeFiles]") to the names this version reads, keeping their values.
// Start-up calls it before it reads any setting; a file without such keys is left alone.
void upgradeSectionNames();

// --- conversions of stored texts ---
// A settings file reads the same in every locale: numbers are written in one form (a point
// before the decimals, no group separators), whatever the user's locale. Earlier versions
// wrote decimal numbers in the user's locale of the time ("9,75" with a decimal comma); those
// are still read. A text that does not convert gives nothing; the typed settings then take
// their default.

// "1"/"0" and any number (0 is off, anything else on), or True and False in any case.
std::optional<bool> flagFromText(const QString& text);
QString flagText(bool value);
// A whole number within [min, max]; a decimal number is rounded to the nearest whole number
// (halves to even).
std::optional<qint64> wholeFromText(const QString& text, qint64 min, qint64 max);
// A decimal number as this version writes it ("9.75"), or as an earlier one wrote it: with a
// decimal comma ("9,75"), or in the form of the user's locale.
std::optional<double> decimalFromText(const QString& text);
// The stored form of a decimal number: "9.75", up to fifteen significant digits.
QString decimalText(double value);
// A text that reads as a number (as decimalFromText reads it), blanks around it allowed.
bool isNumberText(const QString& text);

// --- typed settings ---

// One key of one section with its default. read() gives the stored value, or the default
// when the key is missing or its text does not convert (logged); write() stores the value
// in the store's form. T is bool (a flag), qint16 or qint32 (whole numbers), double (a
// decimal number) or QString.
template <class T> class Setting {
public:
    Setting(const QString& section, const QString& key, T fallback)
        : m_section(section)
        , m_key(key)
        , m_default(std::move(fallback))
    {
    }

    const QString& section() const { return m_section; }
    const QString& key() const { return m_key; }
    const T& defaultValue() const { return m_default; }

    T read() const;
    // The stored value; nothing when the key is missing or its text does not convert (logged),
    // and for a number or a flag also when the text is empty.
    std::optional<T> readStored() const;
    void write(const T& value) const;
    void remove() const { SettingsStore::remove(m_section, m_key); }

private:
    QString m_section;
    QString m_key;
    T m_default;
};

extern template class Setting<bool>;
extern template class Setting<qint16>;
extern template class Setting<qint32>;
extern template class Setting<double>;
extern template class Setting<QString>;

} // namespace SettingsStore
