// A catalog viewed in another time zone than the one it was made in: its dates are local times
// of the zone of the scan, and one of them may lie in the hour that the viewer's zone skips when
// summer time begins. The program starts on such a catalog, lists its disks and folders, shows
// an entry's properties, searches and writes a report, each showing the dates as stored. Each
// zone runs in a process of its own, started with its time zone and locale.

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/PreviousInstance.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "core/windows/DateField.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/ListColumns.h"
#include "lists/windows/DiskListView.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "platform/JetValues.h"
#include "properties/windows/PropertiesDialog.h"
#include "reports/windows/ReportWizard.h"
#include "scan/ScanTestSupport.h"
#include "search/SearchResultModel.h"
#include "search/windows/SearchWindow.h"
#include "state/CatalogState.h"
#include "state/PropertiesWindows.h"
#include "support/ChildTest.h"
#include "support/ScriptedPrompts.h"
#include "support/TestLocales.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/RealWindowLayers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The two disks of the catalog and the local time each was scanned at, which is also the time
// of each of its entries: the first lies in Berlin's skipped hour, the second in New York's.
struct GapDisk {
    const char* name;
    QDate date;
    QTime time;
};
const GapDisk GapDisks[] = {
    {"Scanned in Lisbon", QDate(2024, 3, 31), QTime(2, 30)},
    {"Scanned in Bogota", QDate(2024, 3, 10), QTime(2, 30)},
};

// A viewer: the time zone and locale the program runs in, and how it shows each disk's date in
// a list and in the properties (long date, then the long time without a time zone). Havana skips
// the first hour of 10 March, so a search from that day on begins at a midnight that does not
// exist there.
struct Viewer {
    const char* zone;
    const char* locale;
    const char* listText[2];
    const char* longDate[2];
    const char* longTime;
    char separator; // of the cells of a CSV report
};
const Viewer Viewers[] = {
    {"Europe/Berlin",
     "de_DE.UTF-8",
     {"31.03.2024 02:30", "10.03.2024 02:30"},
     {"Sonntag, 31. März 2024", "Sonntag, 10. März 2024"},
     "02:30:00",
     ';'},
    {"America/New_York",
     "en_US.UTF-8",
     {"3/31/2024 2:30 AM", "3/10/2024 2:30 AM"},
     {"Sunday, March 31, 2024", "Sunday, March 10, 2024"},
     "2:30:00 AM",
     ','},
    {"America/Havana",
     "en_US.UTF-8",
     {"3/31/2024 2:30 AM", "3/10/2024 2:30 AM"},
     {"Sunday, March 31, 2024", "Sunday, March 10, 2024"},
     "2:30:00 AM",
     ','},
    // The day first with slashes, and the C locale, whose own times have seconds and whose
    // dates name the month.
    {"Europe/London",
     "en_GB.UTF-8",
     {"31/03/2024 02:30", "10/03/2024 02:30"},
     {"Sunday, 31 March 2024", "Sunday, 10 March 2024"},
     "02:30:00",
     ','},
    {"Europe/Berlin",
     "C.UTF-8",
     {"31 Mar 2024 02:30", "10 Mar 2024 02:30"},
     {"Sunday, 31 March 2024", "Sunday, 10 March 2024"},
     "02:30:00",
     ','},
};

} // namespace

TEST(GapDates, ACatalogWhoseDatesTheViewersZoneSkipsIsShownAsStored)
{
    for (int i = 0; i < int(std::size(Viewers)); ++i) {
        const Viewer& v = Viewers[i];
        EXPECT_EQ(TestLocales::runIn(QLatin1String(v.locale), QStringLiteral("GapDatesChild.InOneZone"),
                                     QString::number(i), {QStringLiteral("TZ=") + QLatin1String(v.zone)}),
                  0)
            << v.zone << " " << v.locale;
    }
}

namespace {

class GapDatesChild : public ScanTest {
protected:
    void SetUp() override
    {
        if (ChildTest::childArgument().isEmpty())
            GTEST_SKIP() << "runs as a child of GapDates";
        viewer = &Viewers[ChildTest::childArgument().toInt()];
        ASSERT_EQ(qgetenv("TZ"), QByteArray(viewer->zone));
        ScanTest::SetUp();
        qputenv("HOME", QFile::encodeName(dir.path()));
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        UserSettings::Pref::TipOfTheDayAtStart.write(false);
        QDir(dir.path()).mkpath(QStringLiteral("runtime"));
        PreviousInstance::setSocketFolder(dir.filePath(QStringLiteral("runtime")));
        QDir(tree()).mkpath(QStringLiteral("docs"));
        for (const char* name : {"notes.txt", "docs/inner.txt"}) {
            QFile f(tree() + u'/' + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("text");
        }
    }
    void TearDown() override
    {
        if (!viewer)
            return;
        delete dynamic_cast<MainWindow*>(MainFormFrame::current());
        layers.reset();
        PreviousInstance::reset();
        SettingsStore::setFilePath(QString());
        ScanTest::TearDown();
    }

    // Scans the tree once for each disk and gives the disk and its entries their date.
    void makeCatalog()
    {
        for (int d = 0; d < 2; ++d) {
            host.texts.userDiskName = QString::fromUtf8(GapDisks[d].name);
            ASSERT_FALSE(scan(tree()));
            const double stored =
                Jet::fromDate(GapDisks[d].date) + GapDisks[d].time.msecsSinceStartOfDay() / 86400000.0;
            CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET DateScan = ?1, LastWriteTime = ?1 WHERE IDCD = ?2"),
                                    {stored, d + 1});
            CatalogDatabase.execute(QStringLiteral("UPDATE Elements SET LastWriteTime = ?1, CreationTime = ?1, "
                                                   "LastAccessTime = ?1 WHERE IDPATH IN "
                                                   "(SELECT IDPATH FROM Paths WHERE IDCD = ?2)"),
                                    {stored, d + 1});
        }
        Program::Closing();
    }

