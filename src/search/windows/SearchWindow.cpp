/*
 * Builds the modal search dialog, reads its controls into a SearchCriteria and runs the search
 * inside searchNow, passing itself along as the receiver of progress calls that also let waiting
 * events through. The result model m_results is shared by the list view, the column header, the
 * status panels and the context menu. The controls are built first, loadWindow then fills them
 * from the preset and the settings, and unloadWindow saves the settings once on the way out. The
 * flags m_running, EndSearch, m_closeAfterRun and m_unloaded decide what a stop, a close or a
 * second start does in the middle of a run.
 */
#include "search/windows/SearchWindow.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "catalog/ClassificationTree.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "core/UserSettings.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/DateField.h"
#include "core/windows/MenuAccessKeys.h"
#include "core/windows/MenuPictures.h"
#include "core/windows/UserSettingsLvTv.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowFade.h"
#include "core/windows/WindowParts.h"
#include "lists/ListColumns.h"
#include "lists/ListImages.h"
#include "lists/windows/ListHeader.h"
#include "options/OptionsWindows.h"
#include "search/SearchCommands.h"
#include "state/CommandNumbers.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

using Lists::SearchColumn;

namespace {

// The roles of the check lists' rows.
constexpr int TagRole = Qt::UserRole + 1;
// TagRole holds the drive type code of a drive type row. This one holds a scope row's index in
// m_scopeRows, where criteria() finds the fields that the list does not show.
constexpr int ScopeIndexRole = Qt::UserRole + 2;

// The smallest size of the window: 11,700 × 8,100 twips.
constexpr double MinWidthTwips = 11700;
constexpr double MinHeightTwips = 8100;

QCheckBox* checkBox(const QString& text, QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The ticks are all the user can change in these lists: selecting and editing are off, and the
// check boxes come from the items that checkItem makes.
QTreeView* checkList(QWidget* parent, const char* name)
{
    auto* view = new QTreeView(parent);
    view->setObjectName(QLatin1String(name));
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setIconSize(QSize(16, 16));
    return view;
}

// The item is returned without an owner; the model takes it over in appendRow.
QStandardItem* checkItem(const QString& text, const QString& image, bool checked)
{
    auto* item = new QStandardItem(ListImages::icon(image), text);
    item->setEditable(false);
    item->setCheckable(true);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

// --- SearchResultView ---

SearchResultView::SearchResultView(QWidget* parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("ListView1"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    // The view must not sort by itself. The order belongs to the model, and the header, the menu
    // and loadWindow all change it through m_results.sortBy.
    setSortingEnabled(false);
}

void SearchResultView::setNotice(bool on)
{
    m_notice = on;
    viewport()->update();
}

void SearchResultView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The flag alone is not enough: the rows are counted at each paint, so that the text is not
    // drawn over results.
    if (!m_notice || (model() && model()->rowCount() > 0))
        return;
    // The base class has finished painting by now. A second painter on the viewport may only be
    // opened once the first has ended.
    QPainter p(viewport());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const QFontMetrics fm(bold);
    // The point is the left end of the text's baseline. With a line height of 16 pixels the text
    // stands on y = 32, the second line of the empty list.
    p.drawText(QPoint(4, 2 * fm.height()), QStringLiteral("   ") + lngNoItemsFound);
}

void SearchResultView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class goes first, so that the selection is settled when the receiver reads it. The
    // position is in viewport coordinates, as indexAt expects.
    QTreeView::mouseReleaseEvent(event);
    Q_EMIT mouseReleased(event->button(), event->position().toPoint());
}

void SearchResultView::keyPressEvent(QKeyEvent* event)
{
    // Both Enter keys end here and go out as a signal, so neither the view's own activation nor
    // the dialog's handling of Enter sees them. The signal comes whatever is selected; the
    // receiver checks the selection.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT enterPressed();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// --- SearchWindow ---

int SearchWindow::sortCommand(int column)
{
    // The command numbers lie in two runs: columns 0 to 8 count on from SearchSortFirst, the later
    // ones from SearchSortTenth. Column 8 gives first + 8, column 9 gives tenth + 0 and column 11
    // gives tenth + 2. sortColumnOf must stay the exact inverse.
    const int first = cmd(CommandId::SearchSortFirst);
    const int tenth = cmd(CommandId::SearchSortTenth);
    return column <= 8 ? first + column : tenth + column - 9;
}

int SearchWindow::sortColumnOf(int id)
{
    // Both ends of each run belong to it. An id of tenth + 2 gives 2 + 9 = column 11; an id
    // outside both runs gives -1, by which runResultCommand knows that it is no sort command.
    if (id >= cmd(CommandId::SearchSortFirst) && id <= cmd(CommandId::SearchSortNinth))
        return id - cmd(CommandId::SearchSortFirst);
    if (id >= cmd(CommandId::SearchSortTenth) && id <= cmd(CommandId::SearchSortLast))
        return id - cmd(CommandId::SearchSortTenth) + 9;
    return -1;
}

SearchWindow::SearchWindow(const CatalogSearch::SearchPreset& preset, QWidget* parent)
    : QDialog(parent)
    , m_preset(preset)
{
    setObjectName(QStringLiteral("SearchWindow"));
    WindowParts::closesWithCatalog(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    buildControls();
    // Needs the controls of buildControls. The minimum size is set after it, because the layout's
    // own minimum depends on the font, the button texts and the choices that are filled in here.
    loadWindow();
    // Like the main window, never dragged smaller than 11700 by 8100 twips, nor smaller than
    // its controls with their texts need.
    setMinimumSize(QSize(11700 / 15, 8100 / 15).expandedTo(layout()->minimumSize()));
}

SearchWindow::~SearchWindow()
{
    // A window destroyed without having been closed, for instance together with its parent, still
    // saves its settings here. The child widgets exist until the base class destructor runs, so
    // they can still be read.
    if (!m_unloaded)
        unloadWindow();
}

void SearchWindow::buildControls()
{
    auto* top = new QVBoxLayout(this);
    auto* upper = new QHBoxLayout;
    top->addLayout(upper);

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    upper->addWidget(TabControl1, 1);
    auto* buttons = new QVBoxLayout;
    bnSearch = new QPushButton(this);
    bnSearch->setObjectName(QStringLiteral("bnSearch"));
    bnSearch->setDefault(false);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then press one of them. With this off for both buttons, Enter in the search text reaches
    // searchNow through eventFilter.
    bnSearch->setAutoDefault(false);
    bnStop = new QPushButton(this);
    bnStop->setObjectName(QStringLiteral("bnStop"));
    bnStop->setAutoDefault(false);
    buttons->addWidget(bnSearch);
    buttons->addWidget(bnStop);
    buttons->addStretch();
    upper->addLayout(buttons);

    // General
    auto* framWhere = new QWidget(TabControl1);
    framWhere->setObjectName(QStringLiteral("framWhere"));
    auto* general = new QHBoxLayout(framWhere);
    auto* words = new QGridLayout;
    general->addLayout(words, 2);
    auto* label2 = new QLabel(lngSearchForLabel, framWhere);
    label2->setObjectName(QStringLiteral("Label2"));
    cmbName = new QComboBox(framWhere);
    cmbName->setObjectName(QStringLiteral("cmbName"));
    cmbName->setEditable(true);
    // An editable combo box would by itself add the typed text to its list on Enter. The list is
    // changed in searchNow instead, through UpdateCombo.
    cmbName->setInsertPolicy(QComboBox::NoInsert);
    // The history is offered in the drop-down list only: the box's own completion would finish
    // a typed text with an entry ("*" as "*.jpg") and, ignoring letter case, swap a typed text
    // for an entry when the box loses the focus ("P1" for "p1"). The search runs what was typed.
    cmbName->setCompleter(nullptr);
    chName = checkBox(lngInName, framWhere, "chName");
    chComment = checkBox(lngInComment, framWhere, "chComment");
    chDisks = checkBox(lngSearchDisks, framWhere, "chDisks");
    chFolders = checkBox(lngSearchFolders, framWhere, "chFolders");
    chFiles = checkBox(lngSearchFiles, framWhere, "chFiles");
    cmbSearchWords = new QComboBox(framWhere);
    cmbSearchWords->setObjectName(QStringLiteral("cmbSearchWords"));
    // Never narrower than its longest choice, which the column's check boxes would allow.
    cmbSearchWords->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    chExact = checkBox(lngExactMatch, framWhere, "chExact");
    chSubFolders = checkBox(lngSearchSubfolders, framWhere, "chSubFolders");
    chArchives = checkBox(lngSearchArchives, framWhere, "chArchives");
    // While the box is hidden and unticked, criteria() gives archives as false, and GetWhere
    // leaves out the entries whose path is marked IsArchive.
    chArchives->hide();
    words->addWidget(label2, 0, 0, 1, 3);
    words->addWidget(cmbName, 1, 0, 1, 3);
    words->addWidget(chName, 2, 0);
    words->addWidget(chComment, 3, 0);
    words->addWidget(chDisks, 2, 1);
    words->addWidget(chFolders, 3, 1);
    words->addWidget(chFiles, 4, 1);
    words->addWidget(cmbSearchWords, 2, 2);
    words->addWidget(chExact, 3, 2);
    words->addWidget(chSubFolders, 4, 2);
    words->setRowStretch(5, 1);

    auto* listView2 = checkList(framWhere, "ListView2");
    m_driveTypes = new QStandardItemModel(0, 1, this);
    m_driveTypes->setHorizontalHeaderLabels({lngDiskType});
    listView2->setModel(m_driveTypes);
    general->addWidget(listView2, 1);
    auto* listView4 = checkList(framWhere, "ListView4");
    // Column 0 carries the tick, the name and the index into m_scopeRows; column 1 only shows the
    // path and is not read back.
    m_scopes = new QStandardItemModel(0, 2, this);
    m_scopes->setHorizontalHeaderLabels({lngRecent, lngPath});
    listView4->setModel(m_scopes);
    general->addWidget(listView4, 2);
    TabControl1->addTab(framWhere, lngSearchTabGeneral);

    // Advanced
    auto* framAdv = new QWidget(TabControl1);
    framAdv->setObjectName(QStringLiteral("framAdv"));
    auto* advanced = new QHBoxLayout(framAdv);
    auto* dates = new QGroupBox(lngSearchModified, framAdv);
    dates->setObjectName(QStringLiteral("XPFrame3"));
    auto* dateGrid = new QGridLayout(dates);
    chDateMin = checkBox(lngFrom, dates, "chDateMin");
    chDateMax = checkBox(lngTo, dates, "chDateMax");
    // Right to left puts the tick box behind its text, right beside the field that it switches on.
    chDateMin->setLayoutDirection(Qt::RightToLeft);
    chDateMax->setLayoutDirection(Qt::RightToLeft);
    fdDateMin = new DateField(dates);
    fdDateMin->setObjectName(QStringLiteral("fdDateMin"));
    fdDateMin->setCalendarPopup(true);
    fdDateMax = new DateField(dates);
    fdDateMax->setObjectName(QStringLiteral("fdDateMax"));
    fdDateMax->setCalendarPopup(true);
    dateGrid->addWidget(chDateMin, 0, 0);
    dateGrid->addWidget(fdDateMin, 0, 1);
    dateGrid->addWidget(chDateMax, 1, 0);
    dateGrid->addWidget(fdDateMax, 1, 1);
    dateGrid->setRowStretch(2, 1);
    advanced->addWidget(dates);

    auto* sizes = new QGroupBox(lngSize, framAdv);
    sizes->setObjectName(QStringLiteral("XPFrame4"));
    auto* sizeGrid = new QGridLayout(sizes);
    chSizeMin = checkBox(lngMin, sizes, "chSizeMin");
    chSizeMax = checkBox(lngMax, sizes, "chSizeMax");
    chSizeMin->setLayoutDirection(Qt::RightToLeft);
    chSizeMax->setLayoutDirection(Qt::RightToLeft);
    fdSizeMin = new QLineEdit(sizes);
    fdSizeMin->setObjectName(QStringLiteral("fdSizeMin"));
    fdSizeMax = new QLineEdit(sizes);
    fdSizeMax->setObjectName(QStringLiteral("fdSizeMax"));
    cmbSizeMin = new QComboBox(sizes);
    cmbSizeMin->setObjectName(QStringLiteral("cmbSizeMin"));
    cmbSizeMax = new QComboBox(sizes);
    cmbSizeMax->setObjectName(QStringLiteral("cmbSizeMax"));
    sizeGrid->addWidget(chSizeMin, 0, 0);
    sizeGrid->addWidget(fdSizeMin, 0, 1);
    sizeGrid->addWidget(cmbSizeMin, 0, 2);
    sizeGrid->addWidget(chSizeMax, 1, 0);
    sizeGrid->addWidget(fdSizeMax, 1, 1);
    sizeGrid->addWidget(cmbSizeMax, 1, 2);
    sizeGrid->setRowStretch(2, 1);
    advanced->addWidget(sizes);

    auto* attributes = new QGroupBox(lngAttributes, framAdv);
    attributes->setObjectName(QStringLiteral("XPFrame2"));
    auto* attrGrid = new QGridLayout(attributes);
    chAttr = checkBox(QString(), attributes, "chAttr");
    cmbAttr = new QComboBox(attributes);
    cmbAttr->setObjectName(QStringLiteral("cmbAttr"));
    chR = checkBox(lngReadOnly, attributes, "chR");
    chA = checkBox(lngArchive, attributes, "chA");
    chS = checkBox(lngSystem, attributes, "chS");
    chH = checkBox(lngHidden, attributes, "chH");
    chC = checkBox(lngCompressed, attributes, "chC");
    attrGrid->addWidget(chAttr, 0, 0);
    attrGrid->addWidget(cmbAttr, 0, 1, 1, 2);
    attrGrid->addWidget(chR, 1, 0, 1, 2);
    attrGrid->addWidget(chS, 1, 2);
    attrGrid->addWidget(chA, 2, 0, 1, 2);
    attrGrid->addWidget(chC, 2, 2);
    attrGrid->addWidget(chH, 3, 0, 1, 2);
    attrGrid->setRowStretch(4, 1);
    advanced->addWidget(attributes);
    TabControl1->addTab(framAdv, lngSearchTabAdvanced);

    // The result list and the status bar.
    m_list = new SearchResultView(this);
    m_list->setModel(&m_results);
    // Must follow setModel, which gives the view a new selection model of its own. From here on
    // the view and m_results work on one selection, so that the menu's Select All, the status text
    // and openResultWithKey agree with what is highlighted.
    m_list->setSelectionModel(m_results.selectionModel());
    top->addWidget(m_list, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    m_panel1 = new QLabel(StatusBar1);
    m_panel2 = new QLabel(StatusBar1);
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    StatusBar1->addWidget(m_panel1, 1);
    StatusBar1->addWidget(ProgressBar1, 1);
    StatusBar1->addWidget(m_panel2, 1);
    // Shown by showProgress and hidden again by hideProgress, so that it takes room in the status
    // bar only during a run.
    ProgressBar1->hide();
    top->addWidget(StatusBar1);

    connect(bnSearch, &QPushButton::clicked, this, &SearchWindow::searchNow);
    connect(bnStop, &QPushButton::clicked, this, &SearchWindow::stopSearch);
    // The box has the focus and hands its keys to its line edit directly, past any watcher of
    // the line edit: Enter is caught on the box.
    cmbName->installEventFilter(this);
    cmbName->lineEdit()->installEventFilter(this);
    for (QCheckBox* box : {chDateMin, chDateMax, chSizeMin, chSizeMax, chAttr})
        connect(box, &QCheckBox::toggled, this, &SearchWindow::limitClicked);
    connect(m_list, &SearchResultView::mouseReleased, this, &SearchWindow::showResultMenu);
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { openResult(); });
    connect(m_list, &SearchResultView::enterPressed, this, &SearchWindow::openResultWithKey);
}

void SearchWindow::loadWindow()
{
    ErrScope err("SearchWindow.loadWindow");
    // A failure in here goes to err.handle() and does not leave the constructor, so the window can
    // still open with what was set up before it. That is why buildResultMenu allows for a missing
    // m_columns.
    try {
        setWindowTitle(lngSearch);
        bnSearch->setText(lngSearchButton);
        bnStop->setText(lngStop);
        const double dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96;
        const double dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
        // A twip is 1/1440 of an inch. At 96 dots per inch this gives 11700 × 96 / 1440 = 780
        // pixels by 8100 × 96 / 1440 = 540.
        setMinimumSize(int(MinWidthTwips * dpiX / 1440), int(MinHeightTwips * dpiY / 1440));
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        TabControl1->setCurrentIndex(0);
        bnStop->setEnabled(false);
        for (QCheckBox* box : {chDateMin, chDateMax, chSizeMin, chSizeMax, chAttr})
            box->setChecked(false);
        // Called directly because a box that was already unticked emits no toggled signal, and its
        // fields would stay enabled.
        limitClicked();
        // The order must match SizeUnit, since criteria() passes on the bare index and sizeFactor
        // reads it as a unit. With KB chosen, a limit of 10 becomes 10 × 1024 = 10240 bytes.
        cmbSizeMin->addItems({lngSizeUnitBytes, lngKB, lngMB, lngGB});
        cmbSizeMax->addItems({lngSizeUnitBytes, lngKB, lngMB, lngGB});
        cmbSizeMin->setCurrentIndex(int(CatalogSearch::SizeUnit::KB));
        cmbSizeMax->setCurrentIndex(int(CatalogSearch::SizeUnit::KB));
        // The first entry must stay the "any" choice: criteria() takes index 0 as AnyOfTheseWords
        // and everything else as AllTheseWords.
        cmbSearchWords->addItems({lngAnyOfTheseWords, lngAllTheseWords});
        cmbSearchWords->setCurrentIndex(0);
        // The order must match AttrMode, to which attributeCondition casts the index.
        cmbAttr->addItems({lngAnyOfTheSelected, lngAllOfTheSelected, lngSelectedOnly});
        cmbAttr->setCurrentIndex(0);
        fdDateMin->setDate(QDate::currentDate());
        fdDateMax->setDate(QDate::currentDate());
        // A new window looks for folders and files by name, subfolders included. Nothing here
        // ticks chDisks, without which GetWhereDisk gives no query and disks are not searched.
        chFolders->setChecked(true);
        chFiles->setChecked(true);
        chSubFolders->setChecked(true);
        chName->setChecked(true);
        // A scope that cannot be recorded (a damaged catalog) is reported, and the window
        // still gets its lists, columns, history and sort.
        try {
            ERR_LINE;
            CatalogSearch::SavePath(m_preset);
        } catch (...) {
            err.handle();
        }
        ERR_LINE;
        IniSearchList();

        // The header gets the sort state through this callback, so it reads the model's present
        // key and order and needs no copy that could fall behind when the menu sorts.
        m_columns = new Lists::ListHeader(m_list, m_list->header(), Lists::SearchListColumns(), this, [this] {
            return ListSort::State{m_results.sortKey(), m_results.sortOrder()};
        });
        connect(m_columns, &Lists::ListHeader::sortRequested, this, [this](int column) { m_results.sortBy(column); });
        connect(m_columns, &Lists::ListHeader::customizeRequested, this,
                [this] { runResultCommand(CustomizeColumns); });
        ERR_LINE;
        Lists::GetColumnSize(this);
        // The list preferences: the lists' font, and large pictures in the result list.
        UserSettings::ApplyPreferencesToLvTv(this);
        ERR_LINE;
        cmbName->addItems(CatalogSearch::GetMRUFileList());
        // Adding items to an empty combo box makes the first one current and shows its text. These
        // two lines take that back, so that the window opens with an empty search text.
        cmbName->setCurrentIndex(-1);
        cmbName->setEditText(QString());
        const Lists::ColumnSet& set = Lists::SearchListColumns();
        const int key = set.sortKey.read();
        const bool descending = set.sortOrder.read();
        // A stored key outside the columns falls back to the Name column, so that no bad column
        // number reaches the model.
        m_results.setSortState(key >= 0 && key < Lists::SearchListColumnCount ? key : int(SearchColumn::Name),
                               descending ? 0 : 1);
        m_results.sortBy(m_results.sortKey());
        // The search words are typed first: the box has the keyboard when the window opens.
        cmbName->setFocus();
    } catch (...) {
        err.handle();
    }
}

void SearchWindow::IniSearchList()
{
    ErrScope err("SearchWindow.IniSearchList");
    ERR_LINE;
    for (const CatalogSearch::DriveTypeRow& row : CatalogSearch::DriveTypeRows(m_preset)) {
        QStandardItem* item =
            checkItem(DriveInfo::strGetDriveTypeS(row.dtype),
                      DriveInfo::strGetDriveIcon(row.dtype == DriveTypeCode::FOLDER, row.dtype), row.checked);
        // criteria() reads the code back from here, because the row's text is only a name for
        // display.
        item->setData(row.dtype, TagRole);
        m_driveTypes->appendRow(item);
    }
    ERR_LINE;
    m_scopeRows = CatalogSearch::ScopeRows(m_preset);
    for (int i = 0; i < m_scopeRows.size(); ++i) {
        const CatalogSearch::ScopeRow& row = m_scopeRows[i];
        const QString image = row.group ? ClassificationTree::image(row.mode, false)
                                        : DriveInfo::strGetDriveIcon(row.dtype == DriveTypeCode::FOLDER, row.dtype);
        QStandardItem* item = checkItem(row.name, image, row.checked);
        // The items refer to m_scopeRows by position, so its order must not change once the list
        // is filled.
        item->setData(i, ScopeIndexRole);
        // The cell shows the path without its closing slash, for example "/photos/" as "/photos",
        // while a lone "/" stays. The query takes the path from m_scopeRows and not from this
        // cell.
        auto* path = new QStandardItem(row.group ? QString() : row.shownPath());
        path->setEditable(false);
        m_scopes->appendRow({item, path});
    }
}

// Takes a snapshot of the controls. searchNow calls it once for each run, so what the user changes
// while yieldAt lets events through does not alter the search under way.
CatalogSearch::SearchCriteria SearchWindow::criteria() const
{
    CatalogSearch::SearchCriteria c;
    for (int r = 0; r < m_driveTypes->rowCount(); ++r) {
        const QStandardItem* item = m_driveTypes->item(r);
        c.driveTypes << CatalogSearch::DriveTypeRow{item->data(TagRole).toString(), item->checkState() == Qt::Checked};
    }
    for (int r = 0; r < m_scopes->rowCount(); ++r) {
        const QStandardItem* item = m_scopes->item(r);
        // Everything but the tick comes from the stored row. value() returns a default row for an
        // index outside the list, where operator[] would be undefined.
        CatalogSearch::ScopeRow row = m_scopeRows.value(item->data(ScopeIndexRole).toInt());
        row.checked = item->checkState() == Qt::Checked;
        c.scopes << row;
    }
    c.text = cmbName->currentText();
    c.inName = chName->isChecked();
    c.inComment = chComment->isChecked();
    c.exact = chExact->isChecked();
    c.wordsMode =
        cmbSearchWords->currentIndex() == 0 ? Common::WordsMode::AnyOfTheseWords : Common::WordsMode::AllTheseWords;
    c.disks = chDisks->isChecked();
    c.folders = chFolders->isChecked();
    c.files = chFiles->isChecked();
    c.subFolders = chSubFolders->isChecked();
    c.archives = chArchives->isChecked();
    // An unticked limit stays an empty optional. With both empty, dateConditions adds nothing;
    // with only an upper limit of 5 March, it asks for values before 6 March and closes the range
    // below by the calendar's start.
    if (chDateMin->isChecked())
        c.dateMin = fdDateMin->date();
    if (chDateMax->isChecked())
        c.dateMax = fdDateMax->date();
    // The sizes go over as typed, and sizeLimitBytes turns them into bytes. A ticked limit whose
    // text is empty or not a number adds no condition.
    c.sizeMin = {chSizeMin->isChecked(), fdSizeMin->text(), cmbSizeMin->currentIndex()};
    c.sizeMax = {chSizeMax->isChecked(), fdSizeMax->text(), cmbSizeMax->currentIndex()};
    c.attrOn = chAttr->isChecked();
    c.attrMode = cmbAttr->currentIndex();
    c.archive = chA->isChecked();
    c.readOnly = chR->isChecked();
    c.hidden = chH->isChecked();
    c.system = chS->isChecked();
    c.compressed = chC->isChecked();
    return c;
}

void SearchWindow::limitClicked()
{
    fdDateMin->setEnabled(chDateMin->isChecked());
    fdDateMax->setEnabled(chDateMax->isChecked());
    fdSizeMin->setEnabled(chSizeMin->isChecked());
    cmbSizeMin->setEnabled(chSizeMin->isChecked());
    fdSizeMax->setEnabled(chSizeMax->isChecked());
    cmbSizeMax->setEnabled(chSizeMax->isChecked());
    // The element type is spelled out because the check boxes and the combo box have different
    // pointer types, from which no common one can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{chR, chA, chS, chH, chC, cmbAttr})
        w->setEnabled(chAttr->isChecked());
}

QString SearchWindow::statusText(int panel) const
{
    return panel == 1 ? m_panel1->text() : m_panel2->text();
}

bool SearchWindow::progressVisible() const
{
    // isHidden tells whether the bar itself was hidden, so the answer does not depend on the
    // window being on the screen, as isVisible would.
    return !ProgressBar1->isHidden();
}

void SearchWindow::searchNow()
{
    // yieldAt processes events in the middle of a run, so Enter in the search text can lead back
    // here. Without this test a second search would start inside the first and fill the same
    // m_results.
    if (m_running)
        return;
    ErrScope err("SearchWindow.searchNow");
    // A text with an invalid pattern is told before anything runs.
    const QString text = cmbName->currentText();
    if (!Common::CheckPatternText(text))
        return;
    // A date limit whose text cannot be read is told, not taken for the field's earlier date.
    for (const auto& [limit, field] : {std::pair{chDateMin, fdDateMin}, std::pair{chDateMax, fdDateMax}}) {
        if (limit->isChecked() && !field->readTyped()) {
            // The date fields are on the second page. It is brought up first, so that the user
            // sees the field that checkTyped is about.
            TabControl1->setCurrentIndex(1);
            field->checkTyped();
            return;
        }
    }
    // Until this is reset, closeEvent and done only note the wish to close, because the run goes
    // on using the window.
    m_running = true;
    bnSearch->setEnabled(false);
    bnStop->setEnabled(true);
    // The search button was just disabled and cannot hold the focus. On the Stop button, the space
    // bar can end the run.
    bnStop->setFocus();
    bool ok = false;
    try {
        m_panel1->clear();
        m_panel2->clear();
        QStringList history;
        for (int i = 0; i < cmbName->count(); ++i)
            history << cmbName->itemText(i);
        ERR_LINE;
        CatalogSearch::UpdateCombo(history, text);
        cmbName->clear();
        cmbName->addItems(history);
        // Clearing and refilling the list also changes the edit text, as the first entry becomes
        // current. The searched text is therefore put back from the copy taken above.
        cmbName->setEditText(text);
        // Cleared before the run, since a stop request left from earlier would count for the new
        // search.
        EndSearch = false;
        m_list->setNotice(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ERR_LINE;
        CatalogSearch::SearchCriteria c = criteria();
        c.text = text;
        // Returns only when the run is over. Until then the window stays responsive through the
        // yieldAt calls that it receives.
        const CatalogSearch::SearchCounts counts = CatalogSearch::StartSearch(c, m_results, *this);
        QApplication::restoreOverrideCursor();
        EndSearch = false;
        m_list->setNotice(m_results.rowCount() == 0);
        ERR_LINE;
        m_panel1->setText(CatalogSearch::LanguageConvertedSearchStatusbar(counts.files, counts.folders, counts.disks));
        ok = true;
    } catch (...) {
        // Override cursors form a stack, and the exception may have come while the wait cursor was
        // on it. Left there, it would stay for the whole program.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        err.handle();
    }
    bnSearch->setEnabled(true);
    bnStop->setEnabled(false);
    // Reached after success and failure alike. It must be false before the close() below, or
    // closeEvent would put off the closing again.
    m_running = false;
    if (m_closeAfterRun) {
        close();
        return;
    }
    // The search text is on the first page, so it gets the focus back only when that page is
    // showing.
    if (ok && TabControl1->currentIndex() == 0)
        cmbName->setFocus();
}

void SearchWindow::stopSearch()
{
    // Only leaves a request. The click gets here through the events that yieldAt processes, and
    // searchNow resets the buttons once the run has returned.
    EndSearch = true;
}

void SearchWindow::showProgress(qint64 count)
{
    // The bar counts in int, so a larger count is cut: 3,000,000,000 becomes 2,147,483,647. A
    // count of 0 gives the range 0 to 0, which QProgressBar shows as a busy indicator.
    ProgressBar1->setRange(0, int(std::min<qint64>(count, std::numeric_limits<int>::max())));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

void SearchWindow::yieldAt(qint64 position)
{
    // QProgressBar ignores a value beyond its range, so a position past the maximum is cut to it
    // and the bar shows full.
    ProgressBar1->setValue(int(std::min<qint64>(position, ProgressBar1->maximum())));
    // A click on Stop, Escape or a close reaches the window here during a run. Any slot can
    // therefore be called while searchNow is still on the stack, and one that must not run then
    // has to test m_running.
    QCoreApplication::processEvents();
}

void SearchWindow::hideProgress()
{
    ProgressBar1->hide();
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the search text starts a search, as the Search button does (searchTextKeyPressed).
    if ((watched == cmbName || watched == cmbName->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            searchNow();
            // The key ends here, so it does not go on from the box to its line edit and start the
            // search a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchWindow::closeEvent(QCloseEvent* event)
{
    EndSearch = true;
    if (m_running) {
        // The run ends at its next entry and closes the window then.
        m_closeAfterRun = true;
        // searchNow is still on the stack beneath this event. The window stays open until it has
        // finished and calls close() itself.
        event->ignore();
        return;
    }
    // For a visible dialog the base class calls reject() and with it done(), which has then
    // already unloaded the window. The m_unloaded test below prevents a second save and covers a
    // dialog that was not visible.
    QDialog::closeEvent(event);
    if (event->isAccepted() && !m_unloaded)
        unloadWindow();
}

void SearchWindow::done(int r)
{
    // Escape, or the window's own close: a run is stopped first, as for a close.
    EndSearch = true;
    if (m_running) {
        m_closeAfterRun = true;
        // Without QDialog::done the exec() loop goes on and the window stays shown, until
        // searchNow closes it.
        return;
    }
    // Comes before QDialog::done hides the window, because unloadWindow fades it out only while it
    // is visible.
    if (!m_unloaded)
        unloadWindow();
    QDialog::done(r);
}

void SearchWindow::unloadWindow()
{
    ErrScope err("SearchWindow.unloadWindow(Cancel)");
    // Set before the work, so that a failure partway does not make closeEvent or the destructor
    // start it all again.
    m_unloaded = true;
    try {
        ERR_LINE;
        Lists::SaveColumnSize(this);
        ERR_LINE;
        UserSettings::SaveWindowConfig(this);
        QStringList history;
        for (int i = 0; i < cmbName->count(); ++i)
            history << cmbName->itemText(i);
        ERR_LINE;
        CatalogSearch::SaveMRUFileList(history);
        if (isVisible())
            WindowFade::FadeOutWindow(this);
    } catch (...) {
        err.handle();
    }
}

// --- the result list ---

void SearchWindow::showSelectionStatus()
{
    ErrScope err("SearchWindow.showSelectionStatus");
    // Qt does not support exceptions that pass through its event loop, so this slot and the ones
    // below catch everything and hand it to err.handle().
    try {
        // An empty list leaves the panel as it is; searchNow cleared it when the run began.
        if (m_results.rowCount() == 0)
            return;
        const CatalogSearch::SelectionSummary s = m_results.selectionSummary();
        ERR_LINE;
        m_panel2->setText(CatalogSearch::SelectionStatusText(s.count, s.totalSize));
    } catch (...) {
        err.handle();
    }
}

void SearchWindow::openResult()
{
    ErrScope err("SearchWindow.openResult");
    try {
        ERR_LINE;
        // The qualifier is needed: inside the class the plain name finds this member function,
        // which takes no arguments.
        CatalogSearch::openResult(this, m_results);
    } catch (...) {
        err.handle();
    }
}

void SearchWindow::openResultWithKey()
{
    // Enter opens a result only when exactly one row is selected. A double click goes to
    // openResult without this test.
    if (m_results.selectedRows().size() == 1)
        openResult();
}

void SearchWindow::showResultMenu(Qt::MouseButton button, const QPoint& pos)
{
    const int Button = int(button);
    const int x = pos.x();
    const int y = pos.y();
    ErrScope err("SearchWindow.showResultMenu(Button,x,y)", Button, x, y);
    try {
        const QModelIndex hit = m_list->indexAt(pos);
        if (!hit.isValid()) {
            // A click beside the rows takes the current row away, so that the commands that follow
            // do not act on a row the user has clicked away from.
            if (m_results.rowCount() > 0 && m_results.currentRow() >= 0)
                m_results.clearCurrent();
            if (button == Qt::RightButton) {
                ERR_LINE;
                PopupSearch(0);
                ERR_LINE;
                CatalogSearch::DiskPropertiesSearch(this, m_results);
            }
        } else if (button == Qt::RightButton) {
            ERR_LINE;
            PopupSearch(CatalogSearch::PopupMode(m_results, true));
            ERR_LINE;
            // PopupSearch returns only after the menu has closed and the chosen command has run,
            // so this call comes after any showFoundProperties() made by the Properties command.
            // Keep the two in this order.
            CatalogSearch::DiskPropertiesSearch(this, m_results);
        }
        if (button == Qt::LeftButton)
            showSelectionStatus();
    } catch (...) {
        err.handle();
    }
}

// From mode 0 to 3 the menu grows: 0 gives sorting and selecting, 1 adds Properties, 2 adds the
// two commands that open the place of the entry, and 3 puts Execute before them. The menu is only
// built here; PopupSearch shows and deletes it.
QMenu* SearchWindow::buildResultMenu(qint16 pMode)
{
    ErrScope err("SearchWindow.PopupSearch(pMode)", pMode);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("Popup"));
    const auto add = [](QMenu* m, int id, const QString& text, bool group) {
        // A separator is added only when something stands before it, so the menu does not begin
        // with one.
        if (group && !m->isEmpty())
            m->addSeparator();
        QAction* a = m->addAction(text);
        a->setData(id);
        return a;
    };
    if (pMode == 3)
        add(menu, Execute, lngExecute, true);
    if (pMode == 2 || pMode == 3) {
        add(menu, OpenInExplorer, lngOpenInExplorer, false);
        add(menu, OpenInCatalog, lngOpenInCatalog, false);
    }
    if (!menu->isEmpty())
        menu->addSeparator();
    QMenu* sortBy = menu->addMenu(lngSortBy);
    sortBy->menuAction()->setData(int(SortBy));
    auto* group = new QActionGroup(sortBy);
    group->setExclusive(true);
    // The table is filled once but holds pointers, so each menu takes the texts as they are when
    // it is built. Its order is that of the column numbers, as the same number also goes to
    // sortCommand.
    static const QString* const sortTexts[Lists::SearchListColumnCount] = {&lngArrangeByDisk,
                                                                           &lngArrangeByItem,
                                                                           &lngPath,
                                                                           &lngArrangeBySize,
                                                                           &lngArrangeByType,
                                                                           &lngArrangeByModified,
                                                                           &lngArrangeByItemComment,
                                                                           &lngArrangeByDiskID,
                                                                           &lngArrangeByDiskComment,
                                                                           &lngArrangeByDiskNo,
                                                                           &lngArrangeByDiskDescription,
                                                                           &lngArrangeByItemDescription,
                                                                           &lngArrangeByCategory,
                                                                           &lngArrangeByLocation,
                                                                           &lngArrangeByLoan};
    for (int p = 1; p <= Lists::SearchListColumnCount; ++p) {
        // Positions count from 1. The header tells which column stands at each, so the entries
        // follow the user's column order, and a negative answer is skipped. Without a header,
        // position p is simply column p - 1.
        const int column = m_columns ? m_columns->columnAtPosition(p) : p - 1;
        if (column < 0)
            continue;
        QAction* a = add(sortBy, sortCommand(column), *sortTexts[column], false);
        a->setCheckable(true);
        a->setChecked(column == m_results.sortKey());
        group->addAction(a);
    }
    menu->addSeparator();
    add(menu, SelectAll, lngSelectAll, false);
    add(menu, InvertSelection, lngInvertSelection, false);
    if (pMode > 0)
        add(menu, Properties, lngProperties, true);
    // Both take the whole menu, so new entries belong above these two calls.
    MenuAccessKeys::give(*menu);
    MenuPictures::give(*menu);
    return menu;
}

void SearchWindow::PopupSearch(qint16 pMode)
{
    QMenu* menu = buildResultMenu(pMode);
    QAction* chosen = menu->exec(QCursor::pos());
    // A menu dismissed without a choice returns null and gives the id 0, which runs nothing. No
    // command may therefore have the number 0.
    const int id = chosen ? chosen->data().toInt() : 0;
    // The id was read beforehand because the chosen action belongs to the menu; the action must
    // not be used after this.
    menu->deleteLater();
    if (id != 0)
        runResultCommand(id);
}

void SearchWindow::runResultCommand(int id)
{
    ErrScope err("SearchWindow.runResultCommand(Control)", id);
    try {
        // The sort commands are ranges of numbers computed at run time, which case labels cannot
        // express, so they are sorted out before the switch.
        const int column = sortColumnOf(id);
        if (column >= 0) {
            m_results.sortBy(column);
            return;
        }
        switch (id) {
        case Execute:
            ERR_LINE;
            CatalogSearch::openFoundEntry(this, m_results);
            break;
        case OpenInExplorer:
            ERR_LINE;
            CatalogSearch::showFoundInFileManager(this, m_results);
            break;
        case OpenInCatalog:
            ERR_LINE;
            CatalogSearch::mnuSearchOpenInCatalog(this, m_results);
            break;
        case SelectAll:
            m_results.selectAll();
            break;
        case InvertSelection:
            m_results.invertSelection();
            break;
        case Properties:
            CatalogSearch::showFoundProperties();
            break;
        case CustomizeColumns:
            ERR_LINE;
            Options::CustomizeColumns(Options::CustomizeSearchList);
            break;
        // An id that has no case, such as the one on the Sort By submenu itself, does nothing.
        default:
            break;
        }
    } catch (...) {
        err.handle();
    }
}
