#include "scan/windows/ManualEntryDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "base/SettingsStore.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "core/windows/ChoiceBarKeys.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/DiskNumberValidator.h"
#include "core/windows/UserSettingsLvTv.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowFade.h"
#include "core/windows/WindowParts.h"
#include "lists/ListImages.h"
#include "lists/Lists.h"
#include "scan/ScanSession.h"
#include "scan/Scanner.h"
#include "scan/windows/DiskPickerPanel.h"
#include "state/CommandNumbers.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

struct DiskType {
    int id;
    const QString& code;
};

// The kinds a disk entered by hand can have, in the bar's order; a folder is never entered.
const DiskType DiskTypes[] = {
    {cmd(CommandId::TbFloppy), DriveTypeCode::FLOPPY},       {cmd(CommandId::TbFixed), DriveTypeCode::FIXED},
    {cmd(CommandId::TbRemote), DriveTypeCode::REMOTE},       {cmd(CommandId::TbCdRom), DriveTypeCode::CDROM},
    {cmd(CommandId::TbRemovable), DriveTypeCode::REMOVABLE}, {cmd(CommandId::TbRamDisk), DriveTypeCode::RAMDISK},
    {cmd(CommandId::TbUnknown), DriveTypeCode::UNKNOWN},
};

} // namespace

ManualEntryDialog::ManualEntryDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ManualEntryDialog"));
    WindowParts::closesWithCatalog(this, [this] {
        unloadWindow();
        QDialog::done(QDialog::Rejected);
    });
    Picture2 = new DiskPickerPanel(SettingsStore::Section::ManuallyOptions, QStringLiteral("ManualEntryDialog"), this);
    Picture2->setFixedWidth(180);

    m_types = new QToolBar(this);
    m_types->setObjectName(QStringLiteral("CommandBars23"));
    m_types->setMovable(false);
    m_types->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_types->setIconSize(QSize(32, 32));
    m_typeGroup = new QActionGroup(this);
    m_typeGroup->setExclusive(true);
    for (const DiskType& t : DiskTypes) {
        QAction* a = m_types->addAction(ListImages::icon(t.code), DriveInfo::strGetDriveType(t.code));
        a->setData(t.id);
        a->setCheckable(true);
        m_typeGroup->addAction(a);
    }
    connect(m_types, &QToolBar::actionTriggered, this,
            [this](QAction* action) { chooseDiskType(action->data().toInt()); });
    // The keys choose the kind as among radio buttons.
    ChoiceBarKeys::install(m_types);

    Label13 = new QLabel(this);
    fdDiskNumber = new QLineEdit(this);
    fdDiskNumber->setObjectName(QStringLiteral("fdDiskNumber"));
    fdDiskNumber->installEventFilter(this);
    fdDiskNumber->setValidator(new DiskNumberValidator(fdDiskNumber));
    Label1 = new QLabel(this);
    fdDiskCase = new QLineEdit(this);
    fdDiskCase->setObjectName(QStringLiteral("fdDiskCase"));
    Label12 = new QLabel(this);
    fdUserDiskName = new QLineEdit(this);
    fdUserDiskName->setObjectName(QStringLiteral("fdUserDiskName"));
    Label6 = new QLabel(this);
    fdComment = new QPlainTextEdit(this);
    fdComment->setObjectName(QStringLiteral("fdComment"));
    fdComment->setTabChangesFocus(true);
    // Enter in a single-line field adds the disk, as Add does.
    bnAdd = WindowParts::okButton(this, "bnAdd");
    bnClose = WindowParts::button(this, "bnClose");

    auto* fields = new QGridLayout;
    fields->addWidget(Label13, 0, 0);
    fields->addWidget(fdDiskNumber, 0, 1);
    fields->addWidget(Label1, 0, 2);
    fields->addWidget(fdDiskCase, 0, 3);
    fields->addWidget(Label12, 1, 0);
    fields->addWidget(fdUserDiskName, 1, 1, 1, 3);
    fields->addWidget(Label6, 2, 0, Qt::AlignTop);
    fields->addWidget(fdComment, 2, 1, 1, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(m_types);
    right->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnAdd);
    buttons->addWidget(bnClose);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Picture2);
    layout->addLayout(right, 1);

    connect(bnAdd, &QPushButton::clicked, this, &ManualEntryDialog::addEnteredDisk);
    connect(bnClose, &QPushButton::clicked, this, &ManualEntryDialog::endDialog);
    loadWindow();
}

ManualEntryDialog::~ManualEntryDialog() = default;

