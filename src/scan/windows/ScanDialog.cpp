#include "scan/windows/ScanDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/SettingsStore.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/DiskNumberValidator.h"
#include "core/windows/MenuAccessKeys.h"
#include "core/windows/UserSettingsLvTv.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowFade.h"
#include "core/windows/WindowParts.h"
#include "lists/ListImages.h"
#include "lists/Lists.h"
#include "lists/PropertiesOpeners.h"
#include "lists/windows/DiskListView.h"
#include "optical/CDDBTransfer.h"
#include "platform/DbError.h"
#include "scan/ScanPresets.h"
#include "scan/Scanner.h"
#include "scan/windows/DiskPickerPanel.h"
#include "scan/windows/ScanOptionsDialog.h"
#include "state/CommandNumbers.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using ScanPresets::Option;

namespace {

using WindowParts::button;

// The dialog stays on the screen at least this long, however short the scan.
constexpr qint64 MinDisplayMs = 1200;
// How long the OK/Cancel button takes no click after it turned from Cancel into OK: a click
// aimed at Cancel an instant too late, or queued while the scan ended, is no OK.
constexpr int NewRoleQuietMs = 500;

QLineEdit* greyField(QWidget* parent, const char* name)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setReadOnly(true);
    WindowParts::setShowsOnly(f, true);
    f->setFrame(false);
    f->setBackgroundRole(QPalette::Button);
    f->setAutoFillBackground(true);
    return f;
}

QLineEdit* field(QWidget* parent, const char* name)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

QPlainTextEdit* memo(QWidget* parent, const char* name)
{
    auto* f = new QPlainTextEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setTabChangesFocus(true);
    f->setFixedHeight(60);
    return f;
}

QLabel* label(QWidget* parent)
{
    return new QLabel(parent);
}

} // namespace

