#include "optical/windows/CddbFailureDialog.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "optical/Cddb.h"
#include "platform/DesktopShell.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using WindowParts::button;

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

} // namespace

CddbFailureDialog::CddbFailureDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("CddbFailureDialog"));
    // The product's name, not a text of the table.
    setWindowTitle(AppInfo::AppTitle);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Picture1->setPalette(white);
    Picture1->setAutoFillBackground(true);
    Label1 = label(Picture1, "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    auto* banner = new QVBoxLayout(Picture1);
    banner->setContentsMargins(16, 16, 16, 16);
    banner->addWidget(Label1);

    // The etched rule under the banner.
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    Label4 = label(this, "Label4");
    Label2 = label(this, "Label2");
    Label5 = label(this, "Label5");
    QPalette link = Label5->palette();
    link.setColor(QPalette::WindowText, Qt::blue);
    Label5->setPalette(link);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->installEventFilter(this);
    Label3 = label(this, "Label3");
    bnRetry = button(this, "bnRetry");
    bnIgnore = button(this, "bnIgnore");
    bnCancel = button(this, "bnCancel");

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(16, 8, 16, 16);
    texts->addWidget(Label4);
    texts->addWidget(Label2);
    texts->addSpacing(8);
    texts->addWidget(Label5);
    texts->addSpacing(8);
    texts->addWidget(Label3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bnRetry);
    buttons->addWidget(bnIgnore);
    buttons->addWidget(bnCancel);
    texts->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Picture1);
    layout->addWidget(Line1);
    layout->addLayout(texts);
    Label2->setMinimumWidth(340);

    connect(bnRetry, &QPushButton::clicked, this, &CddbFailureDialog::retryLookup);
    connect(bnIgnore, &QPushButton::clicked, this, &CddbFailureDialog::scanWithoutTitles);
    connect(bnCancel, &QPushButton::clicked, this, &CddbFailureDialog::cancelDialog);
    loadWindow();
    setFixedSize(sizeHint());
}

void CddbFailureDialog::loadWindow()
{
    ErrScope err("CddbFailureDialog.loadWindow");
    try {
        ERR_LINE;
        Label1->setText(lngCDDBRetrieveFailed);
        Label4->setText(lngCDDBConnectFailed);
        Label2->setText(lngCheckInternetConnection);
        Label5->setText(lngFirewallHelpLink);
        Label3->setText(lngCDDBRetryHint);
        bnRetry->setText(lngRetry);
        bnIgnore->setText(lngIgnore);
        bnCancel->setText(lngCancel);
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
    } catch (...) {
        err.handle();
    }
}

void CddbFailureDialog::answer(qint16 action, const char* handler)
{
    ErrScope err(handler);
    try {
        ERR_LINE;
        iAction = action;
        m_closing = true;
        done(QDialog::Accepted);
    } catch (...) {
        err.handle();
    }
}

void CddbFailureDialog::retryLookup()
{
    answer(1, "CddbFailureDialog.retryLookup");
}

void CddbFailureDialog::scanWithoutTitles()
{
    answer(2, "CddbFailureDialog.scanWithoutTitles");
}

void CddbFailureDialog::cancelDialog()
{
    answer(3, "CddbFailureDialog.cancelDialog");
}

void CddbFailureDialog::openFirewallHelp()
{
    ErrScope err("CddbFailureDialog.openFirewallHelp");
    try {
        ERR_LINE;
        // Whether a browser opens is not looked at: the dialog stays as it is.
        const QUrl address = Cddb::FirewallHelpAddress();
        if (address.isValid())
            DesktopShell::openAddress(address);
    } catch (...) {
        err.handle();
    }
}

bool CddbFailureDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label5 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openFirewallHelp();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CddbFailureDialog::reject()
{
    // Escape does not answer the question: the dialog has no cancel button, and the scan waits
    // for Retry, Ignore or Cancel (the frame's close button is refused in closeEvent()).
}

void CddbFailureDialog::closeEvent(QCloseEvent* event)
{
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

qint16 CddbFailureDialog::ShowModal(QWidget* owner)
{
    CddbFailureDialog window(owner);
    window.exec();
    return window.iAction;
}
