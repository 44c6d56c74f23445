// The search's date limits as the user types them on the Advanced page, in the C locale and in
// three whose dates read differently: a two-digit year is read within the years around this
// one, never put aside for the field's own, the hits are the entries of those days, and their
// dates show with the whole year; a date that cannot be read stops the search with a message.
// The program runs as it is assembled, one process for each locale, on a catalog whose entries
// carry dates around the years typed; the window is opened with Tools > Search and the keys go
// to the focused field after a click.

#include "base/InterfaceTexts.h"
#include "core/windows/DateField.h"
#include "lists/ListColumns.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "platform/JetValues.h"
#include "search/SearchResultModel.h"
#include "search/windows/SearchWindow.h"
#include "support/QStringPrinting.h"
#include "support/TestLocales.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/ProgramInLocale.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The entries of the catalog and the day each was last written, at ten in the morning; the
// folders were written on FolderDay.
const std::pair<const char*, QDate> EntryDays[] = {
    {"one.mp3", QDate(1975, 2, 3)},     {"two.mp3", QDate(2019, 2, 3)},   {"three.flac", QDate(2024, 2, 29)},
    {"notes.txt", QDate(2023, 12, 31)}, {"main.cpp", QDate(2024, 1, 1)},  {"util.cpp", QDate(2024, 7, 3)},
    {"readme.txt", QDate(2024, 3, 7)},  {"build.sh", QDate(2026, 12, 1)},
};
const QDate FolderDay(1990, 6, 15);
const QTime WrittenAt(10, 0);

// The limits typed into From and To, and the days they stand for; for a text that cannot be
// read, invalid days and whether it is the first one.
struct TypedLimits {
    const char* locale;
    const char* from;
    const char* to;
    QDate first, last;
    bool fromRefused = false;
};
const TypedLimits Limits[] = {
    {"de_DE.UTF-8", "01.01.2024", "31.12.2024", QDate(2024, 1, 1), QDate(2024, 12, 31)},
    {"de_DE.UTF-8", "03.02.75", "03.02.1975", QDate(1975, 2, 3), QDate(1975, 2, 3)},
    {"de_DE.UTF-8", "29.2.24", "29.02.24", QDate(2024, 2, 29), QDate(2024, 2, 29)},
    {"de_DE.UTF-8", "31.02.2024", "31.12.2024", {}, {}, true},
    {"en_GB.UTF-8", "3/7/24", "3/7/24", QDate(2024, 7, 3), QDate(2024, 7, 3)},
    {"en_GB.UTF-8", "01/01/2024", "31/12/2024", QDate(2024, 1, 1), QDate(2024, 12, 31)},
    {"en_GB.UTF-8", "01/01/2024", "12/31/2024", {}, {}},
    {"en_US.UTF-8", "3/7/24", "3/7/24", QDate(2024, 3, 7), QDate(2024, 3, 7)},
    {"en_US.UTF-8", "2/3/75", "2/3/19", QDate(1975, 2, 3), QDate(2019, 2, 3)},
    {"en_US.UTF-8", "1/1/24", "12/31/24", QDate(2024, 1, 1), QDate(2024, 12, 31)},
    {"en_US.UTF-8", "1/1/2024", "13/1/2024", {}, {}},
    {"C.UTF-8", "3 Jul 24", "3 Jul 2024", QDate(2024, 7, 3), QDate(2024, 7, 3)},
    {"C.UTF-8", "1 Jan 2024", "31 Dec 24", QDate(2024, 1, 1), QDate(2024, 12, 31)},
    {"C.UTF-8", "3 Jux 2024", "31 Dec 2024", {}, {}, true},
};
// How each locale shows 29 February 2024, ten in the morning, in the result list.
const std::pair<const char*, const char*> LeapDayShown[] = {
    {"de_DE.UTF-8", "29.02.2024 10:00"},
    {"en_GB.UTF-8", "29/02/2024 10:00"},
    {"en_US.UTF-8", "2/29/2024 10:00 AM"},
    {"C.UTF-8", "29 Feb 2024 10:00"},
};

} // namespace

TEST(SearchDatesTyped, TheDaysTypedAreSearchedAndAnUnreadableOneStopsTheSearch)
{
    TestLocales::runInEach(QStringLiteral("SearchDatesTypedChild.InOneLocale"));
}

