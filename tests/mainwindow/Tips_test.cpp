// The tip of the day's rules: the tips file, moving from tip to tip, the views and what is kept
// between openings; and the version texts of the About box and the support mail.

#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "core/UserSettings.h"
#include "mainwindow/AboutTexts.h"
#include "mainwindow/Tips.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a directory of its own, so its settings and tips files start out absent and no
// stored tip number reaches the next test.
class TipOfTheDay : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        UserSettings::IniPreferences();
    }
    void TearDown() override { SettingsStore::setFilePath(QString()); }

    // The bytes are written without text translation, so a test decides the line endings. Each
    // call overwrites the same Tips.txt, which is closed when f goes out of scope, before the
    // caller loads it.
    QString tipsFile(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("Tips.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(TipOfTheDay, EveryLineIsOneTipWhateverEndsIt)
{
    struct Case {
        QByteArray content;
        QStringList tips;
    };
    // CR LF, a lone CR and a lone LF each end one line, and an ending at the end of the file adds
    // no further tip. Spaces are kept, an empty file loads as no tips, and the bytes are read as
    // UTF-8.
    const Case cases[] = {
        {"one\r\n\r\nthree\r\n", {"one", "", "three"}},
        {"one\rtwo", {"one", "two"}},
        {"one\ntwo\n", {"one", "two"}},
        {"  padded  \n\n", {"  padded  ", ""}},
        {"", {}},
        {"caf\xc3\xa9", {QStringLiteral("caf\u00e9")}},
    };
    for (const Case& c : cases) {
        Tips::TipState s;
        EXPECT_TRUE(s.LoadTips(tipsFile(c.content))) << c.content.constData();
        EXPECT_EQ(s.TipTexts, c.tips) << c.content.constData();
    }
    // A missing file and an empty path return false and leave the list empty, unlike the empty
    // file above, which loads.
    Tips::TipState s;
    EXPECT_FALSE(s.LoadTips(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(s.LoadTips(QString()));
    EXPECT_TRUE(s.TipTexts.isEmpty());
}

TEST_F(TipOfTheDay, TheAllTipsTextSeparatesTipsByAnEmptyLine)
{
    Tips::TipState s;
    ASSERT_TRUE(s.LoadTips(tipsFile("one\r\n\r\nthree\r\n")));
    // Two line feeds follow each tip, the last one too, so the empty second tip leaves four in a
    // row.
    EXPECT_EQ(s.allTipsText(), QStringLiteral("one\n\n\n\nthree\n\n"));
    // The one-tip view shows an empty box for the empty tip.
    s.CurrentTip = 2;
    EXPECT_EQ(s.currentTipText(), QString());
}

TEST_F(TipOfTheDay, OpeningAdvancesInTheOneTipViewAndWrapsAfterTheLast)
{
    struct Case {
        qint32 stored;
        bool single;
        qint32 shown;
    };
    // There are four tips. loadSettings takes the stored number, and LoadTips, called after it,
    // moves it on: 2 becomes 3, while 4 and 9 pass the end and become 1. The flag in
    // TipOfTheDayShowAll comes back as SingleTipView, so true means the one-tip view.
    const Case cases[] = {
        {0, true, 1},  // first start
        {2, true, 3},  // the tip after the one shown last
        {4, true, 1},  // after the last, the first
        {9, true, 1},  // beyond the list
        {9, false, 1}, // beyond the list in the all-tips view too
        {3, false, 3}, // the all-tips view does not advance
        {-5, true, 1}, // a stored number below 0 counts as none
    };
    for (const Case& c : cases) {
        UserSettings::Pref::TipOfTheDayCurrent.write(c.stored);
        UserSettings::Pref::TipOfTheDayShowAll.write(c.single);
        Tips::TipState s;
        s.loadSettings();
        ASSERT_TRUE(s.LoadTips(tipsFile("a\nb\nc\nd\n")));
        EXPECT_EQ(s.CurrentTip, c.shown) << c.stored << " " << c.single;
        EXPECT_EQ(s.SingleTipView, c.single);
    }
}

TEST_F(TipOfTheDay, WithoutTipsTheTipNumberOnlyBecomesOne)
{
    UserSettings::Pref::TipOfTheDayCurrent.write(7);
    Tips::TipState s;
    s.loadSettings();
    EXPECT_FALSE(s.LoadTips(dir.filePath(QStringLiteral("missing.txt"))));
    // A failed load leaves the stored 7 alone; DoNextTip then has no tip to go to and falls back
    // to 1.
    EXPECT_EQ(s.CurrentTip, 7);
    EXPECT_EQ(s.currentTipText(), QString());
    s.DoNextTip();
    EXPECT_EQ(s.CurrentTip, 1);

    Tips::TipState empty;
    ASSERT_TRUE(empty.LoadTips(tipsFile("")));
    EXPECT_EQ(empty.CurrentTip, 1);
}

TEST_F(TipOfTheDay, SwitchingViewsKeepsTheTipAndClosingStoresIt)
{
    UserSettings::Pref::TipOfTheDayCurrent.write(3);
    UserSettings::Pref::TipOfTheDayShowAll.write(false);
    Tips::TipState s;
    s.loadSettings();
    ASSERT_TRUE(s.LoadTips(tipsFile("a\nb\nc\nd\ne\n")));
    s.ShowAllTips();
    EXPECT_TRUE(s.SingleTipView);
    EXPECT_EQ(s.currentTipText(), QStringLiteral("c"));
    s.DoNextTip();
    EXPECT_EQ(s.currentTipText(), QStringLiteral("d"));

    // The argument is the show-at-start choice, stored along with tip 4 and the view.
    // TipWanted(false) follows that choice and TipWanted(true) overrides it.
    s.saveSettings(false);
    EXPECT_EQ(UserSettings::Pref::TipOfTheDayCurrent.read(), 4);
    EXPECT_TRUE(UserSettings::Pref::TipOfTheDayShowAll.read());
    EXPECT_FALSE(UserSettings::Pref::TipOfTheDayAtStart.read());
    EXPECT_FALSE(TipOfTheDayAtStartPref);
    EXPECT_FALSE(Tips::TipWanted(false));
    EXPECT_TRUE(Tips::TipWanted(true));
    s.saveSettings(true);
    EXPECT_TRUE(Tips::TipWanted(false));
}

TEST(AboutTexts, TheVersionLinePadsTheMinorPartTheMailSubjectDoesNot)
{
    struct Case {
        int major, minor, revision;
        const char* line;
        const char* subjectEnd;
    };
    // The revision shows in the version line when it is not 0, and the subject leaves it out: 3,
    // 17, 2 gives 3.17.2 but v3.17.
    const Case cases[] = {
        {3, 17, 0, "3.17", " v3.17"},
        {3, 5, 0, "3.05", " v3.5"},
        {3, 17, 2, "3.17.2", " v3.17"},
        {1, 0, 0, "1.00", " v1.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AboutTexts::VersionText(c.major, c.minor, c.revision), lngVersionPrefix + QLatin1String(c.line));
        EXPECT_TRUE(AboutTexts::SupportMailSubject(c.major, c.minor).endsWith(QLatin1String(c.subjectEnd)));
    }
    EXPECT_EQ(lngVersionPrefix, QStringLiteral("Version "));
}

} // namespace
