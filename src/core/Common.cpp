#include "core/Common.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/RunTimeErrors.h"
#include "core/DateTimeTexts.h"
#include "platform/DesktopShell.h"
#include "platform/Recordset.h"
#include "state/CatalogState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>
#include <limits>

namespace {

// The catalog ID of a key: decimal digits only, within the signed 32-bit range.
qint32 keyNumber(QStringView digits)
{
    if (digits.isEmpty())
        RunTimeError::raise(RunTimeError::TypeMismatch);
    qint64 value = 0;
    bool overflow = false;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            RunTimeError::raise(RunTimeError::TypeMismatch);
        if (!overflow) {
            value = value * 10 + (c.unicode() - u'0');
            overflow = value > std::numeric_limits<qint32>::max();
        }
    }
    if (overflow)
        RunTimeError::raise(RunTimeError::Overflow);
    return qint32(value);
}

// The number of characters of a whole number written without grouping.
qsizetype wholeDigits(double whole)
{
    return QString::number(whole, 'f', 0).size();
}

// value with its fraction cut to the given number of decimals (0 to 2), never rounded up.
QString cutDecimals(double value, int decimals, const QLocale& locale)
{
    const double scale = decimals == 2 ? 100.0 : decimals == 1 ? 10.0 : 1.0;
    // The sizes are byte counts divided by powers of 1024, so value * scale is never within
    // rounding distance of the next whole number unless it is one.
    const double cut = std::floor(value * scale) / scale;
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(cut, 'f', decimals);
}

QString unitWord(int step)
{
    switch (step) {
    case 0:
        return lngBytes;
    case 1:
        return lngKB;
    case 2:
        return lngMB;
    default:
        return lngGB;
    }
}

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

QString lastPiece(const QString& sFullPath, const QString& point)
{
    if (point.isEmpty())
        return QString();
    const qsizetype at = sFullPath.lastIndexOf(point);
    if (at < 0)
        return QString();
    return sFullPath.mid(at + point.size());
}

} // namespace

namespace Common {

QString beginningOf(const QString& text, qsizetype length)
{
    if (length <= 0)
        return QString();
    if (text.size() <= length)
        return text;
    return text.left(text.at(length).isLowSurrogate() ? length - 1 : length);
}

QString keptText(const QString& fieldText, const QString& text)
{
    return text.size() > FieldTextLength && fieldText == beginningOf(text, FieldTextLength) ? text : fieldText;
}

QString shownText(const QString& text)
{
    return beginningOf(text, ShownTextLength);
}

QString shownColumnText(const Statement& row, int column)
{
    return row.columnIsNull(column) ? QString() : row.columnText(column, ShownTextLength);
}

QString shownFirstLine(const Statement& row, int column)
{
    return row.columnIsNull(column) ? QString()
                                    : NzMultiline(row.columnText(column, ShownTextLength), QString()).toString();
}

qint32 GetID1(const QString& Key)
{
    ErrScope err("Common.GetID1(Key)", Key);
    ERR_LINE;
    if (Key.size() < 2)
        RunTimeError::raise(RunTimeError::InvalidCall);
    ERR_LINE;
    return keyNumber(QStringView(Key).mid(2));
}

qint32 GetID2(const QString& Key)
{
    ErrScope err("Common.GetID2(Key)", Key);
    ERR_LINE;
    const qsizetype p = Key.indexOf(u'P');
    if (p < 0)
        RunTimeError::raise(RunTimeError::InvalidCall);
    ERR_LINE;
    return keyNumber(QStringView(Key).left(p).mid(2));
}

qint32 GetIDPATH(const QString& Key)
{
    ErrScope err("Common.GetIDPATH(Key)", Key);
    ERR_LINE;
    const qsizetype p = Key.indexOf(u'P');
    if (p < 0)
        return 0;
    ERR_LINE;
    return keyNumber(QStringView(Key).mid(p + 1));
}

QString plainNumberText(double value, const QLocale& locale)
{
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'g', 15);
}

