// The properties window opened from the running main window: on what another tool may have
// left in the catalog (texts far longer than a field, dates outside the calendar, texts in date
// fields and whole numbers in date fields without REAL affinity, a disk that another program
// deleted before or while the window is open), and on an entry of the contents pane, whose row
// shows at once what OK stored.

#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "core/DateTimeTexts.h"
#include "core/windows/DateField.h"
#include "lists/DiskListModel.h"
#include "lists/ListColumns.h"
#include "lists/windows/FileListView.h"
#include "lists/windows/MainLists.h"
#include "mainwindow/windows/MainWindow.h"
#include "properties/windows/PropertiesDialog.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "support/QStringPrinting.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

constexpr qint32 PropertiesItem = cmd(CommandId::DiskProperties); // Disks > Properties
constexpr qint32 DisksMenu = cmd(CommandId::DisksMenu);
constexpr qint32 EntryPropertiesItem = cmd(CommandId::ViewProperties); // the file list's menu > Properties

class PropertiesStoredValues : public ::testing::Test {
protected:
    void start()
    {
        w = program.startShown();
        ASSERT_NE(w, nullptr);
    }
    // Chooses Disks > Properties on the disk's row; answer gets the properties window.
    QStringList openProperties(qint32 IDCD, const std::function<void(PropertiesDialog*)>& answer)
    {
        UserActions::clickDiskRow(w, IDCD);
        return ModalWindows::whileRunning(
            [&] {
                UserActions::chooseFromMenus(w, {DisksMenu, PropertiesItem});
            },
            [&](QWidget* window) {
                if (auto* properties = qobject_cast<PropertiesDialog*>(window))
                    answer(properties);
                else
                    ModalWindows::pressEscape(window);
            });
    }
    // The contents pane's menu > Properties on the row of the shown disk's entry name; answer gets
    // the properties window.
    QStringList openEntryProperties(const QString& name, const std::function<void(PropertiesDialog*)>& answer)
    {
        QTreeView* details = w->lists()->fileView()->details();
        return ModalWindows::whileRunning(
            [&] {
                UserActions::choosePopupItems(
                    [&] {
                        const QModelIndex row = entryRow(name);
                        ASSERT_TRUE(row.isValid());
                        QTest::mouseClick(details->viewport(), Qt::RightButton, {}, details->visualRect(row).center());
                    },
                    {EntryPropertiesItem});
            },
            [&](QWidget* window) {
                if (auto* properties = qobject_cast<PropertiesDialog*>(window))
                    answer(properties);
                else
                    ModalWindows::pressEscape(window);
            });
    }
    // The Name cell of the entry's row in the contents pane; invalid when it is not listed.
    QModelIndex entryRow(const QString& name) const
    {
        QTreeView* details = w->lists()->fileView()->details();
        const QModelIndexList found =
            details->model()->match(details->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        return found.isEmpty() ? QModelIndex() : found.front();
    }
    QString stored(const QString& sql) const { return CatalogDatabase.lookup(sql).toString(); }

    AssembledProgram program;
    MainWindow* w = nullptr;
};

// A text of n characters as the catalog's own SQL writes it.
QString repeated(const char* c, int n)
{
    return QStringLiteral("printf('%.*c', %1, '%2')").arg(n).arg(QLatin1String(c));
}

TEST_F(PropertiesStoredValues, TextsLongerThanAFieldOpenCutAndOkKeepsThemWhole)
{
    // One line of 100,000 characters in the comment and the description, and a name and a disk
    // case far beyond their fields, which the catalog's checks would have refused.
    const int length = 100000;
    program.changeCatalog(
        QStringLiteral("PRAGMA ignore_check_constraints = ON; "
                       "UPDATE CDs SET Comment = %1, Description = %2, FolderName = %3, DiskCase = %4 "
                       "WHERE IDCD = %5")
            .arg(repeated("c", length), repeated("d", length), repeated("n", length), repeated("k", length))
            .arg(AssembledProgram::StickDisk));
    const QString allTexts = QStringLiteral("SELECT Comment || '|' || Description || '|' || FolderName || '|' || "
                                            "DiskCase FROM CDs WHERE IDCD = 1");
    start();

    struct Field {
        QString shown;
        bool editable = true;
    };
    const char* const names[] = {"comment", "description", "name", "disk case"};
    std::vector<Field> fields(4);
    const QStringList opened = openProperties(AssembledProgram::StickDisk, [&](PropertiesDialog* p) {
        fields[0].shown = p->fdComment->toPlainText();
        fields[0].editable = !p->fdComment->isReadOnly();
        fields[1].shown = p->fdDescription->toPlainText();
        fields[1].editable = !p->fdDescription->isReadOnly();
        fields[2].shown = p->fdDriveShow->text();
        fields[2].editable = !p->fdDriveShow->isReadOnly();
        fields[3].shown = p->fdDiskCase->text();
        fields[3].editable = !p->fdDiskCase->isReadOnly();
        QTest::mouseClick(p->bnOK, Qt::LeftButton);
    });
    EXPECT_EQ(opened, QStringList{QStringLiteral("PropertiesDialog")});
    const QString letters = QStringLiteral("cdnk");
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(names[i]);
        // The field shows the text's beginning, and the whole text cannot be edited there.
        EXPECT_EQ(fields[i].shown, QString(Common::FieldTextLength, letters[qsizetype(i)]));
        EXPECT_FALSE(fields[i].editable);
    }
    QStringList whole;
    for (const QChar c : letters)
        whole << QString(length, c);
    EXPECT_TRUE(stored(allTexts) == whole.join(u'|'));
}

