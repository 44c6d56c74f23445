/*
 * Lets the user choose a drive or folder, the scan options and the file masks, and then runs the
 * scan dialog on that source. A scan begins either with the Scan button or with a timer that takes
 * media from a queue; both ways meet in scanSteps, which reads the shared Scanner::ScanPath and
 * holds Scanner::ScanSequenceBusy so that the timer starts no second scan meanwhile. The option
 * values live in m_state: the check boxes pass clicks to it and are redrawn from it by showState.
 * Every way of closing saves the state, then runs unloadWindow, then done, in that order.
 */
#include "scan/windows/ScanOptionsDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/SettingsStore.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowFade.h"
#include "core/windows/WindowParts.h"
#include "lists/DiskListModel.h"
#include "lists/ListPanes.h"
#include "optical/OpticalTrays.h"
#include "scan/ScanHost.h"
#include "scan/ScanSession.h"
#include "scan/ScanSourceTree.h"
#include "scan/Scanner.h"
#include "scan/windows/ScanDialog.h"
#include "state/MainFormDisks.h"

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
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

using namespace ScanPresets;

namespace {

using WindowParts::button;

QCheckBox* box(QWidget* parent, const char* name)
{
    return WindowParts::named<QCheckBox>(parent, name);
}

QComboBox* maskBox(QWidget* parent, const char* name)
{
    auto* c = WindowParts::named<QComboBox>(parent, name);
    c->setEditable(true);
    // Without this Qt would add the typed text to the list by itself on Enter. The list is filled
    // by showHistory alone, so it stays equal to the stored history.
    c->setInsertPolicy(QComboBox::NoInsert);
    // The mask is what the user typed: the history is offered in the drop-down list only, never
    // completed into the text nor swapped for an entry in other letter case.
    c->setCompleter(nullptr);
    return c;
}

// The edit text is set last because clear() empties it and adding items to an empty combo box
// makes the first one current, which would overwrite a typed mask with a history entry. The
// blocker keeps these passing values from reaching any listener.
void showHistory(QComboBox* combo, const QStringList& history, const QString& edit)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(history);
    combo->setEditText(edit);
}

} // namespace

