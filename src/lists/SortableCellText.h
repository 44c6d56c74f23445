#pragma once
// The sort texts of the lists that sort on any column (file lists, disk list, search
// results, the report wizard's copies). A sort turns the cell of the sort column of every
// row into a text whose plain text order is the wanted order, and sorts by it: numbers and
// dates by value, the row's group tag first so that groups never mix, the row's name last to
// break ties. The texts follow the display texts of the lists exactly: a size is sorted by
// the kilobytes shown, a date by the minute shown.
//
// The texts are made by five rules from a cell's value part:
// - date rule: the date and time as "yyyyMMddhhmmss" (14 digits);
// - number rule: the number with 30 integer digits, the locale's decimal separator and 30
//   decimals ("000…012.000…");
// - size rule: the number rule on the kilobytes shown (the text without its blank and unit);
//   an audio track's duration as "a" followed by the duration text;
// - name rule: the row tag followed by the name, nothing else;
// - text rule: the text padded with blanks to the longest text of the column, so that a
//   text sorts before every longer text that begins with it, whatever name follows.
// A cell whose text cannot be read as its rule's value keeps its display text as its sort
// text, without row tag and name.
//
// Each engine (file lists, disk list, search results, and the report copies) chooses the rule
// by the key of the sort column and assembles the parts in its own way. The texts are
// compared case-insensitively in the user's locale (ListSort.h).

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace SortableCellText {

// The value part of one cell, from its display text or from the value behind it.
struct Value {
    enum Kind {
        Blank, // nothing left after trimming blanks: the rule's blank form (tag and name)
        Part,  // text holds the value part
        Raw    // unreadable: text holds the display text, which is the whole sort text
    };
    Kind kind = Blank;
    QString text;

    static Value blank() { return {Blank, {}}; }
    static Value part(QString t) { return {Part, std::move(t)}; }
    static Value raw(QString t) { return {Raw, std::move(t)}; }
    bool operator==(const Value&) const = default;
};

// --- value parts ---

// The number in the mask of thirty "0", the decimal separator and thirty "0". A number
// whose integer part has more than 30 digits keeps all of them.
QString numberMask(double value, const QLocale& locale = QLocale::system());
// A display text read as a number of the locale, group separators allowed; nothing when it
// is not one.
std::optional<double> readNumber(const QString& text, const QLocale& locale = QLocale::system());
// "yyyyMMddhhmmss"; the list shows no seconds, so the engines pass dates cut to the minute.
QString dateDigits(const QDateTime& value);
// A list date text (Common::TimeCorrectView) read back; nothing when it is not one.
std::optional<QDateTime> readListDate(const QString& text, const QLocale& locale = QLocale::system());

bool isBlank(const QString& text);

// The value parts of display texts. withBlankTest: a blank text gives Blank; without it a
// blank text is unreadable (Raw) or, for the number rule of the search results, passes as it
// is (numberValueOrText).
Value numberValue(const QString& text, bool withBlankTest, const QLocale& locale = QLocale::system());
// The size rule: the text without its last three characters (a blank and a two-letter
// unit) as a number. audio: the cell carries the audio mark, so the text is a duration.
Value sizeValue(const QString& text, bool audio, bool withBlankTest, const QLocale& locale = QLocale::system());
Value dateValue(const QString& text, bool withBlankTest, const QLocale& locale = QLocale::system());
// The search results' number rule: a number goes through the mask, any other text (a
// disk without a number shows a blank) stays as it is, both between tag and name.
Value numberValueOrText(const QString& text, const QLocale& locale = QLocale::system());

// The same value parts from the values behind the cells, without reading texts back.
Value numberValue(double value, const QLocale& locale = QLocale::system());
// bytes shown as whole kilobytes rounded up.
Value kilobyteValue(double bytes, const QLocale& locale = QLocale::system());
// The date as the list shows it: cut to the minute, or to the second where the locale's
// time of day shows seconds.
Value dateValue(const QDateTime& value, const QLocale& locale = QLocale::system());
Value dateValue(const QDate& date, const QTime& time, const QLocale& locale = QLocale::system());

// --- assembling a sort text ---

// tag + value part + name; tag + name for a blank value; the display text for Raw.
QString assemble(const QString& tag, const Value& value, const QString& name);
// The name rule: tag + text.
QString nameRule(const QString& tag, const QString& text);
// The text rule: tag + text + blanks up to longest + name.
QString textRule(const QString& tag, const QString& text, int longest, const QString& name);

// The rule an engine applies to a column key.
enum class Rule { Name, Size, Date, Number, Text, None };
// File lists (main window, disk browser, report copy of a file list): NAME, SIZE, DATE,
// TRACK; any other key the text rule.
Rule fileListRule(const QString& key);
// Disk list: DATESCAN; TOTALSIZE, CAPACITY, FREESPACE; FILES, FOLDERS, NUMBER; DISK; any
// other key the text rule. reportCopy: the report's copy of the disk list, where DISK and the
// other keys are not rewritten (Rule::None).
Rule diskListRule(const QString& key, bool reportCopy);
// Search results: DATE, SIZE, NUMBER, NAME; any other key the text rule.
Rule searchListRule(const QString& key);

} // namespace SortableCellText
