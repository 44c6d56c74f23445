// The report wizard offscreen: the copy of the main window's lists, the Next rule, the pages,
// the column moves, Create, and Close with and without "Save settings", also during a run.

#include "reports/ReportTestSupport.h"

#include "core/windows/ProgramErrorDialog.h"
#include "lists/ColumnLayout.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"
#include "lists/ListColumns.h"
#include "lists/ListPanes.h"
#include "platform/FileNames.h"
#include "reports/ReportSource.h"
#include "reports/windows/ReportWizard.h"
#include "state/MainFormDisks.h"
#include "support/ChildTest.h"
#include "support/FileAccess.h"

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
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <csignal>
#include <cstdlib>

#include <sys/resource.h>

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

class MainLists : public MainFormDisks, public ListPanes {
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

QString keyAt(const QListWidget* list, int row)
{
    return list->item(row)->data(Qt::UserRole).toString();
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A click on the caption of a column list's item, which selects it.
void clickItem(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// A click on the check box of a column list's item.
void clickCheckBox(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.widget = list;
    option.rect = list->visualItemRect(item);
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
}

// Clicks the check boxes of a column list until exactly the columns keys are ticked.
void tickOnly(QListWidget* list, const QStringList& keys)
{
    for (int row = 0; row < list->count(); ++row)
        if ((list->item(row)->checkState() == Qt::Checked) != keys.contains(keyAt(list, row)))
            clickCheckBox(list, row);
}

// The lines of a CSV file, without their CR LF.
QList<QByteArray> csvLinesOf(const QString& path)
{
    QList<QByteArray> lines = TestCatalog::bytes(path).split('\n');
    for (QByteArray& line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    return lines;
}

} // namespace

class ReportWizardWindow : public ReportCatalog {
protected:
    void SetUp() override
    {
        ReportCatalog::SetUp();
        ProgramErrorDialog::installReportPresenter();
        MainFormDisks::install(&main);
        ListPanes::install(&main);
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
        ListPanes::uninstall(&main);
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
    w.show();
    click(w.bnNextSave);
    EXPECT_EQ(w.pages->currentWidget(), w.pbOptions);
    EXPECT_EQ(w.bnNextSave->text(), lngCreate);
    EXPECT_TRUE(w.fdBack->isVisibleTo(&w));
    // Defaults of the options page.
    EXPECT_EQ(w.cmbSortDisks->currentData().toInt(), 5);
    EXPECT_EQ(w.cmbSortFiles->currentData().toInt(), 4);
    EXPECT_EQ(w.cmbSortFiles->itemText(0), lngTrackNo);
    EXPECT_EQ(w.cmbSizeTypeFile->currentIndex(), 1);
    EXPECT_FALSE(w.fdSeparator->isEnabled());
    click(w.Option2[1]);
    EXPECT_TRUE(w.fdSeparator->isEnabled());
    w.cmbSizeTypeFile->setCurrentIndex(2);
    EXPECT_FALSE(w.cmbSizeFormatFile->isEnabled());

    // Down with no column selected moves nothing, and Up on the first column neither; a
    // selected column moves one place with its key and tick and stays selected.
    QListWidget* list = w.lvDiskColumns;
    const QString first = keyAt(list, 0);
    click(w.bnDown);
    EXPECT_EQ(keyAt(list, 0), first);
    clickItem(list, 0);
    click(w.bnUp);
    EXPECT_EQ(keyAt(list, 0), first);
    click(w.bnDown);
    EXPECT_EQ(keyAt(list, 1), first);
    click(w.bnUp);
    EXPECT_EQ(keyAt(list, 0), first);
    click(w.bnDown);
    EXPECT_EQ(keyAt(list, 1), first);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(list->currentRow(), 1);
    // In the entry list: a click on a check box unticks its column, which then moves up.
    QListWidget* files = w.lvFileColumns;
    const QString third = keyAt(files, 2);
    const Qt::CheckState tick = files->item(2)->checkState();
    clickCheckBox(files, 2);
    EXPECT_NE(files->item(2)->checkState(), tick);
    clickItem(files, 2);
    click(w.bnUp2);
    EXPECT_EQ(keyAt(files, 1), third);
    EXPECT_NE(files->item(1)->checkState(), tick);
    click(w.bnDown2);
    EXPECT_EQ(keyAt(files, 2), third);

    // Unticking Disks puts the empty panel in the list's place; the list keeps its order.
    click(w.chDisks);
    EXPECT_FALSE(w.chDisks->isChecked());
    EXPECT_FALSE(w.lvDiskColumns->isVisible());
    EXPECT_FALSE(w.cmbSortDisks->isEnabled());
    click(w.chFolders);
    click(w.chFiles);
    EXPECT_FALSE(w.chSubfolders->isEnabled());
    EXPECT_TRUE(w.chSubfolders->isChecked());
    click(w.chFiles);
    EXPECT_TRUE(w.chSubfolders->isEnabled());

    click(w.fdBack);
    EXPECT_EQ(w.pages->currentWidget(), w.pbList);
    click(w.bnNextSave);
    EXPECT_FALSE(w.chDisks->isChecked());
    EXPECT_EQ(keyAt(w.lvDiskColumns, 1), first);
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
    w.show();
    click(w.Option1[1]);
    click(w.bnNextSave);
    click(w.chFolders);
    click(w.chFiles);
    click(w.Option2[1]);
    w.fdSeparator->setText(QStringLiteral(";"));
    click(w.chOpen);
    tickOnly(w.lvDiskColumns, {QStringLiteral("Name")});
    w.cmbSortDisks->setCurrentIndex(w.cmbSortDisks->findData(0));
    ScriptedFileDialogs dialogs;
    const QString target = dir.filePath(QStringLiteral("w.csv"));
    dialogs.chooseNext(target);
    click(w.bnNextSave);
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
    w.show();
    const QPoint name(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
    EXPECT_EQ(keys(w.diskCopy()), (QStringList{"ID1", "ID2", "ID4"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
    EXPECT_EQ(keys(w.diskCopy()), (QStringList{"ID4", "ID2", "ID1"}));
    EXPECT_EQ(w.diskCopy().sortOrder(), 1);
}

// After an HTML report, the CSV export starts in that report's folder and proposes no name:
// Enter in the save dialog cannot put CSV over the HTML report.
TEST_F(ReportWizardWindow, TheSaveDialogStartsInTheLastReportsFolderWithoutAName)
{
    addEntry(1001, addDisk(1, QStringLiteral("A"), 1), QStringLiteral("a.txt"), 10);
    ReportWizard w;
    w.show();
    click(w.bnNextSave);
    click(w.chOpen);
    ScriptedFileDialogs dialogs;
    const QString html = dir.filePath(QStringLiteral("r2.html"));
    dialogs.chooseNext(html);
    click(w.bnNextSave);
    ASSERT_EQ(w.lastRun(), RunResult::Written);
    click(w.Option2[1]);
    dialogs.chooseNext(std::nullopt);
    click(w.bnNextSave);
    EXPECT_EQ(w.lastRun(), RunResult::NoPath);
    ASSERT_EQ(dialogs.requests().size(), 2u);
    const FileDialogs::Request& csv = dialogs.requests().back();
    EXPECT_EQ(csv.directory, dir.path());
    EXPECT_TRUE(csv.fileName.isEmpty());
    EXPECT_EQ(csv.defaultSuffix, QStringLiteral("csv"));
    EXPECT_TRUE(dialogs.requests().front().fileName.isEmpty());
    EXPECT_TRUE(TestCatalog::bytes(html).startsWith("\xEF\xBB\xBF<html>"));
}

// Names and comments come from other people's disks: in a CSV export a text that a
// spreadsheet would run as a formula reads as text, while sizes stay numbers. The title line
// is a quoted cell like every other line.
TEST_F(ReportWizardWindow, CsvCellsOfCatalogTextsAreNeverFormulas)
{
    const int root = addDisk(1, QStringLiteral("@home"), 1);
    const struct {
        QString name;
        QByteArray cells; // name, size and comment as the export writes them
    } cases[] = {
        {QStringLiteral("=cmd|' /C calc'!A0"), R"("'=cmd|' /C calc'!A0","1 KB","")"},
        {QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"), R"c("'=HYPERLINK(""http://x"",""y"")","1 KB","")c"},
        {QStringLiteral("+1 film"), R"("'+1 film","1 KB","")"},
        {QStringLiteral("-rf"), R"("'-rf","1 KB","")"},
        {QStringLiteral("\tTab"), "\"'\tTab\",\"1 KB\",\"\""},
        {QStringLiteral("a=b"), R"("a=b","1 KB","'@once")"},
    };
    int id = 1000;
    for (const auto& c : cases)
        addEntry(++id, root, c.name, 10);
    setEntry(id, QStringLiteral("Comment"), QStringLiteral("@once"));

    ReportWizard w;
    w.show();
    click(w.bnNextSave);
    click(w.Option2[1]);
    click(w.chOpen);
    click(w.chFolders);
    tickOnly(w.lvDiskColumns, {QStringLiteral("Name")});
    tickOnly(w.lvFileColumns, {QStringLiteral("Name"), QStringLiteral("Comment"), QStringLiteral("Size")});
    QTest::keyClicks(w.fdTitle, QStringLiteral("Films, \"old\""));
    ScriptedFileDialogs dialogs;
    const QString target = dir.filePath(QStringLiteral("f.csv"));
    dialogs.chooseNext(target);
    click(w.bnNextSave);
    ASSERT_EQ(w.lastRun(), RunResult::Written);
    QList<QByteArray> lines = csvLinesOf(target);
    EXPECT_EQ(lines.value(0), R"("Films, ""old""")");
    // The disk's line begins with its caption; its name stays as it is.
    EXPECT_TRUE(lines.contains(R"("Name: @home")"));
    for (const auto& c : cases)
        EXPECT_TRUE(lines.contains(c.cells)) << c.cells.toStdString();

    // The export of the disks alone.
    click(w.chFiles);
    dialogs.chooseNext(target);
    click(w.bnNextSave);
    ASSERT_EQ(w.lastRun(), RunResult::Written);
    lines = csvLinesOf(target);
    EXPECT_EQ(lines.mid(2, 2), (QList<QByteArray>{R"("Name")", R"("'@home")"}));
}

// A name whose bytes are not all UTF-8 is written as the lists show it: each byte that is no
// text as the replacement character, every letter around it kept.
TEST_F(ReportWizardWindow, NamesThatAreNotUtf8KeepTheirLetters)
{
    const int root = addDisk(1, QStringLiteral("A"), 1);
    addEntry(1001, root, FileNames::decode("\xff\xfe-latin1-\xe9t\xe9.txt"), 10);
    addEntry(1002, root, QStringLiteral("Caf\u00e9 \u266b \U0001D11E.txt"), 10);
    const QByteArray shown = "\xEF\xBF\xBD\xEF\xBF\xBD-latin1-\xEF\xBF\xBDt\xEF\xBF\xBD.txt";
    const QByteArray valid = "Caf\xC3\xA9 \xE2\x99\xAB \xF0\x9D\x84\x9E.txt";
    ReportWizard w;
    w.show();
    click(w.bnNextSave);
    click(w.chOpen);
    ScriptedFileDialogs dialogs;
    for (QRadioButton* format : {w.Option2[0], w.Option2[1]}) {
        click(format);
        const QString target =
            dir.filePath(format == w.Option2[0] ? QStringLiteral("n.html") : QStringLiteral("n.csv"));
        dialogs.chooseNext(target);
        click(w.bnNextSave);
        ASSERT_EQ(w.lastRun(), RunResult::Written);
        const QByteArray report = TestCatalog::bytes(target);
        EXPECT_TRUE(report.contains(shown)) << target.toStdString();
        EXPECT_TRUE(report.contains(valid)) << target.toStdString();
        EXPECT_FALSE(report.contains("?\?-latin1")) << target.toStdString();
    }
}

namespace {

// Lowers this process's file-size limit while it lives; the system's signal at the limit is
// ignored, as the program ignores it, so that a write beyond it fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lower = m_old;
        lower.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return m_ok; }

private:
    struct rlimit m_old { };
    void (*m_handler)(int) = SIG_DFL;
    bool m_ok = false;
};

} // namespace

// A report beyond the file-size limit (ulimit -f) is told as that limit, with its size, not
// as a full disk; the earlier report stays and no work file is left.
TEST_F(ReportWizardWindow, AReportBeyondTheFileSizeLimitIsToldAsThatLimit)
{
    const int root = addDisk(1, QStringLiteral("A"), 1);
    for (int i = 0; i < 400; ++i)
        addEntry(1000 + i, root, QStringLiteral("a rather long file name number %1.txt").arg(i), 1);
    const QString target = dir.filePath(QStringLiteral("big.html"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the earlier report");
    old.close();
    ReportWizard w;
    w.show();
    click(w.bnNextSave);
    click(w.chOpen);
    ScriptedFileDialogs dialogs;
    dialogs.chooseNext(target);
    {
        FileSizeLimit limit(10 * 1024);
        ASSERT_TRUE(limit.ok());
        click(w.bnNextSave);
    }
    EXPECT_EQ(w.lastRun(), RunResult::Failed);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.texts().front(),
              lngFileSizeLimitExceeded + u'\r' + lngFileSizeLimitPrefix + QStringLiteral("10.0 KB (10,240 bytes)"));
    EXPECT_EQ(TestCatalog::bytes(target), "the earlier report");
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".big.html.*")}, QDir::Files | QDir::Hidden), QStringList());
}

namespace {

using ReportChild = ReportWizardWindow;

} // namespace

// Runs in a second process: a CSV export through the wizard into the parent's folder (the
// argument), with the parent's settings, killed the moment the report is complete.
TEST_F(ReportChild, KilledWhenTheReportIsComplete)
{
    const QString folder = ChildTest::childArgument();
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of ReportWizardWindow.WhatAKilledReportLeftGoesAtTheNextReport";
    SettingsStore::setFilePath(folder + QStringLiteral("/settings.ini"));
    addEntry(1001, addDisk(1, QStringLiteral("A"), 1), QStringLiteral("a.txt"), 10);
    ReportWizard w;
    w.show();
    click(w.bnNextSave);
    click(w.Option2[1]);
    click(w.chOpen);
    ScriptedFileDialogs dialogs;
    dialogs.chooseNext(folder + QStringLiteral("/w.csv"));
    if (!killAtFirstFileSync())
        std::_Exit(KillNotArranged);
    click(w.bnNextSave);
}

// A report killed before its file took the target's place leaves its work file; the next
// report removes it, and only it: a file of that kind of name that no report recorded stays.
TEST_F(ReportWizardWindow, WhatAKilledReportLeftGoesAtTheNextReport)
{
    addEntry(1001, addDisk(1, QStringLiteral("A"), 1), QStringLiteral("a.txt"), 10);
    const QString target = dir.filePath(QStringLiteral("w.csv"));
    const QString stranger = dir.filePath(QStringLiteral(".w.csv.Zz0123"));
    for (const QString& path : {target, stranger}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not this report's");
    }
    const auto workFiles = [this] {
        return QDir(dir.path()).entryList({QStringLiteral(".w.csv.*")}, QDir::Files | QDir::Hidden);
    };
    const int rc = ChildTest::run(QStringLiteral("ReportChild.KilledWhenTheReportIsComplete"), dir.path());
    if (rc == KillNotArranged)
        GTEST_SKIP() << "this system refuses the filter that kills at a file sync";
    EXPECT_EQ(rc, -1);
    ASSERT_EQ(workFiles().size(), 2) << workFiles().join(u' ').toStdString();
    EXPECT_EQ(TestCatalog::bytes(target), "not this report's");

    ReportWizard w;
    w.show();
    click(w.bnNextSave);
    click(w.Option2[1]);
    click(w.chOpen);
    ScriptedFileDialogs dialogs;
    dialogs.chooseNext(target);
    click(w.bnNextSave);
    ASSERT_EQ(w.lastRun(), RunResult::Written);
    EXPECT_EQ(workFiles(), QStringList{QStringLiteral(".w.csv.Zz0123")});
    EXPECT_EQ(TestCatalog::bytes(stranger), "not this report's");
    EXPECT_TRUE(TestCatalog::bytes(target).startsWith("\"DISK\""));
}