TEST_F(PropertiesStoredValues, DatesThatAreNoDatesShowEmptyAndOkLeavesThemStored)
{
    // The scanned folder's own dates and the start of its loan, and an entry's dates, as
    // numbers far beyond any calendar and below it, and as texts that another tool wrote.
    const struct {
        const char* what;
        QString disk;  // the disk's four date fields
        QString entry; // notes.txt's three
        QString diskStored, entryStored;
    } cases[] = {
        {"numbers outside the calendar",
         QStringLiteral("LastWriteTime = 1e20, CreationTime = -1e15, LastAccessTime = 9e999, LoanStart = 1e18"),
         QStringLiteral("LastWriteTime = 1e15, CreationTime = -9e999, LastAccessTime = -1e20"),
         QStringLiteral("kept 1.0e+20 -1.0e+15 Inf 1.0e+18 lent"), QStringLiteral("1.0e+15 -Inf -1.0e+20")},
        {"texts", QStringLiteral("LastWriteTime = 'abc', CreationTime = '', LastAccessTime = 'NaN', LoanStart = 'abc'"),
         QStringLiteral("LastWriteTime = 'abc', CreationTime = 'NaN', LastAccessTime = ''"),
         QStringLiteral("kept 'abc' '' 'NaN' 'abc' lent"), QStringLiteral("'abc' 'NaN' ''")},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        program.changeCatalog(QStringLiteral("UPDATE CDs SET Comment = NULL, LoanComment = NULL, %1 WHERE IDCD = %2; "
                                             "UPDATE Elements SET %3 WHERE ElementName = 'notes.txt'")
                                  .arg(c.disk)
                                  .arg(AssembledProgram::FolderDisk)
                                  .arg(c.entry));
        QStringList dates;
        const QStringList opened = openProperties(AssembledProgram::FolderDisk, [&](PropertiesDialog* p) {
            dates = QStringList{p->fdCreated->text(), p->fdModified->text(), p->fdAccessed->text()};
            p->fdComment->setFocus();
            QTest::keyClicks(p->fdComment, QStringLiteral("kept"));
            // The loan page shows no start day; its comment is edited.
            QTabBar* tabs = p->TabControl1;
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->count() - 1).center());
            dates << p->fdLoanStart->text();
            p->fdLoanComment->setFocus();
            QTest::keyClicks(p->fdLoanComment, QStringLiteral("lent"));
            QTest::mouseClick(p->bnOK, Qt::LeftButton);
        });
        EXPECT_EQ(opened, QStringList{QStringLiteral("PropertiesDialog")});
        EXPECT_EQ(dates, (QStringList{QString(), QString(), QString(), QStringLiteral(" ")}));
        // Numbers read back as SQLite writes them, texts quoted.
        const auto shownAs = [](const char* field) {
            return QStringLiteral("IIf(typeof(%1) = 'text', quote(%1), %1)").arg(QLatin1String(field));
        };
        EXPECT_EQ(stored(QStringLiteral("SELECT Comment || ' ' || %1 || ' ' || %2 || ' ' || %3 || ' ' || %4 || ' ' || "
                                        "LoanComment FROM CDs WHERE IDCD = 2")
                             .arg(shownAs("LastWriteTime"), shownAs("CreationTime"), shownAs("LastAccessTime"),
                                  shownAs("LoanStart"))),
                  c.diskStored);

        // The entry's properties, opened from the contents pane's menu: no dates, and OK keeps them.
        UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
        QStringList entryDates;
        const QStringList entryOpened = openEntryProperties(QStringLiteral("notes.txt"), [&](PropertiesDialog* p) {
            entryDates = QStringList{p->fdCreated->text(), p->fdModified->text(), p->fdAccessed->text()};
            QTest::mouseClick(p->bnOK, Qt::LeftButton);
        });
        EXPECT_EQ(entryOpened, QStringList{QStringLiteral("PropertiesDialog")});
        EXPECT_EQ(entryDates, (QStringList{QString(), QString(), QString()}));
        EXPECT_EQ(stored(QStringLiteral("SELECT %1 || ' ' || %2 || ' ' || %3 FROM Elements "
                                        "WHERE ElementName = 'notes.txt'")
                             .arg(shownAs("LastWriteTime"), shownAs("CreationTime"), shownAs("LastAccessTime"))),
                  c.entryStored);
    }
}