ScanDialog::ScanDialog(const ScanOptionsDialog& options, QString path, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_options(options)
    , m_path(std::move(path))
{
    setObjectName(QStringLiteral("ScanDialog"));
    WindowParts::closesWithCatalog(this, [this] { closeWithCatalog(); });
    m_loaded.start();

    pbDriveIcon = new QLabel(this);
    pbDriveIcon->setObjectName(QStringLiteral("pbDriveIcon"));
    pbDriveIcon->setFixedSize(33, 33);
    fdDriveShow = greyField(this, "fdDriveShow");
    fdDriveShow->setFrame(true);

    XPFrame1 = new QGroupBox(this);
    Label7 = label(XPFrame1);
    fdLabel = greyField(XPFrame1, "fdLabel");
    Label10 = label(XPFrame1);
    fdFileSystem = greyField(XPFrame1, "fdFileSystem");
    Label9 = label(XPFrame1);
    fdDriveTypeShow = greyField(XPFrame1, "fdDriveTypeShow");
    Label11 = label(XPFrame1);
    fdSN = greyField(XPFrame1, "fdSN");
    auto* info = new QGridLayout(XPFrame1);
    info->addWidget(Label7, 0, 0);
    info->addWidget(fdLabel, 0, 1);
    info->addWidget(Label10, 1, 0);
    info->addWidget(fdFileSystem, 1, 1);
    info->addWidget(Label9, 2, 0);
    info->addWidget(fdDriveTypeShow, 2, 1);
    info->addWidget(Label11, 3, 0);
    info->addWidget(fdSN, 3, 1);

    XPFrame2 = new QGroupBox(this);
    Label1 = label(XPFrame2);
    fdDataSize = greyField(XPFrame2, "fdDataSize");
    Label16 = label(XPFrame2);
    fdCapacity = greyField(XPFrame2, "fdCapacity");
    Label17 = label(XPFrame2);
    fdFreeSpace = greyField(XPFrame2, "fdFreeSpace");
    Label2 = label(XPFrame2);
    fdContains = greyField(XPFrame2, "fdContains");
    auto* results = new QGridLayout(XPFrame2);
    results->addWidget(Label1, 0, 0);
    results->addWidget(fdDataSize, 0, 1);
    results->addWidget(Label16, 1, 0);
    results->addWidget(fdCapacity, 1, 1);
    results->addWidget(Label17, 2, 0);
    results->addWidget(fdFreeSpace, 2, 1);
    results->addWidget(Label2, 3, 0);
    results->addWidget(fdContains, 3, 1);

    Label13 = label(this);
    fdDiskNumber = field(this, "fdDiskNumber");
    fdDiskNumber->installEventFilter(this);
    fdDiskNumber->setValidator(new DiskNumberValidator(fdDiskNumber));
    Label14 = label(this);
    fdDiskCase = field(this, "fdDiskCase");
    Label12 = label(this);
    fdUserDiskName = field(this, "fdUserDiskName");
    Label6 = label(this);
    fdComment = memo(this, "fdComment");
    Label15 = label(this);
    fdDescription = memo(this, "fdDescription");
    fdDescription->setReadOnly(true);
    WindowParts::setShowsOnly(fdDescription, true);
    fdDescription->setBackgroundRole(QPalette::Button);

    Picture1 = new DiskPickerPanel(SettingsStore::Section::ScanOptions, QStringLiteral("ScanDialog"), this);
    bnUpdate = button(this, "bnUpdate");
    bnUpdate->hide();
    bnScanCD = button(this, "bnScanCD");
    bnOkCancel = button(this, "bnOkCancel");

    m_similar = new QWidget(this);
    m_similar->setObjectName(QStringLiteral("m_similar"));
    Label4 = label(m_similar);
    picExclamation = new QLabel(m_similar);
    picExclamation->setObjectName(QStringLiteral("picExclamation"));
    picExclamation->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    ListView1 = new Lists::SimilarDiskListView(m_similar);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* similar = new QGridLayout(m_similar);
    similar->setContentsMargins(0, 0, 0, 0);
    similar->addWidget(Label4, 0, 1);
    similar->addWidget(picExclamation, 1, 0, Qt::AlignTop);
    similar->addWidget(ListView1, 1, 1);
    m_similar->hide();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    m_status = new QLabel(StatusBar1);
    m_status->setObjectName(QStringLiteral("StatusPanel1"));
    // A long path in the status line is cut off at its end: it never widens the dialog, whose
    // buttons stay under the pointer.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    StatusBar1->addWidget(m_status, 1);
    StatusBar1->addWidget(ProgressBar1, 1);

    picCDDBStatus = new QWidget(this);
    picCDDBStatus->setObjectName(QStringLiteral("picCDDBStatus"));
    picCDDBStatus->setAutoFillBackground(true);
    Label3 = new QLabel(picCDDBStatus);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    Label19 = new QLabel(picCDDBStatus);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->setAlignment(Qt::AlignCenter);
    QFont big = Label19->font();
    big.setPointSize(big.pointSize() * 2);
    Label19->setFont(big);
    Label18 = new QLabel(picCDDBStatus);
    Label18->hide();
    auto* cddb = new QVBoxLayout(picCDDBStatus);
    cddb->addWidget(Label3);
    cddb->addWidget(Label19);
    picCDDBStatus->hide();

    auto* head = new QHBoxLayout;
    head->addWidget(pbDriveIcon);
    head->addWidget(fdDriveShow, 1);
    auto* frames = new QHBoxLayout;
    frames->addWidget(XPFrame1);
    frames->addWidget(XPFrame2);
    auto* texts = new QGridLayout;
    texts->addWidget(Label13, 0, 0);
    texts->addWidget(fdDiskNumber, 0, 1);
    texts->addWidget(Label14, 0, 2);
    texts->addWidget(fdDiskCase, 0, 3);
    texts->addWidget(Label12, 0, 4);
    texts->addWidget(fdUserDiskName, 0, 5);
    texts->addWidget(Label6, 1, 0);
    texts->addWidget(fdComment, 1, 1, 1, 3);
    texts->addWidget(Label15, 1, 4);
    texts->addWidget(fdDescription, 1, 5);
    auto* left = new QVBoxLayout;
    left->addLayout(head);
    left->addLayout(frames);
    left->addLayout(texts);
    auto* upper = new QHBoxLayout;
    upper->addLayout(left, 1);
    upper->addWidget(Picture1);
    Picture1->setFixedWidth(180);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnUpdate);
    buttons->addWidget(bnScanCD);
    buttons->addWidget(bnOkCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addLayout(buttons);
    layout->addWidget(m_similar, 1);
    layout->addWidget(StatusBar1);

    connect(bnScanCD, &QPushButton::clicked, this, &ScanDialog::startScan);
    connect(bnOkCancel, &QPushButton::clicked, this, &ScanDialog::finishScan);
    connect(bnUpdate, &QPushButton::clicked, this, &ScanDialog::replaceSimilarDisk);
    connect(ListView1, &QWidget::customContextMenuRequested, this, &ScanDialog::showSimilarDiskMenu);
    loadWindow();
}

ScanDialog::~ScanDialog() = default;

void ScanDialog::reportError(ErrScope& err)
{
    ErrorOccured = true;
    err.handle();
}

void ScanDialog::loadWindow()
{
    ErrScope err("ScanDialog.loadWindow");
    try {
        ERR_LINE;
        Label15->setText(lngDescriptionLabel);
        Label16->setText(lngCapacityLabel);
        Label17->setText(lngFreeSpaceLabel);
        XPFrame1->setTitle(lngDiskInfoUpper);
        Label7->setText(lngLabelLabel);
        Label10->setText(lngFileSystemLabel);
        Label9->setText(lngTypeLabel);
        Label11->setText(lngSerialNumberLabel);
        XPFrame2->setTitle(lngScanResultsUpper);
        Label2->setText(lngContainsLabel);
        Label6->setText(lngCommentLabel);
        Label12->setText(lngNameLabel);
        bnScanCD->setText(lngScan);
        bnOkCancel->setText(lngCancel);
        Label13->setText(lngDiskIDLabel);
        Label14->setText(lngDiskNoLabel);
        Label4->setText(lngSimilarDisksDetectedLabel);
        ERR_LINE;
        Picture1->load();
        ListView1->IniDoubleList();
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        Common::ApplyFontToForm(this);
        UserSettings::ApplyPreferencesToLvTv(this);
        ERR_LINE;
        m_source = Scanner::AnalysePath(m_path);
        showSource();
        ERR_LINE;
        fdDiskNumber->setText(Common::GetMaxDiskNumber());
        sDiskNumber = fdDiskNumber->text();
    } catch (const AppError& e) {
        m_lockGivenUp = DbError::isGivenUp(e.number());
        reportError(err);
    } catch (...) {
        reportError(err);
    }
}

void ScanDialog::showSource()
{
    if (m_path.isEmpty())
        return;
    setWindowTitle(m_source.caption);
    bnUpdate->setText(m_source.updateCaption);
    Label1->setText(m_source.sizeLabel);
    fdLabel->setText(m_source.label);
    fdFileSystem->setText(m_source.fileSystem);
    fdSN->setText(m_source.sn);
    fdDriveTypeShow->setText(m_source.driveTypeShow);
    pbDriveIcon->setPixmap(ListImages::icon(m_source.iconKey).pixmap(32, 32));
    fdDriveShow->setText(m_source.driveShow);
    fdUserDiskName->setText(m_source.proposedName);
    fdUserDiskName->selectAll();
    // The name is the first field a user fills, also while the scan runs.
    fdUserDiskName->setFocus(Qt::OtherFocusReason);
}

void ScanDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        // Once the dialog is on the screen: the scan runs within its first activation.
        QTimer::singleShot(0, this, &ScanDialog::checkBeforeScan);
    }
}

