#pragma once
// Small operations that nearly every window uses: the catalog IDs inside item keys, size
// and count texts, Null replacement, path pieces, and the search words and file masks that
// users type.
//
// The list fillers put these texts into cells and the sort engines and report writers read
// them back, so every character of the size, count and date texts is part of a contract.
// Texts that depend on the locale take it as the last argument; callers leave it out and get
// the user's locale (QLocale::system()).

#include "core/DriveInfo.h"
#include "platform/JetLike.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

class Statement;

namespace Common {

// A list cell, a tree node or a title shows at most this many characters of a stored text, so
// that a text of any length is read, laid out and drawn in no time. No name or path of a real
// file system is longer, and no screen shows a longer line.
constexpr qsizetype ShownTextLength = 4096;
// A field of a window shows and takes at most this many characters, as a one-line box does. A
// longer stored text is shown by its beginning and cannot be edited there.
constexpr qsizetype FieldTextLength = 32767;
inline bool fitsField(const QString& text)
{
    return text.size() <= FieldTextLength;
}
// The first length characters of text (all of a shorter text), a character outside the basic
// plane kept whole or not at all.
QString beginningOf(const QString& text, qsizetype length);
// The text that OK takes from a field that was given text: the field's own text, or all of text
// when the field still shows the beginning of a text longer than it takes.
QString keptText(const QString& fieldText, const QString& text);
// The beginning of text that such a place shows.
QString shownText(const QString& text);
// A text column of a row read as far as it is shown; Null gives the empty text. The first line
// of a memo as a cell shows it (NzMultiline).
QString shownColumnText(const Statement& row, int column);
QString shownFirstLine(const Statement& row, int column);

// --- item keys ---
// A key is a two-letter prefix, a catalog ID in decimal digits and, for some kinds, a suffix:
// "ID12" (tree node, disk row, folder node, loan history row), "ID12E" (group row of the
// disk list), "FK12" (placeholder child), "CD12" (disk row of the search results),
// "ID12P34" (file row: element 12 in the folder 34, or 0 for a file). A malformed key
// raises through the error contract: no number (13, type mismatch), no prefix or no "P"
// where one is needed (5, invalid argument), a number beyond 32 bits (6, overflow).

// The keys of each kind, so that no caller spells a prefix or suffix itself.
inline QString NodeKey(qint32 id)
{
    return QStringLiteral("ID") + QString::number(id);
}
inline QString DiskKey(qint32 IDCD)
{
    return NodeKey(IDCD);
}
inline QString GroupRowKey(qint32 nodeId)
{
    return NodeKey(nodeId) + u'E';
}
inline QString FolderNodeKey(qint32 IDPATH)
{
    return NodeKey(IDPATH);
}
inline QString PlaceholderKey(qint32 IDPATH)
{
    return QStringLiteral("FK") + QString::number(IDPATH);
}
// IDPATHSELF of a folder entry, 0 for a file.
inline QString FileKey(qint32 elementId, qint32 IDPATHSELF)
{
    return NodeKey(elementId) + u'P' + QString::number(IDPATHSELF);
}
inline QString SearchDiskRowKey(qint32 IDCD)
{
    return QStringLiteral("CD") + QString::number(IDCD);
}
inline QString SearchElementRowKey(qint32 elementId)
{
    return NodeKey(elementId);
}
inline QString HistoryRowKey(qint32 IDHistory)
{
    return NodeKey(IDHistory);
}
// A disk-list key that holds an "E" stands for a child node, not for a disk.
inline bool IsGroupRowKey(const QString& key)
{
    return key.contains(u'E');
}

// The number after the first two characters.
qint32 GetID1(const QString& Key);
// The element ID of a file row key: the number between the first two characters and the
// first "P".
qint32 GetID2(const QString& Key);
// The number after the first "P"; 0 when the key has none.
qint32 GetIDPATH(const QString& Key);

// --- size and count texts ---

// A size with an automatic unit, digits cut and never rounded: "512 bytes", "0.97 KB",
// "1.50 KB", "10.0 KB", "120 KB", "1.46 MB", "1.39 GB". Sizes of 1000 GB and more stay in
// GB as whole numbers ("1862 GB"). With NoBytesWord a size below 1000 bytes has no unit
// word (but keeps the blank).
QString RoundEx(double Num, bool NoBytesWord = false, const QLocale& locale = QLocale::system());

// NumberMode 0: a count ("1,234"); 1: a byte count ("1,536 bytes"); 2: whole kilobytes,
// rounded up ("2 KB" for 1025 bytes); any other mode: the empty text. NoFormat writes the
// number without digit grouping.
QString SizeCorrectView(double size, qint16 NumberMode, bool NoFormat = false,
                        const QLocale& locale = QLocale::system());
// SizeCorrectView of a size read from the catalog or summed from what it holds. A number that is
// not finite (a column holding Infinity, a sum beyond the largest number there is) is no size:
// its text is empty, where SizeCorrectView raises.
QString StoredSizeView(double size, qint16 NumberMode, bool NoFormat = false,
                       const QLocale& locale = QLocale::system());

// The number in decimal, at most 15 significant digits, the locale's decimal separator, no
// digit grouping and no trailing zeros: "512", "1.5000001".
QString plainNumberText(double value, const QLocale& locale = QLocale::system());
// The number rounded to a whole number, with the locale's digit grouping: "1,234,567".
QString groupedNumberText(double value, const QLocale& locale = QLocale::system());

// --- Null replacement ---
// A database value is Null when it is an invalid or a null QVariant.

// repl when val is Null, else val unchanged.
QVariant Nz(const QVariant& val, const QVariant& repl);
// repl when val is Null, else the first line of val followed by " ..." ("First line ...");
// a line ends at a line feed, a carriage return or both. A text of one line comes back whole.
QVariant NzMultiline(const QVariant& val, const QVariant& repl);

// --- dates ---

// The list date: the short date (with a four-digit year) and the time without seconds,
// as in "6/15/2009 3:45 PM". The sort engines read it back with listDateTimeFormat.
QString TimeCorrectView(const QDateTime& strTime, const QLocale& locale = QLocale::system());
// The same for a date and a time of day as a catalog stores them, from their calendar fields
// (a stored local time need not exist in the time zone where it is viewed).
QString TimeCorrectView(const QDate& date, const QTime& time, const QLocale& locale = QLocale::system());
// The format TimeCorrectView writes with, for reading its texts back.
QString listDateTimeFormat(const QLocale& locale = QLocale::system());

// --- path pieces ---
// Paths use "/" as their separator.

// "." and the last piece of sFullPath split at point ("archive.tar.gz", "." gives ".gz");
// the empty text when point does not occur.
QString Spliting(const QString& sFullPath, const QString& point);
// The last piece of sFullPath split at point; the empty text when point does not occur.
QString Spliting2(const QString& sFullPath, const QString& point);
// The last piece of sFullPath split at point; callers pass "/" for the name at the end of a
// path.
QString SplitingFolder(const QString& sFullPath, const QString& point);
// The parent folder of a path, without its closing "/" except for the root:
// "/home/u/a.txt" gives "/home/u", "/home/u/" gives "/home/u", "/a.txt" gives "/", a name
// without any "/" gives the empty text.
QString SplitingParentFolder(const QString& sFullPath);

// --- search words and file masks ---
// Both are lists of words separated by blanks, where a phrase in double quotes counts as one
// word; each word is a pattern with the catalog's wildcards ("*", "?", "#", "[a-z]",
// "[!a-z]", letters in any case).

// The words of a search or mask text. Blanks at both ends are dropped (tabs stay); a colon
// acts as a double quote and disappears; a "|" separates words even inside quotes; a quote
// that is never closed keeps the rest of the text together; two quotes in a row act as one.
// A word may be empty ('a ""' gives "a" and ""); a text of blanks only gives no words.
QStringList SplitWords(const QString& str);

// The fields a search may test, so that no text from the user ever stands in the SQL.
enum class LikeField { ElementName, ElementComment, FolderName, DiskComment };
// The field as it stands in the search's SQL ("Elements.ElementName", "Elements.Comment",
// "FolderName", "Cds.Comment").
QString LikeFieldSql(LikeField field);

// How the words of a search join: the search window's word-mode list, whose first entry is
// "Any of these words". Any other selection joins them all.
enum class WordsMode : qint16 { AnyOfTheseWords = 0, AllTheseWords = 1 };

// A condition for a WHERE clause with one "?" per value, bound in order.
struct LikeCondition {
    QString sql;
    QVariantList values;
    bool isEmpty() const { return sql.isEmpty(); }
};

// One Like test of fieldName per word of str, joined by OR or AND and put in brackets:
// "(Elements.ElementName Like ? OR Elements.ElementName Like ?)" with the values "*red*"
// and "*car*"; with AND the last test is followed by a blank ("... Like ? )"). Unless
// ExactMode is set, a word without a "*" gets one before and after it. A text that gives
// no words gives the empty condition, which the caller leaves out.
LikeCondition GetLike(const QString& str, LikeField fieldName, bool ExactMode, WordsMode mode);

// The first word of a search or mask text that is not a valid pattern (an unclosed "[" or a
// range that runs downward, "[z-a]"); a null text when every word is valid.
QString InvalidPatternWord(const QString& str);
// For the windows where the user types such a text, before it is used: shows
// lngInvalidPattern with the first invalid word (warning icon) and returns false; true when
// every word is valid.
bool CheckPatternText(const QString& str);

// The masks of a mask text, compiled once, for testing many names.
class LikeMasks {
public:
    explicit LikeMasks(const QString& str);