// A catalog that another tool made or edited may declare its date fields as something other
// than REAL (DATETIME, NUMERIC): a whole day such as 45000 is then stored as an integer, and the
// windows show it as the date it is.
TEST_F(PropertiesStoredValues, DatesStoredAsWholeNumbersShowAsDates)
{
    QString declared = QStringLiteral("sql");
    for (const char* field : {"CreationTime", "LastAccessTime", "LastWriteTime", "LoanStart"})
        declared = QStringLiteral("replace(%1, '\"%2\" REAL', '\"%2\" DATETIME')").arg(declared, QLatin1String(field));
    program.changeCatalog(QStringLiteral("PRAGMA writable_schema = ON; "
                                         "UPDATE sqlite_schema SET sql = %1 WHERE name IN ('CDs', 'Elements'); "
                                         "PRAGMA writable_schema = OFF")
                              .arg(declared));
    // 15 March 2023, midnight.
    program.changeCatalog(QStringLiteral("UPDATE CDs SET LastWriteTime = 45000, CreationTime = 45000, "
                                         "LastAccessTime = 45000, LoanStart = 45000 WHERE IDCD = %1; "
                                         "UPDATE Elements SET LastWriteTime = 45000, CreationTime = 45000, "
                                         "LastAccessTime = 45000 WHERE ElementName = 'notes.txt'")
                              .arg(AssembledProgram::FolderDisk));
    start();
    ASSERT_EQ(stored(QStringLiteral("SELECT typeof(LoanStart) || typeof(CreationTime) FROM CDs WHERE IDCD = 2")),
              QStringLiteral("integerinteger"));
    const QDate day(2023, 3, 15);
    const QString shown = DateTimeTexts::FormatDate(day) + QStringLiteral(", ") +
                          QLocale::system().toString(QTime(0, 0), DateTimeTexts::longTimeFormat());

    QStringList dates;
    QString loanStart;
    EXPECT_EQ(
        openProperties(AssembledProgram::FolderDisk,
                       [&](PropertiesDialog* p) {
                           dates = QStringList{p->fdCreated->text(), p->fdModified->text(), p->fdAccessed->text()};
                           QTabBar* tabs = p->TabControl1;
                           QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->count() - 1).center());
                           loanStart = p->fdLoanStart->date().toString(Qt::ISODate);
                           ModalWindows::pressEscape(p);
                       }),
        QStringList{QStringLiteral("PropertiesDialog")});
    EXPECT_EQ(dates, QStringList(3, shown));
    EXPECT_EQ(loanStart, QStringLiteral("2023-03-15"));

    UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
    dates.clear();
    EXPECT_EQ(
        openEntryProperties(QStringLiteral("notes.txt"),
                            [&](PropertiesDialog* p) {
                                dates = QStringList{p->fdCreated->text(), p->fdModified->text(), p->fdAccessed->text()};
                                ModalWindows::pressEscape(p);
                            }),
        QStringList{QStringLiteral("PropertiesDialog")});
    EXPECT_EQ(dates, QStringList(3, shown));
}