void ScanDialog::checkBeforeScan()
{
    ErrScope err("ScanDialog.checkBeforeScan");
    try {
        // Cancelled before the dialog got to its scan (an Esc typed while it came up): no scan.
        if (m_closing)
            return;
        if (m_lockGivenUp) {
            Scanner::IDCDCounter = 0;
            closeDialog(QDialog::Rejected);
            return;
        }
        bool listed = false;
        if (m_options.option(Option::Duplicates)) {
            ScanDiskTexts medium;
            medium.driveType = m_source.driveType;
            medium.label = m_source.label;
            medium.sn = m_source.sn;
            ERR_LINE;
            listed = Scanner::CheckDouble(m_path, medium, *ListView1);
        }
        if (!listed) {
            bnScanCD->hide();
            repaint();
            ERR_LINE;
            startScan();
            return;
        }
        m_similar->show();
        bnUpdate->show();
        bnScanCD->setText(m_source.isDisk ? lngAddNewDisk : lngAddNewFolder);
        Label4->setText(m_source.isDisk ? lngSimilarDisksDetectedLabel : lngSimilarFoldersDetectedLabel);
        setDiskFieldsEnabled(false);
        resize(width(), height() + 220);
    } catch (...) {
        reportError(err);
    }
}

void ScanDialog::setDiskFieldsEnabled(bool enabled)
{
    for (QWidget* w :
         {static_cast<QWidget*>(fdDiskCase), static_cast<QWidget*>(fdDiskNumber), static_cast<QWidget*>(fdUserDiskName),
          static_cast<QWidget*>(fdComment), static_cast<QWidget*>(fdDescription)})
        w->setEnabled(enabled);
    Picture1->setChoosingEnabled(enabled);
}

