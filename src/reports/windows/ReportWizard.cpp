#include "reports/windows/ReportWizard.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsLvTv.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowFade.h"
#include "core/windows/WindowParts.h"
#include "lists/ColumnLayout.h"
#include "lists/FileListWindow.h"
#include "lists/ListColumns.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "lists/windows/ListHeader.h"
#include "reports/ReportSource.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

using WindowParts::button;
using WindowParts::mainWindow;

template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The column layout of the main window's list with that column set, as its header shows it;
// the saved layout when the main window has no such list.
Lists::ColumnLayout mainLayout(const Lists::ColumnSet& set)
{
    if (QWidget* main = mainWindow()) {
        for (Lists::ListHeader* h : Lists::ListHeader::headersOf(main))
            if (&h->columnSet() == &set)
                return h->layout();
    }
    return Lists::readColumnLayout(set);
}

void selectCode(QComboBox* box, qint32 code)
{
    box->setCurrentIndex(box->findData(code));
}

} // namespace

ReportWizard::ReportWizard(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ReportWizard"));
    WindowParts::closesWithCatalog(this, [this] { cancelDialog(); });
    pages = new QStackedWidget(this);
    buildPage1();
    buildPage2();

    // The etched rule over the button row, and the row itself.
    auto* line = named(new QFrame(this), "Line1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setVisible(false);
    fdBack = button(this, "fdBack");
    bnNextSave = button(this, "bnNextSave");
    bnCancel = button(this, "bnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar1, 1);
    buttons->addStretch();
    buttons->addWidget(fdBack);
    buttons->addWidget(bnNextSave);
    buttons->addWidget(bnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);

    connect(bnNextSave, &QPushButton::clicked, this, &ReportWizard::nextOrCreate);
    connect(fdBack, &QPushButton::clicked, this, &ReportWizard::goBack);
    connect(bnCancel, &QPushButton::clicked, this, &ReportWizard::cancelDialog);
    loadWindow();
}

ReportWizard::~ReportWizard()
{
    // The copies go with the window: a report never outlives it.
    Reports::ReportCancel = true;
}

void ReportWizard::buildPage1()
{
    pbList = named(new QWidget(pages), "pbList");
    lvReport = named(new QTreeView(pbList), "lvReport");
    lvReport->setRootIsDecorated(false);
    lvReport->setItemsExpandable(false);
    lvReport->setUniformRowHeights(true);
    lvReport->setAllColumnsShowFocus(true);
    lvReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvReport->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvReport->setIconSize(QSize(16, 16));
    lvReport->installEventFilter(this);
    lvReport->viewport()->installEventFilter(this);

    Frame3 = named(new QGroupBox(pbList), "Frame3");
    OptSource[0] = named(new QRadioButton(Frame3), "OptSource0");
    OptSource[1] = named(new QRadioButton(Frame3), "OptSource1");
    auto* sources = new QVBoxLayout(Frame3);
    sources->addWidget(OptSource[0]);
    sources->addWidget(OptSource[1]);
    Frame4 = named(new QGroupBox(pbList), "Frame4");
    Option1[0] = named(new QRadioButton(Frame4), "Option10");
    Option1[1] = named(new QRadioButton(Frame4), "Option11");
    auto* items = new QVBoxLayout(Frame4);
    items->addWidget(Option1[0]);
    items->addWidget(Option1[1]);
    bnInvertSelection = button(pbList, "bnInvertSelection");

    auto* side = new QVBoxLayout;
    side->addWidget(Frame3);
    side->addWidget(Frame4);
    side->addWidget(bnInvertSelection);
    side->addStretch();
    auto* page = new QHBoxLayout(pbList);
    page->addWidget(lvReport, 1);
    page->addLayout(side);
    pages->addWidget(pbList);

    for (int i = 0; i < 2; ++i) {
        connect(OptSource[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                chooseSource(i);
        });
        connect(Option1[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                chooseRows();
        });
    }
    connect(bnInvertSelection, &QPushButton::clicked, this, &ReportWizard::invertRowSelection);
}

void ReportWizard::buildPage2()
{
    pbOptions = named(new QWidget(pages), "pbOptions");
    QWidget* p = pbOptions;
    chDisks = named(new QCheckBox(p), "chDisks");
    chFolders = named(new QCheckBox(p), "chFolders");
    chFiles = named(new QCheckBox(p), "chFiles");

    const auto columnList = [p](const char* name) {
        auto* list = named(new QListWidget(p), name);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        return list;
    };
    lvDiskColumns = columnList("lvDiskColumns");
    lvFileColumns = columnList("lvFileColumns");
    pbDisks = named(new QWidget(p), "pbDisks");
    pbFiles = named(new QWidget(p), "pbFiles");
    diskSide = new QStackedWidget(p);
    diskSide->addWidget(lvDiskColumns);
    diskSide->addWidget(pbDisks);
    fileSide = new QStackedWidget(p);
    fileSide->addWidget(lvFileColumns);
    fileSide->addWidget(pbFiles);
    bnUp = button(p, "bnUp");
    bnDown = button(p, "bnDown");
    bnUp2 = button(p, "bnUp2");
    bnDown2 = button(p, "bnDown2");
    for (QPushButton* b : {bnUp, bnUp2})
        b->setText(QStringLiteral("\u25B2"));
    for (QPushButton* b : {bnDown, bnDown2})
        b->setText(QStringLiteral("\u25BC"));
    cmbSortDisks = named(new QComboBox(p), "cmbSortDisks");
    cmbSortDisks2 = named(new QComboBox(p), "cmbSortDisks2");
    cmbSortFiles = named(new QComboBox(p), "cmbSortFiles");
    fdTitle = named(new QLineEdit(p), "fdTitle");
    fdComment = named(new QPlainTextEdit(p), "fdComment");
    fdComment->setMaximumHeight(60);

    Frame1 = named(new QGroupBox(p), "Frame1");
    cmbSizeTypeDisk = named(new QComboBox(Frame1), "cmbSizeTypeDisk");
    cmbSizeFormatDisk = named(new QComboBox(Frame1), "cmbSizeFormatDisk");
    auto* f1 = new QGridLayout(Frame1);
    f1->addWidget(cmbSizeTypeDisk, 0, 0);
    f1->addWidget(cmbSizeFormatDisk, 0, 1);
    Frame1->setVisible(false);
    Frame2 = named(new QGroupBox(p), "Frame2");
    cmbSizeTypeFile = named(new QComboBox(Frame2), "cmbSizeTypeFile");
    cmbSizeFormatFile = named(new QComboBox(Frame2), "cmbSizeFormatFile");
    auto* f2 = new QGridLayout(Frame2);
    auto* label8 = named(new QLabel(Frame2), "Label8");
    auto* label9 = named(new QLabel(Frame2), "Label9");
    f2->addWidget(label8, 0, 0);
    f2->addWidget(cmbSizeTypeFile, 0, 1);
    f2->addWidget(label9, 1, 0);
    f2->addWidget(cmbSizeFormatFile, 1, 1);

    Frame5 = named(new QGroupBox(p), "Frame5");
    Option2[0] = named(new QRadioButton(Frame5), "Option20");
    Option2[1] = named(new QRadioButton(Frame5), "Option21");
    fdSeparator = named(new QLineEdit(Frame5), "fdSeparator");
    auto* label4 = named(new QLabel(Frame5), "Label4");
    auto* f5 = new QGridLayout(Frame5);
    f5->addWidget(Option2[0], 0, 0);
    f5->addWidget(Option2[1], 0, 1);
    f5->addWidget(label4, 1, 0);
    f5->addWidget(fdSeparator, 1, 1);

    chShortCategory = named(new QCheckBox(p), "chShortCategory");
    chShortLocation = named(new QCheckBox(p), "chShortLocation");
    chSubfolders = named(new QCheckBox(p), "chSubfolders");
    chOpen = named(new QCheckBox(p), "chOpen");
    chSummary = named(new QCheckBox(p), "chSummary");
    chSummary->setVisible(false);
    chSaveSettings = named(new QCheckBox(p), "chSaveSettings");

    auto* label3 = named(new QLabel(p), "Label3");
    auto* label5 = named(new QLabel(p), "Label5");
    auto* label10 = named(new QLabel(QStringLiteral("1."), p), "Label10");
    auto* label11 = named(new QLabel(QStringLiteral("2."), p), "Label11");
    auto* label1 = named(new QLabel(p), "Label1");
    auto* label2 = named(new QLabel(p), "Label2");

    auto* grid = new QGridLayout(p);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(chDisks);
    kinds->addWidget(chFolders);
    kinds->addWidget(chFiles);
    kinds->addStretch();
    grid->addLayout(kinds, 0, 0, 1, 4);
    grid->addWidget(diskSide, 1, 0, 4, 1);
    grid->addWidget(bnUp, 1, 1);
    grid->addWidget(bnDown, 2, 1);
    grid->addWidget(fileSide, 1, 2, 4, 1);
    grid->addWidget(bnUp2, 1, 3);
    grid->addWidget(bnDown2, 2, 3);
    auto* sorts = new QGridLayout;
    sorts->addWidget(label3, 0, 0, 1, 2);
    sorts->addWidget(label10, 1, 0);
    sorts->addWidget(cmbSortDisks, 1, 1);
    sorts->addWidget(label11, 2, 0);
    sorts->addWidget(cmbSortDisks2, 2, 1);
    sorts->addWidget(label5, 3, 0, 1, 2);
    sorts->addWidget(cmbSortFiles, 4, 1);
    grid->addLayout(sorts, 1, 4, 4, 1);
    grid->addWidget(label1, 5, 0);
    grid->addWidget(fdTitle, 5, 1, 1, 4);
    grid->addWidget(label2, 6, 0);
    grid->addWidget(fdComment, 6, 1, 1, 4);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame2);
    bottom->addWidget(Frame5);
    auto* checks = new QVBoxLayout;
    for (QCheckBox* c : {chShortCategory, chShortLocation, chSubfolders, chOpen, chSaveSettings})
        checks->addWidget(c);
    bottom->addLayout(checks);
    bottom->addWidget(Frame1);
    grid->addLayout(bottom, 7, 0, 1, 5);
    pages->addWidget(pbOptions);

    connect(chDisks, &QCheckBox::toggled, this, &ReportWizard::DiskCheck);
    connect(chFolders, &QCheckBox::toggled, this, &ReportWizard::FolderFileCheck);
    connect(chFiles, &QCheckBox::toggled, this, &ReportWizard::FolderFileCheck);
    connect(bnUp, &QPushButton::clicked, this, [this] { moveColumn(lvDiskColumns, -1); });
    connect(bnDown, &QPushButton::clicked, this, [this] { moveColumn(lvDiskColumns, 1); });
    connect(bnUp2, &QPushButton::clicked, this, [this] { moveColumn(lvFileColumns, -1); });
    connect(bnDown2, &QPushButton::clicked, this, [this] { moveColumn(lvFileColumns, 1); });
    connect(cmbSizeTypeFile, &QComboBox::currentIndexChanged, this, &ReportWizard::setFileSizeFormat);
    connect(cmbSizeTypeDisk, &QComboBox::currentIndexChanged, this, &ReportWizard::setDiskSizeFormat);
    for (int i = 0; i < 2; ++i)
        connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                chooseFormat(i);
        });
}

