#include "optical/Cddb.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/RunTimeErrors.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogFields.h"
#include "core/WaitCursor.h"
#include "optical/CDDBTransfer.h"
#include "optical/CddbReplyText.h"
#include "optical/DiscIdentity.h"
#include "optical/OpticalDialogs.h"
#include "platform/OsVersion.h"
#include "state/CatalogState.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include <optional>

namespace {

// --- settings ---

const SettingsStore::Setting<QString>& serverUrlSetting()
{
    static const SettingsStore::Setting<QString> s(SettingsStore::Section::CDDBServer, QStringLiteral("ServerURL"),
                                                   QStringLiteral("http://gnudb.gnudb.org/~cddb/cddb.cgi"));
    return s;
}
const SettingsStore::Setting<QString>& helloUserSetting()
{
    static const SettingsStore::Setting<QString> s(SettingsStore::Section::CDDBServer, QStringLiteral("HelloUser"),
                                                   QStringLiteral("me"));
    return s;
}
const SettingsStore::Setting<QString>& helloHostSetting()
{
    static const SettingsStore::Setting<QString> s(SettingsStore::Section::CDDBServer, QStringLiteral("HelloHost"),
                                                   QStringLiteral("localhost"));
    return s;
}
const SettingsStore::Setting<QString>& clientNameSetting()
{
    static const SettingsStore::Setting<QString> s(SettingsStore::Section::CDDBServer, QStringLiteral("ClientName"),
                                                   QStringLiteral("xmcd"));
    return s;
}
const SettingsStore::Setting<QString>& clientVersionSetting()
{
    static const SettingsStore::Setting<QString> s(SettingsStore::Section::CDDBServer, QStringLiteral("ClientVersion"),
                                                   QStringLiteral("v1.0PL0"));
    return s;
}

// A hello word as stored, or its default when it holds anything but letters, digits, ".",
// "_" and "-" (a "+" or "&" would change what the server reads).
QString helloWord(const SettingsStore::Setting<QString>& setting)
{
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    const QString value = setting.read();
    if (word.match(value).hasMatch())
        return value;
    qWarning().noquote() << "Setting" << setting.section() + u'/' + setting.key() << "is not usable; default taken";
    return setting.defaultValue();
}

bool usableServer(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty() &&
           !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}

// --- yielding ---

// Lets pending events run (the countdown, the window's buttons) during the long loops over a
// reply, but at most every few milliseconds.
void yieldEvents()
{
    static QElapsedTimer last;
    if (!QCoreApplication::instance())
        return;
    if (!last.isValid() || last.elapsed() >= 20) {
        QCoreApplication::processEvents();
        last.restart();
    }
}

// --- the status panel's countdown ---

// Shown from the first tick on, counting the seconds down from 10 to 0 and then standing
// still, whatever the state of the request. Stops and hides the panel when it goes.
class Countdown {
public:
    explicit Countdown(CDDBHost& host)
        : m_host(host)
    {
        m_host.setLookupHeading(lngConnectingCDDB);
        m_host.setLookupCountdown(QStringLiteral("10"));
        m_timer.setInterval(1000);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
        s_current = this;
    }
    ~Countdown()
    {
        stop();
        s_current = nullptr;
    }
    Countdown(const Countdown&) = delete;
    Countdown& operator=(const Countdown&) = delete;

    void stop()
    {
        m_timer.stop();
        m_host.setLookupPanelVisible(false);
    }

    // The countdown of the lookup under way, if any.
    static Countdown* current() { return s_current; }

private:
    void tick()
    {
        if (m_connectingTime == 10)
            m_host.setLookupPanelVisible(true);
        --m_connectingTime;
        m_host.setLookupCountdown(QString::number(m_connectingTime));
        if (m_connectingTime <= 0)
            m_timer.stop();
    }