// Builds and connects the widgets first and calls loadWindow last, so that the saved folder
// selected there already passes through the connected handlers and reaches Scanner::ScanPath as a
// click would.
ScanOptionsDialog::ScanOptionsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ScanOptionsDialog"));
    WindowParts::closesWithCatalog(this, [this] { endDialog(); });

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    Label2 = new QLabel(this);
    cmbPresets = new QComboBox(this);
    cmbPresets->setObjectName(QStringLiteral("cmbPresets"));

    pGeneral = new QWidget;
    pGeneral->setObjectName(QStringLiteral("pGeneral"));
    FolderTreeview1 = new QTreeView(pGeneral);
    FolderTreeview1->setObjectName(QStringLiteral("FolderTreeview1"));
    m_sources = new ScanSourceTree(this);
    FolderTreeview1->setModel(m_sources);
    FolderTreeview1->installEventFilter(this);
    FolderTreeview1->header()->hide();
    Common::ShowWholeTreeNames(FolderTreeview1);
    bnEjectCD = button(pGeneral, "bnEjectCD");
    bnInsertCD = button(pGeneral, "bnInsertCD");
    chAutoScan = box(pGeneral, "chAutoScan");
    chDisableAutoRun = box(pGeneral, "chDisableAutoRun");
    // What the desktop does with an inserted disc is its own setting, which the program does
    // not switch off: the box keeps the user-defined preset's value, never shown.
    chDisableAutoRun->hide();
    chCDDB = box(pGeneral, "chCDDB");
    XPFrame1 = new QGroupBox(pGeneral);
    chDuplicates = box(XPFrame1, "chDuplicates");
    XPFrame2 = new QGroupBox(pGeneral);
    chSubfolders = box(XPFrame2, "chSubfolders");
    chFoldersOnly = box(XPFrame2, "chFoldersOnly");
    XPFrame3 = new QGroupBox(pGeneral);
    chEditDiskInfo = box(XPFrame3, "chEditDiskInfo");
    chEject = box(XPFrame3, "chEject");
    chContinue = box(XPFrame3, "chContinue");
    // The archives option reaches the engine, which lists no archive contents: never shown.
    chArchives = box(pGeneral, "chArchives");
    chArchives->hide();

    auto* tray = new QHBoxLayout;
    tray->addWidget(bnEjectCD);
    tray->addWidget(bnInsertCD);
    auto* left = new QVBoxLayout;
    left->addWidget(FolderTreeview1, 1);
    left->addLayout(tray);
    left->addWidget(chAutoScan);
    left->addWidget(chDisableAutoRun);
    (new QVBoxLayout(XPFrame1))->addWidget(chDuplicates);
    auto* f2 = new QVBoxLayout(XPFrame2);
    f2->addWidget(chSubfolders);
    f2->addWidget(chFoldersOnly);
    auto* f3 = new QVBoxLayout(XPFrame3);
    f3->addWidget(chEditDiskInfo);
    f3->addWidget(chEject);
    f3->addWidget(chContinue);
    auto* right = new QVBoxLayout;
    right->addWidget(chCDDB);
    right->addWidget(XPFrame1);
    right->addWidget(XPFrame2);
    right->addWidget(XPFrame3);
    right->addStretch();
    auto* general = new QHBoxLayout(pGeneral);
    general->addLayout(left, 3);
    general->addLayout(right, 2);

    pFilter = new QWidget;
    pFilter->setObjectName(QStringLiteral("pFilter"));
    m_includeFrame = new QGroupBox(pFilter);
    Label1 = new QLabel(m_includeFrame);
    cmbIncludeFiles = maskBox(m_includeFrame, "cmbIncludeFiles");
    auto* inc = new QHBoxLayout(m_includeFrame);
    inc->addWidget(Label1);
    inc->addWidget(cmbIncludeFiles, 1);
    m_excludeFrame = new QGroupBox(pFilter);
    Label3 = new QLabel(m_excludeFrame);
    cmbExcludeFiles = maskBox(m_excludeFrame, "cmbExcludeFiles");
    auto* exc = new QHBoxLayout(m_excludeFrame);
    exc->addWidget(Label3);
    exc->addWidget(cmbExcludeFiles, 1);
    auto* filter = new QVBoxLayout(pFilter);
    filter->addWidget(m_includeFrame);
    filter->addWidget(m_excludeFrame);
    filter->addStretch();

    TabControl1->addTab(pGeneral, QString());
    TabControl1->addTab(pFilter, QString());

    // Enter on the chosen folder scans it, as Scan does.
    bnScanCD = WindowParts::okButton(this, "bnScanCD");
    bnClose = button(this, "bnClose");
    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(Label2);
    top->addWidget(cmbPresets);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(bnScanCD);
    bottom->addWidget(bnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(TabControl1, 1);
    layout->addLayout(bottom);
    resize(640, 460);

    ScanTimer = new QTimer(this);
    ScanTimer->setObjectName(QStringLiteral("ScanTimer"));
    // Often enough that a medium is taken as soon as it is queued, without a busy poll.
    ScanTimer->setInterval(100);

    // The position in this array is the option's number: index o is cast to Option(o) here and in
    // showState, so the order must match the Option enumeration. The two boxes that are never
    // shown keep their places too; leaving one out would shift all the boxes after it to the wrong
    // option.
    QCheckBox* const boxes[OptionCount] = {chSubfolders, chFoldersOnly,  chArchives, chDuplicates,     chContinue,
                                           chEject,      chEditDiskInfo, chAutoScan, chDisableAutoRun, chCDDB};
    for (int o = 0; o < OptionCount; ++o) {
        m_boxes[o] = boxes[o];
        // Only the user's clicks reach the rules; the program's changes are shown, not clicked.
        connect(boxes[o], &QCheckBox::clicked, this, [this, o](bool checked) { setScanOption(o, checked); });
    }
    m_state.changed = [this] { showState(); };
    connect(cmbPresets, qOverload<int>(&QComboBox::activated), this, &ScanOptionsDialog::applyPreset);
    // The folder shown selected is the one to scan, however it came to be selected: a click,
    // the keys, or the saved folder restored at load.
    connect(FolderTreeview1, &QTreeView::clicked, this, &ScanOptionsDialog::useClickedFolder);
    // setModel gives the tree a new selection model, so this connection has to come after it.
    // Setting another model later would leave the handler tied to the old selection.
    connect(FolderTreeview1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { useClickedFolder(selectedIndex()); });
    connect(bnEjectCD, &QPushButton::clicked, this, &ScanOptionsDialog::ejectDisc);
    connect(bnInsertCD, &QPushButton::clicked, this, &ScanOptionsDialog::closeDriveTray);
    connect(bnScanCD, &QPushButton::clicked, this, &ScanOptionsDialog::startScan);
    connect(bnClose, &QPushButton::clicked, this, &ScanOptionsDialog::endDialog);
    connect(ScanTimer, &QTimer::timeout, this, &ScanOptionsDialog::scanQueuedMedium);
    loadWindow();
}

