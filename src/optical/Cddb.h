#pragma once
// The CDDB lookup of audio CDs: while an audio CD is scanned, the disc is identified from its
// table of contents, a CDDB server is asked over HTTP which entries match it (cddb query),
// every match is read (cddb read, xmcd text), the user chooses among several matches, and
// the scan gets the chosen entry's track titles, disc name and description. Without the
// lookup, or when it fails, the tracks keep names made from their numbers.
//
// Everything runs on the user-interface thread. Replies come from a server nobody vouches
// for: they are read as untrusted text (bounded in size, each field checked before use),
// nothing of them is run or used as a path, and only a category of letters and a disc id of
// eight hexadecimal digits from them ever reach the next request.

#include "optical/CDDBHost.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Cddb {

// --- the disc being scanned, as the scanning engine leaves it before a lookup ---

// The device node of the drive that holds the disc ("/dev/sr0").
inline QString CDDBDrive;
// The audio tracks of the disc: their number, their lengths in seconds (index k: the k-th
// audio track, from 1; at least indexes 0 to 5, the entries beyond the count 0), the number
// of each on the disc (index k: its place in the disc's table of contents, from 1, data
// tracks counted), and the disc's length in seconds.
inline qint16 AudioTrackCount = 0;
inline QList<qint32> AudioTrackLengths;
inline QList<qint16> AudioTrackNumbers;
inline qint32 AudioDiscLength = 0;

// --- the state of the last lookup; kept until the next one starts ---

// The query text of the last disc identified is LastCDDBQuery (src/state/CatalogState.h).
// The exchange with the server went well; after a lookup: the titles came from CDDB. False
// when no lookup ran. A scan stores the tracks' file names beside their titles only while
// it is True.
inline bool CDDBOk = false;
// The server answered that it does not know the disc.
inline bool CDDBNotListed = false;
// The query text of the disc of the current lookup.
inline QString CDDBQueryString;

// One match of the query and, once read, its entry.
struct CDDBMatch {
    QString DiscID;    // the disc id under which the server keeps the entry
    QString Category;  // "rock", …
    QString Title;     // the entry's title as the server lists it
    QString MatchLine; // category, disc id and title, without the status code
    qint16 Protocol = 5;
    bool Garbled = false;    // the level-5 title held nothing but "?", "/", "\" and blanks
    QStringList TrackTitles; // index t: title of track t of the entry, from 1; index 0 empty
    QString Description;     // five lines: artist, album, year, genre, duration
    QString DiscName;
    qint16 TrackCount = 0;
};

// The matches of the last query, in the server's order. CDDBMatchCapacity is the room the
// list was last made with (20 to begin with, 20 more whenever it was full); it never
// shrinks, so a lookup that listed many matches leaves the larger room to the next one.
inline QList<CDDBMatch> CDDBMatches;
inline qint32 CDDBMatchCount = 0;
inline qint32 CDDBMatchCapacity = 20;
// The most matches one query stores; further lines of a listing are ignored, so that a
// server cannot make a lookup read without end.
constexpr qint32 MaxMatches = 100;

// The chosen match, copied when the lookup succeeded.
inline QStringList CDDBChosenTitles;
inline QString CDDBChosenDescription;
inline QString CDDBChosenName;
inline qint16 CDDBChosenTrackCount = 0;

// What a lookup gives the scan.
struct CDDBResult {
    bool Ok = false; // True whenever MainCDDB returned
    qint16 TrackCount = 0;
    QString Description;
    QString DiscName;           // empty unless the titles came from CDDB
    QStringList TrackNames;     // index i: name of track i, from 1; index 0 empty
    QList<qint32> TrackLengths; // index i: its length in seconds; index 0 is 0
};

// --- the lookup ---

// Looks the disc in CDDBDrive up when lookup is set (the scan option "CDDB") and returns its
// tracks: one per audio track of the disc, named after the CDDB title of its track on the
// disc, with the length measured on the disc, and the chosen entry's description and disc
// name. Without the lookup, or when it fails, the tracks are named Track01.cda, Track02.cda,
// … and the description is "Duration: " and the disc's length. A disc that cannot be
// identified counts as a failed lookup. pDisk is only shown in an error report. The host
// shows the status panel and the step texts meanwhile.
CDDBResult MainCDDB(const QString& pDisk, bool lookup, CDDBHost& host);

// The cddb query at protocol level pProtocol for the query text Query (of this program's
// disc identification). Stores the match lines in CDDBMatches and returns "few" when the
// server listed matches (210, 211), "" for a single match (200) and after a time-out, and
// "Error|Error" for any other answer. A level-5 listing with a garbled title is asked once
// more at level 6, whose lines replace the garbled ones.
QString AddCDDBDiskDescriptionsToArray(const QString& Query, qint16 pProtocol, CDDBHost& host);

// The cddb read of the entry Category/CDiD at level pProtocol, stored into match pI of
// CDDBMatches: its track titles, description, disc name and track count. Any failure (an
// error code, a time-out, an entry without its title, year or genre line, a category or
// disc id that is not one) clears CDDBOk and stores nothing.
void AddCDDBTrackNamesToArray(const QString& Category, const QString& CDiD, qint16& pProtocol, qint32 pI,
                              CDDBHost& host);

// Field n (from 1) of text split at delimiter; "" when there are fewer fields. Raises 5
// for an empty delimiter.
QString GetField(QString text, int n, const QString& delimiter);
// The text after the second blank of a match line; the whole line when it has fewer.
QString GetDiskName(const QString& pStr);
// Whether the title of a match line (after its second blank) holds nothing but "?", "/",
// "\" and blanks.
bool IsUnicodeString(const QString& pStr);

// The match chooser over CDDBMatches (OpticalDialogs); the index of the chosen match as
// text, "0" when no chooser is installed.
QString OpenCDDBDialog();

// The rows of the match chooser: "Rock<TAB>Artist / Album" for a match, "12 Finale" for a
// track.
QString MatchRowText(const CDDBMatch& match);
QString TrackRowText(int t, const QString& title);

// Seconds as "h:mm:ss" ("0:47:13").
QString FormatDuration(qint32 seconds);
// The default name of the track at place n: "Track" and n with two digits, ".cda".
QString DefaultTrackName(int n);

// --- the failure dialog's help link ---

// The help page on configuring the firewall for a system's short name ("WinXP", …): the
// generic page for any other, this system's empty name included.
QString FirewallHelpPage(const QString& osShortName);
// The page's address on the product's web site; an empty address when the site's address
// is no http or https address.
QUrl FirewallHelpAddress();

// --- the server ---

// Where the lookups go and how they introduce themselves, from the settings (section
// CDDBServer). A stored value that is not usable takes its default: the server must be an
// http or https address with a host and without query or fragment; the four hello words
// must be letters, digits, ".", "_" or "-".
struct CDDBServer {
    QUrl url;
    QString helloUser;
    QString helloHost;
    QString clientName;
    QString clientVersion;
};
CDDBServer ServerSettings();

// The address of one command ("cddb+read+rock+1a2b3c4d") at a protocol level: the server,
// "?cmd=", the command, the hello words joined by "+", "&proto=" and the level.
QUrl CommandUrl(const QString& command, qint16 level);

// Whether the category and the disc id of a match may be sent back in a read.
bool IsValidCategory(const QString& category);
bool IsValidDiscID(const QString& discId);

} // namespace Cddb
