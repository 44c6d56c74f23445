#include "optical/windows/DriveChooser.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsLvTv.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "optical/OpticalTrays.h"
#include "optical/windows/DriveList.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

DriveChooser::DriveChooser(bool eject, bool fromTray, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
    , pEject(eject)
    , pFromTray(fromTray)
{
    setObjectName(QStringLiteral("DriveChooser"));
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Picture1->setPalette(white);
    Picture1->setAutoFillBackground(true);
    Label2 = new QLabel(Picture1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label1 = new QLabel(Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Picture2 = new QLabel(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    auto* headings = new QVBoxLayout;
    headings->addWidget(Label2);
    headings->addWidget(Label1);
    auto* band = new QHBoxLayout(Picture1);
    band->setContentsMargins(16, 8, 16, 8);
    band->addLayout(headings, 1);
    band->addWidget(Picture2);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    lvDiskToEject = new QTreeWidget(this);
    lvDiskToEject->setObjectName(QStringLiteral("lvDiskToEject"));
    lvDiskToEject->setFixedSize(193, 177);
    lvDiskToEject->installEventFilter(this);
    lvDiskToEject->viewport()->installEventFilter(this);

    auto* list = new QHBoxLayout;
    list->setContentsMargins(16, 16, 16, 16);
    list->addWidget(lvDiskToEject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Picture1);
    layout->addWidget(Line1);
    layout->addLayout(list);

    connect(lvDiskToEject, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) { toggleDriveTray(item); });
    connect(lvDiskToEject, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_keyMove && item)
            toggleDriveTray(item);
    });
    loadWindow();
    setFixedSize(sizeHint());
}

void DriveChooser::loadWindow()
{
    ErrScope err("DriveChooser.loadWindow");
    try {
        ERR_LINE;
        Label2->setText(lngSelectDriveTo);
        const QString action = pEject ? lngEjectCD : lngInsertCD;
        setWindowTitle(action);
        Label1->setText(action);
        const QIcon icon = pEject ? QIcon::fromTheme(QStringLiteral("media-eject"),
                                                     QApplication::style()->standardIcon(QStyle::SP_ArrowUp))
                                  : QIcon::fromTheme(QStringLiteral("go-down"),
                                                     QApplication::style()->standardIcon(QStyle::SP_ArrowDown));
        Picture2->setPixmap(icon.pixmap(32, 32));
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        ERR_LINE;
        // The drive list takes the list font; its icons are its own.
        UserSettings::ApplyPreferencesToLvTv(this);
        ERR_LINE;
        IniDiskToEject();
        if (pFromTray)
            setWindowFlag(Qt::WindowStaysOnTopHint, true);
    } catch (...) {
        err.handle();
    }
}

void DriveChooser::IniDiskToEject()
{
    ErrScope err("DriveChooser.IniDiskToEject");
    ERR_LINE;
    DriveList::fill(lvDiskToEject);
}

void DriveChooser::toggleDriveTray(QTreeWidgetItem* Item)
{
    const QString drive = DriveList::keyOf(Item);
    ErrScope err("DriveChooser.toggleDriveTray(Item)", drive);
    try {
        ERR_LINE;
        OpticalTrays::CD_Eject(drive, pEject ? OpticalTrays::IOCTL_STORAGE_EJECT_MEDIA
                                             : OpticalTrays::IOCTL_STORAGE_LOAD_MEDIA);
        ActionDone = true;
    } catch (...) {
        err.handle();
    }
}

void DriveChooser::closeAfterKey()
{
    ErrScope err("DriveChooser.closeAfterKey(KeyCode,Shift)");
    try {
        ERR_LINE;
        if (ActionDone)
            done(QDialog::Accepted);
    } catch (...) {
        err.handle();
    }
}

void DriveChooser::closeAfterClick()
{
    ErrScope err("DriveChooser.closeAfterClick(Button,Shift,x,y)");
    try {
        ERR_LINE;
        if (ActionDone)
            done(QDialog::Accepted);
    } catch (...) {
        err.handle();
    }
}

bool DriveChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvDiskToEject) {
        if (event->type() == QEvent::KeyPress) {
            // The list moves its current row while it handles the key: that move acts.
            m_keyMove = static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape;
            return QDialog::eventFilter(watched, event);
        }
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            m_keyMove = false;
            closeAfterKey();
        }
    } else if (watched == lvDiskToEject->viewport() && event->type() == QEvent::MouseButtonRelease) {
        closeAfterClick();
    }
    return QDialog::eventFilter(watched, event);
}

void DriveChooser::done(int result)
{
    UserSettings::UnloadWindow(this, "DriveChooser.unloadWindow(Cancel)");
    QDialog::done(result);
}

void DriveChooser::ShowModal(bool pEject, bool pFromTray, QWidget* owner)
{
    // One chooser at a time: the tray menu also opens over a chooser that it opened, and its
    // Eject CD or Insert CD then brings that chooser forward.
    for (QWidget* open : QApplication::topLevelWidgets()) {
        if (qobject_cast<DriveChooser*>(open) && open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    DriveChooser window(pEject, pFromTray, owner);
    WindowParts::execModal(window);
}