    CDDBHost& m_host;
    QTimer m_timer;
    qint16 m_connectingTime = 10;
    static inline Countdown* s_current = nullptr;
};

// --- the exchange ---

// The lines of a reply, each without its line end (servers end lines with CR LF; a bare LF
// is taken too).
QStringList splitLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The status code: the first word of the first line.
QString statusCode(const QStringList& lines)
{
    return lines.isEmpty() ? QString() : lines.first().section(u' ', 0, 0);
}

struct Exchange {
    CDDBTransfer::Reply::End end = CDDBTransfer::Reply::End::Failed;
    QString text;
    QStringList lines;
};

// One request and its reply, decoded. Any end but a complete reply clears CDDBOk, as the
// transfer's error state does.
Exchange exchange(const QString& command, qint16 level, CDDBHost& host)
{
    WaitCursor wait;
    const CDDBTransfer::Reply reply = CDDBTransfer::OpenURL(Cddb::CommandUrl(command, level), host);
    Exchange ex;
    ex.end = reply.end;
    if (reply.end != CDDBTransfer::Reply::End::Complete)
        Cddb::CDDBOk = false;
    ex.text = CddbReplyText::DecodeUTF8(reply.body);
    ex.lines = splitLines(ex.text);
    return ex;
}

// A text of the server as the catalog keeps it: a tab becomes a blank, and the other control
// characters (NULs, escapes, line ends, DEL and the C1 codes) go.
QString cleanText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\t')
            out += u' ';
        else if (u >= 0x20 && (u < 0x7F || u > 0x9F))
            out += c;
    }
    return out;
}

// Stores one match line of a query at level (5 or 6); k: its place among the lines of this
// reply. Returns whether the line is garbled at level 5.
bool storeMatchLine(const QString& line, qint16 level, qint32 k)
{
    using namespace Cddb;
    if (level != 5) {
        // The lines of the two listings are paired by their places.
        if (k < CDDBMatchCount && CDDBMatches[k].Garbled) {
            CDDBMatches[k].MatchLine = cleanText(line);
            CDDBMatches[k].Protocol = level;
        }
        return false;
    }
    if (CDDBMatchCount >= MaxMatches)
        return false;
    CDDBMatch match;
    match.MatchLine = cleanText(line);
    match.Protocol = 5;
    match.Garbled = IsUnicodeString(line);
    CDDBMatches.append(match);
    ++CDDBMatchCount;
    if (CDDBMatchCount > Cddb::CDDBMatchCapacity)
        Cddb::CDDBMatchCapacity += 20;
    return match.Garbled;
}