QString groupedNumberText(double value, const QLocale& locale)
{
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const double whole = std::round(value);
    if (std::abs(whole) < 9.0e18)
        return grouped.toString(qlonglong(whole)).trimmed();
    return grouped.toString(whole, 'f', 0).trimmed();
}

QString RoundEx(double Num, bool NoBytesWord, const QLocale& locale)
{
    ErrScope err("Common.RoundEx(Num,NoBytesWord)", Num, NoBytesWord);
    ERR_LINE;
    if (!std::isfinite(Num))
        RunTimeError::raise(RunTimeError::Overflow);

    QString number;
    int step = 0;
    if (Num < 1000) {
        number = plainNumberText(Num, locale);
    } else {
        double value = Num;
        qsizetype digits = wholeDigits(std::trunc(value));
        // GB is the largest unit there is a word for: from 1000 GB on the size stays in GB.
        while (digits > 3 && step < 3) {
            value /= 1024;
            digits = wholeDigits(std::trunc(value));
            ++step;
        }
        ERR_LINE;
        number =
            digits >= 3 ? plainNumberText(std::trunc(value), locale) : cutDecimals(value, digits == 2 ? 1 : 2, locale);
    }
    const QString word = step == 0 && NoBytesWord ? QString() : unitWord(step);
    return number + u' ' + word;
}

QString SizeCorrectView(double size, qint16 NumberMode, bool NoFormat, const QLocale& locale)
{
    ErrScope err("Common.SizeCorrectView(size,NumberMode,NoFormat)", size, NumberMode, NoFormat);
    ERR_LINE;
    const auto numberText = [&](double v) {
        if (!std::isfinite(v))
            RunTimeError::raise(RunTimeError::Overflow);
        return NoFormat ? plainNumberText(v, locale) : groupedNumberText(v, locale);
    };
    switch (NumberMode) {
    case 0:
        return numberText(size);
    case 1:
        return numberText(size) + u' ' + lngBytes;
    case 2:
        return numberText(std::ceil(size / 1024)) + u' ' + lngKB;
    default:
        return QString();
    }
}

QString StoredSizeView(double size, qint16 NumberMode, bool NoFormat, const QLocale& locale)
{
    return std::isfinite(size) ? SizeCorrectView(size, NumberMode, NoFormat, locale) : QString();
}

QVariant Nz(const QVariant& val, const QVariant& repl)
{
    ErrScope err("Common.Nz(val,repl)", val, repl);
    return isNull(val) ? repl : val;
}

QVariant NzMultiline(const QVariant& val, const QVariant& repl)
{
    ErrScope err("Common.NzMultiline(val,repl)", val, repl);
    ERR_LINE;
    if (isNull(val))
        return repl;
    // Text typed here breaks lines with a line feed; text of older catalogs and of other
    // systems with a carriage return, alone or before a line feed.
    const QString text = val.toString();
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    if (end == text.size())
        return text;
    return QString(text.left(end) + QStringLiteral(" ..."));
}

QString listDateTimeFormat(const QLocale& locale)
{
    return DateTimeTexts::shortDateFormat(locale) + u' ' + DateTimeTexts::shortTimeFormat(locale);
}

QString TimeCorrectView(const QDateTime& strTime, const QLocale& locale)
{
    ErrScope err("Common.TimeCorrectView(strTime)", strTime);
    ERR_LINE;
    if (!strTime.isValid())
        RunTimeError::raise(RunTimeError::InvalidCall);
    ERR_LINE;
    return TimeCorrectView(strTime.date(), strTime.time(), locale);
}

QString TimeCorrectView(const QDate& date, const QTime& time, const QLocale& locale)
{
    ErrScope err("Common.TimeCorrectView(date,time)", date, time);
    ERR_LINE;
    if (!date.isValid() || !time.isValid())
        RunTimeError::raise(RunTimeError::InvalidCall);
    ERR_LINE;
    return locale.toString(date, DateTimeTexts::shortDateFormat(locale)) + u' ' +
           DateTimeTexts::FormatTime(time, locale);
}

QString Spliting(const QString& sFullPath, const QString& point)
{
    ErrScope err("Common.Spliting(sFullPath,point)", sFullPath, point);
    ERR_LINE;
    if (point.isEmpty() || !sFullPath.contains(point))
        return QString();
    return u'.' + lastPiece(sFullPath, point);
}