void ScanDialog::startScan()
{
    ErrScope err("ScanDialog.startScan");
    bool scanning = false;
    try {
        QString path = m_path;
        ERR_LINE;
        const Scanner::SourceRefusal refusal = Scanner::CheckScanSource(path);
        if (refusal != Scanner::SourceRefusal::None) {
            Scanner::ShowRefusal(refusal);
            return;
        }
        bnScanCD->setEnabled(false);
        bnUpdate->setEnabled(false);
        setDiskFieldsEnabled(true);
        // The similar disks wait for the end of the scan: an edit of one of them now would
        // become part of the scan's transaction and go with it when the scan is cancelled.
        ListView1->setEnabled(false);
        Scanner::ScanRunning = true;
        ERR_LINE;
        scanning = true;
        const bool nothingStored = Scanner::Scan(path, m_options.scanOptions(), *this);
        scanning = false;
        Scanner::ScanRunning = false;
        if (nothingStored) {
            cancelledOrNothing();
            return;
        }
        ListView1->setEnabled(true);
        showOkRole();
        if (!m_options.option(Option::EditDiskInfo))
            finishScan();
    } catch (...) {
        reportError(err);
        if (scanning) {
            // The scan has ended with its error.
            Scanner::ScanRunning = false;
            pickerAfterRollback();
        }
    }
}

void ScanDialog::showOkRole()
{
    // A press begun on Cancel ends without a click.
    bnOkCancel->setDown(false);
    bnOkCancel->setText(lngOK);
    // Enter in the single-line fields confirms from now on (never while it would cancel).
    bnOkCancel->setDefault(true);
    bnOkCancel->setEnabled(false);
    QTimer::singleShot(NewRoleQuietMs, this, [this] {
        if (!m_closing)
            bnOkCancel->setEnabled(true);
    });
    fdUserDiskName->setFocus();
}

void ScanDialog::pickerAfterRollback()
{
    ErrScope err("ScanDialog.pickerAfterRollback");
    try {
        ERR_LINE;
        Picture1->picker().scanUndone();
    } catch (...) {
        err.handle();
    }
}

void ScanDialog::cancelledOrNothing()
{
    ErrScope err("ScanDialog.cancelledOrNothing");
    Scanner::IDCDCounter = 0;
    ERR_LINE;
    Picture1->picker().scanUndone();
    ERR_LINE;
    Picture1->picker().updateMainCatTree();
    Lists::AddChildCatRecords();
    closeDialog(QDialog::Rejected);
}

void ScanDialog::finishScan()
{
    ErrScope err("ScanDialog.finishScan");
    try {
        if (m_closing)
            return;
        DiskPicker& picker = Picture1->picker();
        if (ErrorOccured) {
            Scanner::IDCDCounter = 0;
            ErrorOccured = false;
            Scanner::ScanCancel = false;
            Scanner::ScanRunning = false;
            ERR_LINE;
            picker.updateMainCatTree();
            Lists::AddChildCatRecords();
            closeDialog(QDialog::Rejected);
            return;
        }
        if (bnOkCancel->text() == lngOK) {
            const QString number = Scanner::NumberBoxValidate(fdDiskNumber->text());
            fdDiskNumber->setText(number);
            ERR_LINE;
            if (number != sDiskNumber && !Scanner::DiskNumberIsFree(number)) {
                Prompts::warning(lngDiskIDExists);
                return;
            }
            if (const QString refusal = picker.refusal(); !refusal.isEmpty()) {
                Prompts::warning(refusal);
                return;
            }
            const QString comment = fdComment->toPlainText();
            const QString description = fdDescription->toPlainText();
            const QString name = fdUserDiskName->text();
            const QString diskCase = fdDiskCase->text();
            if (comment != sComment || description != sDescription || name != sUserDiskName || number != sDiskNumber ||
                diskCase != sDiskCase) {
                ERR_LINE;
                Scanner::UpdateComment(Scanner::IDCDCounter, description, comment, name, number, diskCase, true,
                                       QString(), QString(), QString(), false);
            }
            ERR_LINE;
            picker.updateMainCatTree();
            QString category = picker.ChosenCatKey;
            ERR_LINE;
            Lists::AddDriveList(Scanner::IDCDCounter, category, QString(), picker.ChosenBoxKey,
                                !m_options.option(Option::Continue), false, QString());
            closeDialog(QDialog::Accepted);
            Scanner::DiskAdded = true;
            return;
        }
        if (Scanner::ScanRunning) {
            Label3->setText(lngCanceling);
            Scanner::ScanCancel = true;
            return;
        }
        ERR_LINE;
        picker.updateMainCatTree();
        Lists::AddChildCatRecords();
        closeDialog(QDialog::Rejected);
    } catch (...) {
        reportError(err);
    }
}