void ReportWizard::loadWindow()
{
    ErrScope err("ReportWizard.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngExportDataCreateReport);
        Frame3->setTitle(lngDataSource);
        OptSource[0]->setText(lngDiskList);
        OptSource[1]->setText(lngFileList);
        Frame4->setTitle(lngListItems);
        Option1[0]->setText(lngAll);
        Option1[1]->setText(lngSelected);
        bnInvertSelection->setText(lngInvertSelection);
        chDisks->setText(lngDisks);
        chFolders->setText(lngFolders);
        chFiles->setText(lngFiles);
        findChild<QLabel*>(QStringLiteral("Label3"))->setText(lngSortByLabel);
        findChild<QLabel*>(QStringLiteral("Label5"))->setText(lngSortByLabel);
        findChild<QLabel*>(QStringLiteral("Label1"))->setText(lngReportTitleLabel);
        findChild<QLabel*>(QStringLiteral("Label2"))->setText(lngCommentLabel);
        findChild<QLabel*>(QStringLiteral("Label8"))->setText(lngSizeFormatLabel);
        findChild<QLabel*>(QStringLiteral("Label9"))->setText(lngDigitGroupingLabel);
        findChild<QLabel*>(QStringLiteral("Label4"))->setText(lngSeparatorLabel);
        Frame2->setTitle(lngDiskFileAndFolderSizeLabel);
        Frame1->setTitle(lngDiskSizeLabel);
        Frame5->setTitle(lngFileFormatLabel);
        Option2[0]->setText(QStringLiteral("HTML"));
        Option2[1]->setText(QStringLiteral("CSV"));
        chShortCategory->setText(lngShortCategories);
        chShortLocation->setText(lngShortLocations);
        chSubfolders->setText(lngIncludeSubfolders);
        chOpen->setText(lngOpenFileAfterCreation);
        chSummary->setText(lngSummaryInfo);
        chSaveSettings->setText(lngSaveSettings);
        fdBack->setText(lngBack);
        fdBack->setVisible(false);
        bnNextSave->setText(lngNext);
        bnCancel->setText(lngClose);
        pages->setCurrentWidget(pbList);

        ERR_LINE;
        Option1[0]->setChecked(true);
        ERR_LINE;
        for (const Reports::SortEntry& e : Reports::FileSortEntries())
            cmbSortFiles->addItem(e.caption, e.code);
        for (const Reports::SortEntry& e : Reports::DiskSortEntries()) {
            cmbSortDisks->addItem(e.caption, e.code);
            cmbSortDisks2->addItem(e.caption, e.code);
        }
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        ERR_LINE;
        UserSettings::ApplyPreferencesToLvTv(this, DiskMode);
        ERR_LINE;
        const QString grouped = Common::SizeCorrectView(123456789, 0, false);
        for (QComboBox* box : {cmbSizeTypeDisk, cmbSizeTypeFile})
            box->addItems({lngSizeTypeBytes, lngKB, lngAuto});
        for (QComboBox* box : {cmbSizeFormatDisk, cmbSizeFormatFile})
            box->addItems({QStringLiteral("123456789"), grouped});
        ERR_LINE;
        applyOptions(Reports::GetReportOptions());
        ERR_LINE;
        if (OptSource[0]->isChecked())
            chooseSource(0);
        else
            OptSource[0]->setChecked(true);
        ERR_LINE;
        AllowNext();
    } catch (...) {
        err.handle();
    }
}

