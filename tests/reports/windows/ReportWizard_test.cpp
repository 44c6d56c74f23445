// The report wizard offscreen: the copy of the main window's lists, the Next rule, the pages,
// the column moves, Create, and Close with and without "Save settings", also during a run.

#include "reports/ReportTestSupport.h"

#include "core/windows/ProgramErrorDialog.h"
#include "lists/ColumnLayout.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"
#include "lists/ListColumns.h"
#include "mainwindow/MainFormDisks.h"
#include "reports/ReportSource.h"
#include "reports/windows/ReportWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace Reports;

namespace {

class Pane : public QObject, public Lists::FileListWindow {
public:
    Lists::FileListModel list;
    QString folder;
    Lists::FileListModel& fileList() override { return list; }
    void setStatusText(int, const QString&) override { }
    QObject* windowObject() override { return this; }
    bool isMainWindow() const override { return true; }
    QString folderRootKey() const override { return folder; }
    QString selectedFolderKey() const override { return folder; }
    QString selectedFolderKind() const override { return QStringLiteral("1"); }
    void expandFolder(const QString&) override { }
    void selectFolder(const QString&) override { }
    void SelectNode(const QString&) override { }
};

class MainLists : public MainFormDisks {
public:
    Lists::DiskListModel disks;
    Pane pane;
    QString selectedDiskKey() const override { return disks.selectedKey(); }
    QString rememberedKey() const override { return QString(); }
    void clearDiskSelection() override { }
    void MenuNoBorrow() override { }
    void removeDiskRow(const QString&) override { }
    void clearDiskContents() override { }
    void UpdateCounters() override { }
    Lists::DiskListModel* diskList() override { return &disks; }
    Lists::FileListWindow* contentsPane() override { return &pane; }
};

Lists::DiskRow disk(int id, const QString& name, double size)
{
    Lists::DiskRow r;
    r.key = Common::DiskKey(id);
    r.name = name;
    r.totalSize = size;
    r.image = QStringLiteral("CDROM");
    return r;
}

Lists::DiskRow group(int id, const QString& name)
{
    Lists::DiskRow r;
    r.key = Common::GroupRowKey(id);
    r.group = true;
    r.name = name;
    return r;
}

QStringList keys(const Lists::DiskListModel& m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.keyOf(r);
    return out;
}

QStringList selectedKeys(const Lists::DiskListModel& m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.selectionModel()->isRowSelected(r, QModelIndex()))
            out << m.keyOf(r);
    return out;
}

} // namespace