// The digits at the start of text as a number (0 for none), as far as they fit.
int leadingNumber(QStringView text)
{
    int n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9' || n > 100000)
            break;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// The value of an entry line: between its first and its second "=".
QString valueOf(const QString& line)
{
    return Cddb::GetField(line, 2, QStringLiteral("="));
}

// The title and the extended data of one track while an entry is read.
struct TrackPiece {
    QString TitleText;
    QString ExtText;
};

// The highest track index an entry may use: a CD holds at most 99 tracks (TTITLE0 to
// TTITLE98); lines for other tracks are skipped.
constexpr int MaxTrackIndex = 98;

// Reads the entry of a 210 reply into match pI; false when a disc line is missing (the
// status is then set and CDDBOk cleared).
bool analyseEntry(const QStringList& lines, qint32 pI, CDDBHost& host)
{
    using namespace Cddb;
    qsizetype i = 0;
    // The next line from i on that begins with key, before an empty line, a "." line or
    // the end of the reply.
    const auto find = [&](QStringView key, const QString& failure) -> std::optional<QString> {
        for (; i < lines.size(); ++i) {
            yieldEvents();
            const QString& line = lines[i];
            if (line.isEmpty() || line.startsWith(u'.'))
                break;
            if (line.startsWith(key))
                return line;
        }
        host.setLookupReply(lines.join(QStringLiteral("\r\n")));
        host.setLookupStatus(failure);
        CDDBOk = false;
        return std::nullopt;
    };

    const std::optional<QString> title = find(u"DTITLE", QStringLiteral("Problem was analyzing data (artist)."));
    if (!title)
        return false;
    // The disc's title names the disk: held to the disk name's field, as the artist and album
    // taken from it and the description made of them are.
    const QString disc = CatalogFields::fitToField(valueOf(*title), u"CDs", u"FolderName");
    const QString artist = cleanText(disc.section(u'/', 0, 0).trimmed());
    const QString album = cleanText(disc.section(u'/', 1, 1).trimmed());
    ++i;
    const std::optional<QString> yearLine = find(u"DYEAR", QStringLiteral("Problem was analyzing data (year)."));
    if (!yearLine)
        return false;
    const QString year = cleanText(valueOf(*yearLine).trimmed());
    ++i;
    const std::optional<QString> genreLine = find(u"DGENRE", QStringLiteral("Problem was analyzing data (genre)."));
    if (!genreLine)
        return false;
    const QString genre = cleanText(valueOf(*genreLine).trimmed());
    ++i;

    QList<TrackPiece> pieces(31);
    int last = 0;
    for (; i < lines.size(); ++i) {
        yieldEvents();
        const QString& line = lines[i];
        if (line.startsWith(u'.'))
            break;
        const bool titleLine = line.startsWith(u"TTIT");
        const bool extLine = line.startsWith(u"EXTT");
        if (!titleLine && !extLine)
            continue;
        const QString key = line.section(u'=', 0, 0);
        const int n = leadingNumber(QStringView(key).mid(titleLine ? 6 : 4, 3));
        if (n > MaxTrackIndex)
            continue;
        if (n >= pieces.size())
            pieces.resize(n + 1);
        QString piece = valueOf(line);
        if (titleLine) {
            if (!piece.isEmpty() && piece.front() >= u'0' && piece.front() <= u'9')
                piece.prepend(u' ');
            pieces[n].TitleText += piece;
        } else {
            pieces[n].ExtText = QStringLiteral(" (") + piece.trimmed() + u')';
        }
        // The highest track met names the last track, so that an entry whose extended data
        // stops early keeps the titles after it.
        last = qMax(last, n);
    }

    host.setLookupStatus(QStringLiteral("Ready"));
    CDDBMatch& match = CDDBMatches[pI];
    match.TrackTitles = QStringList(last + 2);
    for (int t = 0; t <= last; ++t) {
        yieldEvents();
        const TrackPiece& p = pieces[t];
        // A title becomes the name of an entry, held to the entry name's field.
        match.TrackTitles[t + 1] =
            CatalogFields::fitToField(cleanText(QString(p.TitleText + (p.ExtText == u" ()" ? QString() : p.ExtText))),
                                      u"Elements", u"ElementName");
    }
    match.TrackCount = qint16(last + 1);
    match.Description = QStringList{QStringLiteral("Artiste ") + artist, QStringLiteral("Album ") + album,
                                    QStringLiteral("Year ") + year, QStringLiteral("Genre ") + genre,
                                    QStringLiteral("Duration ") + FormatDuration(AudioDiscLength)}
                            .join(QStringLiteral("\r\n"));
    if (!artist.isEmpty() && !album.isEmpty())
        match.DiscName = CatalogFields::fitToField(artist + QStringLiteral(" / ") + album, u"CDs", u"FolderName");
    else if (!artist.isEmpty())
        match.DiscName = artist;
    else
        match.DiscName = album;
    return true;
}

// Only the characters of this program's own command texts go into a request.
void checkCommand(const QString& command)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9+]+$"));
    if (!safe.match(command).hasMatch())
        RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("CDDB command"));
}

} // namespace

namespace Cddb {

// --- small helpers ---

QString GetField(QString text, int n, const QString& delimiter)
{
    if (delimiter.isEmpty())
        RunTimeError::raise(RunTimeError::InvalidCall);
    if (!text.endsWith(delimiter))
        text += delimiter;
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype at = text.indexOf(delimiter, start);
        if (at < 0)
            return {};
        start = at + delimiter.size();
        yieldEvents();
    }
    const qsizetype end = text.indexOf(delimiter, start);
    return end < 0 ? QString() : text.mid(start, end - start);
}

QString GetDiskName(const QString& pStr)
{
    ErrScope err("Cddb.GetDiskName(pStr)", pStr);
    ERR_LINE;
    const qsizetype first = pStr.indexOf(u' ');
    const qsizetype second = first < 0 ? -1 : pStr.indexOf(u' ', first + 1);
    return second < 0 ? pStr : pStr.mid(second + 1);
}