void ScanDialog::replaceSimilarDisk()
{
    ErrScope err("ScanDialog.replaceSimilarDisk");
    bool scanning = false;
    try {
        Lists::DiskListModel& list = ListView1->diskModel();
        const int rows = list.rowCount();
        const QString oldKey = rows == 1 ? list.keyOf(0) : list.selectedKey();
        if (rows > 1 && oldKey.isEmpty()) {
            Prompts::warning(m_source.isDisk ? lngSelectDiskToUpdate : lngSelectFolderToUpdate);
            return;
        }
        QString path = m_path;
        ERR_LINE;
        const Scanner::SourceRefusal refusal = Scanner::CheckScanSource(path);
        if (refusal != Scanner::SourceRefusal::None) {
            Scanner::ShowRefusal(refusal);
            return;
        }
        bnScanCD->setEnabled(false);
        bnUpdate->setEnabled(false);
        ListView1->setEnabled(false);
        Scanner::ScanRunning = true;
        const qint32 oldId = Common::GetID1(oldKey);
        ERR_LINE;
        scanning = true;
        // The new disk takes the old one's place before the scan commits: a failure of the
        // replacement stores nothing of the rescan either.
        const bool nothingStored = Scanner::Scan(path, m_options.scanOptions(), *this,
                                                 [oldId] { Scanner::ReplaceDisk(oldId, Scanner::IDCDCounter); });
        scanning = false;
        Scanner::ScanRunning = false;
        if (nothingStored) {
            Scanner::IDCDCounter = 0;
            closeDialog(QDialog::Rejected);
            return;
        }
        // The windows follow only what the catalog holds after the commit.
        QString category;
        ERR_LINE;
        Lists::AddDriveList(Scanner::IDCDCounter, category, QString(), QString(), !m_options.option(Option::Continue),
                            true, oldKey);
        closeDialog(QDialog::Accepted);
        Scanner::DiskAdded = true;
    } catch (...) {
        reportError(err);
        if (scanning)
            Scanner::ScanRunning = false;
    }
}

// A right click on a row of the similar disks: the Properties popup, then the properties
// window of that disk, owned by the main window, when Properties was chosen.
void ScanDialog::showSimilarDiskMenu(const QPoint& pos)
{
    ErrScope err("ScanDialog.showSimilarDiskMenu(Button,Shift,x,y)");
    try {
        const QModelIndex index = ListView1->indexAt(pos);
        if (!index.isValid())
            return;
        Lists::DiskListModel& list = ListView1->diskModel();
        ERR_LINE;
        list.select(list.keyOf(index.row()));
        ERR_LINE;
        PopupDiskScan(pos);
        ERR_LINE;
        PropertiesOpeners::DiskPropertiesScan(nullptr, list.selectedKey());
    } catch (...) {
        reportError(err);
    }
}

void ScanDialog::PopupDiskScan(const QPoint& pos)
{
    ErrScope err("ScanDialog.PopupDiskScan(pProperties)");
    QMenu menu(this);
    QAction* properties = menu.addAction(lngProperties);
    properties->setData(cmd(CommandId::ViewProperties));
    MenuAccessKeys::give(menu);
    ERR_LINE;
    QAction* chosen = execMenu ? execMenu(menu) : menu.exec(ListView1->viewport()->mapToGlobal(pos));
    if (chosen)
        runSimilarDiskCommand(chosen->data().toInt());
}

void ScanDialog::runSimilarDiskCommand(qint32 id)
{
    ErrScope err("ScanDialog.runSimilarDiskCommand(Control)", id);
    ERR_LINE;
    if (id == cmd(CommandId::ViewProperties))
        showSimilarDiskProperties();
}

void ScanDialog::showSimilarDiskProperties()
{
    Lists::PropertiesRequest = 1;
}

void ScanDialog::reject()
{
    // Esc presses the button, and only when the button itself would take the press.
    if (bnOkCancel->isEnabled())
        finishScan();
}

