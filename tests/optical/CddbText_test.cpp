// The text helpers of the CDDB lookup: fields of match lines, garbled titles, the decoding
// of replies, the rows of the chooser and the request addresses.

#include "OpticalTestSupport.h"
#include "base/SettingsStore.h"
#include "optical/CddbReplyText.h"

using namespace Cddb;

// Checks the text helpers behind the lookup directly, with no server and no fixture. They cut
// replies and match lines into fields, spot garbled titles, decode the bytes of a reply, format
// what the person sees and build the request address. Most cases pair an input with its exact
// result, including empty and damaged input. The address test also goes through the settings
// store, which outlives a test, so it removes its keys again.
TEST(CDDBText, FieldsOfAText)
{
    const QString blank = QStringLiteral(" ");
    // Fields are counted from 1, not from 0.
    EXPECT_EQ(GetField(QStringLiteral("rock 1a2b3c4d Artist / Album"), 1, blank), QStringLiteral("rock"));
    EXPECT_EQ(GetField(QStringLiteral("rock 1a2b3c4d Artist / Album"), 2, blank), QStringLiteral("1a2b3c4d"));
    // A field past the end is empty and not an error, so a caller cannot tell it from a field that
    // is there but empty, such as the value of "DYEAR=" below.
    EXPECT_EQ(GetField(QStringLiteral("a b"), 3, blank), QString());
    EXPECT_EQ(GetField(QString(), 1, blank), QString());
    // A further delimiter ends the field, which is why a track title is cut at its first equals
    // sign.
    EXPECT_EQ(GetField(QStringLiteral("TTITLE5=E=mc2"), 2, QStringLiteral("=")), QStringLiteral("E"));
    EXPECT_EQ(GetField(QStringLiteral("DYEAR="), 2, QStringLiteral("=")), QString());
    // An empty delimiter is refused by throwing. The failure line is reached just when the call
    // returns normally.
    try {
        GetField(QStringLiteral("a"), 1, QString());
        ADD_FAILURE() << "an empty delimiter";
    } catch (const AppError&) {
    }
    // The error raised on purpose is cleared so that it does not stay behind for later tests.
    ErrorHandling::resetState();
}