void ReportWizard::applyOptions(const Reports::ReportOptions& o)
{
    cmbSizeTypeDisk->setCurrentIndex(o.sizeTypeDisk);
    cmbSizeFormatDisk->setCurrentIndex(o.sizeFormatDisk);
    cmbSizeTypeFile->setCurrentIndex(o.sizeTypeFile);
    cmbSizeFormatFile->setCurrentIndex(o.sizeFormatFile);
    setFileSizeFormat();
    setDiskSizeFormat();
    chDisks->setChecked(o.disks);
    DiskCheck();
    chFolders->setChecked(o.folders);
    FolderFileCheck();
    chFiles->setChecked(o.files);
    chShortLocation->setChecked(o.shortLocation);
    chShortCategory->setChecked(o.shortCategory);
    chSubfolders->setChecked(o.subfolders);
    chSummary->setChecked(o.summary);
    chOpen->setChecked(o.open);
    selectCode(cmbSortDisks, o.sortDisks);
    selectCode(cmbSortDisks2, o.sortDisks2);
    selectCode(cmbSortFiles, o.sortFiles);
    Option2[o.format == 1 ? 1 : 0]->setChecked(true);
    chooseFormat(o.format == 1 ? 1 : 0);
    fdSeparator->setText(o.separator);
    fillColumnList(lvDiskColumns, Reports::ColumnKind::Disk, o.diskColumns);
    fillColumnList(lvFileColumns, Reports::ColumnKind::File, o.fileColumns);
}

