#include "access/windows/LoginDialog.h"

#include "access/AccessPasswords.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "core/WaitCursor.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "state/CatalogState.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

using WindowParts::named;

} // namespace

LoginDialog::LoginDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("LoginDialog"));
    setModal(true);

    // The header band: white, the request on the left and the picture on the right.
    Picture1 = named<QWidget>(this, "Picture1");
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Picture1->setPalette(white);
    Picture1->setAutoFillBackground(true);
    Picture1->setFixedHeight(41);
    Label3 = named<QLabel>(Picture1, "Label3");
    Image1 = named<QLabel>(Picture1, "Image1");
    Image1->setFixedSize(26, 26);
    auto* band = new QHBoxLayout(Picture1);
    band->setContentsMargins(16, 4, 8, 4);
    band->addWidget(Label3, 1);
    band->addWidget(Image1);
    // Both separator lines: the shadow and, under it, the highlight.
    Line1 = named<QFrame>(this, "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    lbCatalog = named<QLabel>(this, "lbCatalog");
    lbCatalog->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label2 = named<QLabel>(this, "Label2");
    cmbMode = named<QComboBox>(this, "cmbMode");
    Label1 = named<QLabel>(this, "Label1");
    fdPW = named<QLineEdit>(this, "fdPW");
    fdPW->setEchoMode(QLineEdit::Password);
    cmbMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (QWidget* field : {static_cast<QWidget*>(cmbMode), static_cast<QWidget*>(fdPW)})
        field->setMinimumWidth(113);
    auto* fields = new QGridLayout;
    fields->setContentsMargins(16, 16, 16, 8);
    fields->setHorizontalSpacing(24);
    fields->setVerticalSpacing(10);
    fields->addWidget(lbCatalog, 0, 0, 1, 2);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(cmbMode, 1, 1);
    fields->addWidget(Label1, 2, 0);
    fields->addWidget(fdPW, 2, 1);

    bnOK = named<QPushButton>(this, "bnOK");
    bnCancel = named<QPushButton>(this, "bnCancel");
    // No default button: Enter acts as OK only in the password field.
    for (QPushButton* button : {bnOK, bnCancel}) {
        button->setAutoDefault(false);
        button->setMinimumSize(81, 25);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 12);
    buttons->addStretch();
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->setSizeConstraint(QLayout::SetFixedSize);
    window->addWidget(Picture1);
    window->addWidget(Line1);
    window->addLayout(fields);
    window->addLayout(buttons);

    connect(bnOK, &QPushButton::clicked, this, &LoginDialog::confirm);
    connect(bnCancel, &QPushButton::clicked, this, &LoginDialog::cancelDialog);
    connect(fdPW, &QLineEdit::returnPressed, this, [this] { passwordKeyPressed(13); });
}

void LoginDialog::setVisible(bool visible)
{
    // The window loads once, when it is first shown, after the opener has set its members.
    if (visible && !m_loaded) {
        m_loaded = true;
        loadWindow();
    }
    QDialog::setVisible(visible);
}

void LoginDialog::loadWindow()
{
    ErrScope err("LoginDialog.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngLoginCaption);
        Label2->setText(lngAccessModeLabel);
        Label1->setText(lngPasswordLabel);
        Label3->setText(lngSelectAccessMode);
        bnOK->setText(lngOK);
        bnCancel->setText(lngCancel);
        Image1->setPixmap(
            QIcon::fromTheme(QStringLiteral("dialog-password"), style()->standardIcon(QStyle::SP_MessageBoxInformation))
                .pixmap(Image1->size()));
        ERR_LINE;
        Common::ApplyFormFontToControls(this);
        // A long path keeps its beginning and its file name.
        lbCatalog->setText(lbCatalog->fontMetrics().elidedText(CatalogPath, Qt::ElideMiddle,
                                                               lbCatalog->fontMetrics().averageCharWidth() * 60));
        lbCatalog->setToolTip(CatalogPath);
        cmbMode->addItem(lngFullAccess);
        cmbMode->addItem(lngReadOnlyAccess);
        // Its own place is the middle of the screen, unless another one was stored.
        adjustSize();
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        const bool full = pModeFromMenu ? pFullMode : AccessPasswords::ReadAccessMode().DefaultIsFull;
        cmbMode->setCurrentIndex(full ? 0 : 1);
        fdPW->setFocus();
    } catch (...) {
        err.handle();
    }
}

// The typed password against the chosen mode's, exactly: letter case and blanks count. A
// wrong one is told and may be tried again: the field keeps it all selected, so the next try
// replaces it instead of adding to it.
void LoginDialog::checkPassword()
{
    bool accepted = false;
    {
        const WaitCursor busy;
        accepted = AccessPasswords::AcceptLogin(cmbMode->currentIndex() == 0, fdPW->text());
    }
    if (accepted) {
        done(Accepted);
        return;
    }
    Prompts::error(lngPasswordInvalid);
    fdPW->setFocus();
    fdPW->selectAll();
}

void LoginDialog::confirm()
{
    ErrScope err("LoginDialog.confirm");
    try {
        ERR_LINE;
        checkPassword();
    } catch (...) {
        err.handle();
    }
}

void LoginDialog::passwordKeyPressed(qint16 KeyAscii)
{
    // The key belongs to a password field: the report never shows it.
    ErrScope err("LoginDialog.passwordKeyPressed(KeyAscii)", redacted(KeyAscii));
    try {
        ERR_LINE;
        checkPassword();
    } catch (...) {
        err.handle();
    }
}

void LoginDialog::cancelDialog()
{
    ErrScope err("LoginDialog.cancelDialog");
    try {
        ERR_LINE;
        LoginAccepted = false;
        done(Rejected);
    } catch (...) {
        err.handle();
    }
}

void LoginDialog::reject()
{
    // Esc, and every other way of closing the window, cancel.
    cancelDialog();
}

void LoginDialog::done(int r)
{
    if (r != Accepted)
        LoginAccepted = false;
    unloadWindow();
    QDialog::done(r);
}

void LoginDialog::unloadWindow()
{
    UserSettings::UnloadWindow(this, "LoginDialog.unloadWindow(Cancel)");
}
