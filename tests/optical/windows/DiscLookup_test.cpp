// The lookup of an audio CD as the user meets it: the drive's row in the scan options, Scan, the
// scan dialog with its countdown panel, the real match chooser and failure dialog, and the
// names, description and tracks the scan shows and stores. The drive is a fake with a recorded
// table of contents; the CDDB server a real one on 127.0.0.1 with recorded replies.

#include "scan/ScanTestSupport.h"

#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "optical/CDDBTransfer.h"
#include "optical/Cddb.h"
#include "optical/windows/OpticalWindowsTestSupport.h"
#include "scan/ScanPresets.h"
#include "scan/windows/ScanDialog.h"
#include "scan/windows/ScanOptionsDialog.h"
#include "state/CatalogState.h"
#include "support/CddbServer.h"
#include "support/FakeVolumes.h"
#include "support/ScriptedPrompts.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/RealWindowLayers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString DiscDrive = u"/dev/sr0"_s;

// The CDDB entry of disc discId with trackCount titles "Title 1", "Title 2", …
QStringList discEntry(const QString& discId, int trackCount, const QString& discTitle = u"Band / Record"_s)
{
    QStringList lines{u"210 rock %1 CD database entry follows"_s.arg(discId), u"DISCID="_s + discId,
                      u"DTITLE="_s + discTitle, u"DYEAR=2001"_s, u"DGENRE=Rock"_s};
    for (int t = 0; t < trackCount; ++t)
        lines << u"TTITLE%1=Title %2"_s.arg(t).arg(t + 1);
    lines << u"."_s;
    return lines;
}

// The names of tracks 1 to count as the disc numbers them.
QStringList numberedTracks(int count)
{
    QStringList names;
    for (int k = 1; k <= count; ++k)
        names << Cddb::DefaultTrackName(k);
    return names;
}
QStringList titledTracks(int count)
{
    QStringList names;
    for (int k = 1; k <= count; ++k)
        names << u"Title %1"_s.arg(k);
    return names;
}

// What one scan of the disc showed and stored.
struct DiscScan {
    QStringList windows;     // the modal windows that came up, in order
    QString name;            // the disk name shown once the disk was stored
    QStringList description; // its description, line by line
    QStringList tracks;      // the stored tracks' names, in the order of the disc
    QList<int> seconds;      // their stored lengths
    QStringList panel;       // the lookup panel as it changed: "shown|heading|countdown"
};

class DiscLookup : public ScanTest {
protected:
    void SetUp() override
    {
        ScanTest::SetUp();
        fake.addDisk(u"sr0"_s, 11, 0, FakeVolumes::Bus::Sata, true, true);
        fake.drives().setToc(DiscDrive, fourMinuteTracks(12));
        lookUp(true);
        Cddb::CDDBMatches.clear();
        Cddb::CDDBMatchCount = 0;
        Cddb::CDDBMatchCapacity = 20;
        LastCDDBQuery.clear();
        CDDBTransfer::setTimeout(5000);
    }
    void TearDown() override
    {
        CDDBTransfer::setTimeout(0);
        Cddb::CDDBMatches.clear();
        Cddb::CDDBMatchCount = 0;
        LastCDDBQuery.clear();
        Scanner::ScanPath.clear();
        ScanTest::TearDown();
    }

    // The user-defined preset: subfolders, the lookup as given, and the disk's texts waiting
    // for the user after the scan.
    static void lookUp(bool cddb)
    {
        using ScanPresets::Option;
        const QString section = SettingsStore::Section::ScanOptions;
        SettingsStore::write(section, u"Presets"_s, u"3"_s);
        for (int o = 0; o < ScanPresets::OptionCount; ++o)
            SettingsStore::write(section, ScanPresets::optionKey(Option(o)), u"0"_s);
        for (Option o : {Option::Subfolders, Option::EditDiskInfo})
            SettingsStore::write(section, ScanPresets::optionKey(o), u"1"_s);
        SettingsStore::write(section, ScanPresets::optionKey(Option::CDDB), cddb ? u"1"_s : u"0"_s);
    }