void ReportWizard::fillColumnList(QListWidget* list, Reports::ColumnKind kind, const Reports::ColumnList& columns)
{
    list->clear();
    for (const Reports::ColumnItem& c : columns) {
        auto* item = new QListWidgetItem(Reports::ColumnCaption(kind, c.key), list);
        item->setData(Qt::UserRole, c.key);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(c.checked ? Qt::Checked : Qt::Unchecked);
    }
    list->setCurrentRow(-1);
    list->clearSelection();
}

Reports::ColumnList ReportWizard::columnList(const QListWidget* list) const
{
    Reports::ColumnList columns;
    for (int i = 0; i < list->count(); ++i)
        columns.push_back({list->item(i)->data(Qt::UserRole).toString(), list->item(i)->checkState() != Qt::Unchecked});
    return columns;
}

Reports::ReportOptions ReportWizard::pageOptions() const
{
    Reports::ReportOptions o;
    o.sizeTypeDisk = cmbSizeTypeDisk->currentIndex();
    o.sizeFormatDisk = cmbSizeFormatDisk->currentIndex();
    o.sizeTypeFile = cmbSizeTypeFile->currentIndex();
    o.sizeFormatFile = cmbSizeFormatFile->currentIndex();
    o.disks = chDisks->isChecked();
    o.folders = chFolders->isChecked();
    o.files = chFiles->isChecked();
    o.shortLocation = chShortLocation->isChecked();
    o.shortCategory = chShortCategory->isChecked();
    o.subfolders = chSubfolders->isChecked();
    o.summary = chSummary->isChecked();
    o.open = chOpen->isChecked();
    o.sortDisks = cmbSortDisks->currentData().toInt();
    o.sortDisks2 = cmbSortDisks2->currentData().toInt();
    o.sortFiles = cmbSortFiles->currentData().toInt();
    o.format = Option2[1]->isChecked() ? 1 : 0;
    o.separator = fdSeparator->text();
    o.diskColumns = columnList(lvDiskColumns);
    o.fileColumns = columnList(lvFileColumns);
    return o;
}

