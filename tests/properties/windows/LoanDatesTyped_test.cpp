// The dates of a loan as the user types them into the loan page of a disk's properties, in
// the C locale and in three whose dates read differently: the field shows a four-digit year,
// a two-digit year typed is read within the years around this one, and a date that cannot be
// read is refused with a message, never stored as another. The program runs as it is
// assembled, one process for each locale; the page is opened with Disks > Loan on the lent
// disk, the keys go to the focused field after a click, and what OK stored is read from the
// catalog.

#include "base/InterfaceTexts.h"
#include "core/windows/DateField.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "platform/JetValues.h"
#include "properties/windows/PropertiesDialog.h"
#include "state/CatalogState.h"
#include "support/QStringPrinting.h"
#include "support/TestLocales.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/ProgramInLocale.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A date typed into a field of the loan page, and the day it stands for; an invalid day for a
// text that cannot be read.
struct TypedDay {
    const char* locale;
    const char* typed;
    QDate day;
    // How the field shows the day once it was read.
    const char* shown;
};
const TypedDay StartDays[] = {
    {"de_DE.UTF-8", "01.01.2024", QDate(2024, 1, 1), "01.01.2024"},
    {"de_DE.UTF-8", "03.02.1975", QDate(1975, 2, 3), "03.02.1975"},
    {"de_DE.UTF-8", "03.02.75", QDate(1975, 2, 3), "03.02.1975"},
    {"de_DE.UTF-8", "3.7.24", QDate(2024, 7, 3), "03.07.2024"},
    {"de_DE.UTF-8", "31.02.2024", {}, nullptr},
    {"de_DE.UTF-8", "1.13.2024", {}, nullptr},
    {"en_GB.UTF-8", "3/7/24", QDate(2024, 7, 3), "03/07/2024"},
    {"en_GB.UTF-8", "03/02/1975", QDate(1975, 2, 3), "03/02/1975"},
    {"en_GB.UTF-8", "12/31/2024", {}, nullptr},
    {"en_US.UTF-8", "3/7/24", QDate(2024, 3, 7), "3/7/2024"},
    {"en_US.UTF-8", "12/31/75", QDate(1975, 12, 31), "12/31/1975"},
    {"en_US.UTF-8", "2/30/2024", {}, nullptr},
    {"C.UTF-8", "3 Jul 24", QDate(2024, 7, 3), "3 Jul 2024"},
    {"C.UTF-8", "3 Feb 1975", QDate(1975, 2, 3), "3 Feb 1975"},
    {"C.UTF-8", "3/7/24", QDate(2024, 7, 3), "3 Jul 2024"},
    {"C.UTF-8", "31 Feb 2024", {}, nullptr},
};
// The return date that Returned records, typed in each locale.
const TypedDay ReturnDays[] = {
    {"de_DE.UTF-8", "03.02.25", QDate(2025, 2, 3), "03.02.2025"},
    {"en_GB.UTF-8", "3/2/25", QDate(2025, 2, 3), "03/02/2025"},
    {"en_US.UTF-8", "2/3/25", QDate(2025, 2, 3), "2/3/2025"},
    {"C.UTF-8", "3 Feb 25", QDate(2025, 2, 3), "3 Feb 2025"},
};
// The lent disk's start as the catalog holds it at every opening, and as each locale shows it.
const QDate LentSince(2024, 3, 1);
const std::pair<const char*, const char*> LentSinceShown[] = {
    {"de_DE.UTF-8", "01.03.2024"},
    {"en_GB.UTF-8", "01/03/2024"},
    {"en_US.UTF-8", "3/1/2024"},
    {"C.UTF-8", "1 Mar 2024"},
};

} // namespace

TEST(LoanDatesTyped, TheDaysTypedAreStoredAndAnUnreadableOneIsRefused)
{
    TestLocales::runInEach(QStringLiteral("LoanDatesTypedChild.InOneLocale"));
}

namespace {

class LoanDatesTypedChild : public ProgramInLocale {
protected:
    // The lent disk lent again since LentSince, without a history.
    void lendAgain()
    {
        program->changeCatalog(QStringLiteral("UPDATE CDs SET IDB = 1, IsLend = -1, LoanStart = %1 WHERE IDCD = %2; "
                                              "DELETE FROM LoanHistory")
                                   .arg(Jet::fromDate(LentSince))
                                   .arg(AssembledProgram::FolderDisk));
    }
    // Disks > Loan on the lent disk's row; answer gets the properties window, open on its loan
    // page.
    QStringList openLoan(const std::function<void(PropertiesDialog*)>& answer)
    {
        UserActions::clickDiskRow(w, AssembledProgram::FolderDisk);
        return ModalWindows::whileRunning(
            [&] {
                UserActions::chooseFromMenus(w, {qint32(CommandId::DisksMenu), qint32(CommandId::DiskLoan)});
            },
            [&](QWidget* window) {
                if (auto* properties = qobject_cast<PropertiesDialog*>(window))
                    answer(properties);
                else
                    ModalWindows::pressEscape(window);
            });
    }
    QString stored(const QString& sql) const { return CatalogDatabase.lookup(sql).toString(); }
    static QString day(const QDate& d) { return QString::number(Jet::fromDate(d)); }
};

} // namespace

