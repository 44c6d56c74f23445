/*
 * Shows either one tip with a button for the next, or the whole list, in two read-only boxes that
 * share one place in the panel. The constructor builds the controls and ends in loadWindow, which
 * restores the placement, the texts and the saved settings and then loads the tips. m_state holds
 * the tips and the choice of view; the buttons change it, and the boxes are filled or switched
 * from it. At closing, done writes the settings and the placement back.
 */
#include "mainwindow/windows/TipOfTheDayDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/UserSettings.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowFade.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TipOfTheDayDialog::TipOfTheDayDialog(QWidget* owner, const QString& tipsFile)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TipOfTheDayDialog"));

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setBackgroundRole(QPalette::Base);
    Picture1->setFrameShape(QFrame::StyledPanel);
    // The tip's panel keeps at least its designed size and grows with the font.
    Picture1->setMinimumSize(286, 185);
    auto* picture = new QLabel(Picture1);
    picture->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-information")).pixmap(32, 32));
    picture->setFixedSize(32, 32);
    Label1 = new QLabel(Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setBold(true);
    Label1->setFont(heading);
    auto* panel = new QGridLayout(Picture1);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->addWidget(picture, 0, 0);
    panel->addWidget(Label1, 0, 1);
    // The loop runs over the addresses of the members, since the pointers themselves are assigned
    // here. Both boxes take row 1 across both columns, so they must not be visible together: they
    // start hidden and ShowAllTips shows one of them.
    for (QPlainTextEdit** box : {&fdTipTextOne, &fdTipTextAll}) {
        *box = new QPlainTextEdit(Picture1);
        (*box)->setFrameShape(QFrame::NoFrame);
        // The tips are read, not written: Enter reaches OK.
        (*box)->setReadOnly(true);
        (*box)->hide();
        panel->addWidget(*box, 1, 0, 1, 2);
    }
    panel->setRowStretch(1, 1);
    panel->setColumnStretch(1, 1);
    fdTipTextOne->setObjectName(QStringLiteral("fdTipTextOne"));
    fdTipTextOne->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fdTipTextAll->setObjectName(QStringLiteral("fdTipTextAll"));
    fdTipTextAll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdNextTip = new QPushButton(this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    // Without autoDefault a focused button does not take over as the default one, so Enter still
    // goes to OK.
    cmdNextTip->setAutoDefault(false);
    bnShowAll = new QPushButton(this);
    bnShowAll->setObjectName(QStringLiteral("bnShowAll"));
    bnShowAll->setAutoDefault(false);
    bnShowAll->setMinimumHeight(73);
    for (QPushButton* b : {cmdOK, cmdNextTip, bnShowAll})
        b->setMinimumWidth(81);
    chkLoadTipsAtStartup = new QCheckBox(this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addSpacing(8);
    buttons->addWidget(cmdNextTip);
    buttons->addStretch();
    buttons->addWidget(bnShowAll);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 16, 12, 8);
    layout->setHorizontalSpacing(16);
    layout->addWidget(Picture1, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(chkLoadTipsAtStartup, 1, 0, 1, 2);
    // A fixed size that always holds the texts, whatever the font.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdNextTip, &QPushButton::clicked, this, &TipOfTheDayDialog::showNextTip);
    connect(bnShowAll, &QPushButton::clicked, this, &TipOfTheDayDialog::switchTipView);
    // Comes last, because loadWindow fills and switches the controls made above.
    loadWindow(tipsFile);
}

void TipOfTheDayDialog::loadWindow(const QString& tipsFile)
{
    ErrScope err("TipOfTheDayDialog.loadWindow");
    try {
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        setWindowTitle(lngTipOfTheDayCaption);
        Label1->setText(lngDidYouKnow);
        cmdOK->setText(lngOK);
        cmdNextTip->setText(lngNextTip);
        chkLoadTipsAtStartup->setText(lngShowTipsAtStartup);
        chkLoadTipsAtStartup->setChecked(TipOfTheDayAtStartPref);
        ERR_LINE;
        m_state.loadSettings();
        // Inverted once here, so that switching the view ends in the saved one.
        m_state.SingleTipView = !m_state.SingleTipView;
        ShowAllTips();
        ERR_LINE;
        m_state.LoadTips(tipsFile);
        DisplayCurrentTip();
        // The whole list is filled in once, even when its box is hidden, so switching the view
        // later is a matter of visibility.
        fdTipTextAll->setPlainText(m_state.allTipsText());
    } catch (...) {
        err.handle();
    }
}

// With no tips loaded the box is left as it is, and the state is not asked for a tip that does not
// exist.
void TipOfTheDayDialog::DisplayCurrentTip()
{
    if (!m_state.TipTexts.isEmpty())
        fdTipTextOne->setPlainText(m_state.currentTipText());
}

// The flag read here is the view being left: true means that the list comes next. At opening,
// loadWindow has inverted it first: a saved true becomes false, toAll is false, and the single tip
// appears with cmdNextTip enabled. The state's own ShowAllTips comes last, since toAll must be
// taken before the state is told of the switch.
void TipOfTheDayDialog::ShowAllTips()
{
    const bool toAll = m_state.SingleTipView;
    fdTipTextOne->setVisible(!toAll);
    fdTipTextAll->setVisible(toAll);
    bnShowAll->setText(toAll ? lngShowOne : lngShowAll);
    cmdNextTip->setEnabled(!toAll);
    m_state.ShowAllTips();
}

// The state moves on first, and DisplayCurrentTip then reads the tip it has reached. The list box
// needs no refresh, as it holds all tips already.
void TipOfTheDayDialog::showNextTip()
{
    ErrScope err("TipOfTheDayDialog.showNextTip");
    try {
        ERR_LINE;
        m_state.DoNextTip();
        DisplayCurrentTip();
    } catch (...) {
        err.handle();
    }
}

void TipOfTheDayDialog::switchTipView()
{
    ErrScope err("TipOfTheDayDialog.switchTipView");
    try {
        ERR_LINE;
        ShowAllTips();
    } catch (...) {
        err.handle();
    }
}

// OK and Esc both come through here. QDialog::done stands after the try block, so that a failed
// save does not keep the dialog open.
void TipOfTheDayDialog::done(int result)
{
    const qint16 Cancel = 0;
    ErrScope err("TipOfTheDayDialog.unloadWindow(Cancel)", Cancel);
    try {
        ERR_LINE;
        m_state.saveSettings(chkLoadTipsAtStartup->isChecked());
        ERR_LINE;
        // The placement is taken before the fade, while the window still stands as the user left
        // it.
        UserSettings::SaveWindowConfig(this);
        ERR_LINE;
        WindowFade::FadeOutWindow(this);
    } catch (...) {
        err.handle();
    }
    QDialog::done(result);
}