    // Scans the disc as the user does: its drive's row in the scan options' tree, then Scan.
    // answer gets each window the lookup brings up (the match chooser, the failure dialog);
    // once the scan has stored the disk, the scan dialog's texts are read and OK confirms.
    DiscScan scanDisc(const std::function<void(QWidget*)>& answer = {})
    {
        DiscScan out;
        const QVariant lastBefore = CatalogDatabase.lookup(u"SELECT Max(ID) FROM Elements"_s);
        ScanOptionsDialog options;
        options.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&options));
        auto* tree = options.findChild<QTreeView*>(u"FolderTreeview1"_s);
        const QModelIndex drive = tree->model()->index(1, 0);
        EXPECT_EQ(drive.data().toString(), u"CD/DVD (/dev/sr0)"_s);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(drive).center());

        // The countdown panel over the scan dialog, whenever it changes.
        QTimer panel;
        QObject::connect(&panel, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != u"ScanDialog"_s || !w->isVisible())
                    continue;
                const QString now = u"%1|%2|%3"_s.arg(
                    w->findChild<QWidget*>(u"picCDDBStatus"_s)->isVisible() ? u"shown"_s : u"hidden"_s,
                    w->findChild<QLabel*>(u"Label3"_s)->text(), w->findChild<QLabel*>(u"Label19"_s)->text());
                if (out.panel.value(out.panel.size() - 1) != now)
                    out.panel << now;
            }
        });
        panel.start(5);
        out.windows = ModalWindows::whileRunning(
            [&] { QTest::mouseClick(options.findChild<QPushButton*>(u"bnScanCD"_s), Qt::LeftButton); },
            [&](QWidget* window) {
                if (auto* scan = qobject_cast<ScanDialog*>(window))
                    confirmOnceStored(scan, out);
                else if (answer)
                    answer(window);
            },
            30000);
        panel.stop();
        options.endDialog();
        for (const QVariantList& r :
             rows(u"SELECT ElementName, Duration FROM Elements WHERE IsAudio <> 0 AND ID > ? ORDER BY TrackN"_s,
                  {lastBefore.isNull() ? 0 : lastBefore.toLongLong()})) {
            out.tracks << r[0].toString();
            out.seconds << qRound(r[1].toDouble() * 86400);
        }
        return out;
    }

    // Reads the disk's texts from the scan dialog once the scan has stored the disk, then
    // clicks OK (when the scan stored nothing the dialog closes by itself).
    static void confirmOnceStored(ScanDialog* scan, DiscScan& out)
    {
        auto* wait = new QTimer(scan);
        QObject::connect(wait, &QTimer::timeout, scan, [scan, wait, &out] {
            auto* ok = scan->findChild<QPushButton*>(u"bnOkCancel"_s);
            if (ok->text() != lngOK || !ok->isEnabled())
                return;
            wait->stop();
            out.name = scan->findChild<QLineEdit*>(u"fdUserDiskName"_s)->text();
            out.description = scan->findChild<QPlainTextEdit*>(u"fdDescription"_s)->toPlainText().split(u'\n');
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        wait->start(10);
    }

    // The match chooser's rows, then a click on the row (from 0) and OK.
    static std::function<void(QWidget*)> chooseMatch(int row, QStringList* shown = nullptr)
    {
        return [row, shown](QWidget* window) {
            ASSERT_EQ(window->objectName(), u"CddbMatchDialog"_s);
            auto* list = window->findChild<QListWidget*>(u"lstCategories"_s);
            if (shown) {
                for (int i = 0; i < list->count(); ++i)
                    *shown << list->item(i)->text();
            }
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
            QTest::mouseClick(window->findChild<QPushButton*>(u"bnOK"_s), Qt::LeftButton);
        };
    }
    // The failure dialog's button (bnRetry, bnIgnore, bnCancel); the match chooser, should it
    // come first, is confirmed as it stands.
    static std::function<void(QWidget*)> afterFailure(const char* button)
    {
        return [button](QWidget* window) {
            if (window->objectName() == u"CddbMatchDialog"_s) {
                QTest::mouseClick(window->findChild<QPushButton*>(u"bnOK"_s), Qt::LeftButton);
                return;
            }
            ASSERT_EQ(window->objectName(), u"CddbFailureDialog"_s);
            QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        };
    }

    // The test's own settings file, in place before the server writes its address into it.
    struct OwnSettings {
        explicit OwnSettings(const QString& path) { SettingsStore::setFilePath(path); }
        ~OwnSettings() { SettingsStore::setFilePath(QString()); }
    } settings{dir.filePath(u"settings.ini"_s)};
    FakeVolumes fake;
    CddbServer server;
    ScriptedPrompts prompts;
    RealWindowLayers layers;
};

const QStringList TwelveTrackLengths{u"240"_s, u"240"_s, u"240"_s, u"240"_s, u"240"_s, u"240"_s,
                                     u"240"_s, u"240"_s, u"240"_s, u"240"_s, u"240"_s, u"239"_s};

QStringList asTexts(const QList<int>& numbers)
{
    QStringList out;
    for (int n : numbers)
        out << QString::number(n);
    return out;
}

} // namespace

