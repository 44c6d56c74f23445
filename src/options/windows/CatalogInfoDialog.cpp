/*
 * Builds a fixed-size window of read-only fields and fills it once, while it is being constructed.
 * The constructor creates the widgets, lays them out, connects OK and then calls loadWindow, which
 * sets the captions, restores the window's settings and reads the path, file size and free space.
 * Nothing refreshes these values later, so a new dialog is needed to see new ones. Closing passes
 * through done, where the window's settings are unloaded before Qt ends the dialog.
 */
#include "options/windows/CatalogInfoDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/DriveInfo.h"
#include "core/FileChecks.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "state/CatalogState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {

// A read-only field without a frame, on the colour of the buttons.
template <class Field> Field* field(QWidget* parent, const char* name)
{
    auto* f = new Field(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setReadOnly(true);
    f->setFrameShape(QFrame::NoFrame);
    f->setBackgroundRole(QPalette::Button);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    // Text fields paint their background with the Base role, so giving it the Button colour makes
    // the field blend into the dialog.
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    f->setPalette(p);
    return f;
}

// QLineEdit does not derive from QFrame and has no setFrameShape, so it needs its own version that
// switches the frame off with setFrame. The specialization must stand before the first use of
// field<QLineEdit>.
template <> QLineEdit* field<QLineEdit>(QWidget* parent, const char* name)
{
    auto* f = new QLineEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setReadOnly(true);
    f->setFrame(false);
    QPalette p = f->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    f->setPalette(p);
    return f;
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

CatalogInfoDialog::CatalogInfoDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("CatalogInfoDialog"));
    WindowParts::closesWithCatalog(this);
    picInfo = label(this, "picInfo");
    lbLocation = label(this, "lbLocation");
    fdLocation = field<QPlainTextEdit>(this, "fdLocation");
    // The height is given in units of 1/1440 inch and scaled to the screen, plus 8 pixels of room:
    // at 96 DPI, 405 * 96 / 1440 = 27, so the field is 35 pixels high.
    fdLocation->setFixedHeight(qRound(405 * logicalDpiY() / 1440.0) + 8);
    fdLocation->setMinimumWidth(WindowParts::pixels(this, 6135));
    lbSize = label(this, "lbSize");
    fdSize = field<QLineEdit>(this, "fdSize");
    lblDiskFreeSpace = label(this, "lblDiskFreeSpace");
    fdDiskFreeSpace = field<QLineEdit>(this, "fdDiskFreeSpace");
    // Enter closes the window as OK does.
    bnOK = WindowParts::okButton(this, "bnOK");
    auto* layout = new QGridLayout(this);
    layout->addWidget(picInfo, 0, 0, 4, 1, Qt::AlignTop);
    layout->addWidget(lbLocation, 0, 1, 1, 2);
    layout->addWidget(fdLocation, 1, 1, 1, 2);
    layout->addWidget(lbSize, 2, 1);
    layout->addWidget(fdSize, 2, 2);
    layout->addWidget(lblDiskFreeSpace, 3, 1);
    layout->addWidget(fdDiskFreeSpace, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    layout->addLayout(buttons, 4, 0, 1, 3);
    connect(bnOK, &QPushButton::clicked, this, &CatalogInfoDialog::confirm);
    // Must come last, because loadWindow writes to the widgets created above.
    loadWindow();
}

void CatalogInfoDialog::loadWindow()
{
    ErrScope err("CatalogInfoDialog.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngDatabaseInfoCaption);
        lbLocation->setText(lngDatabaseLocationLabel);
        lbSize->setText(lngDatabaseSizePrefix);
        lblDiskFreeSpace->setText(lngDiskFreeSpaceLabel);
        // The design's own caption.
        bnOK->setText(QStringLiteral("OK"));
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        picInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
        // The path goes in before the two lookups. If the size lookup throws, the path is already
        // shown, but the free space is skipped and its field stays empty.
        fdLocation->setPlainText(CatalogPath);
        ERR_LINE;
        fdSize->setText(FileChecks::GetFileDBSize(true));
        ERR_LINE;
        fdDiskFreeSpace->setText(DriveInfo::GetFreeSpace());
    } catch (...) {
        err.handle();
    }
}

void CatalogInfoDialog::confirm()
{
    ErrScope err("CatalogInfoDialog.confirm");
    try {
        ERR_LINE;
        accept();
    } catch (...) {
        err.handle();
    }
}

// QDialog routes both accept and reject through done, so OK and Esc share this clean-up.
// UnloadWindow runs first, while the dialog has not yet been closed by the base class.
void CatalogInfoDialog::done(int result)
{
    UserSettings::UnloadWindow(this, "CatalogInfoDialog.unloadWindow(Cancel)");
    QDialog::done(result);
}