TEST_F(LoanDatesTypedChild, InOneLocale)
{
    const QString lentSinceShown = forThisLocale(LentSinceShown);
    const QString startOfLoan =
        QStringLiteral("SELECT LoanStart FROM CDs WHERE IDCD = %1").arg(AssembledProgram::FolderDisk);
    for (const TypedDay& c : StartDays) {
        if (locale != QLatin1String(c.locale))
            continue;
        SCOPED_TRACE(c.typed);
        lendAgain();
        program->prompts.clear();
        QString shownBefore, shownAfter, shownAfterClick;
        bool marked = false, openAfterOk = false, markedAfterClick = false;
        const QStringList opened = openLoan([&](PropertiesDialog* p) {
            // The stored start in the field's format, with the whole year.
            shownBefore = p->fdLoanStart->text();
            UserActions::typeDate(p->fdLoanStart, QString::fromUtf8(c.typed));
            shownAfter = p->fdLoanStart->text();
            marked = p->fdLoanStart->unreadable();
            QTest::mouseClick(p->bnOK, Qt::LeftButton);
            openAfterOk = p->isVisible();
            if (openAfterOk) {
                // The user clicks into the text to mend it, and moves the cursor in it.
                auto* edit = p->fdLoanStart->findChild<QLineEdit*>();
                QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ShiftModifier);
                shownAfterClick = p->fdLoanStart->text();
                markedAfterClick = p->fdLoanStart->unreadable();
                QTest::mouseClick(p->bnCancel, Qt::LeftButton);
            }
        });
        EXPECT_EQ(opened, QStringList{QStringLiteral("PropertiesDialog")});
        EXPECT_EQ(shownBefore, lentSinceShown);
        if (c.day.isValid()) {
            EXPECT_EQ(shownAfter, QString::fromUtf8(c.shown));
            EXPECT_FALSE(marked);
            EXPECT_FALSE(openAfterOk);
            EXPECT_TRUE(program->prompts.texts().isEmpty()) << program->prompts.texts().join(u'|').toStdString();
            EXPECT_EQ(stored(startOfLoan), day(c.day));
        } else {
            // The text stays as typed, the field is marked, OK tells why it does not close, and
            // nothing is stored.
            EXPECT_EQ(shownAfter, QString::fromUtf8(c.typed));
            EXPECT_TRUE(marked);
            EXPECT_TRUE(openAfterOk);
            EXPECT_EQ(shownAfterClick, QString::fromUtf8(c.typed));
            EXPECT_TRUE(markedAfterClick);
            EXPECT_EQ(program->prompts.texts(),
                      QStringList{lngDateNotRead + QStringLiteral("\r\n") + QString::fromUtf8(c.typed)});
            EXPECT_EQ(stored(startOfLoan), day(LentSince));
        }
    }

    // The return date typed, then Returned: the history row shows it with its whole year, and
    // OK stores it.
    for (const TypedDay& c : ReturnDays) {
        if (locale != QLatin1String(c.locale))
            continue;
        SCOPED_TRACE(c.typed);
        lendAgain();
        QStringList historyRow;
        const QStringList opened = openLoan([&](PropertiesDialog* p) {
            UserActions::typeDate(p->fdLoanEnd, QString::fromUtf8(c.typed));
            QTest::mouseClick(p->bnLoanEnd, Qt::LeftButton);
            if (QTreeWidgetItem* row = p->lvLoanHistory->topLevelItem(0))
                historyRow = QStringList{row->text(1), row->text(2)};
            QTest::mouseClick(p->bnOK, Qt::LeftButton);
        });
        EXPECT_EQ(opened, QStringList{QStringLiteral("PropertiesDialog")});
        EXPECT_EQ(historyRow, (QStringList{lentSinceShown, QString::fromUtf8(c.shown)}));
        EXPECT_EQ(stored(QStringLiteral("SELECT LoanStart FROM LoanHistory")), day(LentSince));
        EXPECT_EQ(stored(QStringLiteral("SELECT LoanEnd FROM LoanHistory")), day(c.day));
    }
}