ScanOptionsDialog::~ScanOptionsDialog() = default;

// Sets the texts, then the mask histories, then the saved options and folder, and starts the timer
// at the very end. An exception on the way goes to err.handle and skips the rest, so queued media
// are then not taken.
void ScanOptionsDialog::loadWindow()
{
    ErrScope err("ScanOptionsDialog.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngScanDiskOrFolder);
        Label2->setText(lngPresetsLabel);
        for (int p = 0; p < PresetCount; ++p)
            cmbPresets->addItem(presetName(p));
        TabControl1->setTabText(0, lngGeneral);
        TabControl1->setTabText(1, lngFilter);
        bnEjectCD->setText(lngEjectCD);
        bnInsertCD->setText(lngInsertCD);
        // Both tray buttons start disabled and must do so before the saved folder is selected
        // below: that selection runs folderChosen, which enables them again when the folder lies
        // on an optical drive.
        bnEjectCD->setEnabled(false);
        bnInsertCD->setEnabled(false);
        chAutoScan->setText(lngAutoscanInsertedCD);
        chDisableAutoRun->setText(lngDisableCDAutoplay);
        chCDDB->setText(lngCDDBOnlineDatabase);
        XPFrame1->setTitle(lngPreScanOptions);
        chDuplicates->setText(lngCheckDiskDuplicates);
        XPFrame2->setTitle(lngScanOptions);
        chSubfolders->setText(lngScanSubfolders);
        chFoldersOnly->setText(lngScanFoldersOnly);
        XPFrame3->setTitle(lngPostScanOptions);
        chEditDiskInfo->setText(lngEditDiskInfo);
        chEject->setText(lngEjectCD);
        chContinue->setText(lngShowThisDialogAgain);
        chArchives->setText(lngScanArchives);
        m_includeFrame->setTitle(lngIncludeFiles);
        m_excludeFrame->setTitle(lngExcludeFiles);
        Label1->setText(lngMaskLabel);
        Label3->setText(lngMaskLabel);
        bnScanCD->setText(lngScan);
        bnClose->setText(lngClose);

        ERR_LINE;
        m_includeHistory = GetMRUFileList(SettingsStore::Section::ScanOptionsIncludeFiles);
        m_excludeHistory = GetMRUFileList(SettingsStore::Section::ScanOptionsExcludeFiles);
        showHistory(cmbIncludeFiles, m_includeHistory, QString());
        showHistory(cmbExcludeFiles, m_excludeHistory, QString());
        FolderTreeview1->setFocus();
        // endDialog takes a value above 0 as the number of a disk to show in the main window, so
        // the number left by an earlier use of the dialog is wiped here.
        Scanner::IDCDCounter = 0;
        ERR_LINE;
        const QString previous = m_state.load();
        const QModelIndex index = m_sources->find(previous);
        // A saved folder that is not found, for example on a drive no longer there, gives an
        // invalid index, and this step then selects nothing.
        if (index.isValid()) {
            FolderTreeview1->setCurrentIndex(index);
            FolderTreeview1->scrollTo(index);
        }
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        Common::ApplyFontToForm(this);
        Scanner::AutoScanFromTimer = false;
        ScanTimer->start();
    } catch (...) {
        err.handle();
    }
}

// Hands the click to m_state instead of treating the box as the value. When m_state reports a
// change, showState sets all the boxes from it, including others that the click affected.
void ScanOptionsDialog::setScanOption(int o, bool checked)
{
    ErrScope err("ScanOptionsDialog.setScanOption");
    try {
        ERR_LINE;
        m_state.setOption(Option(o), checked);
    } catch (...) {
        err.handle();
    }
}