Reports::ReportPlan ReportWizard::reportPlan() const
{
    const Reports::ReportOptions o = pageOptions();
    Reports::ReportPlan plan;
    plan.diskMode = DiskMode;
    plan.allRows = Option1[0]->isChecked();
    plan.rows = DiskMode ? Reports::SourceRows(m_diskCopy) : Reports::SourceRows(m_fileCopy);
    if (!DiskMode) {
        if (Lists::FileListWindow* pane = ListPanes::currentContentsPane())
            plan.currentFolderKey = pane->selectedFolderKey();
    }
    plan.disks = o.disks;
    plan.folders = o.folders;
    plan.files = o.files;
    plan.subfolders = o.subfolders;
    plan.shortCategory = o.shortCategory;
    plan.shortLocation = o.shortLocation;
    plan.sortDisks = o.sortDisks;
    plan.sortDisks2 = o.sortDisks2;
    plan.sortFiles = o.sortFiles;
    plan.diskColumns = o.diskColumns;
    plan.fileColumns = o.fileColumns;
    plan.sizeType = o.sizeTypeFile;
    plan.sizeFormat = o.sizeFormatFile;
    plan.title = fdTitle->text();
    plan.comment = fdComment->toPlainText();
    plan.html = o.format == 0;
    plan.separator = o.separator;
    plan.open = o.open;
    return plan;
}

