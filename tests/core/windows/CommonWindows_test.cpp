// Window lookups by name and the fonts of a window's controls.

#include "core/windows/CommonWindows.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Checks looking up a window by its object name and the two ways of setting fonts on a window's
// controls. The lookup depends on the widget existing, not on its being visible, so the answer
// turns false again once the widget is destroyed.
TEST(WindowLookup, ByExactNameWhileTheWindowExists)
{
    EXPECT_FALSE(Common::isLoad(QStringLiteral("MainWindow")));
    {
        QWidget form;
        form.setObjectName(QStringLiteral("MainWindow"));
        EXPECT_TRUE(Common::isLoad(QStringLiteral("MainWindow"))); // loaded, though not shown
        EXPECT_FALSE(Common::isLoad(QStringLiteral("form1")));
        EXPECT_FALSE(Common::isLoad(QStringLiteral("ProgramErrorDialog")));
    }
    EXPECT_FALSE(Common::isLoad(QStringLiteral("MainWindow")));
}

// The two date fields differ only in their object names, so the exception must go by name:
// fdDateMin keeps its font and fdOther does not.
TEST(WindowFonts, ApplicationFontExceptTheDatePickersThatKeepTheirOwn)
{
    QFont own(QStringLiteral("Serif"), 21);
    QDialog search;
    search.setObjectName(QStringLiteral("SearchWindow"));
    auto* label = new QLabel(&search);
    label->setFont(own);
    auto* dateMin = new QDateEdit(&search);
    dateMin->setObjectName(QStringLiteral("fdDateMin"));
    dateMin->setFont(own);
    auto* other = new QDateEdit(&search);
    other->setObjectName(QStringLiteral("fdOther"));
    other->setFont(own);

    Common::ApplyFontToForm(&search);
    EXPECT_EQ(label->font(), QApplication::font());
    EXPECT_EQ(other->font(), QApplication::font());
    EXPECT_EQ(dateMin->font(), own);
    // A date field contains child widgets of its own, which must be left out of the font change
    // too.
    for (const QWidget* part : dateMin->findChildren<QWidget*>())
        EXPECT_EQ(part->font(), own) << part->metaObject()->className();
}

TEST(WindowFonts, TheWindowsOwnFontForEveryControl)
{
    QDialog login;
    QFont windowFont(QStringLiteral("Sans"), 13);
    login.setFont(windowFont);
    auto* label = new QLabel(&login);
    label->setFont(QFont(QStringLiteral("Serif"), 21));
    // The source is the dialog's own font here, not the application's, so the label's explicit
    // font is replaced by Sans 13.
    Common::ApplyFormFontToControls(&login);
    EXPECT_EQ(label->font(), windowFont);
}

} // namespace