// The position in the combo box serves directly as the preset number, because loadWindow adds the
// presets in order from 0 to PresetCount - 1 and nothing else is added.
void ScanOptionsDialog::applyPreset(int index)
{
    ErrScope err("ScanOptionsDialog.applyPreset");
    try {
        ERR_LINE;
        m_state.selectPreset(index);
    } catch (...) {
        err.handle();
    }
}

// Does not loop back into setScanOption: setChecked emits toggled but not clicked, and only
// clicked is connected. The same holds for the preset box, where only the user's choice emits
// activated.
void ScanOptionsDialog::showState()
{
    const QSignalBlocker block(cmbPresets);
    cmbPresets->setCurrentIndex(m_state.preset());
    for (int o = 0; o < OptionCount; ++o)
        m_boxes[o]->setChecked(m_state.option(Option(o)));
    bnScanCD->setEnabled(m_state.scanEnabled());
}

// Built afresh at each call. The masks come from the edit fields as they stand at that moment, not
// from m_state, so the result follows text that was typed but has not yet joined the history.
ScanOptions ScanOptionsDialog::scanOptions() const
{
    ScanOptions o;
    o.subfolders = m_state.option(Subfolders);
    o.foldersOnly = m_state.option(FoldersOnly);
    o.includeMasks = cmbIncludeFiles->currentText();
    o.excludeMasks = cmbExcludeFiles->currentText();
    o.cddb = m_state.option(CDDB);
    return o;
}

// Asks for the selected row, not the current one: after clearSelection the tree still has a
// current index, but here the result is invalid. A selected row yields one index per column, and
// the one in column 0 stands for the folder.
QModelIndex ScanOptionsDialog::selectedIndex() const
{
    const QModelIndexList selected = FolderTreeview1->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected)
        if (index.column() == 0)
            return index;
    return {};
}

QString ScanOptionsDialog::selectedFolder() const
{
    const QModelIndex index = selectedIndex();
    return m_sources->path(index);
}

// When the folder cannot be found the selection is cleared, so that selectedFolder does not report
// some other row as the user's choice.
void ScanOptionsDialog::chooseFolder(const QString& path)
{
    const QModelIndex index = m_sources->find(path);
    if (!index.isValid()) {
        FolderTreeview1->clearSelection();
        return;
    }
    FolderTreeview1->setCurrentIndex(index);
    FolderTreeview1->scrollTo(index);
}

// The drive type is asked of the drive that holds the folder, so a folder deep inside a disc
// enables the tray buttons as its root does. An empty path is tested first and counts as not
// optical, without a drive query.
void ScanOptionsDialog::folderChosen(const QString& path)
{
    Scanner::ScanPath = path;
    const bool optical =
        !path.isEmpty() && DriveInfo::uGetDriveType(DriveInfo::GetDriveName(path), false) == DriveTypeCode::CDROM;
    bnEjectCD->setEnabled(optical);
    bnInsertCD->setEnabled(optical);
}

// Serves both the click and the selection change, so a click on a new row runs it twice with the
// same result. A click on the row already selected changes no selection and arrives by the click
// alone; it sets ScanPath back to that row if an automatic scan had moved it.
void ScanOptionsDialog::useClickedFolder(const QModelIndex& index)
{
    ErrScope err("ScanOptionsDialog.useClickedFolder(Index,Folder,Location)");
    try {
        ERR_LINE;
        folderChosen(m_sources->path(index));
    } catch (...) {
        err.handle();
    }
}

// The choice is carried over the reload as a path, since an index taken before the tree is rebuilt
// cannot be relied on afterwards. The path must therefore be read before reload().
void ScanOptionsDialog::reloadFolders()
{
    ErrScope err("ScanOptionsDialog.reloadFolders");
    try {
        ERR_LINE;
        const QString chosen = selectedFolder();
        m_sources->reload();
        chooseFolder(chosen);
    } catch (...) {
        err.handle();
    }
}

void ScanOptionsDialog::ejectDisc()
{
    ErrScope err("ScanOptionsDialog.ejectDisc");
    try {
        ERR_LINE;
        OpticalTrays::CD_Eject(DriveInfo::GetDriveName(Scanner::ScanPath), OpticalTrays::IOCTL_STORAGE_EJECT_MEDIA);
    } catch (...) {
        err.handle();
    }
}