void ReportWizard::IniReportList()
{
    delete m_header;
    m_header = nullptr;
    const Lists::ColumnSet& set = DiskMode ? Lists::DiskListColumns() : Lists::FileListColumns();
    if (DiskMode) {
        lvReport->setModel(&m_diskCopy);
        lvReport->setSelectionModel(m_diskCopy.selectionModel());
        m_header = new Lists::ListHeader(
            lvReport, lvReport->header(), set, this,
            [this] {
                return ListSort::State{m_diskCopy.sortKey(), m_diskCopy.sortOrder()};
            },
            Lists::ListHeader::Menu::None);
    } else {
        lvReport->setModel(&m_fileCopy);
        lvReport->setSelectionModel(m_fileCopy.selectionModel());
        m_header = new Lists::ListHeader(
            lvReport, lvReport->header(), set, this,
            [this] {
                return ListSort::State{m_fileCopy.sortKey(), m_fileCopy.sortOrder()};
            },
            Lists::ListHeader::Menu::None);
    }
    m_header->apply(mainLayout(set));
    connect(m_header, &Lists::ListHeader::sortRequested, this, &ReportWizard::sortReportList);
}

void ReportWizard::chooseSource(int Index)
{
    ErrScope err("ReportWizard.chooseSource(Index)", Index);
    try {
        ERR_LINE;
        DiskMode = Index == 0;
        IniReportList();
        ERR_LINE;
        if (DiskMode)
            Reports::FillReportList(m_diskCopy);
        else
            Reports::FillReportList(m_fileCopy);
        ERR_LINE;
        AllowNext();
    } catch (...) {
        err.handle();
    }
}

void ReportWizard::sortReportList(int column)
{
    if (DiskMode)
        Lists::SortReportDiskList(m_diskCopy, column, true);
    else
        Lists::SortReportFileList(m_fileCopy, column);
}

void ReportWizard::chooseRows()
{
    ErrScope err("ReportWizard.chooseRows(Index)");
    try {
        ERR_LINE;
        AllowNext();
    } catch (...) {
        err.handle();
    }
}

void ReportWizard::chooseFormat(int Index)
{
    fdSeparator->setEnabled(Index == 1);
}

void ReportWizard::AllowNext()
{
    if (pages->currentWidget() != pbList)
        return;
    const QItemSelectionModel* selection = lvReport->selectionModel();
    const int rows = lvReport->model() ? lvReport->model()->rowCount() : 0;
    bnNextSave->setEnabled(Reports::AllowNext(rows, Option1[0]->isChecked(), selection && selection->hasSelection()));
}

void ReportWizard::invertRowSelection()
{
    ErrScope err("ReportWizard.invertRowSelection");
    try {
        ERR_LINE;
        QAbstractItemModel* model = lvReport->model();
        QItemSelectionModel* selection = lvReport->selectionModel();
        if (model && selection && model->rowCount() > 0) {
            const QItemSelection all(model->index(0, 0), model->index(model->rowCount() - 1, model->columnCount() - 1));
            selection->select(all, QItemSelectionModel::Toggle);
        }
        ERR_LINE;
        AllowNext();
    } catch (...) {
        err.handle();
    }
}

void ReportWizard::nextOrCreate()
{
    ErrScope err("ReportWizard.nextOrCreate");
    try {
        if (pages->currentWidget() == pbList) {
            ERR_LINE;
            fdBack->setVisible(true);
            bnNextSave->setText(lngCreate);
            pages->setCurrentWidget(pbOptions);
            bnNextSave->setEnabled(!m_createBroken);
            fdBack->setEnabled(!m_createBroken);
            return;
        }
        ERR_LINE;
        bnNextSave->setEnabled(false);
        fdBack->setEnabled(false);
        const Reports::ReportPlan plan = reportPlan();
        m_running = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{m_running};
        ERR_LINE;
        m_lastRun = Reports::CreateReport(plan, *this);
        if (m_closed)
            return;
        bnNextSave->setEnabled(true);
        fdBack->setEnabled(true);
    } catch (...) {
        m_createBroken = true;
        err.handle();
    }
}