class ReportWizardWindow : public ReportCatalog {
protected:
    void SetUp() override
    {
        ReportCatalog::SetUp();
        ProgramErrorDialog::installReportPresenter();
        MainFormDisks::install(&main);
        // Disk rows between group rows; rows 2 and 5 of the list (disks 2 and 4) selected,
        // the list sorted by its size column, descending.
        main.disks.appendRows({group(7, QStringLiteral("Games")), disk(1, QStringLiteral("A"), 10240),
                               disk(2, QStringLiteral("B"), 30720), group(8, QStringLiteral("Jazz")),
                               disk(4, QStringLiteral("D"), 20480)});
        main.disks.sortBy(1);
        main.disks.sortBy(1);
        QItemSelection chosen;
        for (const QString& k : {QStringLiteral("ID2"), QStringLiteral("ID4")}) {
            const int r = main.disks.rowOf(k);
            chosen.select(main.disks.index(r, 0), main.disks.index(r, 0));
        }
        main.disks.selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    void TearDown() override
    {
        MainFormDisks::uninstall(&main);
        ReportCatalog::TearDown();
    }
    MainLists main;
};

TEST_F(ReportWizardWindow, OpensOnACopyOfTheDiskList)
{
    ReportWizard w;
    EXPECT_TRUE(w.OptSource[0]->isChecked());
    EXPECT_TRUE(w.Option1[0]->isChecked());
    EXPECT_TRUE(w.DiskMode);
    EXPECT_FALSE(w.fdBack->isVisibleTo(&w));
    EXPECT_EQ(w.pages->currentWidget(), w.pbList);
    EXPECT_EQ(keys(w.diskCopy()), (QStringList{"ID2", "ID4", "ID1"}));
    EXPECT_EQ(selectedKeys(w.diskCopy()), (QStringList{"ID2", "ID4"}));
    EXPECT_EQ(w.diskCopy().sortKey(), 1);
    EXPECT_EQ(w.diskCopy().sortOrder(), 1);
    EXPECT_TRUE(w.bnNextSave->isEnabled());

    // Selected with nothing selected: Next off; inverting selects every row again.
    w.Option1[1]->setChecked(true);
    EXPECT_TRUE(w.bnNextSave->isEnabled());
    w.bnInvertSelection->click();
    EXPECT_EQ(selectedKeys(w.diskCopy()), QStringList{"ID1"});
    w.bnInvertSelection->click();
    w.bnInvertSelection->click();
    EXPECT_EQ(selectedKeys(w.diskCopy()), QStringList{"ID1"});
    w.diskCopy().clearSelection();
    w.AllowNext();
    EXPECT_FALSE(w.bnNextSave->isEnabled());

    // The file list, then the disk list again: rebuilt from scratch.
    w.OptSource[1]->setChecked(true);
    EXPECT_FALSE(w.DiskMode);
    EXPECT_EQ(w.fileCopy().rowCount(), 0);
    EXPECT_FALSE(w.bnNextSave->isEnabled());
    w.OptSource[0]->setChecked(true);
    EXPECT_EQ(keys(w.diskCopy()), (QStringList{"ID2", "ID4", "ID1"}));
}

TEST_F(ReportWizardWindow, PagesKeepTheirChoicesAndColumnsMove)
{
    ReportWizard w;
    w.bnNextSave->click();
    EXPECT_EQ(w.pages->currentWidget(), w.pbOptions);
    EXPECT_EQ(w.bnNextSave->text(), lngCreate);
    EXPECT_TRUE(w.fdBack->isVisibleTo(&w));
    // Defaults of the options page.
    EXPECT_EQ(w.cmbSortDisks->currentData().toInt(), 5);
    EXPECT_EQ(w.cmbSortFiles->currentData().toInt(), 4);
    EXPECT_EQ(w.cmbSortFiles->itemText(0), lngTrackNo);
    EXPECT_EQ(w.cmbSizeTypeFile->currentIndex(), 1);
    EXPECT_FALSE(w.fdSeparator->isEnabled());
    w.Option2[1]->setChecked(true);
    EXPECT_TRUE(w.fdSeparator->isEnabled());
    w.cmbSizeTypeFile->setCurrentIndex(2);
    EXPECT_FALSE(w.cmbSizeFormatFile->isEnabled());

    // Unticking Disks puts the empty panel in the list's place; the list keeps its order.
    w.chDisks->setChecked(false);
    EXPECT_FALSE(w.cmbSortDisks->isEnabled());
    w.chFolders->setChecked(false);
    w.chFiles->setChecked(false);
    EXPECT_FALSE(w.chSubfolders->isEnabled());
    EXPECT_TRUE(w.chSubfolders->isChecked());
    w.chFiles->setChecked(true);
    EXPECT_TRUE(w.chSubfolders->isEnabled());

    // Up on the first item does nothing; a selected column moves with its key and tick.
    QListWidget* list = w.lvDiskColumns;
    const QString first = list->item(0)->data(Qt::UserRole).toString();
    w.moveColumn(list, 1); // nothing selected: nothing moves
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), first);
    list->setCurrentRow(0);
    w.moveColumn(list, -1);
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), first);
    w.moveColumn(list, 1);
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toString(), first);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(list->currentRow(), 1);

    w.fdBack->click();
    EXPECT_EQ(w.pages->currentWidget(), w.pbList);
    w.bnNextSave->click();
    EXPECT_FALSE(w.chDisks->isChecked());
    EXPECT_EQ(w.lvDiskColumns->item(1)->data(Qt::UserRole).toString(), first);
}