    bool isEmpty() const { return m_masks.isEmpty(); }
    const QStringList& masks() const { return m_masks; }
    // True when Filename matches at least one mask, tried in order. Reaching an invalid mask
    // raises the invalid-pattern error, as IsLikeText does.
    bool matches(const QString& Filename) const;

private:
    QStringList m_masks;
    std::vector<JetLike> m_compiled;
};

// True when Filename matches at least one mask of the mask text str (IsLikeText on each
// word in order); false for a text without words. Callers that test many names use
// LikeMasks.
bool LikeFilter(const QString& str, const QString& Filename);

// --- shell actions ---
// Files, folders, help, mail and web pages are handed to the desktop (DesktopShell); no
// command line is ever built from a path or an address.

// The shell's codes for why an action failed, as far as they have a text.
constexpr qint32 SE_ERR_FNF = 2;      // file not found
constexpr qint32 SE_ERR_NOASSOC = 31; // no program for the file's type

// Shows the text of a shell failure code with the warning icon; nothing for a code without
// a text.
void ShellErrorMessage(qint32 lngReturn);

// The file and folder actions first check the path's drive, medium and the path itself
// (DriveInfo::FileManager, which says what is wrong; stored names the catalogued disk's volume
// so that a volume mounted elsewhere can stand in). frm is the window that asks.
// Opens a file or folder with the program the desktop associates with it.
void ExecuteFile(const QObject* frm, const QString& pPath, const DriveInfo::StoredRoot& stored = {});
// Opens the file manager on the folder that holds the file or folder.
void OpenInExplorerList(const QObject* frm, const QString& pPath, const DriveInfo::StoredRoot& stored = {});
// Opens the file manager on the folder itself.
void OpenInExplorerTree(const QObject* frm, const QString& pPath, const DriveInfo::StoredRoot& stored = {});

// Opens a new mail in the user's mail program. Every part is percent-encoded, so no text
// can add a field of its own to the mail address. lhWnd is the window that asks.
void SendMail(const QObject* lhWnd, const QString& Address, const QString& Subject, const QString& Body,
              const QString& CC = QString(), const QString& bcc = QString(), const QString& Attachement = QString());
// The mail address SendMail opens.
QString MailAddress(const QString& Address, const QString& Subject, const QString& Body, const QString& CC,
                    const QString& bcc, const QString& Attachement);

// Opens the help file in the desktop's viewer.
void CallHelp();
// Opens the feedback page in the web browser.
void OpenFeedback();

// --- small lookups ---

// The size of the program's file: the byte count below 1000 bytes; from there the short
// size text, with Full also the byte count in brackets ("1.46 MB (1,536,000 bytes)").
QString GetFileExeSize(bool Full);

// Whether the disk is stored as an audio CD (a Null flag is not); a disk without a row
// raises the no-current-record error. Needs an open catalog.
bool DiskIsAudio(qint32 pID);
// The next free disk number as decimal text: the largest stored one plus 1, "1" when no
// disk has a number. Needs an open catalog.
QString GetMaxDiskNumber();
// Whether the location tree holds the node of Key ("ID3"); a malformed key raises as GetID1
// does. Needs an open catalog.
bool IsBoxExists(const QString& Key);

} // namespace Common