void ManualEntryDialog::loadWindow()
{
    ErrScope err("ManualEntryDialog.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngAddDiskManually);
        Label6->setText(lngCommentLabel);
        Label12->setText(lngNameLabel);
        Label13->setText(lngDiskIDLabel);
        Label1->setText(lngDiskNoLabel);
        bnAdd->setText(lngAdd);
        bnClose->setText(lngClose);
        m_types->setWindowTitle(lngDiskTypes);
        ChosenDriveType = DriveTypeCode::CDROM;
        GroupChange(cmd(CommandId::TbCdRom));
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        Common::ApplyFontToForm(this);
        UserSettings::ApplyPreferencesToLvTv(this);
        // Every kind shows on the bar, in the window's font: none hides behind the bar's
        // extension, out of sight and out of reach of the keys.
        m_types->setMinimumWidth(m_types->sizeHint().width());
        ERR_LINE;
        Picture2->load();
        fdDiskNumber->setText(Common::GetMaxDiskNumber());
        // The number comes filled in: the name is the first field a user fills.
        fdUserDiskName->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        err.handle();
    }
}

void ManualEntryDialog::GroupChange(int buttonId)
{
    for (QAction* a : m_typeGroup->actions())
        a->setChecked(a->data().toInt() == buttonId);
}

void ManualEntryDialog::chooseDiskType(int id)
{
    ErrScope err("ManualEntryDialog.chooseDiskType(Control)", id);
    try {
        for (const DiskType& t : DiskTypes) {
            if (t.id == id) {
                ChosenDriveType = t.code;
                GroupChange(id);
                return;
            }
        }
    } catch (...) {
        err.handle();
    }
}

void ManualEntryDialog::addEnteredDisk()
{
    ErrScope err("ManualEntryDialog.addEnteredDisk");
    try {
        const QString number = Scanner::NumberBoxValidate(fdDiskNumber->text());
        fdDiskNumber->setText(number);
        ERR_LINE;
        if (!Scanner::DiskNumberIsFree(number)) {
            Prompts::warning(lngDiskIDExists);
            return;
        }
        DiskPicker& picker = Picture2->picker();
        if (const QString refusal = picker.refusal(); !refusal.isEmpty()) {
            Prompts::warning(refusal);
            return;
        }
        ERR_LINE;
        picker.updateMainCatTree();
        Scanner::ManualDisk disk;
        disk.driveType = ChosenDriveType;
        disk.diskNumber = number;
        disk.diskCase = fdDiskCase->text();
        disk.userDiskName = fdUserDiskName->text();
        disk.comment = fdComment->toPlainText();
        disk.categoryId = picker.categoryId();
        disk.boxId = picker.boxId();
        ERR_LINE;
        Scanner::AddDiskManually(disk);
        // The disk is stored and filed: whatever happens to the main window's lists now, the
        // dialog closes, so that a second Add cannot store it twice.
        bnAdd->setEnabled(false);
        try {
            QString category = picker.ChosenCatKey;
            ERR_LINE;
            Lists::AddDriveList(Scanner::IDCDCounter, category, QString(), picker.ChosenBoxKey, true, false, QString());
            Scanner::DiskAdded = true;
        } catch (...) {
            unloadWindow();
            done(QDialog::Accepted);
            throw;
        }
        unloadWindow();
        done(QDialog::Accepted);
    } catch (...) {
        err.handle();
    }
}

void ManualEntryDialog::endDialog()
{
    ErrScope err("ManualEntryDialog.endDialog");
    try {
        Scanner::IDCDCounter = 0;
        ERR_LINE;
        Picture2->picker().updateMainCatTree();
        Lists::AddChildCatRecords();
        unloadWindow();
        done(QDialog::Rejected);
    } catch (...) {
        err.handle();
    }
}

void ManualEntryDialog::reject()
{
    endDialog();
}

void ManualEntryDialog::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded) {
        event->ignore();
        endDialog();
        return;
    }
    QDialog::closeEvent(event);
}

bool ManualEntryDialog::eventFilter(QObject* watched, QEvent* event)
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

void ManualEntryDialog::unloadWindow()
{
    ErrScope err("ManualEntryDialog.unloadWindow(Cancel)");
    if (m_unloaded)
        return;
    m_unloaded = true;
    Scanner::NewMediaDrives.clear();
    ERR_LINE;
    Picture2->picker().save();
    UserSettings::SaveWindowConfig(this);
    WindowFade::FadeOutWindow(this);
}