// Differs from ejectDisc only in the control code, which decides whether the tray is opened or
// drawn in.
void ScanOptionsDialog::closeDriveTray()
{
    ErrScope err("ScanOptionsDialog.closeDriveTray");
    try {
        ERR_LINE;
        OpticalTrays::CD_Eject(DriveInfo::GetDriveName(Scanner::ScanPath), OpticalTrays::IOCTL_STORAGE_LOAD_MEDIA);
    } catch (...) {
        err.handle();
    }
}

void ScanOptionsDialog::startScan()
{
    ErrScope err("ScanOptionsDialog.startScan");
    try {
        ERR_LINE;
        // Both typed masks join their histories, also when the scan is refused.
        const QString include = cmbIncludeFiles->currentText();
        // Both texts are copied before showHistory runs, because it clears the combo boxes they
        // come from. The histories change only in memory here; unloadWindow writes them to the
        // settings.
        const QString exclude = cmbExcludeFiles->currentText();
        UpdateCombo(m_includeHistory, include);
        showHistory(cmbIncludeFiles, m_includeHistory, include);
        UpdateCombo(m_excludeHistory, exclude);
        showHistory(cmbExcludeFiles, m_excludeHistory, exclude);
        // The folder shown selected, also after an automatic scan took a medium meanwhile.
        ERR_LINE;
        folderChosen(selectedFolder());
        ERR_LINE;
        scanSteps();
    } catch (...) {
        // scanSteps may throw after it has set the flag. If the flag stayed set, scanQueuedMedium
        // would return at every tick and take no further medium.
        Scanner::ScanSequenceBusy = false;
        err.handle();
    }
}

// The common path of the Scan button and the timer, working on whatever Scanner::ScanPath holds.
// It catches nothing itself: both callers catch, clear ScanSequenceBusy and report. A refused mask
// returns before the flag is set, a refused source has to clear it first.
void ScanOptionsDialog::scanSteps()
{
    ErrScope err("ScanOptionsDialog.scanSteps");
    // A mask text with an unclosed "[" is explained, not scanned with.
    ERR_LINE;
    if (!Common::CheckPatternText(cmbIncludeFiles->currentText()) ||
        !Common::CheckPatternText(cmbExcludeFiles->currentText()))
        return;
    // Set before any window can open. A modal dialog runs its own event loop, in which ScanTimer
    // keeps ticking, and without the flag a tick could start another scan on top of this one.
    Scanner::ScanSequenceBusy = true;
    ERR_LINE;
    const Scanner::SourceRefusal refusal = Scanner::CheckScanSource(Scanner::ScanPath);
    if (refusal != Scanner::SourceRefusal::None) {
        Scanner::ShowRefusal(refusal);
        Scanner::ScanSequenceBusy = false;
        return;
    }
    // Local copies, so that the unlocking and the eject after the scan act on the drive that was
    // scanned even if ScanPath changes while the scan dialog is open.
    const QString path = Scanner::ScanPath;
    const QString root = DriveInfo::GetDriveName(path);
    ERR_LINE;
    const bool optical = DriveInfo::uGetDriveType(root, false) == DriveTypeCode::CDROM;
    // LockCD gets a working copy, refilled from root before the second call, so unlocking does not
    // depend on what the first call left in the string.
    QString lock = root;
    if (optical)
        OpticalTrays::LockCD(lock, true);
    {
        ERR_LINE;
        // The scan dialog keeps a reference to this dialog and reads the options through it. The
        // inner block destroys it before the tray is unlocked and ejected.
        ScanDialog scan(*this, path, parentWidget());
        // The result is not looked at: after a cancelled scan the Eject and Continue options apply
        // just as after a stored one.
        scan.exec();
    }
    ERR_LINE;
    // Unlocking has to come before the eject below, since a locked drive does not give out its
    // medium.
    if (optical) {
        lock = root;
        OpticalTrays::LockCD(lock, false);
    }
    // Only an optical drive's tray is ever opened: OpticalTrays ignores every other drive.
    if (m_state.option(Eject))
        OpticalTrays::CD_Eject(root, OpticalTrays::IOCTL_STORAGE_EJECT_MEDIA);
    Scanner::ScanSequenceBusy = false;
    // With Continue set the dialog stays open for the next disk, and as the flag is already
    // cleared the timer may take a queued medium at its next tick.
    if (m_state.option(Continue))
        return;
    ERR_LINE;
    m_state.save(selectedFolder());
    unloadWindow();
    done(QDialog::Accepted);
}