    // The disk whose name is shown, by its index in GapDisks; -1 for another text.
    static int diskOf(const QString& name)
    {
        for (int d = 0; d < 2; ++d)
            if (name == QString::fromUtf8(GapDisks[d].name))
                return d;
        return -1;
    }
    QString listText(int disk) const { return QString::fromUtf8(viewer->listText[disk]); }

    MainWindow* window() const { return dynamic_cast<MainWindow*>(MainFormFrame::current()); }
    Lists::MainLists& lists() const { return *window()->lists(); }

    // Clicks the row of view whose column 0 shows text; false when there is none.
    static bool click(QAbstractItemView* view, const QString& text, bool twice = false)
    {
        QAbstractItemModel* model = view->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toString() != text)
                continue;
            view->scrollTo(model->index(r, 0));
            const QPoint at = view->visualRect(model->index(r, 0)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            if (twice)
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::qWait(20);
            return true;
        }
        return false;
    }
    // Paints the view as the screen would, then gives the shown texts of column per row.
    static QStringList shown(QAbstractItemView* view, int column)
    {
        view->grab();
        QStringList out;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            out << view->model()->index(r, column).data().toString();
        return out;
    }

    const Viewer* viewer = nullptr;
    std::unique_ptr<RealWindowLayers> layers;
    ScriptedPrompts prompts;
    ScriptedFileDialogs files;
};

} // namespace