// The title is what follows the category and the disc id. A line with no third word comes back
// whole instead of empty.
TEST(CDDBText, TitlesOfMatchLines)
{
    EXPECT_EQ(GetDiskName(QStringLiteral("rock 1a2b3c4d Artist / Album")), QStringLiteral("Artist / Album"));
    EXPECT_EQ(GetDiskName(QStringLiteral("misc 0a200c0d Best of 2000")), QStringLiteral("Best of 2000"));
    EXPECT_EQ(GetDiskName(QStringLiteral("misc 0a200c0d")), QStringLiteral("misc 0a200c0d"));

    struct Case {
        const char* line;
        bool garbled;
    };
    const Case cases[] = {
        {"jazz 8f0b3c0a ???? / ??", true}, {"jazz 8f0b3c0a ? \\ ?", true},     {"jazz 8f0b3c0a ", true},
        {"jazz 8f0b3c0a", true},           {"jazz 8f0b3c0a ?? / Blue", false}, {"jazz 8f0b3c0a Kind of Blue", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUnicodeString(QString::fromUtf8(c.line)), c.garbled) << c.line;
}

TEST(CDDBText, RepliesAreDecodedFromUtf8OnlyWhenThatShortensThem)
{
    using CddbReplyText::DecodeUTF8;
    // Seven bytes become six characters, so the text got shorter and is taken as UTF-8. The
    // six-byte form below stays at six, because its broken byte turns into one replacement
    // character, and is read in the code page instead.
    EXPECT_EQ(DecodeUTF8(QByteArray::fromHex("4dc3bc6c6c6572")), QStringLiteral("M\u00fcller"));
    // The same name in a single-byte code page comes back as it was sent.
    EXPECT_EQ(DecodeUTF8(QByteArray::fromHex("4dfc6c6c6572")), QStringLiteral("M\u00fcller"));
    // Plain ASCII has the same length and the same text either way.
    EXPECT_EQ(DecodeUTF8("plain text"), QStringLiteral("plain text"));
    EXPECT_EQ(DecodeUTF8(QByteArray()), QString());
    // Windows-1252 where Latin-1 has control characters: quotes, dashes, the euro sign.
    EXPECT_EQ(DecodeUTF8(QByteArray::fromHex("9361939680")), QStringLiteral("\u201ca\u201c\u2013\u20ac"));
    // One real sequence among broken bytes: the text is shorter, so it is UTF-8 with the
    // broken bytes replaced.
    EXPECT_EQ(DecodeUTF8(QByteArray::fromHex("c3a9ff41")), QStringLiteral("\u00e9\ufffdA"));
}

TEST(CDDBText, RowsOfTheChooserAndDefaultNames)
{
    CDDBMatch match;
    match.Category = QStringLiteral("newage");
    match.Title = QStringLiteral("Artist / Album");
    // The category gets a capital first letter and small ones after it, whatever its case was; a
    // tab parts it from the title.
    EXPECT_EQ(MatchRowText(match), QStringLiteral("Newage\tArtist / Album"));
    match.Category = QStringLiteral("ROCK");
    EXPECT_EQ(MatchRowText(match), QStringLiteral("Rock\tArtist / Album"));
    EXPECT_EQ(TrackRowText(1, QStringLiteral("Intro")), QStringLiteral("1 Intro"));
    EXPECT_EQ(TrackRowText(12, QStringLiteral("Finale")), QStringLiteral("12 Finale"));
    // The number is padded to two digits here, unlike in the track rows above.
    EXPECT_EQ(DefaultTrackName(7), QStringLiteral("Track07.cda"));
    EXPECT_EQ(DefaultTrackName(12), QStringLiteral("Track12.cda"));
    EXPECT_EQ(FormatDuration(2833), QStringLiteral("0:47:13"));
    // 4530 = 1 * 3600 + 15 * 60 + 30. Hours are shown even when they are 0 and are not padded;
    // minutes and seconds have two digits.
    EXPECT_EQ(FormatDuration(4530), QStringLiteral("1:15:30"));
    EXPECT_EQ(FormatDuration(0), QStringLiteral("0:00:00"));
}

TEST(CDDBText, TheRequestAddressAndItsSettings)
{
    SettingsStore::write(SettingsStore::Section::CDDBServer, QStringLiteral("ServerURL"),
                         QStringLiteral("http://cddb.example:8880/~cddb/cddb.cgi"));
    SettingsStore::write(SettingsStore::Section::CDDBServer, QStringLiteral("HelloHost"),
                         QStringLiteral("desk.example"));
    // Port and path come from the setting, and the plus signs are not escaped, since they stand
    // for the blanks of the command. HelloUser is not set yet, so its default "me" is used.
    EXPECT_EQ(CommandUrl(QStringLiteral("cddb+read+rock+1a2b3c4d"), 5).toEncoded(),
              "http://cddb.example:8880/~cddb/cddb.cgi?cmd=cddb+read+rock+1a2b3c4d"
              "&hello=me+desk.example+xmcd+v1.0PL0&proto=5");

    // Values that would change what the server reads, or where the request goes, are not
    // taken: the defaults stand in for them.
    SettingsStore::write(SettingsStore::Section::CDDBServer, QStringLiteral("HelloUser"), QStringLiteral("me&proto=1"));
    SettingsStore::write(SettingsStore::Section::CDDBServer, QStringLiteral("ServerURL"),
                         QStringLiteral("file:///etc/passwd"));
    // An ampersand in the user name would start a parameter of its own, here a second proto, and
    // the address is not a web address. Each bad value falls back to its own default.
    const CDDBServer s = ServerSettings();
    EXPECT_EQ(s.helloUser, QStringLiteral("me"));
    EXPECT_EQ(s.url, QUrl(QStringLiteral("http://gnudb.gnudb.org/~cddb/cddb.cgi")));
    // An address that already has a query is refused as well, because the command is appended as
    // the query.
    SettingsStore::write(SettingsStore::Section::CDDBServer, QStringLiteral("ServerURL"),
                         QStringLiteral("http://cddb.example/cgi?x=1"));
    EXPECT_EQ(ServerSettings().url, QUrl(QStringLiteral("http://gnudb.gnudb.org/~cddb/cddb.cgi")));

    // With the keys gone, the address below shows the defaults for server, user and host together.
    for (const char* key : {"ServerURL", "HelloUser", "HelloHost"})
        SettingsStore::remove(SettingsStore::Section::CDDBServer, QString::fromLatin1(key));
    EXPECT_EQ(CommandUrl(QStringLiteral("cddb+query+0c01ac02+2+150+14270+430"), 6).toEncoded(),
              "http://gnudb.gnudb.org/~cddb/cddb.cgi?cmd=cddb+query+0c01ac02+2+150+14270+430"
              "&hello=me+localhost+xmcd+v1.0PL0&proto=6");
}

// A category is made of small ASCII letters, and a disc id is exactly eight digits from 0-9 and
// a-f in small letters; seven or nine are refused, and so are capitals. Both become part of the
// read command, where an ampersand or a plus sign would change its meaning.
TEST(CDDBText, OnlyLettersAndEightHexDigitsGoBackToTheServer)
{
    EXPECT_TRUE(IsValidCategory(QStringLiteral("rock")));
    EXPECT_TRUE(IsValidDiscID(QStringLiteral("1a2b3c4d")));
    for (const char* bad : {"", "Rock", "rock&proto=1", "../x", "rock+1", "r\u00f6ck"})
        EXPECT_FALSE(IsValidCategory(QString::fromUtf8(bad))) << bad;
    for (const char* bad : {"", "1a2b3c4", "1a2b3c4d5", "1A2B3C4D", "1a2b3c4g", "1a2b 3c4"})
        EXPECT_FALSE(IsValidDiscID(QString::fromUtf8(bad))) << bad;
}
