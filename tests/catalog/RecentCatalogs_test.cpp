// The recent-catalog list: its order, its limit, the settings keys it keeps and the commands
// that show it.

#include "base/SettingsStore.h"
#include "catalog/RecentCatalogs.h"
#include "support/StubMainForm.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tests seed numbered settings keys, load them into the static MRUList, change the list and
// then compare three views of it: the list in memory, the stored keys and the menu commands. This
// frame captures the commands, so a test sees what the user would be shown. AddToMRUList is
// expected to update all three by itself, without separate save or show calls.
class RecentCommands : public StubMainFormFrame {
public:
    // Holds the visible commands only, by number; hiding one removes its entry, so the size is the
    // count of commands on show.
    QMap<int, QString> shown;

    void setRecentCatalogCommand(int n, const QString& caption, bool visible) override
    {
        if (visible)
            shown.insert(n, caption);
        else
            shown.remove(n);
    }
};

class RecentList : public ::testing::Test {
protected:
    void SetUp() override
    {
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        MainFormFrame::install(&frame);
    }
    void TearDown() override
    {
        MainFormFrame::uninstall(&frame);
        SettingsStore::setFilePath(QString());
        // The list is static, so it would otherwise still hold this test's entries when the next
        // one starts.
        RecentCatalogs::MRUList.clear();
    }

    // Stores the keys given (nothing for an empty text) and loads the list from them.
    static void load(const QStringList& keys)
    {
        for (int n = 1; n <= keys.size(); ++n) {
            // An empty text only skips the write. It does not delete a key that is already stored,
            // so a caller that loads twice must clear the keys itself.
            if (!keys[n - 1].isEmpty())
                SettingsStore::write(SettingsStore::Section::Recent, QString::number(n), keys[n - 1]);
        }
        RecentCatalogs::LoadMRUList();
    }
    static QString key(int n) { return SettingsStore::read(SettingsStore::Section::Recent, QString::number(n)); }
    static QStringList numbered(int count, const QString& stem)
    {
        QStringList out;
        for (int n = 1; n <= count; ++n)
            out << QStringLiteral("/c/%1%2.tnwc").arg(stem).arg(n);
        return out;
    }

    QTemporaryDir dir;
    RecentCommands frame;
};

} // namespace

TEST_F(RecentList, APathGoesFirstAndItsOlderCopyGoes)
{
    struct Case {
        const char* name;
        QStringList stored;
        QString added;
        bool replaceFirst;
        QStringList after;
    };
    const QString a = QStringLiteral("/c/a.tnwc"), b = QStringLiteral("/c/b.tnwc"), c = QStringLiteral("/c/c.tnwc"),
                  d = QStringLiteral("/c/d.tnwc");
    // With replaceFirst the first entry is dropped before the path takes its place, and any other
    // copy goes too: {a, b, c} with c added gives {c, b}, one entry shorter. Paths are compared
    // case-sensitively.
    const Case cases[] = {
        {"into an empty list", {}, a, false, {a}},
        {"a new path", {a, b}, c, false, {c, a, b}},
        {"a path at position 4 moves up", {a, b, c, d}, d, false, {d, a, b, c}},
        {"letter case makes another path", {QStringLiteral("/C/A.tnwc")}, a, false, {a, QStringLiteral("/C/A.tnwc")}},
        {"replacing the first", {a, b, c}, d, true, {d, b, c}},
        {"replacing the first by a later entry", {a, b, c}, c, true, {c, b}},
        {"replacing into an empty list", {}, a, true, {a}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // All cases share one settings file, and a longer list from an earlier case would
        // otherwise run on behind a shorter one.
        for (int n = 1; n <= RecentCatalogs::MaxEntries; ++n)
            SettingsStore::remove(SettingsStore::Section::Recent, QString::number(n));
        frame.shown.clear();
        load(k.stored);
        RecentCatalogs::AddToMRUList(k.added, k.replaceFirst);
        EXPECT_EQ(RecentCatalogs::MRUList, k.after);
        EXPECT_EQ(SettingsStore::readList(SettingsStore::Section::Recent, 1, 20), k.after);
        // The key just after the end must be gone; when {a, b, c} shrinks to {c, b}, that is key
        // 3.
        EXPECT_TRUE(key(int(k.after.size()) + 1).isEmpty());
        EXPECT_EQ(frame.shown.value(1), QStringLiteral("&1 ") + k.added);
    }
}

TEST_F(RecentList, AListThatGotShorterShowsNoCommandBeyondItsEnd)
{
    const QString a = QStringLiteral("/c/a.tnwc"), b = QStringLiteral("/c/b.tnwc"), c = QStringLiteral("/c/c.tnwc");
    load({a, b, c});
    RecentCatalogs::ShowMRUList();
    ASSERT_EQ(frame.shown.size(), 3);
    // The open catalog moved onto the path of entry 3.
    RecentCatalogs::AddToMRUList(c, true);
    // Command 3 was visible before, so it has to be hidden explicitly when the list shrinks to
    // two.
    EXPECT_EQ(frame.shown, (QMap<int, QString>{{1, QStringLiteral("&1 ") + c}, {2, QStringLiteral("&2 ") + b}}));
}

TEST_F(RecentList, AFullListDropsItsOldestEntry)
{
    load(numbered(20, QStringLiteral("old")));
    RecentCatalogs::AddToMRUList(QStringLiteral("/c/new.tnwc"), false);
    ASSERT_EQ(RecentCatalogs::MRUList.size(), 20);
    EXPECT_EQ(key(1), QStringLiteral("/c/new.tnwc"));
    // Each old entry moves down one place: old19 goes from 19 to 20, and old20 falls off the end.
    EXPECT_EQ(key(20), QStringLiteral("/c/old19.tnwc"));
    EXPECT_TRUE(key(21).isEmpty());
    EXPECT_EQ(frame.shown.value(10), QStringLiteral("&10 /c/old9.tnwc"));
}

TEST_F(RecentList, AGapEndsTheListAndTheNextSaveDeletesTheKeysAfterIt)
{
    // Key 3 is never written, so loading stops after entry 2 although key 4 is stored.
    load({QStringLiteral("/c/1.tnwc"), QStringLiteral("/c/2.tnwc"), QString(), QStringLiteral("/c/4.tnwc")});
    EXPECT_EQ(RecentCatalogs::MRUList, (QStringList{QStringLiteral("/c/1.tnwc"), QStringLiteral("/c/2.tnwc")}));
    RecentCatalogs::SaveMRUList();
    // If key 4 stayed, it could rejoin the list once a third entry filled the gap.
    EXPECT_TRUE(key(4).isEmpty());
    EXPECT_EQ(key(2), QStringLiteral("/c/2.tnwc"));
}