QString Spliting2(const QString& sFullPath, const QString& point)
{
    ErrScope err("Common.Spliting2(sFullPath,point)", sFullPath, point);
    ERR_LINE;
    return lastPiece(sFullPath, point);
}

QString SplitingFolder(const QString& sFullPath, const QString& point)
{
    ErrScope err("Common.SplitingFolder(sFullPath,point)", sFullPath, point);
    ERR_LINE;
    return lastPiece(sFullPath, point);
}

QString SplitingParentFolder(const QString& sFullPath)
{
    ErrScope err("Common.SplitingParentFolder(sFullPath)", sFullPath);
    ERR_LINE;
    const qsizetype at = sFullPath.lastIndexOf(u'/');
    if (at < 0)
        return QString();
    // The root keeps its slash, as a drive root keeps its separator.
    if (at == 0)
        return QStringLiteral("/");
    return sFullPath.left(at);
}

} // namespace Common

// --- search words and file masks ---

namespace {

// Collapses every run of c into one c.
QString collapseRuns(const QString& s, QChar c)
{
    QString out;
    out.reserve(s.size());
    for (const QChar ch : s) {
        if (ch == c && !out.isEmpty() && out.back() == c)
            continue;
        out += ch;
    }
    return out;
}

} // namespace

namespace Common {

QStringList SplitWords(const QString& str)
{
    // Blanks only: a tab at either end stays part of the text.
    qsizetype first = 0;
    qsizetype last = str.size();
    while (first < last && str[first] == u' ')
        ++first;
    while (last > first && str[last - 1] == u' ')
        --last;
    QString text = str.mid(first, last - first);

    // A double quote and a colon both mark a phrase; two marks in a row count as one.
    text.replace(u'"', u':');
    text = collapseRuns(text, u':');

    // A blank outside a phrase separates words.
    bool quoted = false;
    for (QChar& ch : text) {
        if (ch == u':')
            quoted = !quoted;
        else if (ch == u' ' && !quoted)
            ch = u'|';
    }
    text = collapseRuns(text, u'|');
    text.remove(u':');
    if (text.isEmpty())
        return {};
    return text.split(u'|', Qt::KeepEmptyParts);
}

QString LikeFieldSql(LikeField field)
{
    switch (field) {
    case LikeField::ElementName:
        return QStringLiteral("Elements.ElementName");
    case LikeField::ElementComment:
        return QStringLiteral("Elements.Comment");
    case LikeField::FolderName:
        return QStringLiteral("FolderName");
    case LikeField::DiskComment:
        return QStringLiteral("Cds.Comment");
    }
    RunTimeError::raise(RunTimeError::InvalidCall);
}

LikeCondition GetLike(const QString& str, LikeField fieldName, bool ExactMode, WordsMode mode)
{
    const QString field = LikeFieldSql(fieldName);
    ErrScope err("Common.GetLike(str,fieldName,ExactMode)", str, field, ExactMode);
    ERR_LINE;
    const QStringList words = SplitWords(str);
    LikeCondition condition;
    if (words.isEmpty())
        return condition;
    // The words are bound as values: a quote or any other character in them stays text.
    const QString test = field + QStringLiteral(" Like ?");
    const QString joiner = mode == WordsMode::AnyOfTheseWords ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
    QStringList tests;
    for (const QString& word : words) {
        ERR_LINE;
        tests << test;
        condition.values << ((ExactMode || word.contains(u'*')) ? word : u'*' + word + u'*');
    }
    // An AND condition keeps a blank before its closing bracket, as it always has.
    condition.sql = u'(' + tests.join(joiner) + (mode == WordsMode::AnyOfTheseWords ? u")" : u" )");
    return condition;
}

QString InvalidPatternWord(const QString& str)
{
    for (const QString& word : SplitWords(str)) {
        if (!JetLike(word).isValid())
            return word;
    }
    return QString();
}

bool CheckPatternText(const QString& str)
{
    ErrScope err("Common.CheckPatternText(str)", str);
    ERR_LINE;
    const QString word = InvalidPatternWord(str);
    if (word.isNull())
        return true;
    ERR_LINE;
    Prompts::warning(lngInvalidPattern + QStringLiteral("\r\n") + word);
    return false;
}

LikeMasks::LikeMasks(const QString& str)
    : m_masks(SplitWords(str))
{
    m_compiled.reserve(size_t(m_masks.size()));
    for (const QString& mask : m_masks)
        m_compiled.emplace_back(mask);
}

bool LikeMasks::matches(const QString& Filename) const
{
    for (size_t i = 0; i < m_compiled.size(); ++i) {
        const JetLike& mask = m_compiled[i];
        if (!mask.isValid())
            RunTimeError::raise(RunTimeError::InvalidPattern, m_masks[qsizetype(i)]);
        if (mask.matches(Filename))
            return true;
    }
    return false;
}

bool LikeFilter(const QString& str, const QString& Filename)
{
    ErrScope err("Common.LikeFilter(str,Filename)", str, Filename);
    ERR_LINE;
    return LikeMasks(str).matches(Filename);
}

} // namespace Common

