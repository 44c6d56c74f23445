#include "optical/windows/CddbMatchDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsWindows.h"
#include "optical/Cddb.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CddbMatchDialog::CddbMatchDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("CddbMatchDialog"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lstCategories = new QListWidget(this);
    lstCategories->setObjectName(QStringLiteral("lstCategories"));
    lstCategories->setSortingEnabled(false);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    fdDescription = new QPlainTextEdit(this);
    fdDescription->setObjectName(QStringLiteral("fdDescription"));
    fdDescription->setReadOnly(true);
    fdDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    lstTracks = new QListWidget(this);
    lstTracks->setObjectName(QStringLiteral("lstTracks"));
    lstTracks->setSortingEnabled(false);
    bnOK = new QPushButton(this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lstCategories, 2);
    layout->addWidget(Label2);
    layout->addWidget(fdDescription, 2);
    layout->addWidget(Label3);
    layout->addWidget(lstTracks, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    layout->addLayout(buttons);
    resize(540, 465);

    connect(lstCategories, &QListWidget::currentRowChanged, this, &CddbMatchDialog::showMatch);
    connect(bnOK, &QPushButton::clicked, this, &CddbMatchDialog::confirm);
    loadWindow();
}

void CddbMatchDialog::loadWindow()
{
    ErrScope err("CddbMatchDialog.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngCDDBOnlineDatabase);
        Label1->setText(lngSelectDiskDescriptionLabel);
        Label2->setText(lngDiskDescriptionLabel);
        Label3->setText(lngDiskContentsLabel);
        bnOK->setText(lngOK);
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
    } catch (...) {
        err.handle();
    }
}

void CddbMatchDialog::fillMatches()
{
    ErrScope err("CddbMatchDialog.fillMatches");
    ERR_LINE;
    lstCategories->clear();
    for (qint32 i = 0; i < Cddb::CDDBMatchCount && i < Cddb::CDDBMatches.size(); ++i)
        lstCategories->addItem(Cddb::MatchRowText(Cddb::CDDBMatches[i]));
    ERR_LINE;
    if (lstCategories->count() > 0)
        lstCategories->setCurrentRow(0);
}

void CddbMatchDialog::showMatch()
{
    ErrScope err("CddbMatchDialog.showMatch");
    try {
        ERR_LINE;
        lstTracks->clear();
        const int row = lstCategories->currentRow();
        if (row < 0 || row >= Cddb::CDDBMatches.size()) {
            fdDescription->clear();
            return;
        }
        // A match whose read failed has no titles and no description: it shows empty.
        const Cddb::CDDBMatch& match = Cddb::CDDBMatches[row];
        for (qsizetype t = 1; t < match.TrackTitles.size(); ++t)
            lstTracks->addItem(Cddb::TrackRowText(int(t), match.TrackTitles[t]));
        fdDescription->setPlainText(match.Description);
    } catch (...) {
        err.handle();
    }
}

void CddbMatchDialog::confirm()
{
    ErrScope err("CddbMatchDialog.confirm");
    try {
        ERR_LINE;
        ReturnString = QString::number(qMax(0, lstCategories->currentRow()));
        unloadWindow();
        m_closing = true;
        accept();
    } catch (...) {
        err.handle();
    }
}

void CddbMatchDialog::unloadWindow()
{
    UserSettings::UnloadWindow(this, "CddbMatchDialog.unloadWindow(Cancel)");
}

void CddbMatchDialog::reject()
{
    // No Cancel: Escape does not close the chooser.
}

void CddbMatchDialog::closeEvent(QCloseEvent* event)
{
    // Only OK closes the chooser.
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

QString CddbMatchDialog::OpenCDDBDialog(QWidget* owner)
{
    CddbMatchDialog window(owner);
    window.fillMatches();
    window.exec();
    return window.ReturnString;
}