// The common end for the Close button, Escape and a close event. If Continue kept the dialog open
// and a disk number was noted, that disk is selected in the main window's list and its tree
// filled, provided the window and the list exist and the list holds the disk. With the counter
// still at 0 the main window is left as it is.
void ScanOptionsDialog::endDialog()
{
    ErrScope err("ScanOptionsDialog.endDialog");
    try {
        ERR_LINE;
        m_state.save(selectedFolder());
        MainFormDisks* const window = MainFormDisks::current();
        Lists::DiskListModel* const list = ListPanes::currentDiskList();
        const QString key = Common::DiskKey(Scanner::IDCDCounter);
        if (m_state.option(Continue) && Scanner::IDCDCounter > 0 && window && list && list->contains(key)) {
            ERR_LINE;
            list->select(key);
            window->MenuNoBorrow();
            window->PreFillTree(key);
        }
        ERR_LINE;
        unloadWindow();
        done(QDialog::Rejected);
    } catch (...) {
        err.handle();
    }
}

// Runs at every timer tick, so the usual case of nothing to do returns before an error scope is
// opened. A medium that arrives while AutoScan is off or a scan is under way stays queued for a
// later tick. Each tick takes one: of two queued media, the second waits until the first has been
// scanned and the flag is cleared.
void ScanOptionsDialog::scanQueuedMedium()
{
    if (Scanner::NewMediaDrives.isEmpty() || !m_state.option(AutoScan) || Scanner::ScanRunning ||
        Scanner::ScanSequenceBusy)
        return;
    ErrScope err("ScanOptionsDialog.scanQueuedMedium");
    try {
        ERR_LINE;
        // Only ScanPath moves to the medium; the folder selected in the tree stays, and startScan
        // returns to it at the next press of Scan.
        Scanner::ScanPath = Scanner::TakeQueuedMedium();
        scanSteps();
    } catch (...) {
        Scanner::ScanSequenceBusy = false;
        err.handle();
    }
}

// Escape arrives here. The base version would end the dialog without saving the options or
// stopping the timer.
void ScanOptionsDialog::reject()
{
    endDialog();
}

void ScanOptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The chosen folder in the middle of the tree, once the tree has its size and before the
    // user sees it: the tree moves no more afterwards.
    if (!m_shownOnce) {
        m_shownOnce = true;
        const QModelIndex current = FolderTreeview1->currentIndex();
        if (current.isValid())
            FolderTreeview1->scrollTo(current, QAbstractItemView::PositionAtCenter);
    }
}

bool ScanOptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FolderTreeview1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
        // Reached only while the tree has the keyboard focus, as the filter is installed on it
        // alone. Returning true keeps the key from the tree.
        reloadFolders();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ScanOptionsDialog::closeEvent(QCloseEvent* event)
{
    // The title bar has no close button; a close from elsewhere is Close.
    if (!m_unloaded) {
        // The event is refused because endDialog ends the dialog itself through done. Once
        // unloadWindow has set m_unloaded, a further close event goes to the base class and is not
        // turned back here again.
        event->ignore();
        endDialog();
        return;
    }
    QDialog::closeEvent(event);
}

void ScanOptionsDialog::unloadWindow()
{
    ErrScope err("ScanOptionsDialog.unloadWindow(Cancel)");
    if (m_unloaded)
        return;
    // Set before the work begins, so that a second call arriving during the fade returns at once
    // instead of saving and fading again.
    m_unloaded = true;
    // Stopped before the queue is emptied and the window fades, so that no tick can start a scan
    // in a dialog that is closing.
    ScanTimer->stop();
    // Media still waiting are dropped; otherwise the next opening with AutoScan on would begin by
    // scanning them.
    Scanner::NewMediaDrives.clear();
    ERR_LINE;
    UserSettings::SaveWindowConfig(this);
    SaveMRUFileList(SettingsStore::Section::ScanOptionsIncludeFiles, m_includeHistory);
    SaveMRUFileList(SettingsStore::Section::ScanOptionsExcludeFiles, m_excludeHistory);
    WindowFade::FadeOutWindow(this);
    ERR_LINE;
    // scanSteps unlocks its drive only when it runs through to the end. This last step also covers
    // a drive left locked by a scan that ended in an exception.
    DriveInfo::UnlockAllCD();
}