// --- shell actions and small lookups ---

namespace Common {

void ShellErrorMessage(qint32 lngReturn)
{
    ErrScope err("Common.ShellErrorMessage(lngReturn)", lngReturn);
    ERR_LINE;
    QString text;
    switch (lngReturn) {
    case 0:
        text = QStringLiteral("The operating system is out of memory or resources.");
        break;
    case SE_ERR_FNF:
        text = QStringLiteral("The specified file was not found.");
        break;
    case 3:
        text = QStringLiteral("The specified path was not found.");
        break;
    case 5:
        text = QStringLiteral("The operating system denied access to the specified file.");
        break;
    case 8:
        text = QStringLiteral("There was not enough memory to complete the operation.");
        break;
    case 11:
        text = QStringLiteral("The .exe file is invalid (non-Win32 .exe or error in .exe image).");
        break;
    case 26:
        text = QStringLiteral("A sharing violation occurred.");
        break;
    case 27:
        text = QStringLiteral("The file name association is incomplete or invalid.");
        break;
    case SE_ERR_NOASSOC:
        text = QStringLiteral("There is no application associated with the given file name extension. This error "
                              "will also be returned if you attempt to print a file that is not printable.");
        break;
    default:
        return;
    }
    ERR_LINE;
    Prompts::warning(text);
}

void ExecuteFile(const QObject* frm, const QString& pPath, const DriveInfo::StoredRoot& stored)
{
    ErrScope err("Common.ExecuteFile(frm,pPath)", frm, pPath);
    ERR_LINE;
    QString path = pPath;
    if (!DriveInfo::FileManager(path, stored))
        return;
    ERR_LINE;
    if (!DesktopShell::openLocalPath(path) && DesktopShell::openerInstalled())
        ShellErrorMessage(SE_ERR_NOASSOC);
}

void OpenInExplorerList(const QObject* frm, const QString& pPath, const DriveInfo::StoredRoot& stored)
{
    ErrScope err("Common.OpenInExplorerList(frm,pPath)", frm, pPath);
    ERR_LINE;
    QString path = pPath;
    if (!DriveInfo::FileManager(path, stored))
        return;
    ERR_LINE;
    // The file manager cannot be asked to select the item, so it opens on the item's folder.
    const QString folder = QFileInfo(QDir::cleanPath(path)).absolutePath();
    if (!DesktopShell::openLocalPath(folder) && DesktopShell::openerInstalled())
        ShellErrorMessage(SE_ERR_NOASSOC);
}

void OpenInExplorerTree(const QObject* frm, const QString& pPath, const DriveInfo::StoredRoot& stored)
{
    ErrScope err("Common.OpenInExplorerTree(frm,pPath)", frm, pPath);
    ERR_LINE;
    QString path = pPath;
    if (!DriveInfo::FileManager(path, stored))
        return;
    ERR_LINE;
    if (!DesktopShell::openLocalPath(path) && DesktopShell::openerInstalled())
        Prompts::warning(lngFileNotFound);
}

QString MailAddress(const QString& Address, const QString& Subject, const QString& Body, const QString& CC,
                    const QString& bcc, const QString& Attachement)
{
    const auto encoded = [](const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    QUrlQuery query;
    if (!Subject.isEmpty())
        query.addQueryItem(QStringLiteral("Subject"), encoded(Subject));
    if (!Body.isEmpty())
        query.addQueryItem(QStringLiteral("Body"), encoded(Body + QStringLiteral("\r\n")));
    if (!CC.isEmpty())
        query.addQueryItem(QStringLiteral("CC"), encoded(CC));
    if (!bcc.isEmpty())
        query.addQueryItem(QStringLiteral("BCC"), encoded(bcc));
    if (!Attachement.isEmpty())
        query.addQueryItem(QStringLiteral("Attacth"), encoded(u'"' + Attachement + u'"'));
    QString address = QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(Address, "@"));
    if (!query.isEmpty())
        address += u'?' + query.toString(QUrl::FullyEncoded);
    return address;
}

void SendMail(const QObject* lhWnd, const QString& Address, const QString& Subject, const QString& Body,
              const QString& CC, const QString& bcc, const QString& Attachement)
{
    ErrScope err("Common.SendMail(lhWnd,Address,Subject,Body,CC,bcc,Attachement)", lhWnd, Address, Subject, Body, CC,
                 bcc, Attachement);
    ERR_LINE;
    const QString address = MailAddress(Address, Subject, Body, CC, bcc, Attachement);
    ERR_LINE;
    DesktopShell::openAddress(QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode));
}

