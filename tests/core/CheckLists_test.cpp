// Check boxes and indent levels of list rows, on real models.

#include "base/ErrorHandling.h"
#include "core/CheckLists.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QStringListModel>

#include <gtest/gtest.h>

namespace {

using namespace CheckLists;

class CheckList : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"CD", "DVD", "Folder"}) {
            auto* item = new QStandardItem(QString::fromLatin1(name));
            item->setCheckable(true);
            model.appendRow(item);
        }
    }
    QStandardItemModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST(StateImageBits, ConversionsAndOverflow)
{
    struct Case {
        qint32 index;
        qint32 bits;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 4096}, Case{2, 8192}, Case{15, 61440}, Case{524287, 2147479552}}) {
        EXPECT_EQ(INDEXTOSTATEIMAGEMASK(c.index), c.bits) << c.index;
        EXPECT_EQ(STATEIMAGEMASKTOINDEX(c.bits), c.index) << c.bits;
    }
    EXPECT_EQ(STATEIMAGEMASKTOINDEX(LVIS_STATEIMAGEMASK), -1);
    try {
        INDEXTOSTATEIMAGEMASK(524288);
        FAIL() << "an index whose bits do not fit 32 bits overflows";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 6);
    }
    ErrorHandling::resetState();
}

TEST_F(CheckList, TheBoxAndIndentOfARowReadBackAsWritten)
{
    struct Case {
        qint32 state;
        qint32 indent;
        QVariant check;
    };
    const Case cases[] = {
        {2, 1, int(Qt::Checked)}, {1, 1, int(Qt::Unchecked)}, {3, 0, int(Qt::PartiallyChecked)}, {0, 2, QVariant()}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Listview_SetItemStateEx(&model, 1, c.indent, c.state)) << c.state;
        qint32 indent = -7;
        EXPECT_EQ(Listview_GetItemStateEx(&model, 1, indent), c.state);
        EXPECT_EQ(indent, c.indent);
        EXPECT_EQ(model.index(1, 0).data(Qt::CheckStateRole), c.check) << c.state;
    }
    // The rows around it are untouched.
    qint32 indent = 0;
    EXPECT_EQ(Listview_GetItemStateEx(&model, 0, indent), 1);
    EXPECT_EQ(Listview_GetItemStateEx(&model, 2, indent), 1);
}

TEST_F(CheckList, ASelectedRowStaysSelectedWhenItsBoxChanges)
{
    QItemSelectionModel selection(&model);
    selection.select(model.index(1, 0), QItemSelectionModel::Select);
    ASSERT_TRUE(Listview_SetItemStateEx(&model, 1, 1, 2));
    ASSERT_TRUE(Listview_SetItemStateEx(&model, 1, 1, 1));
    EXPECT_TRUE(selection.isSelected(model.index(1, 0)));
}

TEST_F(CheckList, RowsThatDoNotExistAndImagesTheListLacks)
{
    qint32 indent = 5;
    EXPECT_EQ(Listview_GetItemStateEx(&model, 3, indent), 0);
    EXPECT_EQ(Listview_GetItemStateEx(&model, -1, indent), 0);
    EXPECT_EQ(indent, 5);
    EXPECT_FALSE(Listview_SetItemStateEx(&model, 3, 0, 2));
    EXPECT_FALSE(Listview_SetItemStateEx(&model, 0, 0, 4));
    EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

TEST(CheckListModel, AListThatRefusesBoxesSaysSo)
{
    QStringListModel names({QStringLiteral("a")});
    EXPECT_FALSE(Listview_SetItemStateEx(&names, 0, 0, 2));
    qint32 indent = 0;
    EXPECT_EQ(Listview_GetItemStateEx(&names, 0, indent), 0);
}

} // namespace