// An entry's window opened from its row in the contents pane: after OK the row shows the comment
// typed under Comment and the entry's stored description under Description, at once and as
// when the folder is listed again.
TEST_F(PropertiesStoredValues, OkOnAnEntryShowsItsCommentAndDescriptionInItsRow)
{
    // A description longer than a list cell shows, and a comment made longer than that by a
    // paste: after OK the row shows both as the list shows them when it is read again, each
    // under its own column and cut to the cell's length.
    program.changeCatalog(QStringLiteral("UPDATE Elements SET Description = 'Recorded live ' || "
                                         "replace(hex(zeroblob(2500)), '0', 'd') WHERE ElementName = 'notes.txt'"));
    start();
    UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
    const auto cells = [&] {
        const QModelIndex name = entryRow(QStringLiteral("notes.txt"));
        return QStringList{name.siblingAtColumn(int(Lists::FileColumn::Comment)).data().toString(),
                           name.siblingAtColumn(int(Lists::FileColumn::Description)).data().toString()};
    };
    const QString description =
        QString(QStringLiteral("Recorded live ") + QString(5000, u'd')).left(Common::ShownTextLength);
    ASSERT_EQ(cells(), (QStringList{QString(), description}));
    const QString pasted(5000, u'c');
    const QStringList opened = openEntryProperties(QStringLiteral("notes.txt"), [&](PropertiesDialog* p) {
        p->fdComment->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("my note"));
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(p->bnOK, Qt::LeftButton);
    });
    EXPECT_EQ(opened, QStringList{QStringLiteral("PropertiesDialog")});
    EXPECT_EQ(stored(QStringLiteral("SELECT Comment || '|' || substr(Description, 1, 13) FROM Elements WHERE "
                                    "ElementName = 'notes.txt'")),
              QStringLiteral("my note") + pasted + QStringLiteral("|Recorded live"));
    const QStringList shown{QString(QStringLiteral("my note") + pasted).left(Common::ShownTextLength), description};
    EXPECT_EQ(cells(), shown);
    UserActions::clickDiskRow(w, AssembledProgram::FolderDisk);
    UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
    EXPECT_EQ(cells(), shown);
}

const char* const DeleteStick = "DELETE FROM Elements WHERE IDPATH IN (SELECT IDPATH FROM Paths WHERE IDCD = 1); "
                                "DELETE FROM Paths WHERE IDCD = 1; DELETE FROM CDs WHERE IDCD = 1";

TEST_F(PropertiesStoredValues, ADiskDeletedBeforeItsPropertiesOpenGetsAMessageAndLeavesTheList)
{
    start();
    UserActions::clickDiskRow(w, AssembledProgram::StickDisk);
    program.changeCatalog(QString::fromLatin1(DeleteStick));
    const QStringList opened = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {DisksMenu, PropertiesItem});
        },
        ModalWindows::pressEscape);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(u',').toStdString();
    EXPECT_EQ(program.prompts.texts(), QStringList{lngItemGone});
    const Lists::DiskListModel& disks = w->lists()->diskModel();
    EXPECT_LT(disks.rowOf(QStringLiteral("ID1")), 0);
    EXPECT_GE(disks.rowOf(QStringLiteral("ID2")), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM CDs")), QStringLiteral("1"));
}

TEST_F(PropertiesStoredValues, ADiskDeletedWhileItsPropertiesAreOpenIsNotWrittenBackOnOk)
{
    start();
    bool closed = false;
    const QStringList opened = openProperties(AssembledProgram::StickDisk, [&](PropertiesDialog* p) {
        p->fdComment->setFocus();
        QTest::keyClicks(p->fdComment, QStringLiteral("edited"));
        program.changeCatalog(QString::fromLatin1(DeleteStick));
        QTest::mouseClick(p->bnOK, Qt::LeftButton);
        closed = !p->isVisible();
        if (!closed)
            ModalWindows::pressEscape(p);
    });
    EXPECT_EQ(opened, QStringList{QStringLiteral("PropertiesDialog")});
    EXPECT_TRUE(closed);
    EXPECT_EQ(program.prompts.texts(), QStringList{lngItemGone});
    EXPECT_LT(w->lists()->diskModel().rowOf(QStringLiteral("ID1")), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM CDs WHERE IDCD = 1 OR Comment IS NOT NULL")),
              QStringLiteral("0"));
}

} // namespace
