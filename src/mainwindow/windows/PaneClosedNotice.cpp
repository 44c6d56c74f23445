/*
 * Tells the user how to get a closed pane back, in a small dialog with a box that silences the
 * notice. The constructor leaves the hint empty, because the caller sets ForAllPanes after it;
 * showEvent then picks the text by that flag, and rememberNoticeChoice picks the setting to write.
 * Both must see the same value, so ForAllPanes has to stay unchanged while the notice is open.
 */
#include "mainwindow/windows/PaneClosedNotice.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowFade.h"
#include "mainwindow/MainWindowSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

// CustomizeWindowHint with WindowTitleHint asks for a title bar without a close button, which
// leaves OK and Esc as the ways out.
PaneClosedNotice::PaneClosedNotice(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("PaneClosedNotice"));
    // The product's name, not a text of the table.
    setWindowTitle(AppInfo::AppTitle);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    chDontShowAgain = new QCheckBox(lngDontShowThisMessageAgain, this);
    chDontShowAgain->setObjectName(QStringLiteral("chDontShowAgain"));
    auto* bnOK = new QPushButton(lngOK, this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setDefault(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addWidget(Label1, 0, 1, 1, 2);
    grid->addWidget(chDontShowAgain, 1, 1);
    grid->addWidget(bnOK, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(404);
    // The clicked signal reports the user's clicks and not a setChecked from code, so the setting
    // stays as it was when the box is not touched.
    connect(chDontShowAgain, &QCheckBox::clicked, this, &PaneClosedNotice::rememberNoticeChoice);
    connect(bnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void PaneClosedNotice::showEvent(QShowEvent* event)
{
    ErrScope err("PaneClosedNotice.loadWindow");
    try {
        Label1->setText(ForAllPanes ? lngRestorePanesHint : lngPaneClosedHint);
        // As high as the wrapped hint needs at the font in use.
        adjustSize();
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
    } catch (...) {
        err.handle();
    }
    QDialog::showEvent(event);
}

// Every click stores the box at once.
void PaneClosedNotice::rememberNoticeChoice()
{
    ErrScope err("PaneClosedNotice.rememberNoticeChoice");
    try {
        const QString value = chDontShowAgain->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        ERR_LINE;
        (ForAllPanes ? MainWindowSettings::DontShowAgain2 : MainWindowSettings::DontShowAgain1).write(value);
    } catch (...) {
        err.handle();
    }
}

// OK and Esc both end here. The fade comes first because QDialog::done hides the window, and a
// hidden window has nothing left to fade.
void PaneClosedNotice::done(int r)
{
    WindowFade::FadeOutWindow(this);
    QDialog::done(r);
}