namespace {

class SearchDatesTypedChild : public ProgramInLocale {
protected:
    void prepareCatalog() override
    {
        program->changeCatalog(QStringLiteral("UPDATE Elements SET LastWriteTime = %1").arg(stored(FolderDay)));
        for (const auto& [name, day] : EntryDays) {
            program->changeCatalog(QStringLiteral("UPDATE Elements SET LastWriteTime = %1 WHERE ElementName = '%2'")
                                       .arg(stored(day))
                                       .arg(QLatin1String(name)));
        }
    }
    // The day at WrittenAt as the catalog stores it, as SQL.
    static QString stored(const QDate& day)
    {
        return QString::number(Jet::fromDate(day) + WrittenAt.msecsSinceStartOfDay() / 86400000.0, 'f', 10);
    }
};

} // namespace

TEST_F(SearchDatesTypedChild, InOneLocale)
{
    const QString leapDayShown = forThisLocale(LeapDayShown);
    for (const TypedLimits& c : Limits) {
        if (locale != QLatin1String(c.locale))
            continue;
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        program->prompts.clear();
        QMap<QString, QString> found; // name: the date shown
        QString fromShown, toShown;
        bool fromMarked = false, toMarked = false;
        const QStringList opened = ModalWindows::whileRunning(
            [&] {
                UserActions::chooseFromMenus(w, {qint32(CommandId::ToolsMenu), qint32(CommandId::ToolsSearch)});
            },
            [&](QWidget* window) {
                auto* search = qobject_cast<SearchWindow*>(window);
                if (!search) {
                    ModalWindows::pressEscape(window);
                    return;
                }
                QTabBar* tabs = search->TabControl1->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
                QTest::mouseClick(search->chDateMin, Qt::LeftButton);
                QTest::mouseClick(search->chDateMax, Qt::LeftButton);
                UserActions::typeDate(search->fdDateMin, QString::fromUtf8(c.from));
                UserActions::typeDate(search->fdDateMax, QString::fromUtf8(c.to));
                fromShown = search->fdDateMin->text();
                toShown = search->fdDateMax->text();
                fromMarked = search->fdDateMin->unreadable();
                toMarked = search->fdDateMax->unreadable();
                QTest::mouseClick(search->bnSearch, Qt::LeftButton);
                search->resultView()->grab();
                const CatalogSearch::SearchResultModel& results = search->results();
                for (int r = 0; r < results.rowCount(); ++r)
                    found.insert(results.index(r, int(Lists::SearchColumn::Name)).data().toString(),
                                 results.index(r, int(Lists::SearchColumn::Date)).data().toString());
                ModalWindows::pressEscape(window);
            });
        EXPECT_EQ(opened, QStringList{QStringLiteral("SearchWindow")});
        if (!c.first.isValid()) {
            // The text stays as typed and marked, and the search says why it does not run.
            const QString refused = QString::fromUtf8(c.fromRefused ? c.from : c.to);
            EXPECT_EQ(c.fromRefused ? fromShown : toShown, refused);
            EXPECT_TRUE(c.fromRefused ? fromMarked : toMarked);
            EXPECT_EQ(program->prompts.texts(), QStringList{lngDateNotRead + QStringLiteral("\r\n") + refused});
            EXPECT_TRUE(found.isEmpty()) << found.keys().join(u' ').toStdString();
            continue;
        }
        EXPECT_FALSE(fromMarked || toMarked);
        EXPECT_TRUE(program->prompts.texts().isEmpty()) << program->prompts.texts().join(u'|').toStdString();
        QStringList expected;
        for (const auto& [name, day] : EntryDays) {
            if (day >= c.first && day <= c.last)
                expected << QString::fromLatin1(name);
        }
        if (FolderDay >= c.first && FolderDay <= c.last)
            expected << QStringLiteral("Music") << QStringLiteral("Live") << QStringLiteral("src")
                     << QStringLiteral("docs");
        QStringList names = found.keys();
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
        if (found.contains(QStringLiteral("three.flac"))) {
            EXPECT_EQ(found.value(QStringLiteral("three.flac")), leapDayShown);
        }
    }
}