void ScanDialog::closeEvent(QCloseEvent* event)
{
    // No close box: the dialog closes through its buttons only.
    if (!m_closing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool ScanDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fdDiskNumber) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (!text.isEmpty() && !(key->modifiers() & Qt::ControlModifier) && !Scanner::NumberBoxAccepts(text.at(0)))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            fdDiskNumber->setText(Scanner::NumberBoxValidate(fdDiskNumber->text()));
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ScanDialog::closeDialog(int result)
{
    if (m_closing)
        return;
    m_closing = true;
    for (QWidget* w :
         {static_cast<QWidget*>(fdDiskCase), static_cast<QWidget*>(fdDiskNumber), static_cast<QWidget*>(fdUserDiskName),
          static_cast<QWidget*>(fdComment), static_cast<QWidget*>(fdDescription), static_cast<QWidget*>(bnScanCD),
          static_cast<QWidget*>(bnOkCancel), static_cast<QWidget*>(bnUpdate)})
        w->setEnabled(false);
    Picture1->setChoosingEnabled(false);
    const qint64 left = MinDisplayMs - m_loaded.elapsed();
    QTimer::singleShot(left > 0 ? int(left) : 0, this, [this, result] { finishClose(result); });
}

void ScanDialog::closeWithCatalog()
{
    if (Scanner::ScanRunning) {
        // The scan ends at its next look at the flag, rolls back and closes nothing more.
        Scanner::ScanCancel = true;
    } else {
        Scanner::IDCDCounter = 0;
    }
    ErrorOccured = false;
    closeDialog(QDialog::Rejected);
}

void ScanDialog::finishClose(int result)
{
    ErrScope err("ScanDialog.unloadWindow(Cancel)");
    try {
        ERR_LINE;
        Picture1->picker().save();
        UserSettings::SaveWindowConfig(this);
        Scanner::RemoveQueuedMedium(DriveInfo::GetDriveName(m_path));
        CDDBTransfer::cancelPending();
        WindowFade::FadeOutWindow(this);
    } catch (...) {
        err.handle();
    }
    done(result);
}

// --- ScanHost ---

ScanDiskTexts ScanDialog::diskTexts()
{
    ScanDiskTexts t;
    t.fileSystem = m_source.fileSystem;
    t.driveType = m_source.driveType;
    t.computerName = m_source.computerName;
    t.label = m_source.label;
    t.sn = m_source.sn;
    t.comment = fdComment->toPlainText();
    t.diskCase = fdDiskCase->text();
    t.userDiskName = fdUserDiskName->text();
    t.description = fdDescription->toPlainText();
    t.diskNumber = sDiskNumber.toInt();
    return t;
}

void ScanDialog::diskTextsTaken(const QString& comment, const QString& userDiskName)
{
    sComment = comment;
    sUserDiskName = userDiskName;
}

void ScanDialog::audioDescriptionTaken(const QString& description)
{
    sDescription = description;
    fdDescription->setReadOnly(false);
    WindowParts::setShowsOnly(fdDescription, false);
    fdDescription->setBackgroundRole(QPalette::Base);
}

void ScanDialog::setField(Field f, const QString& text)
{
    switch (f) {
    case Field::Capacity:
        fdCapacity->setText(text);
        break;
    case Field::FreeSpace:
        fdFreeSpace->setText(text);
        break;
    case Field::DataSize:
        fdDataSize->setText(text);
        break;
    case Field::Contains:
        fdContains->setText(text);
        break;
    }
}

void ScanDialog::setStatusText(const QString& text)
{
    m_status->setText(text);
}

void ScanDialog::setProgressRange(int minimum, int maximum)
{
    ProgressBar1->setRange(minimum, maximum);
    ProgressBar1->show();
}

void ScanDialog::setProgressValue(int value)
{
    ProgressBar1->setValue(value);
}

void ScanDialog::showDiskDescription(const QString& text)
{
    fdDescription->setPlainText(text);
}

void ScanDialog::showDiskName(const QString& text)
{
    fdUserDiskName->setText(text);
    fdUserDiskName->selectAll();
}

void ScanDialog::setLookupPanelVisible(bool visible)
{
    if (visible) {
        picCDDBStatus->setGeometry(width() / 5, height() / 4, width() * 3 / 5, height() / 3);
        picCDDBStatus->raise();
    }
    picCDDBStatus->setVisible(visible);
}

void ScanDialog::setLookupHeading(const QString& text)
{
    Label3->setText(text);
}

void ScanDialog::setLookupCountdown(const QString& text)
{
    Label19->setText(text);
}

void ScanDialog::setLookupStatus(const QString& text)
{
    Q_UNUSED(text);
}

void ScanDialog::setLookupReply(const QString& text)
{
    Q_UNUSED(text);
}

void ScanDialog::setLookupState(const QString& text)
{
    Label18->setText(text);
}