TEST_F(GapDatesChild, InOneZone)
{
    makeCatalog();
    layers = std::make_unique<RealWindowLayers>();
    QStringList reports;
    ErrorHandling::setReportPresenter([&](bool) { reports << ErrorHandling::ErrReportText(); });

    // The start lists every disk with its scan date.
    ASSERT_EQ(Program::Main({QStringLiteral("tarnwick"), CatalogPath}, dir.path()),
              Program::StartupOutcome::WithCatalog);
    ASSERT_TRUE(window() && QTest::qWaitForWindowExposed(window()));
    window()->grab();
    Lists::DiskListView* disks = lists().diskView();
    EXPECT_FALSE(disks->header()->isSectionHidden(int(Lists::DiskColumn::DateScan)));
    const QStringList names = shown(disks, int(Lists::DiskColumn::Disk));
    const QStringList scanDates = shown(disks, int(Lists::DiskColumn::DateScan));
    ASSERT_EQ(names.size(), 2) << names.join(u'|').toStdString();
    for (int r = 0; r < names.size(); ++r) {
        SCOPED_TRACE(names[r].toStdString());
        ASSERT_GE(diskOf(names[r]), 0);
        EXPECT_EQ(scanDates[r], listText(diskOf(names[r])));
    }

    // Each disk's root folder and its subfolder list their entries with their dates, and an
    // entry's properties show them in full.
    QTreeView* fileView = lists().fileView()->details();
    for (int d = 0; d < 2; ++d) {
        SCOPED_TRACE(GapDisks[d].name);
        ASSERT_TRUE(click(disks, QString::fromUtf8(GapDisks[d].name)));
        EXPECT_EQ(shown(fileView, int(Lists::FileColumn::Name)),
                  (QStringList{QStringLiteral("docs"), QStringLiteral("notes.txt")}));
        EXPECT_EQ(shown(fileView, int(Lists::FileColumn::Date)), (QStringList{listText(d), listText(d)}));

        // A double click that opens the properties, as the preference may say.
        FileDoubleClickPref = 2;
        QString modified;
        const auto readProperties = [&](QWidget* w) {
            if (auto* properties = qobject_cast<PropertiesDialog*>(w))
                modified = properties->fdModified->text();
            ModalWindows::pressEscape(w);
        };
        const QStringList opened = ModalWindows::whileRunning(
            [&] { ASSERT_TRUE(click(fileView, QStringLiteral("notes.txt"), true)); }, readProperties);
        FileDoubleClickPref = 0;
        EXPECT_EQ(opened, QStringList{QStringLiteral("PropertiesDialog")});
        // The time of the machine that scanned, without the name of a zone it was never in.
        EXPECT_EQ(modified,
                  QString::fromUtf8(viewer->longDate[d]) + QStringLiteral(", ") + QString::fromUtf8(viewer->longTime));

        ASSERT_TRUE(click(fileView, QStringLiteral("docs"), true));
        EXPECT_EQ(shown(fileView, int(Lists::FileColumn::Name)), QStringList{QStringLiteral("inner.txt")});
        EXPECT_EQ(shown(fileView, int(Lists::FileColumn::Date)), QStringList{listText(d)});
    }

    // The search finds the entries of both disks with their dates; from 10 March to 10 March it
    // finds the second disk's alone.
    for (const bool onTheTenth : {false, true}) {
        SCOPED_TRACE(onTheTenth ? "from 10 March to 10 March" : "any date");
        QStringList found, foundDates;
        const auto answer = [&](QWidget* w) {
            if (auto* search = qobject_cast<SearchWindow*>(w)) {
                search->chDateMin->setChecked(onTheTenth);
                search->chDateMax->setChecked(onTheTenth);
                search->fdDateMin->setDate(QDate(2024, 3, 10));
                search->fdDateMax->setDate(QDate(2024, 3, 10));
                search->cmbName->setEditText(QStringLiteral("notes"));
                QTest::mouseClick(search->bnSearch, Qt::LeftButton);
                found = shown(search->resultView(), int(Lists::SearchColumn::Disk));
                foundDates = shown(search->resultView(), int(Lists::SearchColumn::Date));
            }
            ModalWindows::pressEscape(w);
        };
        const QStringList searched =
            ModalWindows::whileRunning([&] { window()->executeCommand(qint32(CommandId::ToolsSearch)); }, answer);
        EXPECT_EQ(searched, QStringList{QStringLiteral("SearchWindow")});
        ASSERT_EQ(found.size(), onTheTenth ? 1 : 2) << found.join(u'|').toStdString();
        for (int r = 0; r < found.size(); ++r) {
            ASSERT_GE(diskOf(found[r]), 0) << found[r].toStdString();
            EXPECT_EQ(foundDates[r], listText(diskOf(found[r])));
            EXPECT_TRUE(!onTheTenth || diskOf(found[r]) == 1);
        }
    }

    // A report of every disk with its scan date and its entries with theirs.
    const QString target = dir.filePath(QStringLiteral("report.csv"));
    files.chooseNext(target);
    Reports::RunResult written = Reports::RunResult::NoPath;
    const QStringList reported = ModalWindows::whileRunning(
        [&] { window()->executeCommand(qint32(CommandId::ToolsReport)); },
        [&](QWidget* w) {
            if (auto* report = qobject_cast<ReportWizard*>(w)) {
                report->Option1[0]->setChecked(true);
                QTest::mouseClick(report->bnNextSave, Qt::LeftButton);
                report->Option2[1]->setChecked(true);
                report->chOpen->setChecked(false);
                for (int i = 0; i < report->lvDiskColumns->count(); ++i) {
                    QListWidgetItem* item = report->lvDiskColumns->item(i);
                    const QString key = item->data(Qt::UserRole).toString();
                    item->setCheckState(key == u"Name" || key == u"DateScan" ? Qt::Checked : Qt::Unchecked);
                }
                for (int i = 0; i < report->lvFileColumns->count(); ++i) {
                    QListWidgetItem* item = report->lvFileColumns->item(i);
                    const QString key = item->data(Qt::UserRole).toString();
                    item->setCheckState(key == u"Name" || key == u"Modified" ? Qt::Checked : Qt::Unchecked);
                }
                QTest::mouseClick(report->bnNextSave, Qt::LeftButton);
                written = report->lastRun();
            }
            ModalWindows::pressEscape(w);
        });
    EXPECT_EQ(reported, QStringList{QStringLiteral("ReportWizard")});
    EXPECT_EQ(written, Reports::RunResult::Written);
    const QString csv = QString::fromUtf8(TestCatalog::bytes(target));
    const auto quoted = [](const QString& text) -> QString { return u'"' + text + u'"'; };
    for (int d = 0; d < 2; ++d) {
        SCOPED_TRACE(GapDisks[d].name);
        const QString disk = quoted(lngName + QStringLiteral(": ") + QString::fromUtf8(GapDisks[d].name)) +
                             QStringLiteral("\r\n") + quoted(lngScanDate + QStringLiteral(": ") + listText(d));
        EXPECT_TRUE(csv.contains(disk)) << csv.toStdString();
        for (const char* entry : {"docs", "notes.txt", "inner.txt"}) {
            EXPECT_TRUE(
                csv.contains(quoted(QString::fromUtf8(entry)) + QLatin1Char(viewer->separator) + quoted(listText(d))))
                << entry;
        }
    }

    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}
