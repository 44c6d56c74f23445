// Reports written from the running main window on a catalog in which another tool left dates
// outside the calendar or texts in date fields: such a value gives an empty cell in the HTML and
// the CSV report alike.

#include "base/InterfaceTexts.h"
#include "mainwindow/windows/MainWindow.h"
#include "reports/windows/ReportWizard.h"
#include "state/CommandNumbers.h"
#include "support/TestCatalog.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Tools > Report on every disk, with the disks' names and scan dates and the entries' names
// and dates, in the format given (0 HTML, 1 CSV), into target.
QStringList writeReport(MainWindow* w, ScriptedFileDialogs& files, int format, const QString& target,
                        Reports::RunResult& written)
{
    files.chooseNext(target);
    return ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {cmd(CommandId::ToolsMenu), cmd(CommandId::ToolsReport)});
        },
        [&](QWidget* window) {
            auto* report = qobject_cast<ReportWizard*>(window);
            if (!report) {
                ModalWindows::pressEscape(window);
                return;
            }
            report->Option1[0]->setChecked(true);
            QTest::mouseClick(report->bnNextSave, Qt::LeftButton);
            report->Option2[format]->setChecked(true);
            report->chOpen->setChecked(false);
            const auto tick = [](QListWidget* list, const QString& second) {
                for (int i = 0; i < list->count(); ++i) {
                    QListWidgetItem* item = list->item(i);
                    const QString key = item->data(Qt::UserRole).toString();
                    item->setCheckState(key == u"Name" || key == second ? Qt::Checked : Qt::Unchecked);
                }
            };
            tick(report->lvDiskColumns, QStringLiteral("DateScan"));
            tick(report->lvFileColumns, QStringLiteral("Modified"));
            QTest::mouseClick(report->bnNextSave, Qt::LeftButton);
            written = report->lastRun();
            ModalWindows::pressEscape(report);
        });
}

TEST(ReportStoredDates, AValueThatIsNoDateGivesAnEmptyCellInBothFormats)
{
    AssembledProgram program;
    MainWindow* w = program.startShown();
    ASSERT_NE(w, nullptr);

    // Two entries' dates and the stick's scan date: numbers outside the calendar, and texts
    // that another tool wrote.
    const struct {
        const char* what;
        QString notes, one, scanned;
    } values[] = {
        {"numbers outside the calendar", QStringLiteral("1e15"), QStringLiteral("-1e15"), QStringLiteral("9e999")},
        {"texts", QStringLiteral("'abc'"), QStringLiteral("''"), QStringLiteral("'NaN'")},
    };
    const struct {
        const char* name;
        int format;
        QStringList expected;
    } formats[] = {
        {"HTML",
         0,
         {QStringLiteral("<TD>notes.txt</TD><TD></TD></TR>"), QStringLiteral("<TD>one.mp3</TD><TD></TD></TR>"),
          QStringLiteral("<b>") + lngScanDate + QStringLiteral("</b></TD><TD ></TD>")}},
        {"CSV",
         1,
         {QStringLiteral("\"notes.txt\",\"\"\r\n"), QStringLiteral("\"one.mp3\",\"\"\r\n"),
          QStringLiteral("\"") + lngScanDate + QStringLiteral(": \"\r\n")}},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.what);
        program.changeCatalog(QStringLiteral("UPDATE Elements SET LastWriteTime = %1 WHERE ElementName = 'notes.txt'; "
                                             "UPDATE Elements SET LastWriteTime = %2 WHERE ElementName = 'one.mp3'; "
                                             "UPDATE CDs SET DateScan = %3 WHERE IDCD = %4")
                                  .arg(v.notes, v.one, v.scanned)
                                  .arg(AssembledProgram::StickDisk));
        for (const auto& f : formats) {
            SCOPED_TRACE(f.name);
            const QString target =
                program.home.filePath(QStringLiteral("report.%1").arg(f.format == 0 ? "html" : "csv"));
            Reports::RunResult written = Reports::RunResult::NoPath;
            EXPECT_EQ(writeReport(w, program.files, f.format, target, written),
                      QStringList{QStringLiteral("ReportWizard")});
            EXPECT_EQ(written, Reports::RunResult::Written);
            const QString text = QString::fromUtf8(TestCatalog::bytes(target));
            for (const QString& cell : f.expected)
                EXPECT_TRUE(text.contains(cell)) << cell.toStdString() << "\n" << text.toStdString();
            // The other entries keep their dates.
            EXPECT_FALSE(text.contains(QStringLiteral("two.mp3</TD><TD></TD>")) ||
                         text.contains(QStringLiteral("\"two.mp3\",\"\"")));
        }
    }
}

} // namespace