bool IsUnicodeString(const QString& pStr)
{
    ErrScope err("Cddb.IsUnicodeString(pStr)", pStr);
    ERR_LINE;
    const qsizetype first = pStr.indexOf(u' ');
    const qsizetype second = first < 0 ? -1 : pStr.indexOf(u' ', first + 1);
    QString title = second < 0 ? QString() : pStr.mid(second + 1);
    title = title.remove(u'?').trimmed();
    title = title.remove(u'/').trimmed();
    title = title.remove(u'\\').trimmed();
    return title.isEmpty();
}

QString FormatDuration(qint32 seconds)
{
    const qint32 s = qMax(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString DefaultTrackName(int n)
{
    return QStringLiteral("Track%1.cda").arg(n, 2, 10, QLatin1Char('0'));
}

QString MatchRowText(const CDDBMatch& match)
{
    const QString category = match.Category.left(1).toUpper() + match.Category.mid(1).toLower();
    return category + u'\t' + match.Title;
}

QString TrackRowText(int t, const QString& title)
{
    return QString::number(t) + u' ' + title;
}

// --- the failure dialog's help link ---

QString FirewallHelpPage(const QString& osShortName)
{
    if (osShortName == u"WinXP")
        return QStringLiteral("/help/firewall-xp.html");
    if (osShortName == u"WinVista")
        return QStringLiteral("/help/firewall-v.html");
    if (osShortName == u"Win7")
        return QStringLiteral("/help/firewall-7.html");
    return QStringLiteral("/help/firewall.html");
}

QUrl FirewallHelpAddress()
{
    const QUrl address(AppInfo::websiteAddress() + FirewallHelpPage(OsVersion::GetOSShortName()), QUrl::StrictMode);
    if (!address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https"))
        return {};
    return address;
}

// --- the server ---

CDDBServer ServerSettings()
{
    CDDBServer s;
    s.url = QUrl(serverUrlSetting().read(), QUrl::StrictMode);
    if (!usableServer(s.url)) {
        qWarning().noquote() << "The CDDB server setting is not usable; default taken";
        s.url = QUrl(serverUrlSetting().defaultValue());
    }
    s.helloUser = helloWord(helloUserSetting());
    s.helloHost = helloWord(helloHostSetting());
    s.clientName = helloWord(clientNameSetting());
    s.clientVersion = helloWord(clientVersionSetting());
    return s;
}

QUrl CommandUrl(const QString& command, qint16 level)
{
    checkCommand(command);
    const CDDBServer s = ServerSettings();
    const QByteArray address = s.url.toEncoded() + "?cmd=" + command.toLatin1() +
                               "&hello=" + QUrl::toPercentEncoding(s.helloUser) + '+' +
                               QUrl::toPercentEncoding(s.helloHost) + '+' + QUrl::toPercentEncoding(s.clientName) +
                               '+' + QUrl::toPercentEncoding(s.clientVersion) + "&proto=" + QByteArray::number(level);
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

bool IsValidCategory(const QString& category)
{
    static const QRegularExpression letters(QStringLiteral("^[a-z]{1,32}$"));
    return letters.match(category).hasMatch();
}

bool IsValidDiscID(const QString& discId)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{8}$"));
    return hex.match(discId).hasMatch();
}

// --- query and read ---

QString AddCDDBDiskDescriptionsToArray(const QString& Query, qint16 pProtocol, CDDBHost& host)
{
    ErrScope err("Cddb.AddCDDBDiskDescriptionsToArray(Query,pProtocol)", Query, pProtocol);
    ERR_LINE;
    host.setLookupStatus(QStringLiteral("Questions database (Categories of this CD) ..."));
    ERR_LINE;
    const Exchange ex = exchange(Query, pProtocol, host);
    if (ex.end == CDDBTransfer::Reply::End::TimedOut)
        return {};
    host.setLookupStatus(QStringLiteral("Ready"));
    host.setLookupReply(ex.text);

    ERR_LINE;
    const QString code = statusCode(ex.lines);
    QString result;
    bool garbled = false;
    if (code == u"200") {
        QString line = ex.lines.first();
        line = line.mid(code.size() + 1).trimmed();
        garbled = storeMatchLine(line, pProtocol, 0);
    } else if (code == u"210" || code == u"211") {
        if (Countdown* countdown = Countdown::current())
            countdown->stop();
        qint32 k = 0;
        for (qsizetype i = 1; i < ex.lines.size(); ++i) {
            yieldEvents();
            const QString& line = ex.lines[i];
            if (line.isEmpty() || line.startsWith(u'.'))
                break;
            garbled = storeMatchLine(line, pProtocol, k++) || garbled;
        }
        result = QStringLiteral("few");
    } else {
        result = QStringLiteral("Error|Error");
        CDDBOk = false;
        if (code == u"202") {
            host.setLookupStatus(QStringLiteral("This CD does not exist in the database."));
            CDDBNotListed = true;
        } else if (code == u"403") {
            host.setLookupStatus(QStringLiteral("Problem data transmission."));
        } else if (code == u"409") {
            host.setLookupStatus(QStringLiteral("You are misidentified."));
        } else if (code.startsWith(u'5')) {
            host.setLookupStatus(QStringLiteral("The structure of the query was invalid."));
            host.setLookupReply(code);
        }
    }
    // Level 5 answers in whatever the entries were stored in; a title that came back as
    // question marks is asked for again at level 6, where the server answers in UTF-8.
    if (garbled && pProtocol == 5) {
        ERR_LINE;
        AddCDDBDiskDescriptionsToArray(Query, 6, host);
    }
    return result;
}

void AddCDDBTrackNamesToArray(const QString& Category, const QString& CDiD, qint16& pProtocol, qint32 pI,
                              CDDBHost& host)
{
    ErrScope err("Cddb.AddCDDBTrackNamesToArray(Cat\u0439gorie,CDiD,pProtocol,pI)", Category, CDiD, pProtocol, pI);
    ERR_LINE;
    if (pI < 0 || pI >= CDDBMatchCount)
        RunTimeError::raise(RunTimeError::SubscriptOutOfRange);
    host.setLookupReply(QString());
    host.setLookupStatus(QStringLiteral("Questions database (Contents of the CD) ..."));
    // Only a category and a disc id of the expected form go back to the server.
    if (!IsValidCategory(Category) || !IsValidDiscID(CDiD)) {
        host.setLookupStatus(QStringLiteral("The server listed an entry that cannot be read."));
        CDDBOk = false;
        return;
    }
    ERR_LINE;
    const Exchange ex = exchange(QStringLiteral("cddb+read+") + Category + u'+' + CDiD, pProtocol, host);
    host.setLookupStatus(QStringLiteral("Ready"));
    host.setLookupReply(ex.text);
    yieldEvents();

    ERR_LINE;
    const QString code = statusCode(ex.lines);
    if (code == u"210") {
        if (ex.end == CDDBTransfer::Reply::End::Complete)
            analyseEntry(ex.lines, pI, host);
        return;
    }
    CDDBOk = false;
    if (code == u"401") {
        host.setLookupStatus(QStringLiteral("This CD does not exist in the database."));
        CDDBNotListed = true;
    } else if (code == u"402") {
        host.setLookupStatus(QStringLiteral("Error due to the server."));
    } else if (code == u"403") {
        host.setLookupStatus(QStringLiteral("Problem data transmission."));
    } else if (code == u"409") {
        host.setLookupStatus(QStringLiteral("You are misidentified. (Mail ongoing)"));
    } else if (code.startsWith(u'5')) {
        host.setLookupStatus(QStringLiteral("The structure of the query was invalid."));
        host.setLookupReply(code);
    }
}

QString OpenCDDBDialog()
{
    ErrScope err("Cddb.OpenCDDBDialog()");
    ERR_LINE;
    OpticalDialogs* dialogs = OpticalDialogs::current();
    return dialogs ? dialogs->OpenCDDBDialog() : QStringLiteral("0");
}

// --- the lookup ---

CDDBResult MainCDDB(const QString& pDisk, bool lookup, CDDBHost& host)
{
    ErrScope err("Cddb.MainCDDB(pDisk)", pDisk);
    ERR_LINE;
    CDDBMatches = QList<CDDBMatch>();
    CDDBMatches.reserve(qMin(Cddb::CDDBMatchCapacity, MaxMatches) + 1);
    CDDBMatchCount = 0;
    LastCDDBQuery.clear();
    CDDBChosenTitles.clear();
    CDDBChosenDescription.clear();
    CDDBChosenName.clear();
    CDDBChosenTrackCount = 0;
    CDDBOk = false;
    CDDBNotListed = false;

    if (lookup) {
        ERR_LINE;
        DiscIdentity info;
        info.Init(CDDBDrive);
        host.setLookupStatus(QStringLiteral("CD identification ..."));
        if (!info.hasTable()) {
            // A disc that cannot be identified cannot be looked up: the lookup failed.
            CDDBQueryString.clear();
            host.setLookupStatus(QStringLiteral("The CD could not be identified."));
        } else {
            CDDBQueryString = info.QueryString();
            const CDDBTransfer::LookupDeadline deadline;
            Countdown countdown(host);
            CDDBOk = true;
            ERR_LINE;
            const QString listed = AddCDDBDiskDescriptionsToArray(CDDBQueryString, 5, host);
            if (CDDBOk) {
                // Every match is read, also after an earlier read failed, as long as the
                // lookup has time left.
                for (qint32 i = 0; i < CDDBMatchCount; ++i) {
                    CDDBMatch& match = CDDBMatches[i];
                    match.Category = GetField(match.MatchLine, 1, QStringLiteral(" "));
                    match.DiscID = GetField(match.MatchLine, 2, QStringLiteral(" "));
                    match.Title = CatalogFields::fitToField(GetDiskName(match.MatchLine), u"CDs", u"FolderName");
                    if (deadline.passed()) {
                        host.setLookupStatus(QStringLiteral("The server took too long."));
                        CDDBOk = false;
                        continue;
                    }
                    qint16 level = match.Protocol;
                    ERR_LINE;
                    AddCDDBTrackNamesToArray(match.Category, match.DiscID, level, i, host);
                }
            }
            qint32 chosen = 0;
            if (listed == u"few") {
                if (CDDBMatchCount == 0) {
                    // A listing without a single match leaves nothing to choose.
                    CDDBOk = false;
                } else {
                    ERR_LINE;
                    bool number = false;
                    chosen = OpenCDDBDialog().toInt(&number);
                    if (!number || chosen < 0 || chosen >= CDDBMatchCount)
                        chosen = 0;
                }
            }
            countdown.stop();
            if (CDDBOk && chosen < CDDBMatchCount) {
                const CDDBMatch& match = CDDBMatches[chosen];
                CDDBChosenTitles = match.TrackTitles;
                CDDBChosenDescription = match.Description;
                CDDBChosenName = match.DiscName;
                CDDBChosenTrackCount = match.TrackCount;
            } else {
                CDDBOk = false;
            }
        }
    }

    ERR_LINE;
    CDDBResult result;
    result.TrackCount = AudioTrackCount;
    result.TrackNames = QStringList(AudioTrackCount + 1);
    result.TrackLengths = QList<qint32>(AudioTrackCount + 1, 0);
    for (qint32 k = 1; k <= AudioTrackCount; ++k) {
        result.TrackLengths[k] = k < AudioTrackLengths.size() ? AudioTrackLengths[k] : 0;
        QString name = DefaultTrackName(k);
        if (CDDBOk) {
            // CDDB numbers the tracks of the whole disc, data tracks too: an audio track
            // takes the title of its own place on the disc.
            const qint32 onDisc = k < AudioTrackNumbers.size() && AudioTrackNumbers[k] > 0 ? AudioTrackNumbers[k] : k;
            if (onDisc < CDDBChosenTitles.size())
                name = CDDBChosenTitles[onDisc];
        }
        result.TrackNames[k] = name;
    }
    if (CDDBOk) {
        result.Description = CDDBChosenDescription;
        result.DiscName = CDDBChosenName;
    } else {
        result.Description = QStringLiteral("Duration: ") + FormatDuration(AudioDiscLength);
    }
    result.Ok = true;
    return result;
}

} // namespace Cddb