TEST_F(DiscLookup, WithoutTheLookupNothingIsAskedAndTheTracksAreNumbered)
{
    lookUp(false);
    const DiscScan disc = scanDisc();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(disc.windows, QStringList{u"ScanDialog"_s});
    EXPECT_EQ(disc.tracks, numberedTracks(12));
    EXPECT_EQ(asTexts(disc.seconds), TwelveTrackLengths);
    EXPECT_EQ(disc.description, QStringList{u"Duration: 0:48:00"_s});
    EXPECT_EQ(disc.name, u"Audio CD"_s);
    EXPECT_FALSE(disc.panel.join(u' ').contains(u"shown"_s));
}

TEST_F(DiscLookup, ASingleMatchNeedsNoChooser)
{
    server.answerText(u"cddb query"_s, {u"200 rock 1a2b3c4d Band / Record"_s});
    server.answerText(u"cddb read rock 1a2b3c4d"_s, discEntry(u"1a2b3c4d"_s, 12));
    const DiscScan disc = scanDisc();
    EXPECT_EQ(disc.windows, QStringList{u"ScanDialog"_s});
    EXPECT_EQ(server.commands(),
              (QStringList{u"cddb query 840b400c 12 150 18150 36150 54150 72150 90150 108150 126150 144150 162150 "
                           "180150 198150 2882@5"_s,
                           u"cddb read rock 1a2b3c4d@5"_s}));
    EXPECT_EQ(disc.tracks, titledTracks(12));
    EXPECT_EQ(asTexts(disc.seconds), TwelveTrackLengths);
    EXPECT_EQ(disc.name, u"Band / Record"_s);
    EXPECT_EQ(disc.description, (QStringList{u"Artiste Band"_s, u"Album Record"_s, u"Year 2001"_s, u"Genre Rock"_s,
                                             u"Duration 0:48:00"_s}));
}

TEST_F(DiscLookup, ListedMatchesAreAllReadAndTheUsersChoiceIsTaken)
{
    server.answerText(u"cddb query"_s, {u"211 Found inexact matches, list follows"_s, u"rock 1a2b3c4d Band / Record"_s,
                                        u"misc 0a200c0d Best of 2000"_s, u"newage 7f0b3c0a Calm / Waters"_s, u"."_s});
    server.answerText(u"cddb read rock"_s, discEntry(u"1a2b3c4d"_s, 12));
    server.answerText(u"cddb read misc"_s, discEntry(u"0a200c0d"_s, 12, u"Best"_s));
    server.answerText(u"cddb read newage"_s, discEntry(u"7f0b3c0a"_s, 12, u"Calm / Waters"_s));
    QStringList rowsShown;
    const DiscScan disc = scanDisc(chooseMatch(2, &rowsShown));
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_EQ(disc.windows, (QStringList{u"ScanDialog"_s, u"CddbMatchDialog"_s}));
    EXPECT_EQ(rowsShown, (QStringList{u"Rock\tBand / Record"_s, u"Misc\tBest of 2000"_s, u"Newage\tCalm / Waters"_s}));
    EXPECT_EQ(disc.name, u"Calm / Waters"_s);
    EXPECT_EQ(disc.tracks, titledTracks(12));
}

TEST_F(DiscLookup, AListingOfOneMatchStillOpensTheChooser)
{
    server.answerText(u"cddb query"_s,
                      {u"210 Found exact matches, list follows"_s, u"rock 1a2b3c4d Band / Record"_s, u"."_s});
    server.answerText(u"cddb read"_s, discEntry(u"1a2b3c4d"_s, 12));
    QStringList rowsShown;
    const DiscScan disc = scanDisc(chooseMatch(0, &rowsShown));
    EXPECT_EQ(disc.windows, (QStringList{u"ScanDialog"_s, u"CddbMatchDialog"_s}));
    EXPECT_EQ(rowsShown, QStringList{u"Rock\tBand / Record"_s});
    EXPECT_EQ(disc.name, u"Band / Record"_s);
}