TEST_F(ReportWizardWindow, CloseStoresThePageOnlyWhenAsked)
{
    {
        ReportWizard w;
        w.bnNextSave->click();
        w.chShortCategory->setChecked(true);
        w.bnCancel->click();
        EXPECT_TRUE(ReportCancel);
    }
    EXPECT_EQ(SettingsStore::read(SettingsStore::Section::ReportOptions, QStringLiteral("ShortCategory")), QString());
    {
        ReportWizard w;
        w.chShortCategory->setChecked(true);
        w.Option2[1]->setChecked(true);
        w.chSaveSettings->setChecked(true);
        QTest::keyClick(&w, Qt::Key_Escape);
    }
    EXPECT_EQ(SettingsStore::read(SettingsStore::Section::ReportOptions, QStringLiteral("ShortCategory")),
              QStringLiteral("1"));
    ReportWizard again;
    EXPECT_TRUE(again.Option2[1]->isChecked());
    EXPECT_FALSE(again.chSaveSettings->isChecked());
    EXPECT_TRUE(again.fdSeparator->isEnabled());
}

TEST_F(ReportWizardWindow, CreateWritesTheReportOfTheChosenRows)
{
    addDisk(1, QStringLiteral("A"), 1);
    addDisk(2, QStringLiteral("B"), 2);
    addDisk(4, QStringLiteral("D"), 4);
    ReportWizard w;
    w.Option1[1]->setChecked(true);
    w.bnNextSave->click();
    w.chFolders->setChecked(false);
    w.chFiles->setChecked(false);
    w.Option2[1]->setChecked(true);
    w.fdSeparator->setText(QStringLiteral(";"));
    w.chOpen->setChecked(false);
    for (int i = 0; i < w.lvDiskColumns->count(); ++i) {
        QListWidgetItem* item = w.lvDiskColumns->item(i);
        item->setCheckState(item->data(Qt::UserRole).toString() == QLatin1String("Name") ? Qt::Checked : Qt::Unchecked);
    }
    w.cmbSortDisks->setCurrentIndex(w.cmbSortDisks->findData(0));
    ScriptedFileDialogs dialogs;
    const QString target = dir.filePath(QStringLiteral("w.csv"));
    dialogs.chooseNext(target);
    w.bnNextSave->click();
    EXPECT_EQ(w.lastRun(), RunResult::Written);
    EXPECT_EQ(TestCatalog::bytes(target), "\"Name\"\r\n\"B\"\r\n\"D\"\r\n");
    EXPECT_TRUE(w.bnNextSave->isEnabled());
    EXPECT_TRUE(w.fdBack->isEnabled());
    EXPECT_FALSE(w.ProgressBar1->isVisible());
    EXPECT_EQ(dialogs.requests().back().defaultSuffix, QStringLiteral("csv"));
}

TEST_F(ReportWizardWindow, CloseDuringARunStopsIt)
{
    const int root = addDisk(1, QStringLiteral("A"));
    for (int i = 0; i < 1500; ++i)
        addEntry(1000 + i, root, QStringLiteral("f%1").arg(i), 1);
    auto* w = new ReportWizard;
    w->bnNextSave->click();
    w->chOpen->setChecked(false);
    ScriptedFileDialogs dialogs;
    const QString target = dir.filePath(QStringLiteral("r.html"));
    dialogs.chooseNext(target);
    QTimer::singleShot(0, w->bnCancel, &QPushButton::click);
    w->bnNextSave->click();
    EXPECT_EQ(w->lastRun(), RunResult::Cancelled);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(w->isVisible());
    delete w;
}

TEST_F(ReportWizardWindow, TheCopyTakesTheMainListsColumnsAndSortsByAClick)
{
    Lists::ColumnLayout layout(Lists::DiskListColumns());
    layout.hide(3);
    layout.moveToPosition(2, 1);
    Lists::saveColumnLayout(layout);
    ReportWizard w;
    QHeaderView* header = w.lvReport->header();
    EXPECT_TRUE(header->isSectionHidden(3));
    EXPECT_EQ(header->logicalIndex(0), 2);

    // A click on a header sorts the copy: a new column ascending, again descending.
    w.sortReportList(0);
    EXPECT_EQ(keys(w.diskCopy()), (QStringList{"ID1", "ID2", "ID4"}));
    w.sortReportList(0);
    EXPECT_EQ(keys(w.diskCopy()), (QStringList{"ID4", "ID2", "ID1"}));
    EXPECT_EQ(w.diskCopy().sortOrder(), 1);
}