void ReportWizard::goBack()
{
    ErrScope err("ReportWizard.goBack");
    try {
        ERR_LINE;
        bnNextSave->setText(lngNext);
        fdBack->setVisible(false);
        pages->setCurrentWidget(pbList);
    } catch (...) {
        err.handle();
    }
}

void ReportWizard::cancelDialog()
{
    ErrScope err("ReportWizard.cancelDialog");
    if (m_closed)
        return;
    try {
        ERR_LINE;
        Reports::ReportCancel = true;
        if (chSaveSettings->isChecked()) {
            ERR_LINE;
            Reports::SaveReportOptions(pageOptions());
        }
    } catch (...) {
        err.handle();
    }
    unloadWindow();
}

void ReportWizard::unloadWindow()
{
    ErrScope err("ReportWizard.unloadWindow(Cancel)");
    m_closed = true;
    try {
        ERR_LINE;
        UserSettings::SaveWindowConfig(this);
        ERR_LINE;
        WindowFade::FadeOutWindow(this);
    } catch (...) {
        err.handle();
    }
    QDialog::done(QDialog::Rejected);
}

void ReportWizard::reject()
{
    cancelDialog();
}

void ReportWizard::closeEvent(QCloseEvent* event)
{
    // The frame's close acts as Close: a report being written stops and nothing is lost.
    if (!m_closed)
        cancelDialog();
    event->accept();
}

bool ReportWizard::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == lvReport || watched == lvReport->viewport()) &&
        (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease))
        AllowNext();
    return QDialog::eventFilter(watched, event);
}

void ReportWizard::DiskCheck()
{
    const bool on = chDisks->checkState() != Qt::Unchecked;
    diskSide->setCurrentWidget(on ? static_cast<QWidget*>(lvDiskColumns) : pbDisks);
    cmbSortDisks->setEnabled(on);
    cmbSortDisks2->setEnabled(on);
}

void ReportWizard::FolderFileCheck()
{
    const bool on = chFolders->checkState() != Qt::Unchecked || chFiles->checkState() != Qt::Unchecked;
    fileSide->setCurrentWidget(on ? static_cast<QWidget*>(lvFileColumns) : pbFiles);
    cmbSortFiles->setEnabled(on);
    chSubfolders->setEnabled(on);
}

void ReportWizard::setFileSizeFormat()
{
    cmbSizeFormatFile->setEnabled(cmbSizeTypeFile->currentIndex() != Reports::SizeAuto);
}

void ReportWizard::setDiskSizeFormat()
{
    cmbSizeFormatDisk->setEnabled(cmbSizeTypeDisk->currentIndex() != Reports::SizeAuto);
}

void ReportWizard::moveColumn(QListWidget* list, int step)
{
    ErrScope err(list == lvDiskColumns ? "ReportWizard.moveDiskColumn" : "ReportWizard.moveFileColumn");
    try {
        ERR_LINE;
        const int from = list->currentRow();
        const int to = from + step;
        if (from < 0 || !list->currentItem() || !list->currentItem()->isSelected() || to < 0 || to >= list->count())
            return;
        QListWidgetItem* item = list->takeItem(from);
        list->insertItem(to, item);
        list->setCurrentRow(to);
    } catch (...) {
        err.handle();
    }
}

void ReportWizard::showProgress(qint64 max)
{
    // The bar counts in steps of at most a thousand, so that any count fits its int range.
    const qint64 step = Reports::ProgressStep(max);
    ProgressBar1->setRange(0, int(max / step));
    ProgressBar1->setProperty("step", step);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
}

void ReportWizard::setProgress(qint64 value)
{
    ProgressBar1->setValue(int(value / qMax<qint64>(1, ProgressBar1->property("step").toLongLong())));
}

void ReportWizard::hideProgress()
{
    ProgressBar1->setVisible(false);
}

void ReportWizard::processEvents()
{
    QCoreApplication::processEvents();
}

void ReportWizard::ReportWindow(bool DiskMode, QWidget* owner)
{
    ReportWizard window(owner);
    window.DiskMode = DiskMode;
    window.exec();
}