// The server does not know the disc, at once or when its entry is read: the user is asked
// whether to store it anyway, and it is stored with numbered tracks.
TEST_F(DiscLookup, ADiscTheServerDoesNotKnow)
{
    struct Case {
        const char* what;
        QStringList query;
        QStringList read;
    };
    const Case cases[] = {
        {"not listed", {u"202 No match for disc ID 840b400c."_s}, {}},
        {"listed, but not read",
         {u"200 rock 1a2b3c4d Band / Record"_s},
         {u"401 rock 1a2b3c4d No such CD entry in database."_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CddbServer one;
        one.answerText(u"cddb query"_s, c.query);
        if (!c.read.isEmpty())
            one.answerText(u"cddb read"_s, c.read);
        prompts.clear();
        prompts.answerNext(Prompts::Answer::Yes);
        const DiscScan disc = scanDisc();
        EXPECT_EQ(prompts.texts(), QStringList{lngCDNotInCDDB});
        EXPECT_EQ(disc.windows, QStringList{u"ScanDialog"_s});
        EXPECT_EQ(disc.tracks, numberedTracks(12));
        EXPECT_EQ(disc.description, QStringList{u"Duration: 0:48:00"_s});
        EXPECT_EQ(disc.name, u"Audio CD"_s);
    }
}

// A server that never answers: the countdown ends, the failure dialog comes up, and Ignore
// stores the disc with numbered tracks; the panel is gone afterwards.
TEST_F(DiscLookup, AQueryThatTimesOutFailsTheLookup)
{
    CDDBTransfer::setTimeout(300);
    CddbServer::Answer silent;
    silent.silent = true;
    server.answer(u"cddb query"_s, silent);
    const DiscScan disc = scanDisc(afterFailure("bnIgnore"));
    EXPECT_EQ(disc.windows, (QStringList{u"ScanDialog"_s, u"CddbFailureDialog"_s}));
    EXPECT_EQ(disc.tracks, numberedTracks(12));
    ASSERT_FALSE(disc.panel.isEmpty());
    EXPECT_TRUE(disc.panel.last().startsWith(u"hidden|"_s)) << disc.panel.join(u'\n').toStdString();
}

// One of two listed matches cannot be read: the chooser still offers both, and then the
// lookup counts as failed.
TEST_F(DiscLookup, OneFailedReadFailsTheLookupButTheChooserStillOpens)
{
    server.answerText(u"cddb query"_s, {u"211 Found inexact matches, list follows"_s, u"rock 1a2b3c4d Band / Record"_s,
                                        u"misc 0a200c0d Best of 2000"_s, u"."_s});
    server.answerText(u"cddb read rock"_s, discEntry(u"1a2b3c4d"_s, 12));
    server.answerText(u"cddb read misc"_s, {u"402 Server error."_s});
    const DiscScan disc = scanDisc(afterFailure("bnIgnore"));
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(disc.windows, (QStringList{u"ScanDialog"_s, u"CddbMatchDialog"_s, u"CddbFailureDialog"_s}));
    EXPECT_EQ(disc.tracks, numberedTracks(12));
}

TEST_F(DiscLookup, EveryAudioTrackGetsTheTitleOfItsPlaceOnTheDisc)
{
    struct Case {
        const char* what;
        TableOfContents toc;
        int entryTracks;
        QStringList names;
    };
    const Case cases[] = {
        // An entry with more titles than the disc has tracks: the extra titles go.
        {"eleven titles, ten tracks", fourMinuteTracks(10), 11, titledTracks(10)},
        // Fewer titles: the tracks beyond the entry keep their numbers.
        {"three titles, five tracks",
         fourMinuteTracks(5),
         3,
         {u"Title 1"_s, u"Title 2"_s, u"Title 3"_s, u"Track04.cda"_s, u"Track05.cda"_s}},
        // Track 1 of the disc holds data: CDDB still counts it.
        {"a data track first", fourMinuteTracks(4, {4}), 4, {u"Title 2"_s, u"Title 3"_s, u"Title 4"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.drives().setToc(DiscDrive, c.toc);
        CddbServer one;
        one.answerText(u"cddb query"_s, {u"200 rock 1a2b3c4d Band / Record"_s});
        one.answerText(u"cddb read"_s, discEntry(u"1a2b3c4d"_s, c.entryTracks));
        const DiscScan disc = scanDisc();
        EXPECT_EQ(disc.name, u"Band / Record"_s);
        EXPECT_EQ(disc.tracks, c.names);
        EXPECT_EQ(disc.seconds.value(c.names.size() - 1), 239);
    }
}

// Nothing for the server to say: a disc whose table of contents makes no sense is never
// asked about, and a listing without a match offers nothing to choose.
TEST_F(DiscLookup, NothingToLookUpAsksNothingAndChoosesNothing)
{
    // The tracks' starts and the lead-out disagree: the disc cannot be identified, and no
    // track can be listed.
    fake.drives().setToc(DiscDrive, recordedToc({{0, "00:02:00"}, {0, "03:10:20"}}, "02:00:00"));
    DiscScan disc = scanDisc();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(disc.windows, QStringList{u"ScanDialog"_s});
    EXPECT_TRUE(disc.tracks.isEmpty());
    EXPECT_TRUE(prompts.texts().isEmpty());

    fake.drives().setToc(DiscDrive, fourMinuteTracks(12));
    server.answerText(u"cddb query"_s, {u"211 Found inexact matches, list follows"_s, u"."_s});
    disc = scanDisc(afterFailure("bnIgnore"));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(disc.windows, (QStringList{u"ScanDialog"_s, u"CddbFailureDialog"_s}));
    EXPECT_EQ(disc.tracks, numberedTracks(12));
}

// A listing of 25 matches: every one is read and offered; the room made for them stays for the
// next lookup.
TEST_F(DiscLookup, TheRoomForMatchesIsKeptForTheNextLookup)
{
    QStringList lines{u"211 Found inexact matches, list follows"_s};
    for (int i = 0; i < 25; ++i)
        lines << u"rock %1 Title %2"_s.arg(i, 8, 16, QLatin1Char('0')).arg(i);
    lines << u"."_s;
    server.answerText(u"cddb query"_s, lines);
    server.answerText(u"cddb read"_s, discEntry(u"00000000"_s, 12));
    QStringList rowsShown;
    scanDisc(chooseMatch(0, &rowsShown));
    EXPECT_EQ(server.requests().size(), 26);
    EXPECT_EQ(rowsShown.size(), 25);
    EXPECT_EQ(Cddb::CDDBMatchCapacity, 40);

    CddbServer quiet;
    quiet.answerText(u"cddb query"_s, {u"202 No match."_s});
    prompts.answerNext(Prompts::Answer::Yes);
    scanDisc();
    EXPECT_EQ(Cddb::CDDBMatchCount, 0);
    EXPECT_EQ(Cddb::CDDBMatchCapacity, 40);
}

// A slow server: the panel comes up over the scan dialog after the lookup's first second, with
// its heading, counts down from 10, and is gone when the lookup ends.
TEST_F(DiscLookup, TheStatusPanelShowsFromTheFirstSecondAndCountsDown)
{
    CddbServer::Answer slow;
    slow.delayMs = 2600;
    slow.body = cddbText({u"202 No match."_s});
    server.answer(u"cddb query"_s, slow);
    prompts.answerNext(Prompts::Answer::Yes);
    const DiscScan disc = scanDisc();
    const QString heading = lngConnectingCDDB;
    const qsizetype shown = disc.panel.indexOf(u"shown|"_s + heading + u"|9"_s);
    ASSERT_GE(shown, 1) << disc.panel.join(u'\n').toStdString();
    EXPECT_EQ(disc.panel[shown - 1], u"hidden|"_s + heading + u"|10"_s);
    EXPECT_TRUE(disc.panel.contains(u"shown|"_s + heading + u"|8"_s)) << disc.panel.join(u'\n').toStdString();
    EXPECT_TRUE(disc.panel.last().startsWith(u"hidden|"_s));
}

// Texts from the server are held to the catalog's fields when they arrive: a title of half a
// million characters is listed in the match chooser, and shown and stored as the disk's name,
// only as far as the name's field goes, and so is a track's title.
TEST_F(DiscLookup, TitlesFromTheServerAreHeldToTheirFields)
{
    const QString huge = QString(500000, u'x');
    QStringList entry = discEntry(u"1a2b3c4d"_s, 12, huge);
    entry[entry.indexOf(u"TTITLE0=Title 1"_s)] = u"TTITLE0="_s + huge;
    server.answerText(u"cddb query"_s, {u"211 Found inexact matches, list follows"_s, u"rock 1a2b3c4d "_s + huge,
                                        u"misc 0a200c0d Best of 2000"_s, u"."_s});
    server.answerText(u"cddb read rock"_s, entry);
    server.answerText(u"cddb read misc"_s, discEntry(u"0a200c0d"_s, 12, u"Best"_s));
    QStringList rowsShown;
    const DiscScan disc = scanDisc(chooseMatch(0, &rowsShown));
    EXPECT_EQ(disc.windows, (QStringList{u"ScanDialog"_s, u"CddbMatchDialog"_s}));
    ASSERT_EQ(rowsShown.size(), 2);
    EXPECT_TRUE(rowsShown[0] == u"Rock\t"_s + QString(255, u'x')) << rowsShown[0].size() << " characters";
    EXPECT_EQ(rowsShown[1], u"Misc\tBest of 2000"_s);
    EXPECT_EQ(disc.name, QString(255, u'x'));
    ASSERT_EQ(disc.tracks.size(), 12);
    EXPECT_EQ(disc.tracks[0], QString(255, u'x'));
    EXPECT_EQ(rows(u"SELECT FolderName FROM CDs"_s), QList<QVariantList>({QVariantList{QString(255, u'x')}}));
}
