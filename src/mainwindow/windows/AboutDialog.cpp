#include "mainwindow/windows/AboutDialog.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsWindows.h"
#include "mainwindow/AboutTexts.h"
#include "platform/DesktopShell.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

AboutDialog::AboutDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    // The banner across the top: the title on the program's own blue.
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setStyleSheet(QStringLiteral("background-color: #1f4e8c; color: white; font-size: 20pt;"));
    Picture1->setText(AppInfo::AppTitle);
    // The box is as wide and the banner as high as designed, and grows with its texts.
    Picture1->setMinimumSize(352, 81);

    Label2 = label(this, "Label2");
    Label3 = label(this, "Label3");
    Label7 = label(this, "Label7");
    Label8 = label(this, "Label8");
    Label4 = label(this, "Label4");
    Label9 = label(this, "Label9");
    Label5 = label(this, "Label5");
    for (QLabel* link : {Label4, Label5}) {
        QPalette blue = link->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        link->setPalette(blue);
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }

    bnOK = new QPushButton(this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setMinimumWidth(81);
    bnOK->setDefault(true);

    auto* links = new QGridLayout;
    links->setHorizontalSpacing(12);
    links->addWidget(Label8, 0, 0);
    links->addWidget(Label4, 0, 1);
    links->addWidget(Label9, 1, 0);
    links->addWidget(Label5, 1, 1);
    links->setColumnStretch(1, 1);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    body->addWidget(Label2);
    body->addWidget(Label3);
    body->addWidget(Label7);
    body->addSpacing(24);
    body->addLayout(links);
    body->addSpacing(32);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    layout->addWidget(Picture1);
    layout->addLayout(body);
    // A fixed size that always holds the texts, whatever the font.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(bnOK, &QPushButton::clicked, this, &AboutDialog::confirm);
    loadWindow();
}

void AboutDialog::confirm()
{
    ErrScope err("AboutDialog.confirm");
    try {
        ERR_LINE;
        accept();
    } catch (...) {
        err.handle();
    }
}

void AboutDialog::loadWindow()
{
    ErrScope err("AboutDialog.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngAboutCaption);
        ERR_LINE;
        Label2->setText(
            AboutTexts::VersionText(AppInfo::versionMajor(), AppInfo::versionMinor(), AppInfo::versionRevision()));
        Label3->setText(lngLegalNotice);
        Label7->setText(lngAllRightsReserved);
        Label8->setText(lngWebsiteLabel);
        Label9->setText(lngTechnicalSupportLabel);
        bnOK->setText(lngOK);
        Label4->setText(AppInfo::websiteAddress());
        Label5->setText(AppInfo::supportEmail());
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
    } catch (...) {
        err.handle();
    }
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label4)
            openWebSite();
        else if (watched == Label5)
            mailSupport();
    }
    return QDialog::eventFilter(watched, event);
}

void AboutDialog::openWebSite()
{
    ErrScope err("AboutDialog.openWebSite");
    try {
        ERR_LINE;
        // A desktop without a browser gives no message of the program's own.
        DesktopShell::openAddress(QUrl(AppInfo::websiteAddress(), QUrl::StrictMode));
    } catch (...) {
        err.handle();
    }
}

void AboutDialog::mailSupport()
{
    ErrScope err("AboutDialog.mailSupport");
    try {
        ERR_LINE;
        Common::SendMail(this, AppInfo::supportEmail(),
                         AboutTexts::SupportMailSubject(AppInfo::versionMajor(), AppInfo::versionMinor()), QString());
    } catch (...) {
        err.handle();
    }
}

void AboutDialog::done(int result)
{
    UserSettings::UnloadWindow(this, "AboutDialog.unloadWindow(Cancel)");
    QDialog::done(result);
}

void AboutDialog::ShowModal(QWidget* owner)
{
    AboutDialog box(owner);
    box.exec();
}
