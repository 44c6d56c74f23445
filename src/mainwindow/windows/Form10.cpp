#include "mainwindow/windows/Form10.h"

#include "core/AppInfo.h"
#include "core/HuntERR31.h"
#include "core/mCommon.h"
#include "core/mLanguageGobals.h"
#include "core/windows/mCommonWindows.h"
#include "core/windows/mRegSettingsWindows.h"
#include "mainwindow/mAbout.h"
#include "platform/DesktopShell.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace {

// Positions and sizes as designed, in twips; 15 twips to a pixel.
QRect twips(int x, int y, int w, int h)
{
    return QRect(x / 15, y / 15, w / 15, h / 15);
}

QLabel* label(QWidget* parent, const char* name, int x, int y)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(twips(x, y, 5280 - x - 240, 300));
    return l;
}

} // namespace

Form10::Form10(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form10"));
    setFixedSize(twips(0, 0, 5280, 5652).size());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);

    // The banner across the top: the title on the program's own blue.
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twips(-480, 0, 6795, 1215));
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setStyleSheet(QStringLiteral("background-color: #1f4e8c; color: white; font-size: 20pt;"));
    Picture1->setText(AppInfo::AppTitle);

    Label2 = label(this, "Label2", 240, 1320);
    Label3 = label(this, "Label3", 240, 1680);
    Label7 = label(this, "Label7", 240, 2040);
    Label8 = label(this, "Label8", 240, 2760);
    Label4 = label(this, "Label4", 1680, 2760);
    Label9 = label(this, "Label9", 240, 3120);
    Label5 = label(this, "Label5", 1680, 3120);
    Label8->setFixedWidth(1440 / 15);
    Label9->setFixedWidth(1440 / 15);
    for (QLabel* link : {Label4, Label5}) {
        QPalette blue = link->palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        link->setPalette(blue);
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }

    bnOK = new QPushButton(this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setGeometry(twips(3960, 5160, 1215, 375));
    bnOK->setDefault(true);
    connect(bnOK, &QPushButton::clicked, this, [this] {
        ErrScope err("Form10.bnOK_Click");
        try {
            ERR_LINE;
            accept();
        } catch (...) {
            err.handle();
        }
    });
    Form_Load();
}

void Form10::Form_Load()
{
    ErrScope err("Form10.Form_Load");
    try {
        ERR_LINE;
        setWindowTitle(lngAboutCaption);
        ERR_LINE;
        Label2->setText(
            mAbout::VersionText(AppInfo::versionMajor(), AppInfo::versionMinor(), AppInfo::versionRevision()));
        Label3->setText(lngLegalNotice);
        Label7->setText(lngAllRightsReserved);
        Label8->setText(lngWebsiteLabel);
        Label9->setText(lngTechnicalSupportLabel);
        bnOK->setText(lngOK);
        Label4->setText(AppInfo::websiteAddress());
        Label5->setText(AppInfo::supportEmail());
        ERR_LINE;
        mRegSettings::GetWindowConfig(this);
        ERR_LINE;
        mCommon::ApplyFontToForm(this);
    } catch (...) {
        err.handle();
    }
}

bool Form10::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label4)
            Label4_Click();
        else if (watched == Label5)
            Label5_Click();
    }
    return QDialog::eventFilter(watched, event);
}

void Form10::Label4_Click()
{
    ErrScope err("Form10.Label4_Click");
    try {
        ERR_LINE;
        // A desktop without a browser gives no message of the program's own.
        DesktopShell::openAddress(QUrl(AppInfo::websiteAddress(), QUrl::StrictMode));
    } catch (...) {
        err.handle();
    }
}

void Form10::Label5_Click()
{
    ErrScope err("Form10.Label5_Click");
    try {
        ERR_LINE;
        mCommon::SendMail(this, AppInfo::supportEmail(),
                          mAbout::SupportMailSubject(AppInfo::versionMajor(), AppInfo::versionMinor()), QString());
    } catch (...) {
        err.handle();
    }
}

void Form10::done(int result)
{
    mRegSettings::UnloadWindow(this, "Form10.Form_Unload(Cancel)");
    QDialog::done(result);
}

void Form10::ShowModal(QWidget* owner)
{
    Form10 box(owner);
    box.exec();
}