void CallHelp()
{
    ErrScope err("Common.CallHelp");
    ERR_LINE;
    const QString help = AppInfo::programFile(QStringLiteral("TarnwickDeluxe.html"));
    ERR_LINE;
    if (!QFileInfo::exists(help)) {
        ShellErrorMessage(SE_ERR_FNF);
        return;
    }
    ERR_LINE;
    if (!DesktopShell::openLocalPath(help) && DesktopShell::openerInstalled())
        ShellErrorMessage(SE_ERR_FNF);
}

void OpenFeedback()
{
    ErrScope err("Common.OpenFeedback");
    ERR_LINE;
    DesktopShell::openAddress(QUrl(AppInfo::feedbackAddress(), QUrl::StrictMode));
}

QString GetFileExeSize(bool Full)
{
    ErrScope err("Common.GetFileExeSize(Full)", Full);
    ERR_LINE;
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    const QFileInfo file(program);
    ERR_LINE;
    return DriveInfo::sizeText(!program.isEmpty() && file.isFile() ? double(file.size()) : 0.0, Full);
}

bool DiskIsAudio(qint32 pID)
{
    ErrScope err("Common.DiskIsAudio(pID)", pID);
    ERR_LINE;
    Snapshot rs(CatalogDatabase, QStringLiteral("SELECT IsAudio FROM CDs WHERE IDCD = ?"), {pID});
    ERR_LINE;
    const QVariant isAudio = rs.field(u"IsAudio");
    rs.close();
    return !isNull(isAudio) && isAudio.toLongLong() != 0;
}

QString GetMaxDiskNumber()
{
    ErrScope err("Common.GetMaxDiskNumber");
    ERR_LINE;
    const QVariant maxDN = CatalogDatabase.lookup(QStringLiteral("SELECT Max(DiskNumber) AS maxDN FROM CDs"));
    ERR_LINE;
    const qint64 next = (isNull(maxDN) ? 0 : maxDN.toLongLong()) + 1;
    if (next > std::numeric_limits<qint32>::max())
        RunTimeError::raise(RunTimeError::Overflow);
    return QString::number(next);
}

bool IsBoxExists(const QString& Key)
{
    ErrScope err("Common.IsBoxExists(Key)", Key);
    ERR_LINE;
    const qint32 id = GetID1(Key);
    ERR_LINE;
    return !CatalogDatabase.lookup(QStringLiteral("SELECT ID FROM Boxes WHERE ID = ?"), {id}).isNull();
}

} // namespace Common
